#pragma once

#include <juce_core/juce_core.h>

namespace KQUtilities
{
/** One host parameter as the processor, MIDI learn and the macros see it.

    For a parameter built from the engine table, `id` and `name` are the engine parameter's
    name and `engineIndex` its position in the table. `minimum`/`maximum` are the MIDI-learn
    range and `macroMinimum`/`macroMaximum` the macro range, both in parameter units; they
    start as the parameter's own range and are edited by the mapping panels.

    A plain value, copied freely, and read and written on the message thread only; the audio
    thread works on atomic copies of what it needs.
*/
struct ParameterData
{
    juce::String id;
    float minimum = 0.0f;
    float maximum = 1.0f;
    float defaultValue = 0.0f;
    juce::String name;
    bool isEngineParameter = false;
    bool isButton = false;
    int engineIndex = -1;
    float macroMinimum = 0.0f;
    float macroMaximum = 1.0f;
    bool isInverted = false;
    bool isValueParameter = false;

    /** The engine's normalised value for a host normalised value, and back: an inverted record
        flips it, so the one map serves both directions. Any thread. */
    float applyInversion (float normalisedValue) const noexcept
    {
        return isInverted ? 1.0f - normalisedValue : normalisedValue;
    }
};
} // namespace KQUtilities
