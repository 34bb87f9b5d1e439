#pragma once

#include "plugin_core/parameters/ParameterData.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace KQUtilities
{
/** The processor's host parameter records with their MIDI-learn and macro ranges.

    `parameters` is the working list, whose range fields the mapping panels and loads edit in
    place; `defaultParameters` is an unedited copy taken at construction. The four range trees
    carry the ranges into host states and preset files, one property per record named by the
    record's position ("0", "1", ...), read back by position.

    Threads: the processor's map belongs to the message thread; a host state call on another
    thread works on a map of its own, built from the unedited records (which, like the records'
    IDs, indices and flags, never change and may be read anywhere). The audio thread never reads
    the records' ranges: MIDI learn publishes atomic copies of them for the block
    (MidiMappingManager::publishRanges).
*/
struct ParameterMap
{
    explicit ParameterMap (std::vector<ParameterData> records);
    virtual ~ParameterMap() = default;

    /** Position of the first record of `parameters` with this ID, or -1. Any thread. */
    int indexOf (const juce::String& parameterId) const;

    /** Position of the first record of `defaultParameters` with this ID, or -1. Any thread. */
    int indexOfDefault (const juce::String& parameterId) const;

    int size() const noexcept { return (int)parameters.size(); }

    /** Working record at `index` (0 <= index < size()). Message thread for writes. */
    ParameterData& operator[] (int index) { return parameters[(size_t)index]; }
    const ParameterData& operator[] (int index) const { return parameters[(size_t)index]; }

    /** Unedited record at `index` (0 <= index < size()). Any thread. */
    const ParameterData& getDefault (int index) const { return defaultParameters[(size_t)index]; }

    /** Writes the ranges of every record into the four range trees, then attaches them to
        `stateTree` as its last children, replacing any child of the same type. Message thread
        or the thread of a host state call. */
    void saveToState (juce::ValueTree& stateTree);
    void saveToState (juce::AudioProcessorValueTreeState& state);

    /** Takes the four range trees from `stateTree` (a missing one is replaced by a fresh empty
        tree) and, when "ParamMidiMinsTree" holds any property, copies their values into the
        records by position. A value that is missing, not a number or not finite reads as 0.
        Message thread or the thread of a host state call or preset load. */
    void loadFromState (const juce::ValueTree& stateTree);
    void loadFromState (juce::AudioProcessorValueTreeState& state);

    std::vector<ParameterData> parameters;
    const std::vector<ParameterData> defaultParameters;

    juce::ValueTree midiMinsTree{"ParamMidiMinsTree"};
    juce::ValueTree midiMaxesTree{"ParamMidiMaxesTree"};
    juce::ValueTree macroMinsTree{"ParamMacroMinsTree"};
    juce::ValueTree macroMaxesTree{"ParamMacroMaxesTree"};

private:
    std::array<juce::ValueTree*, 4> rangeTrees() noexcept;
};
} // namespace KQUtilities
