#pragma once

#include "engine/KQEngine.h"
#include "plugin_core/parameters/ParameterData.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <vector>

/*  Host parameters generated from the engine's table, so the engine alone decides which
    parameters exist, with their IDs, ranges, steps, defaults and units.

    The host parameters are linear between minimum and maximum with the engine's step as
    interval; the engine applies its own skew to the normalised value it receives. So that a
    host shows what is heard, their texts are the engine's real value ("Filter1 Frequency" at
    0.5 reads "2776.25", the cutoff in Hz, not the linear image 11015.00) and a typed value is
    taken as one; the unit label is the engine's unit of the parameter ("Hz"), or empty.

    The builders run on the message thread while the processor is being constructed.
*/
namespace KQEngineUtilities
{
/** Appends one record per engine parameter that is not hidden, in table order. */
void addEngineParamsToParameterInfos (std::vector<KQUtilities::ParameterData>& list, const KQEngine& engine);

/** Adds one host parameter per engine parameter that is not hidden to the layout (which owns
    it) and enters it in parametersById under its ID, replacing an entry of the same ID. */
void addEngineParamsToParameterLayout (juce::AudioProcessorValueTreeState::ParameterLayout& layout,
                                       const KQEngine& engine,
                                       std::map<juce::String, juce::RangedAudioParameter*>& parametersById);

/** The host-side normalised value of a record's engine parameter: the engine's normalised
    value, or 1 minus it for an inverted record. Any thread. */
float getEngineValue (const KQEngine& engine, const KQUtilities::ParameterData& record);

/** The default of the host parameter built from `record`, in the host's linear units: the value
    whose normalised image, once the engine applies its skew, is the table default. For an
    unskewed parameter it is the table default itself. Any thread. */
float getHostDefaultValue (const EngineParameter& record);

/** The engine's real value for a plain value of the host parameter built from `record`: the
    skew and step applied to its linear position, as the engine and the editor's read-outs
    turn a normalised value into a real one. Any thread. */
float engineValueForHostValue (const EngineParameter& record, float hostValue);

/** The host parameter's plain value whose position the engine hears as `engineValue` (limited
    to the parameter's range). Any thread. */
float hostValueForEngineValue (const EngineParameter& record, float engineValue);
} // namespace KQEngineUtilities
