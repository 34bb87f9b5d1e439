/*
 * Tests ProcessorParameters' six fixed records and ParameterMap's storage of each record's MIDI
 * and macro ranges, using MappingTestProcessor for the value-tree state. The ranges live in four
 * child trees of the state, one per field, whose properties are named by record position ("0",
 * "1", ...). saveToState writes them and loadFromState reads them back. The tests check that
 * positions and fields never mix, that a second unchanged save fires no listener callback, and
 * that short, missing or non-numeric trees are read without going past their end. The last test
 * sends the full 171-record list through StateXml text and back.
 */
#include "engine/Analog.h"
#include "plugin_core/mapping/StateXml.h"
#include "plugin_core/parameters/EngineParameterUtilities.h"
#include "plugin_core/parameters/ParameterMap.h"
#include "plugin_core/parameters/ProcessorParameters.h"
#include "tests/plugin_core/mapping/MappingTestProcessor.h"

#include <gtest/gtest.h>

using KQUtilities::ParameterMap;
using quorlin::test::MappingTestProcessor;

namespace
{
// Counts property changes, to prove that a save of unchanged ranges is silent.
struct CountingListener : juce::ValueTree::Listener
{
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { ++changes; }
    int changes = 0;
};

// Gives every record distinct ranges so a mix-up of positions or fields shows.
void scribbleRanges (ParameterMap& map)
{
    // Values need not form a valid range, only differ per position and field: i = 2 gives minimum
    // 2.5, maximum 2.25, macroMinimum 0.25 and macroMaximum -3.
    for (int i = 0; i < map.size(); ++i)
    {
        map[i].minimum = 0.5f + (float)i;
        map[i].maximum = 0.25f + (float)i;
        map[i].macroMinimum = 0.125f * (float)i;
        map[i].macroMaximum = -1.0f - (float)i;
    }
}

// A tree of `count` properties named "0" to "count - 1", all holding `value`.
juce::ValueTree rangeTree (const char* type, int count, double value)
{
    juce::ValueTree tree (type);
    for (int i = 0; i < count; ++i)
        tree.setProperty (juce::String (i), value, nullptr);
    return tree;
}

// Only the MIDI-minimum tree's length varies; the other three trees always hold three entries.
juce::ValueTree stateWithRanges (int midiMinsCount)
{
    juce::ValueTree state ("enginewrapperstate");
    state.appendChild (rangeTree ("ParamMidiMinsTree", midiMinsCount, 0.5), nullptr);
    state.appendChild (rangeTree ("ParamMidiMaxesTree", 3, 0.75), nullptr);
    state.appendChild (rangeTree ("ParamMacroMinsTree", 3, 0.125), nullptr);
    state.appendChild (rangeTree ("ParamMacroMaxesTree", 3, 0.875), nullptr);
    return state;
}
} // namespace

TEST (ProcessorParameters, SixRecordsAndHostParametersInTheirFixedOrder)
{
    const auto records = ProcessorParameters::createProcessorParameterRecords();
    ASSERT_EQ ((int)records.size(), ProcessorParameters::kNumProcessorParameters);
    const juce::StringArray ids{"Mod-Wheel", "PitchBend", "Macro 1", "Macro 2", "Macro 3", "Macro 4"};
    for (int i = 0; i < 6; ++i)
    {
        const auto& r = records[(size_t)i];
        EXPECT_EQ (r.id, ids[i]);
        EXPECT_EQ (r.name, ids[i]);
        EXPECT_FALSE (r.isEngineParameter || r.isInverted || r.isValueParameter);
        // The four macros, positions 2 to 5, are buttons with engine index 0; the two controllers
        // are not buttons and have index -1.
        EXPECT_EQ (r.isButton, i >= 2);
        EXPECT_EQ (r.engineIndex, i >= 2 ? 0 : -1);
        EXPECT_EQ (r.macroMaximum, i >= 2 ? 0.0f : r.maximum); // the macros' own macro range is empty
    }
    // PitchBend spans up to 1024 and starts at the midpoint, 512.
    EXPECT_EQ (records[1].maximum, 1024.0f);
    EXPECT_EQ (records[1].defaultValue, 512.0f);

    MappingTestProcessor processor;
    EXPECT_FLOAT_EQ (processor.value ("PitchBend"), 512.0f);
    EXPECT_FLOAT_EQ (processor.value ("Mod-Wheel"), 0.0f);
    auto* macro = processor.state.getParameter ("Macro 3");
    EXPECT_FLOAT_EQ (processor.value ("Macro 3"), 32.0f); // the host starts mid-way; the record says 0
    EXPECT_EQ (macro->getText (macro->getValue(), 0), "32.00");
    EXPECT_EQ (macro->getLabel(), ""); // no unit: hosts print the label after the value
    // 33.1 snaps to the nearer step, 34, rather than 32.
    EXPECT_FLOAT_EQ (macro->convertFrom0to1 (macro->convertTo0to1 (33.1f)), 34.0f); // steps of 2

    EXPECT_FALSE (ProcessorParameters::isMacroMappable ("PitchBend"));
    // A name that only begins with 1group_Selection is refused too.
    EXPECT_FALSE (ProcessorParameters::isMacroMappable ("1group_Selection_x"));
    // The check is case-sensitive, so PitchBend in lower case is allowed.
    EXPECT_TRUE (ProcessorParameters::isMacroMappable ("pitchbend"));
    EXPECT_TRUE (ProcessorParameters::isMacroMappable ("Macro 1"));
}

TEST (ParameterMap, IndexOfFindsTheFirstRecordByExactId)
{
    MappingTestProcessor processor;
    const auto& map = processor.parameterMap;
    // Positions come from MappingTestProcessor's record list; lookups are exact and
    // case-sensitive, and an empty map gives -1.
    EXPECT_EQ (map.indexOf ("Mod-Wheel"), 4);
    EXPECT_EQ (map.indexOfDefault ("Macro 4"), 9);
    EXPECT_EQ (map.indexOf ("mod-wheel"), -1);
    EXPECT_EQ (map.indexOf ("No Such"), -1);
    EXPECT_EQ (ParameterMap ({}).indexOf ("Mod-Wheel"), -1);
}

TEST (ParameterMap, SaveWritesOneTreeOfEachTypeByPositionAndIsSilentWhenUnchanged)
{
    MappingTestProcessor processor;
    auto& map = processor.parameterMap;
    scribbleRanges (map);
    map.saveToState (processor.state);

    const auto& tree = processor.state.state.getChildWithName ("ParamMacroMaxesTree");
    ASSERT_EQ (tree.getNumProperties(), map.size());
    for (int i = 0; i < map.size(); ++i)
    {
        // Property i is named i, so the order on disk is the order of positions.
        EXPECT_EQ (tree.getPropertyName (i).toString(), juce::String (i));
        EXPECT_DOUBLE_EQ ((double)tree.getProperty (juce::String (i)), (double)map[i].macroMaximum);
    }

    // A listener is attached only around the second save, so any rewrite of an equal value would
    // be counted.
    CountingListener listener;
    processor.state.state.addListener (&listener);
    map.saveToState (processor.state);
    processor.state.state.removeListener (&listener);
    EXPECT_EQ (listener.changes, 0);
    // Two saves must still leave exactly one tree of each type, not append a second.
    for (const auto* type :
         {"ParamMidiMinsTree", "ParamMidiMaxesTree", "ParamMacroMinsTree", "ParamMacroMaxesTree"})
    {
        int count = 0;
        for (const auto& child : processor.state.state)
            count += child.hasType (type) ? 1 : 0;
        EXPECT_EQ (count, 1) << type;
    }
}

TEST (ParameterMap, RangesRoundTripByPositionThroughAnotherProcessor)
{
    MappingTestProcessor source;
    scribbleRanges (source.parameterMap);
    source.parameterMap.saveToState (source.state);

    MappingTestProcessor target;
    // The target loads the source's state and then saves it as its own.
    target.parameterMap.loadFromState (source.state.copyState());
    target.parameterMap.saveToState (target.state); // the loaded trees replace the target's own

    // A third processor loads what the target saved, so an error in either the save or the load
    // shows up in the comparison.
    MappingTestProcessor again;
    again.parameterMap.loadFromState (target.state.copyState());
    for (int i = 0; i < source.parameterMap.size(); ++i)
    {
        const auto& a = source.parameterMap[i];
        const auto& b = again.parameterMap[i];
        EXPECT_EQ (a.minimum, b.minimum);
        EXPECT_EQ (a.maximum, b.maximum);
        EXPECT_EQ (a.macroMinimum, b.macroMinimum);
        EXPECT_EQ (a.macroMaximum, b.macroMaximum);
        // Loading ranges leaves the default records untouched.
        EXPECT_EQ (again.parameterMap.getDefault (i).minimum, source.parameterMap.getDefault (i).minimum);
    }
}

TEST (ParameterMap, HostileOrIncompleteTreesNeverReadPastTheirEnd)
{
    MappingTestProcessor processor;
    auto& map = processor.parameterMap;

    // Short trees: present values by position, 0 for the rest.
    map.loadFromState (stateWithRanges (2));
    // With two MIDI minimums, positions 0 and 1 read 0.5 and position 2, which has no property,
    // reads 0; the maximums tree still has an entry for position 2, so it reads 0.75.
    EXPECT_EQ (map[1].minimum, 0.5f);
    EXPECT_EQ (map[2].minimum, 0.0f);
    EXPECT_EQ (map[2].maximum, 0.75f);
    // The last record lies beyond the three macro-maximum entries, so it reads 0.
    EXPECT_EQ (map[map.size() - 1].macroMaximum, 0.0f);

    // No MIDI minimums, or a tree missing: nothing changes.
    scribbleRanges (map);
    const auto before = map.parameters;
    // A state with no MIDI minimums is ignored entirely.
    map.loadFromState (stateWithRanges (0));
    auto missing = stateWithRanges (3);
    missing.removeChild (missing.getChildWithName ("ParamMacroMinsTree"), nullptr);
    // A state missing one of the four trees also changes nothing; the loop checks the macro
    // minimums as a witness.
    map.loadFromState (missing);
    for (int i = 0; i < map.size(); ++i)
        EXPECT_EQ (map[i].macroMinimum, before[(size_t)i].macroMinimum);

    // ...and the missing tree was created fresh, so the ranges are still saved.
    juce::ValueTree saved ("enginewrapperstate");
    // A bare tree is enough: the save writes a full-size macro-minimum tree into it.
    map.saveToState (saved);
    EXPECT_EQ (saved.getChildWithName ("ParamMacroMinsTree").getNumProperties(), map.size());

    // Text that is not a number, or not finite, reads as 0.
    auto garbage = stateWithRanges (3);
    auto mins = garbage.getChildWithName ("ParamMidiMinsTree");
    mins.setProperty ("0", "abc", nullptr);
    mins.setProperty ("1", "nan", nullptr);
    // A string that is not a number, the text "nan" and an infinite double each read as 0.
    mins.setProperty ("2", std::numeric_limits<double>::infinity(), nullptr);
    map.loadFromState (garbage);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (map[i].minimum, 0.0f) << i;
}

TEST (ParameterMap, TheSynthsFullListSurvivesAPresetTextRoundTrip)
{
    std::vector<KQUtilities::ParameterData> records;
    KQEngineUtilities::addEngineParamsToParameterInfos (records, Analog());
    ProcessorParameters::appendProcessorParameterRecords (records);
    // 165 engine records and then the six processor records.
    ASSERT_EQ (records.size(), 171u);

    MappingTestProcessor source (records);
    // The processor records follow the engine's 165, so Mod-Wheel is at 165 and Macro 4 at 170.
    EXPECT_EQ (source.parameterMap.indexOf ("Mod-Wheel"), 165);
    EXPECT_EQ (source.parameterMap.indexOf ("Macro 4"), 170);
    juce::StringArray refused;
    for (const auto& record : records)
        if (!ProcessorParameters::isMacroMappable (record.id))
            refused.add (record.id);
    // Of all 171 records, only these three are refused for macro mapping.
    EXPECT_EQ (refused, juce::StringArray ("1group_Selection", "Mod-Wheel", "PitchBend"));

    scribbleRanges (source.parameterMap);
    source.parameterMap.saveToState (source.state);
    const auto text = StateXml::toString (source.state.copyState());
    // Position 170, the last, must appear as an attribute name in the text.
    EXPECT_TRUE (text.contains (" 170=\"")) << "range properties are named by position";

    MappingTestProcessor target (records);
    // The target reads the text through StateXml::parse, not from the source's tree.
    target.parameterMap.loadFromState (StateXml::parse (text));
    for (int i = 0; i < 171; ++i)
    {
        EXPECT_EQ (target.parameterMap[i].minimum, source.parameterMap[i].minimum) << i;
        EXPECT_EQ (target.parameterMap[i].macroMaximum, source.parameterMap[i].macroMaximum) << i;
    }
}
