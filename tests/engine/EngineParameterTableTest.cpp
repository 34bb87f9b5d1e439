/*
 * Checks the engine's parameter table from several angles: exact values for sampled rows, rules
 * every row must keep, the button and value name lists, name-to-id lookup, and the choice entries
 * attached to button parameters. Most tests read through an Analog engine's accessors, while one
 * reads EngineParameterTable::create() directly, so both routes must agree on names and counts.
 * Choices come as a multimap keyed by parameter name. Two helpers collect one key's entries in map
 * order and compare them entry by entry with expected label/value pairs.
 */
#include "engine/Analog.h"
#include "engine/EngineParameterIds.h"
#include "engine/EngineParameterTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace
{
// One expected table row: its index, its name, and the range, default, step and skew code exactly
// as the record reports them. The parameter tests elsewhere show skew 1 squaring and skew 2 cubing
// the normalised value.
struct Row
{
    int index;
    const char* id;
    float minimum, maximum, defaultValue, step;
    int skew;
};

// A sample across the table: ends, every skew, steps other than 1, blanks and underscores.
const Row kSampleRows[] = {
    {0, "Master Volume", -80, 6, 0, 0, 0},
    {1, "Voices", 1, 32, 32, 1, 0},
    {11, "Vibrato Rate", 0.3f, 10, 5.1f, 0, 0},
    {15, "Vibrato MW_Amt", 0, 100, 0, 0, 0},
    {17, "Unison Voices", 2, 4, 2, 2, 0},
    {18, "Unison Detune", 0, 1, 0, 0, 1},
    {26, "Osc1 Waveform", 1, 4, 2, 1, 0},
    {42, "Osc2 Waveform", 1, 4, 1, 1, 0},
    {58, "Noise Color", 20, 22000, 682, 0, 2},
    {63, "Filter1 Frequency", 30, 22000, 22000, 0, 2},
    {69, "Filter1 Env Decay", 5, 15000, 626, 0, 0},
    {85, "Filter2 Follow", 0, 1, 0, 1, 0},
    {94, "Filter2 Env Sustain Time", 0, 1000, 1000, 0, 2},
    {108, "Amp1 Level", -41, 6, -18, 0, 0},
    {119, "Amp1 Vel_Env", 0, 8, 4, 0, 0},
    {146, "LFO1 Rate Free", 0.1f, 17, 0.9f, 0, 2},
    {157, "LFO2 Rate Sync", 1, 24, 14, 1, 0},
    {164, "1group_Selection", 1, 11, 1, 1, 0},
};

// EXPECT_EQ compares floats exactly, so each literal, such as 0.3f or 5.1f, must match the table's
// constant bit for bit.
TEST (EngineParameterTable, SampleRowsAreExact)
{
    Analog engine;
    // ASSERT stops here, so a shorter table cannot make the row indices below read past its end.
    ASSERT_EQ (engine.getNumParameters(), 165);
    for (const auto& row : kSampleRows)
    {
        SCOPED_TRACE (row.id);
        const auto record = engine.getParameterRecord (row.index);
        EXPECT_EQ (record.getName(), juce::String (row.id));
        EXPECT_EQ (engine.getParameterName (row.index), juce::String (row.id));
        EXPECT_EQ (record.getMinimum(), row.minimum);
        EXPECT_EQ (record.getMaximum(), row.maximum);
        EXPECT_EQ (record.getDefault(), row.defaultValue);
        EXPECT_EQ (record.getStep(), row.step);
        EXPECT_EQ (record.getSkew(), row.skew);
    }
}

// Goes through the table object itself rather than the engine, and applies the checks to every
// row, not just the sampled ones.
TEST (EngineParameterTable, EveryRowStartsAtItsDefaultWithUniqueName)
{
    const auto table = EngineParameterTable::create();
    std::set<juce::String> names;
    for (size_t i = 0; i < table.size(); ++i)
    {
        const auto& record = table[i];
        SCOPED_TRACE (record.getName());
        names.insert (record.getName());
        EXPECT_LT (record.getMinimum(), record.getMaximum());
        EXPECT_GE (record.getDefault(), record.getMinimum());
        EXPECT_LE (record.getDefault(), record.getMaximum());
        // A default off the step grid would be moved by quantisation.
        EXPECT_EQ (record.getValue(), record.getDefault());
        // Skewing the stored normalised value, scaling it by the range and adding the minimum must
        // rebuild the default. For Filter1 Frequency: normalised 1, cubed 1, times 21970 plus 30
        // gives 22000.
        EXPECT_NEAR (record.applySkew (record.getNormalised()) * record.getRange() + record.getMinimum(),
                     record.getDefault(), record.getRange() * 1.0e-6f);
        EXPECT_TRUE (record.getSkew() >= 0 && record.getSkew() <= 2);
    }
    // 165 distinct names for 165 rows means no name appears twice.
    EXPECT_EQ (names.size(), 165u);
    // Ties the index enum and the id constants to the same row.
    EXPECT_EQ (table[EngineParameterIndex::kFilter2Follow].getName(), EngineParameterIds::kFilter2Follow);
    EXPECT_EQ (table[EngineParameterIndex::k1groupSelection].getName(), "1group_Selection");
}

TEST (EngineParameterTable, NameLists)
{
    Analog engine;
    EXPECT_TRUE (engine.getHiddenParameterNames().isEmpty());
    EXPECT_TRUE (engine.getInvertedParameterNames().isEmpty());

    // StringArray equality is element by element, so this order is the engine's button order, not
    // table order.
    const juce::StringArray expectedButtons{
        "Noise Enabled",   "Osc1 Enabled",      "LFO1 Enabled",    "LFO2 Enabled",  "Osc2 Enabled",
        "Filter2 Follow",  "Filter1 Enabled",   "Filter2 Enabled", "Amp1 Enabled",  "Amp2 Enabled",
        "Vibrato Enabled", "Glissando Enabled", "Unison Enabled",  "Osc1 Waveform", "Osc2 Waveform",
        "LFO1 Sync",       "LFO2 Sync",         "Filter1 Mode",    "Filter2 Mode",  "1group_Selection",
    };
    const auto buttons = engine.getButtonParameterNames();
    EXPECT_EQ (buttons, expectedButtons);

    // Value names: every non-button in table order, plus "Filter2 Follow" in its place.
    juce::StringArray expectedValues;
    for (int i = 0; i < engine.getNumParameters(); ++i)
    {
        const auto& name = engine.getParameterName (i);
        // Filter2 Follow is both a button and a value, so 165 names minus 20 buttons plus 1 gives
        // the 146 checked below.
        if (!buttons.contains (name) || name == "Filter2 Follow")
            expectedValues.add (name);
    }
    const auto values = engine.getValueParameterNames();
    EXPECT_EQ (values.size(), 146);
    EXPECT_EQ (values, expectedValues);
    EXPECT_TRUE (values.contains ("Filter2 Follow") && buttons.contains ("Filter2 Follow"));
}

// The lookup returns its argument unchanged, even for unknown or empty names.
TEST (EngineParameterTable, IdForNameIsTheNameItself)
{
    Analog engine;
    EXPECT_EQ (engine.getParameterIdForName ("Master Volume"), "Master Volume");
    EXPECT_EQ (engine.getParameterIdForName ("no such parameter "), "no such parameter ");
    EXPECT_EQ (engine.getParameterIdForName (""), "");
}

struct ExpectedChoice
{
    const char* label;
    int value;
};

// For equal keys, equal_range yields entries in insertion order, so the vector keeps the engine's
// order. The raw label pointers are only valid while the multimap passed in stays alive.
std::vector<ExpectedChoice> choicesOf (const std::multimap<juce::String, ParameterChoice>& choices,
                                       const juce::String& parameterId)
{
    std::vector<ExpectedChoice> result;
    auto [first, last] = choices.equal_range (parameterId);
    for (auto it = first; it != last; ++it)
        result.push_back ({it->second.labelId->toRawUTF8(), it->second.value});
    return result;
}

void expectChoices (const std::multimap<juce::String, ParameterChoice>& choices, const char* parameterId,
                    const std::vector<ExpectedChoice>& expected)
{
    SCOPED_TRACE (parameterId);
    const auto actual = choicesOf (choices, parameterId);
    // ASSERT, so the indexed loop below never runs past the shorter vector.
    ASSERT_EQ (actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_STREQ (actual[i].label, expected[i].label) << "entry " << i;
        EXPECT_EQ (actual[i].value, expected[i].value) << expected[i].label;
    }
}

TEST (EngineParameterTable, ChoicesInButtonOrder)
{
    const auto choices = Analog().getParameterChoices();
    // 4 + 4 Osc waveforms, 2 + 2 LFO syncs, 11 groups and 8 + 8 filter modes make 39.
    EXPECT_EQ (choices.size(), 39u);

    // The first oscillator's labels have a blank after "Osc1", the second's an underscore.
    expectChoices (choices, "Osc1 Waveform",
                   {{"Osc1 Waveform_Sine", 1},
                    {"Osc1 Waveform_Sawtooth", 2},
                    {"Osc1 Waveform_Rect", 3},
                    {"Osc1 Waveform_Noise", 4}});
    expectChoices (choices, "Osc2 Waveform",
                   {{"Osc2_Waveform_Sine", 1},
                    {"Osc2_Waveform_Sawtooth", 2},
                    {"Osc2_Waveform_Rect", 3},
                    {"Osc2_Waveform_Noise", 4}});
    expectChoices (choices, "LFO1 Sync", {{"LFO1 Sync_Hz", 0}, {"LFO1 Sync_Note", 1}});
    expectChoices (choices, "LFO2 Sync", {{"LFO2 Sync_Hz", 0}, {"LFO2 Sync_Note", 1}});
    expectChoices (choices, "1group_Selection",
                   {{"1group_Selection_Amp1", 1},
                    {"1group_Selection_Amp2", 2},
                    {"1group_Selection_Filter1", 3},
                    {"1group_Selection_Filter2", 4},
                    {"1group_Selection_Lfo1", 5},
                    {"1group_Selection_Lfo2", 6},
                    {"1group_Selection_Master", 7},
                    {"1group_Selection_Osc1", 8},
                    {"1group_Selection_Osc2", 9},
                    {"1group_Selection_Vibrato", 10},
                    {"1group_Selection_Noise", 11}});
}

// The filter plays band-pass at modes 3/4 and high-pass at 7/8: each button selects the mode
// its label names.
TEST (EngineParameterTable, FilterModeButtonsSelectTheModeTheyName)
{
    const auto choices = Analog().getParameterChoices();
    for (const char* filter : {"Filter1", "Filter2"})
    {
        const juce::String prefix = juce::String (filter) + " Mode_";
        const auto actual = choicesOf (choices, juce::String (filter) + " Mode");
        // Listed in button order, so the values are not ascending: each value follows its label,
        // not its position.
        const std::vector<ExpectedChoice> expected{
            {"LP", 1},       {"BP", 3},       {"HP", 7},       {"Formant", 9},
            {"LP_type2", 2}, {"BP_type2", 4}, {"HP_type2", 8}, {"Formant_type2", 10},
        };
        ASSERT_EQ (actual.size(), expected.size()) << filter;
        for (size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_EQ (juce::String (actual[i].label), prefix + expected[i].label)
                << filter << " entry " << i;
            EXPECT_EQ (actual[i].value, expected[i].value) << prefix + expected[i].label;
        }
    }
}

// Every choice must belong to a button parameter, carry a label built from that parameter's name,
// and hold a value inside the parameter's range.
TEST (EngineParameterTable, ChoicesArePlainButtonsOfButtonParameters)
{
    Analog engine;
    const auto buttons = engine.getButtonParameterNames();
    std::set<juce::String> labels;
    for (const auto& [parameterId, choice] : engine.getParameterChoices())
    {
        SCOPED_TRACE (parameterId);
        ASSERT_NE (choice.labelId, nullptr);
        labels.insert (*choice.labelId);
        EXPECT_TRUE (buttons.contains (parameterId));
        // Either prefix is accepted because Osc2's labels replace the blank with an underscore
        // while the others keep it.
        EXPECT_TRUE (choice.labelId->startsWith (parameterId.replaceCharacter (' ', '_')) ||
                     choice.labelId->startsWith (parameterId));
        // A choice with no off value and no callbacks is a plain selection.
        EXPECT_FALSE (choice.hasOffValue);
        EXPECT_EQ (choice.offValue, -1);
        EXPECT_FALSE (choice.useCallbacks);
        EXPECT_FALSE (choice.valueCallback);
        EXPECT_FALSE (choice.selectedCallback);

        bool found = false;
        // Finds the parameter's row by name, since choices are keyed by name rather than index.
        // For example, 1group_Selection values 1 to 11 must fall inside its range of 1 to 11.
        for (int i = 0; i < engine.getNumParameters(); ++i)
        {
            if (engine.getParameterName (i) != parameterId)
                continue;
            found = true;
            const auto record = engine.getParameterRecord (i);
            EXPECT_GE ((float)choice.value, record.getMinimum());
            EXPECT_LE ((float)choice.value, record.getMaximum());
        }
        EXPECT_TRUE (found);
    }
    // 39 distinct labels across all 39 choices means no two entries share a label, even across
    // parameters.
    EXPECT_EQ (labels.size(), 39u);
}
} // namespace
