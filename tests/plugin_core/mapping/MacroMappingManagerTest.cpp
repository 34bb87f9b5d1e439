/*
 * Exercises the macro manager inside a real parameter-tree processor. It covers assigning a
 * parameter to one of four macros with a click and a set of assign buttons, the range each macro
 * drives its target through, and loading and saving the per-macro, label, range and assignment
 * trees. It also checks that the wheels and the section selector are refused. Values change only
 * through setFromHost, whose state flush runs the tree listener and so applies the macros. For
 * that reason the tests first write some other value to a macro, so that the final write is a real
 * change.
 */
#include "tests/plugin_core/mapping/MappingTestProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

using quorlin::test::MappingTestProcessor;

namespace
{
// Assign-button states for the four macros, with index 0 standing for macro 1; a click with
// kMacro1Button reports assignedMacro 1.
constexpr std::array<bool, 4> kNoButton{false, false, false, false};
constexpr std::array<bool, 4> kMacro1Button{true, false, false, false};
constexpr std::array<bool, 4> kMacro2Button{false, true, false, false};

// Builds the tree a state stores for one macro: type MacroNParameters with properties param0,
// param1 and so on, in list order, keeping duplicates exactly as given.
juce::ValueTree macroTree (int macroNumber, juce::StringArray ids)
{
    juce::ValueTree tree ("Macro" + juce::String (macroNumber) + "Parameters");
    for (int i = 0; i < ids.size(); ++i)
        tree.setProperty ("param" + juce::String (i), ids[i], nullptr);
    return tree;
}

struct MacroCase
{
    const char* id;
    // The range the macro sweeps its target through. The Detune rows show two readings: 0.25..1
    // gives 25..100 of Detune's 0..100 range, while 10..50 is taken as plain units.
    float macroMinimum, macroMaximum;
    // Plain value written to Macro 1; the rows put 0 at the range's first end, 32 halfway and 64
    // at its second end.
    float macroValue;
    float expected; // NAN: the target keeps its value
};

class MacroRanges : public ::testing::TestWithParam<MacroCase>
{
};
} // namespace

TEST_P (MacroRanges, TargetFollowsItsMacroIntoItsRange)
{
    const auto c = GetParam();
    MappingTestProcessor processor;
    ASSERT_TRUE (processor.macros.setTargetRange (c.id, 0, c.macroMinimum, c.macroMaximum));

    // Parks the target at 30% of its range end, so a case that must leave it alone can tell "kept"
    // apart from "moved to a range end".
    processor.setFromHost (c.id, 0.3f * processor.state.getParameter (c.id)->getNormalisableRange().end);
    const float before = processor.value (c.id);
    ASSERT_EQ (processor.macros.assignParameter (c.id, kMacro1Button).assignedMacro, 1);

    // Moving the macro runs the tree listener, which lets the macros follow.
    processor.setFromHost ("Macro 1", c.macroValue == 32.0f ? 30.0f : 32.0f);
    // The write before this one used 30 when macroValue is 32 and 32 otherwise, so this write
    // always changes the macro and fires the listener.
    processor.setFromHost ("Macro 1", c.macroValue);
    const float value = processor.value (c.id);
    EXPECT_TRUE (std::isfinite (value));
    // A NaN expectation means the target must still hold the value it was parked at before the
    // assignment.
    EXPECT_NEAR (value, std::isnan (c.expected) ? before : c.expected, 1.0e-4f);

    if (std::isnan (c.expected))
        return;

    // A direct edit of an assigned target snaps back to its macro's value.
    processor.setFromHost (c.id, 0.9f * processor.state.getParameter (c.id)->getNormalisableRange().end);
    // The snapped value is compared with the macro-driven value, not with the 0.9 just written.
    EXPECT_NEAR (processor.value (c.id), value, 1.0e-4f);
}

// Worked rows: Filter 0.2..0.8 at 32 gives 0.2 + 0.5 × 0.6 = 0.5; swapped ends invert the sweep,
// so 0 gives 0.8; Detune 10..50 at 32 gives 10 + 0.5 × 40 = 30. An empty range, a NaN end, or
// another macro as the target leaves the target where it was.
INSTANTIATE_TEST_SUITE_P (
    Table, MacroRanges,
    ::testing::Values (MacroCase{"Filter1 Frequency", 0.2f, 0.8f, 0.0f, 0.2f},
                       MacroCase{"Filter1 Frequency", 0.2f, 0.8f, 32.0f, 0.5f},
                       MacroCase{"Filter1 Frequency", 0.2f, 0.8f, 64.0f, 0.8f},
                       MacroCase{"Filter1 Frequency", 0.8f, 0.2f, 0.0f, 0.8f}, // swapped
                       MacroCase{"Filter1 Frequency", 0.8f, 0.2f, 32.0f, 0.5f},
                       MacroCase{"Filter1 Frequency", 0.8f, 0.2f, 64.0f, 0.2f},
                       MacroCase{"Filter1 Frequency", 0.5f, 0.5f, 64.0f, NAN}, // empty range
                       MacroCase{"Osc1 Detune", 0.25f, 1.0f, 0.0f, 25.0f},     // proportions of 0..100
                       MacroCase{"Osc1 Detune", 0.25f, 1.0f, 64.0f, 100.0f},
                       MacroCase{"Osc1 Detune", 10.0f, 50.0f, 32.0f, 30.0f}, // absolute units
                       MacroCase{"Osc1 Detune", NAN, 50.0f, 32.0f, NAN},     // unreadable range
                       MacroCase{"Macro 2", 0.0f, 64.0f, 64.0f, NAN},        // macros' own range is empty
                       MacroCase{"Macro 2", 0.0f, 1.0f, 64.0f, NAN}));

// Refused IDs include the two wheels, the selector, and a name that only begins with the
// selector's ID; neither the count nor macro 1's tree gains anything.
TEST (MacroAssignment, RefusedIdsChangeNothing)
{
    MappingTestProcessor processor;
    for (const auto* id : {"PitchBend", "Mod-Wheel", "1group_Selection", "1group_Selection 2"})
    {
        const auto result = processor.macros.assignParameter (id, kMacro1Button);
        EXPECT_TRUE (result.isRefused) << id;
    }
    EXPECT_EQ (processor.macros.getNumAssignments(), 0);
    EXPECT_EQ (processor.macros.getMacroParameterTree (1).getNumProperties(), 0);
}

TEST (MacroAssignment, AClickMovesAParameterToTheSelectedMacro)
{
    MappingTestProcessor processor;
    auto& macros = processor.macros;
    EXPECT_EQ (macros.getNumAssignments(), 0);

    macros.assignParameter ("Osc1 Level", kMacro1Button);
    macros.assignParameter ("Filter1 Frequency", kMacro2Button);
    EXPECT_EQ (macros.getNumAssignments(), 2);

    // With no assign button on, the click only reports where the parameter stands.
    auto result = macros.assignParameter ("Filter1 Frequency", kNoButton);
    EXPECT_FALSE (result.wasRemoved);
    EXPECT_EQ (result.assignedMacro, 0);
    EXPECT_EQ (result.listedInMacro, 2);

    // With macro 1's button on, the parameter leaves macro 2 (wasRemoved) and is appended to macro
    // 1, both in its list and in its tree as param1.
    result = macros.assignParameter ("Filter1 Frequency", kMacro1Button);
    EXPECT_TRUE (result.wasRemoved);
    EXPECT_EQ (result.assignedMacro, 1);
    EXPECT_EQ (result.listedInMacro, 1);
    EXPECT_EQ (macros.getAssignedParameters (1), juce::StringArray ("Osc1 Level", "Filter1 Frequency"));
    EXPECT_TRUE (macros.getAssignedParameters (2).isEmpty());
    EXPECT_EQ (macros.getMacroParameterTree (1).getProperty ("param1").toString(), "Filter1 Frequency");
    EXPECT_EQ (macros.getMacroParameterTree (2).getNumProperties(), 0);

    // updateAssignment for macro 1 takes Osc1 Level out of that macro. A macro number outside 1..4
    // leaves the list alone, and the tree is rewritten so the remaining ID moves down to param0.
    macros.updateAssignment ("Osc1 Level", "row", 1);
    macros.updateAssignment ("Filter1 Frequency", "row", 7); // no such macro
    EXPECT_EQ (macros.getAssignedParameters (1), juce::StringArray ("Filter1 Frequency"));
    EXPECT_EQ (macros.getMacroParameterTree (1).getProperty ("param0").toString(), "Filter1 Frequency");
}

// The macro list's operations: a range edit keeps the row's copy in "Macros_Mins" and
// "Macros_Maxes"; a removal takes the parameter out of every macro of that label, gives its range
// back and reports which macros it emptied.
TEST (MacroAssignment, ListRowsEditRangesAndRemoveTargetsThroughTheModel)
{
    MappingTestProcessor processor;
    auto& macros = processor.macros;
    auto& map = processor.parameterMap;
    const auto& detune = map[map.indexOf ("Osc1 Detune")];
    macros.assignParameter ("Osc1 Detune", kMacro1Button);
    macros.assignParameter ("Osc1 Level", kMacro2Button);
    macros.assignParameter ("Filter1 Frequency", kMacro2Button);

    // An unknown ID returns false and adds no row key to the Mins tree.
    EXPECT_FALSE (macros.setTargetRange ("No Such Parameter", 0, 0.1f, 0.2f));
    EXPECT_EQ (macros.getMacrosMinsTree().getNumProperties(), 0);
    // Row 3 becomes the property name "3" in both the Mins and the Maxes trees, next to the new
    // range on the parameter's record.
    ASSERT_TRUE (macros.setTargetRange ("Osc1 Detune", 3, 0.25f, 0.75f));
    EXPECT_EQ (std::make_pair (detune.macroMinimum, detune.macroMaximum), std::make_pair (0.25f, 0.75f));
    EXPECT_DOUBLE_EQ ((double)macros.getMacrosMinsTree().getProperty ("3"), 0.25);
    EXPECT_DOUBLE_EQ ((double)macros.getMacrosMaxesTree().getProperty ("3"), 0.75);

    // A label no macro carries changes nothing.
    EXPECT_FALSE (macros.removeTarget ("Osc1 Detune", "Nobody").matchedAny());
    EXPECT_EQ (macros.getNumAssignments(), 3);

    // Macros 1 and 2 share a label: the parameter leaves both, macro 1 is left empty.
    macros.renameMacro (2, macros.getLabel (2), macros.getLabel (1));
    const auto removal = macros.removeTarget ("Osc1 Detune", macros.getDefaultLabel (1));
    EXPECT_TRUE (removal.matchedAny());
    EXPECT_EQ (removal.labelMatched, (std::array<bool, 4>{true, true, false, false}));
    EXPECT_EQ (removal.emptied, (std::array<bool, 4>{true, false, false, false}));
    EXPECT_TRUE (macros.getAssignedParameters (1).isEmpty());
    EXPECT_EQ (macros.getAssignedParameters (2), juce::StringArray ("Osc1 Level", "Filter1 Frequency"));
    // Leaving its last macro gives the record back its default macro range, undoing the 0.25..0.75
    // set above.
    EXPECT_EQ (std::make_pair (detune.macroMinimum, detune.macroMaximum),
               std::make_pair (map.getDefault (map.indexOf ("Osc1 Detune")).macroMinimum,
                               map.getDefault (map.indexOf ("Osc1 Detune")).macroMaximum));
    EXPECT_EQ (macros.getMacroParameterTree (1).getNumProperties(), 0);
}

TEST (MacroState, LoadKeepsEachIdOnceAndFillsDefaultLabels)
{
    MappingTestProcessor processor;
    auto& macros = processor.macros;

    juce::ValueTree stored ("enginewrapperstate");
    stored.appendChild (macroTree (1, {"Osc1 Level"}), nullptr);
    // Macro 2 lists IDs that are absent from the parameter map, and they still load; the repeated
    // "A" is counted once in the list.
    stored.appendChild (macroTree (2, {"A", "B", "A"}), nullptr);
    // Macro 1 already holds Osc1 Level, so macro 3 keeps only "C", and its tree is rewritten to
    // match.
    stored.appendChild (macroTree (3, {"Osc1 Level", "C"}), nullptr); // also in macro 1
    // An empty labels tree makes every macro fall back to its default label.
    stored.appendChild (juce::ValueTree ("Macro_Labels"), nullptr);
    // A Mins entry for row 0 is kept exactly as loaded and comes back out unchanged on save.
    stored.appendChild (juce::ValueTree ("Macros_Mins").setProperty ("0", 0.5, nullptr), nullptr);
    macros.loadFromState (stored);

    EXPECT_EQ (macros.getAssignedParameters (1), juce::StringArray ("Osc1 Level"));
    EXPECT_EQ (macros.getAssignedParameters (2), juce::StringArray ("A", "B"));
    EXPECT_EQ (macros.getMacroParameterTree (2).getNumProperties(),
               3); // a repeat within a list stays as loaded
    EXPECT_EQ (macros.getAssignedParameters (3), juce::StringArray ("C"));
    EXPECT_EQ (macros.getMacroParameterTree (3).getNumProperties(), 1); // rewritten without the stolen ID
    EXPECT_TRUE (macros.getAssignedParameters (4).isEmpty());
    // 1 + 2 + 1 + 0 assignments across the four macros.
    EXPECT_EQ (macros.getNumAssignments(), 4);

    const juce::StringArray labels{macros.getLabel (1), macros.getLabel (2), macros.getLabel (3),
                                   macros.getLabel (4)};
    EXPECT_EQ (labels, juce::StringArray ("Brightness", "Timbre", "Time", "Movement"));

    // Save attaches all nine trees once, the kept ones unchanged.
    juce::ValueTree saved ("enginewrapperstate");
    // The second save replaces the children rather than adding more: four macro trees plus labels,
    // mins, maxes, Macros and Macros_Params make nine.
    macros.saveToState (saved);
    macros.saveToState (saved);
    EXPECT_EQ (saved.getNumChildren(), 9);
    EXPECT_DOUBLE_EQ ((double)saved.getChildWithName ("Macros_Mins").getProperty ("0"), 0.5);
    EXPECT_TRUE (saved.getChildWithName ("Macro4Parameters").isValid()); // missing on load, created fresh
}

// A file may name any ID; the targets the editor could never assign (the wheels, the section
// selector) do not load, and the macro's tree no longer carries them.
TEST (MacroState, LoadDropsTheTargetsTheRulesRefuse)
{
    MappingTestProcessor processor;
    juce::ValueTree stored ("enginewrapperstate");
    stored.appendChild (macroTree (1, {"PitchBend", "Osc1 Level", "Mod-Wheel", "1group_Selection"}), nullptr);
    processor.macros.loadFromState (stored);

    EXPECT_EQ (processor.macros.getAssignedParameters (1), juce::StringArray ("Osc1 Level"));
    EXPECT_EQ (processor.macros.getMacroParameterTree (1).getNumProperties(), 1);

    // The wheel was refused on load, so sweeping Macro 1 leaves PitchBend untouched while Osc1
    // Level reaches 1, the top of its 0..1 range.
    const float bend = processor.value ("PitchBend");
    processor.setFromHost ("Macro 1", 0.0f);
    processor.setFromHost ("Macro 1", 64.0f);
    EXPECT_FLOAT_EQ (processor.value ("PitchBend"), bend);
    EXPECT_FLOAT_EQ (processor.value ("Osc1 Level"), 1.0f);
}

TEST (MacroState, OneParameterInTwoMacrosFollowsOnlyTheFirst)
{
    MappingTestProcessor processor;
    juce::ValueTree stored ("enginewrapperstate");
    stored.appendChild (macroTree (1, {"Filter1 Frequency"}), nullptr);
    stored.appendChild (macroTree (2, {"Filter1 Frequency"}), nullptr);
    processor.macros.loadFromState (stored);

    // If macro 2 drove the target it would end at 1, the top of its range; it ends at 0, macro 1's
    // value, because only the first list applies.
    processor.setFromHost ("Macro 2", 64.0f);
    processor.setFromHost ("Macro 1", 0.0f);
    EXPECT_FLOAT_EQ (processor.value ("Filter1 Frequency"), 0.0f);
}

TEST (MacroState, FeedbackThroughTheMacrosEndsAtTheNestingLimit)
{
    // Something that fights the macro: every change of the target swings the macro to its
    // other end, so each write of the macros re-enters them with a new value. The pass must
    // end instead of recursing until the stack overflows.
    MappingTestProcessor processor;
    processor.macros.assignParameter ("Osc1 Level", kMacro1Button);
    auto* macro = processor.state.getParameter ("Macro 1");
    int swings = 0;
    // The header runs this hook before applyMacros in every property change; the 1000 cap only
    // stops the test itself from looping forever.
    processor.extraListener = [&] (juce::ValueTree& tree)
    {
        if (tree.getProperty ("id").toString() == "Osc1 Level" && ++swings < 1000)
            macro->setValueNotifyingHost (macro->getValue() < 0.5f ? 1.0f : 0.0f);
    };

    processor.setFromHost ("Macro 1", 64.0f);
    // Far fewer swings than the cap shows that the manager stopped the re-entry, not the hook.
    EXPECT_LT (swings, 20);
    EXPECT_TRUE (std::isfinite (processor.value ("Osc1 Level")));
}

namespace
{
/** The values of a tree, in property order. */
juce::StringArray valuesOf (const juce::ValueTree& tree)
{
    juce::StringArray values;
    // Reads properties by index, so the result keeps the order in which the tree stores them.
    for (int i = 0; i < tree.getNumProperties(); ++i)
        values.add (tree.getProperty (tree.getPropertyName (i)).toString());
    return values;
}
} // namespace

TEST (MacroState, AssignmentTreesFollowEveryChangeOfTheLists)
{
    MappingTestProcessor processor;
    auto& macros = processor.macros;
    // Before any assignment the Macros tree has no properties at all.
    EXPECT_EQ (macros.getMacrosTree().getNumProperties(), 0);

    macros.assignParameter ("Filter1 Frequency", kMacro2Button);
    macros.assignParameter ("Osc1 Level", kMacro1Button);
    macros.assignParameter ("Osc2 Level", kMacro2Button);
    // Counted over the four lists in macro order; before any load the labels are the defaults.
    EXPECT_EQ (valuesOf (macros.getMacrosTree()), juce::StringArray ("Brightness", "Timbre", "Timbre"));
    // Macro 1's list comes first, then macro 2's, whatever the order of the clicks.
    EXPECT_EQ (valuesOf (macros.getMacrosParamsTree()),
               juce::StringArray ("Osc1 Level", "Filter1 Frequency", "Osc2 Level"));

    // The labels tree maps a default label to the label shown; the rename appears in Macros only
    // when the lists next change.
    macros.getLabelsTree().setProperty ("Timbre", "Grit", nullptr);
    // Moving Filter into macro 1 gives the order Osc1 Level, Filter, Osc2 Level, so the labels
    // become Brightness, Brightness, Grit.
    macros.assignParameter ("Filter1 Frequency", kMacro1Button); // moved
    EXPECT_EQ (valuesOf (macros.getMacrosTree()), juce::StringArray ("Brightness", "Brightness", "Grit"));
    EXPECT_EQ (valuesOf (macros.getMacrosParamsTree()),
               juce::StringArray ("Osc1 Level", "Filter1 Frequency", "Osc2 Level"));

    // After these two removals only Filter is left, in macro 1.
    macros.removeFromMacro ("Osc2 Level", 2);
    macros.updateAssignment ("Osc1 Level", "Osc1 Level", 1);
    EXPECT_EQ (valuesOf (macros.getMacrosTree()), juce::StringArray ("Brightness"));
    macros.removeFromAnyMacro ("Filter1 Frequency");
    EXPECT_EQ (macros.getMacrosTree().getNumProperties(), 0)
        << "no property exactly when nothing is assigned";
    EXPECT_EQ (macros.getMacrosParamsTree().getNumProperties(), 0);

    // Both stay readable XML in stored states.
    macros.assignParameter ("Osc1 Level", kMacro1Button);
    juce::ValueTree saved ("enginewrapperstate");
    macros.saveToState (saved);
    // Writes the state to XML and reads it back, so both trees are checked as stored text and not
    // only in memory.
    const auto xml = saved.createXml();
    ASSERT_NE (xml, nullptr);
    const auto reread = juce::ValueTree::fromXml (xml->toString());
    EXPECT_EQ (valuesOf (reread.getChildWithName ("Macros_Params")), juce::StringArray ("Osc1 Level"));
}

TEST (MacroState, AStateStoredWithoutAssignmentTreesGetsThemOnLoad)
{
    MappingTestProcessor processor;
    auto& macros = processor.macros;

    juce::ValueTree stored ("enginewrapperstate");
    stored.appendChild (macroTree (1, {"Osc1 Level"}), nullptr);
    stored.appendChild (macroTree (3, {"Filter1 Frequency", "Osc2 Level"}), nullptr);
    stored.appendChild (juce::ValueTree ("Macro_Labels")
                            .setProperty ("Brightness", "Shine", nullptr)
                            .setProperty ("Timbre", "Timbre", nullptr)
                            .setProperty ("Time", "Decay", nullptr)
                            .setProperty ("Movement", "Movement", nullptr),
                        nullptr);
    stored.appendChild (juce::ValueTree ("Macros"), nullptr); // empty, as older states have it
    macros.loadFromState (stored);

    // One label per assigned parameter in macro order: one for macro 1 (Shine) and two for macro 3
    // (Decay), taken from the stored labels.
    EXPECT_EQ (valuesOf (macros.getMacrosTree()), juce::StringArray ("Shine", "Decay", "Decay"));
    EXPECT_EQ (valuesOf (macros.getMacrosParamsTree()),
               juce::StringArray ("Osc1 Level", "Filter1 Frequency", "Osc2 Level"));
    EXPECT_EQ (valuesOf (stored.getChildWithName ("Macros")), valuesOf (macros.getMacrosTree()))
        << "the loaded tree itself is filled, so the next save carries it";
}
