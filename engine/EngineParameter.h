#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <optional>

/** One engine parameter: its fixed range, step and skew, and its current value.

    The engine receives normalised values (0..1) and applies the skew itself: the real value is
    minimum + applySkew (normalised) x range, quantised to the step. All arithmetic is single
    precision so that every build turns the same normalised value into the same real value.

    A plain copyable record: copies are independent snapshots and double as converters between
    real and normalised values. The current value and normalised value are relaxed atomics, so
    the parameter road may write them while the audio thread reads them; one 32-bit float is
    written and read whole, and a reader sees the old or the new value.
*/
class EngineParameter
{
public:
    /** Builds the record and sets it to its default through setValue. `name` must outlive the
        record (the engine's IDs are static constants). Any thread. */
    EngineParameter (const juce::String* name, float minimum, float maximum, float defaultValue, float step,
                     std::int32_t skew) noexcept;

    EngineParameter (const EngineParameter& other) noexcept;
    EngineParameter& operator= (const EngineParameter& other) noexcept;

    /** Sets the parameter from exactly one of a real or a normalised value (jasserted); the real
        value is quantised to the step but not clamped to the range. Returns true when the stored
        real value changed (NaN counts as a change). Allocates nothing; any thread, one writer. */
    bool set (std::optional<float> realValue, std::optional<float> normalisedValue) noexcept;
    bool setValue (float realValue) noexcept { return set (realValue, std::nullopt); }
    bool setNormalised (float normalisedValue) noexcept { return set (std::nullopt, normalisedValue); }

    /** Takes the current value of another record of the same parameter, touching nothing else,
        so readers of the range and step on other threads never meet a write. Any thread, one
        writer. */
    void copyValueFrom (const EngineParameter& other) noexcept
    {
        value.store (other.getValue(), std::memory_order_relaxed);
        normalised.store (other.getNormalised(), std::memory_order_relaxed);
    }

    // Any thread.
    const juce::String& getName() const noexcept { return *name; }
    float getMinimum() const noexcept { return minimum; }
    float getMaximum() const noexcept { return maximum; }
    float getDefault() const noexcept { return defaultValue; }
    float getStep() const noexcept { return step; }
    std::int32_t getSkew() const noexcept { return skew; }
    float getRange() const noexcept { return range; }
    float getValue() const noexcept { return value.load (std::memory_order_relaxed); }
    float getNormalised() const noexcept { return normalised.load (std::memory_order_relaxed); }

    // Conversions without side effects; any thread.
    /** x in 0..1 (unskewed) -> real value, no skew applied. */
    float fromLinear (float x) const noexcept { return x * range + minimum; }
    /** real value -> 0..1 position in the range, no skew removed. */
    float toLinear (float realValue) const noexcept { return (realValue - minimum) * inverseRange; }
    /** Normalised value -> linear position: x, x squared or x cubed for skew 0, 1, 2. */
    float applySkew (float x) const noexcept;
    /** Inverse of applySkew: x, square root or cube root. */
    float removeSkew (float x) const noexcept;
    /** The real value a normalised value sets: skew applied, quantised to the step; what
        setNormalised would store. */
    float valueForNormalised (float normalisedValue) const noexcept;

private:
    float quantise (float realValue) const noexcept;

    const juce::String* name;
    float minimum;
    float maximum;
    float defaultValue;
    float step;
    std::int32_t skew;
    std::atomic<float> value{0.0f};
    std::atomic<float> normalised{0.0f};
    float inverseRange;
    float range;
    float inverseStep;
};
