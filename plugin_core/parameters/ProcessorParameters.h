#pragma once

#include "plugin_core/parameters/ParameterData.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

/*  The processor's own host parameters: the two wheels and the four macros.

    They follow the engine's parameters in the processor's parameter list and layout, in the
    order "Mod-Wheel", "PitchBend", "Macro 1" .. "Macro 4"; the range trees store ranges by
    list position, so this order is part of the host state and preset formats.
*/
namespace ProcessorParameters
{
/** Number of host parameters the processor adds after the engine's. */
constexpr int kNumProcessorParameters = 6;

/** The six records, in list order. The macro records carry an empty macro range (0, 0) and
    engine index 0: they drive no engine parameter. Any thread. */
std::vector<KQUtilities::ParameterData> createProcessorParameterRecords();

/** Appends the six records to `records` (normally the engine's records). Any thread. */
void appendProcessorParameterRecords (std::vector<KQUtilities::ParameterData>& records);

/** Adds the six host parameters to `layout`: float parameters whose ID and name are the
    record's ID, without a unit label, shown with two decimals. The wheels are continuous and start at their
    record's default; the macros step by 2 and start at 32. `records` must hold the six records
    (the wheel defaults are read from them); every created parameter is also entered in
    `parametersById` when that is given. Message thread (processor construction). */
void addProcessorParamsToParameterLayout (
    juce::AudioProcessorValueTreeState::ParameterLayout& layout,
    const std::vector<KQUtilities::ParameterData>& records,
    std::map<juce::String, juce::RangedAudioParameter*>* parametersById = nullptr);

/** The synth's macro rule: false for "PitchBend", "Mod-Wheel" and every ID that begins with
    "1group_Selection" (IDs compare case-sensitively). Any thread. */
bool isMacroMappable (const juce::String& parameterId);

/** True for exactly "PitchBend" and "Mod-Wheel": wheel moves do not mark a preset edited. */
bool isWheelParameter (const juce::String& parameterId);
} // namespace ProcessorParameters
