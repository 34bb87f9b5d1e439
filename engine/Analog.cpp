#include "engine/Analog.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kNothingChanged = -1;
constexpr int kSeveralChanged = -2;
} // namespace

Analog::Analog() : parameters (EngineParameterTable::create())
{
    markAllChanged();
}

Analog::~Analog() = default;

void Analog::prepare (float sampleRate)
{
    juce::ignoreUnused (sampleRate);
    reset();
}

void Analog::reset()
{
    markAllChanged();
}

void Analog::noteOn (int channel, std::uint8_t note, std::uint8_t velocity)
{
    juce::ignoreUnused (channel, note, velocity);
}

void Analog::noteOff (int channel, std::uint8_t note)
{
    juce::ignoreUnused (channel, note);
}

void Analog::setParameter (int index, float normalisedValue)
{
    jassert (juce::isPositiveAndBelow (index, kNumParameters));
    noteParameterSet (index, parameters[(size_t) index].setNormalised (normalisedValue));
}

float Analog::getParameter (int index) const
{
    jassert (juce::isPositiveAndBelow (index, kNumParameters));
    return parameters[(size_t) index].getNormalised();
}

void Analog::render (float* left, float* right, int numSamples, double tempoBpm, double songPosition)
{
    juce::ignoreUnused (tempoBpm, songPosition);
    std::fill (left, left + numSamples, 0.0f);
    std::fill (right, right + numSamples, 0.0f);
    clearChangedFlags();
}

EngineParameter Analog::getParameterRecord (int index) const
{
    jassert (juce::isPositiveAndBelow (index, kNumParameters));
    return parameters[(size_t) index];
}

int Analog::getNumParameters() const
{
    return kNumParameters;
}

void Analog::setModWheel (int channel, std::uint8_t value)
{
    juce::ignoreUnused (channel, value);
}

juce::StringArray Analog::getHiddenParameterNames() const
{
    return {};
}

juce::StringArray Analog::getButtonParameterNames() const
{
    return EngineParameterTable::buttonParameterNames();
}

juce::StringArray Analog::getInvertedParameterNames() const
{
    return {};
}

juce::StringArray Analog::getValueParameterNames() const
{
    return EngineParameterTable::valueParameterNames();
}

juce::String Analog::getParameterIdForName (const juce::String& name) const
{
    return name;
}

std::multimap<juce::String, ParameterChoice> Analog::getParameterChoices() const
{
    return EngineParameterTable::parameterChoices();
}

const juce::String& Analog::getParameterName (int index) const
{
    jassert (juce::isPositiveAndBelow (index, kNumParameters));
    return parameters[(size_t) index].getName();
}

float Analog::getParameterValue (int index) const
{
    jassert (juce::isPositiveAndBelow (index, kNumParameters));
    return parameters[(size_t) index].getValue();
}

void Analog::setParameterValue (int index, float realValue)
{
    jassert (juce::isPositiveAndBelow (index, kNumParameters));
    auto& parameter = parameters[(size_t) index];
    const float finite = std::isfinite (realValue) ? realValue : parameter.getDefault();
    const float bounded = juce::jlimit (parameter.getMinimum(), parameter.getMaximum(), finite);
    noteParameterSet (index, parameter.setValue (bounded));
}

void Analog::setPitchBend (int wheelValue)
{
    juce::ignoreUnused (wheelValue);
}

bool Analog::hasParameterChanged (int index) const
{
    jassert (juce::isPositiveAndBelow (index, kNumParameters));
    return changed[(size_t) index].load (std::memory_order_acquire);
}

int Analog::getLastChangedParameter() const
{
    return lastChanged.load (std::memory_order_acquire);
}

void Analog::noteParameterSet (int index, bool valueChanged) noexcept
{
    auto& flag = changed[(size_t) index];
    if (valueChanged)
        flag.store (true, std::memory_order_release);
    else if (!flag.load (std::memory_order_acquire))
        return;

    int expected = kNothingChanged;
    if (!lastChanged.compare_exchange_strong (expected, index, std::memory_order_acq_rel))
        lastChanged.store (kSeveralChanged, std::memory_order_release);
}

void Analog::markAllChanged() noexcept
{
    for (auto& flag : changed)
        flag.store (true, std::memory_order_release);
    lastChanged.store (kSeveralChanged, std::memory_order_release);
}

void Analog::clearChangedFlags() noexcept
{
    const int last = lastChanged.exchange (kNothingChanged, std::memory_order_acq_rel);
    if (last >= 0)
        changed[(size_t) last].store (false, std::memory_order_relaxed);
    else if (last == kSeveralChanged)
        for (auto& flag : changed)
            flag.store (false, std::memory_order_relaxed);
}
