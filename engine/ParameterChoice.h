#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <map>

namespace juce
{
class RangedAudioParameter;
}

/** One selector button: the editor control whose name equals `labelId` (ignoring case) sets its
    parameter to `value` and shows as selected while the parameter holds that value.

    The callback form lets a binding compute its value from the processor's parameters instead;
    the engine reports no such entry, nor any off value. A plain value, copied freely.
*/
struct ParameterChoice
{
    /** The processor's parameters by ID, handed to `valueCallback`. */
    using ParametersById = std::map<juce::String, juce::RangedAudioParameter*>;

    /** Points at one of the static label IDs of EngineParameterIds. */
    const juce::String* labelId = nullptr;
    /** The real parameter value this control selects. */
    std::int32_t value = 0;
    bool hasOffValue = false;
    std::int32_t offValue = -1;
    bool useCallbacks = false;
    /** Returns the value to set when the control is clicked. */
    std::function<int (ParametersById*)> valueCallback;
    /** Tells from the parameter's value, as the nearest integer, whether the control is selected. */
    std::function<bool (int)> selectedCallback;
};
