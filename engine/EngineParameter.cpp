/*
 * Turns normalised host values into the real values the engine uses, and back again. A normalised
 * value is skewed, scaled into the parameter's range and rounded to its step. `set` stores that
 * real value, and beside it a normalised value that matches it. The copy operations read the
 * atomics through their getters, because std::atomic itself cannot be copied.
 */
#include "engine/EngineParameter.h"

#include <cmath>

namespace
{
// The cube root is taken as a power with the single-precision image of 1/3, which every
// stored normalised value of a cubed parameter was computed with.
constexpr float kOneThird = 0.33333334f;
} // namespace

EngineParameter::EngineParameter (const juce::String* nameToUse, float minimumValue, float maximumValue,
                                  float defaultRealValue, float stepSize, std::int32_t skewShape) noexcept
    : name (nameToUse), minimum (minimumValue), maximum (maximumValue), defaultValue (defaultRealValue),
      step (stepSize), skew (skewShape), inverseRange (1.0f / (maximumValue - minimumValue)),
      range (maximumValue - minimumValue), inverseStep (stepSize != 0.0f ? 1.0f / stepSize : 0.0f)
{
    jassert (name != nullptr);
    // Going through setValue rounds the default to its step and works out its normalised value.
    // For example, Voices (1..32, default 32) starts at normalised (32 - 1) / 31 = 1.
    setValue (defaultValue);
}

EngineParameter::EngineParameter (const EngineParameter& other) noexcept
    : name (other.name), minimum (other.minimum), maximum (other.maximum), defaultValue (other.defaultValue),
      step (other.step), skew (other.skew), value (other.getValue()), normalised (other.getNormalised()),
      inverseRange (other.inverseRange), range (other.range), inverseStep (other.inverseStep)
{
}

EngineParameter& EngineParameter::operator= (const EngineParameter& other) noexcept
{
    name = other.name;
    minimum = other.minimum;
    maximum = other.maximum;
    defaultValue = other.defaultValue;
    step = other.step;
    skew = other.skew;
    value.store (other.getValue(), std::memory_order_relaxed);
    normalised.store (other.getNormalised(), std::memory_order_relaxed);
    inverseRange = other.inverseRange;
    range = other.range;
    inverseStep = other.inverseStep;
    return *this;
}

float EngineParameter::applySkew (float x) const noexcept
{
    switch (skew)
    {
        case 1:
            return x * x;
        case 2:
            return x * x * x;
        default:
            return x;
    }
}

float EngineParameter::removeSkew (float x) const noexcept
{
    switch (skew)
    {
        case 1:
            return std::sqrt (x);
        case 2:
            return std::pow (x, kOneThird);
        default:
            return x;
    }
}

float EngineParameter::quantise (float realValue) const noexcept
{
    if (step == 0.0f)
        return realValue;

    // Worked example for Unison Voices (min 2, step 2): 3 gives steps 0.5, whole 0 and fraction
    // 0.5, so it rounds up to 4. 2.9 gives 0.45 and rounds down to 2.
    const float steps = (realValue - minimum) * inverseStep;
    const float whole = std::floor (steps);
    // A fraction of exactly one half rounds up.
    return step * (steps - whole < 0.5f ? whole : whole + 1.0f) + minimum;
}

float EngineParameter::valueForNormalised (float normalisedValue) const noexcept
{
    return quantise (applySkew (normalisedValue) * range + minimum);
}

bool EngineParameter::set (std::optional<float> realValue, std::optional<float> normalisedValue) noexcept
{
    jassert (realValue.has_value() != normalisedValue.has_value());

    // On the normalised path the skew is applied before scaling. For example, Noise Color (skew 2,
    // 20..22000) at 0.5 gives 0.125 * 21980 + 20 = 2767.5.
    const float candidate =
        realValue.has_value() ? *realValue : applySkew (normalisedValue.value_or (0.0f)) * range + minimum;
    const float quantised = quantise (candidate);

    // Written as "not equal" so that a NaN on either side counts as a change.
    const bool hasChanged = !(quantised == getValue());
    value.store (quantised, std::memory_order_relaxed);

    // The host's own normalised value is kept only when rounding left the real value unchanged, so
    // it reads back exactly. Otherwise the normalised value is recomputed from the rounded value.
    // For example, Voice Priority (1..3, step 1) at 0.3 gives 1.6, which rounds to 2 and stores
    // normalised 0.5.
    if (normalisedValue.has_value() && quantised == candidate)
        normalised.store (*normalisedValue, std::memory_order_relaxed);
    else
        normalised.store (removeSkew ((quantised - minimum) * inverseRange), std::memory_order_relaxed);

    return hasChanged;
}
