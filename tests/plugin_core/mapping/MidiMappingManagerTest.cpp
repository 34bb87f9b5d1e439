/*
 * Tests the MIDI-learn manager. A parameter is armed, the last controller of a block on the audio
 * path becomes its binding, and handlePendingLearns later applies that learn to the three MIDI
 * trees on the message thread. Further tests cover the per-parameter ranges controllers map into,
 * loading and saving with the learn rules, and a concurrent run of both threads. A row with
 * channel and controller -1 is armed but unbound.
 */
#include "tests/plugin_core/mapping/MappingTestProcessor.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

using quorlin::test::MappingTestProcessor;

namespace
{
// Each triple is channel, controller number and value; events sit at successive sample positions,
// so later triples come later in the block.
juce::MidiBuffer controllers (std::initializer_list<std::array<int, 3>> channelNumberValue)
{
    juce::MidiBuffer buffer;
    int sample = 0;
    for (const auto& c : channelNumberValue)
        buffer.addEvent (juce::MidiMessage::controllerEvent (c[0], c[1], c[2]), sample++);
    return buffer;
}

// The message thread's view: completed learns applied, trees rebuilt.
std::vector<MidiMappingEntry> table (MidiMappingManager& midi)
{
    return midi.getEntries();
}

/** A parameter tree holding the three MIDI-learn trees of `rows`, as a state stores them. */
juce::ValueTree storedTable (const std::vector<MidiMappingEntry>& rows)
{
    // Row i becomes channel i, cc i and param i in three parallel trees, the same index tying them
    // together.
    juce::ValueTree stored ("enginewrapperstate");
    juce::ValueTree channels ("MidiChannels"), ccs ("MidiCCs"), params ("MidiParameters");
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const auto position = juce::String ((int)i);
        channels.setProperty ("channel" + position, rows[i].channel, nullptr);
        ccs.setProperty ("cc" + position, rows[i].controller, nullptr);
        params.setProperty ("param" + position, rows[i].parameterId, nullptr);
    }
    stored.appendChild (channels, nullptr);
    stored.appendChild (ccs, nullptr);
    stored.appendChild (params, nullptr);
    return stored;
}

struct MidiFixture : ::testing::Test
{
    MappingTestProcessor processor;
    MidiMappingManager& midi = processor.midi;

    // The full learn cycle: mode on, arm, one block with the controller, mode off, then the
    // message-thread drain.
    void learn (const juce::String& id, int channel, int controller)
    {
        midi.setLearnMode (true);
        midi.armLearn (id);
        midi.processMidi (controllers ({{channel, controller, 0}}));
        midi.setLearnMode (false);
        midi.handlePendingLearns();
    }
};
} // namespace

TEST_F (MidiFixture, ArmingAppendsReusesAWaitingRowAndKeepsALearnedOne)
{
    // The learn index starts at 0 while the table is still empty.
    EXPECT_EQ (midi.getLearnIndex(), 0);

    midi.armLearn ("Filter1 Frequency");
    EXPECT_EQ (table (midi), (std::vector<MidiMappingEntry>{{-1, -1, "Filter1 Frequency"}}));

    midi.armLearn ("Osc1 Level"); // overwrites the row still waiting for a controller
    EXPECT_EQ (table (midi), (std::vector<MidiMappingEntry>{{-1, -1, "Osc1 Level"}}));

    learn ("Osc1 Level", 2, 7);
    midi.armLearn ("Filter1 Frequency");
    midi.armLearn ("Osc1 Level"); // its row keeps its binding and is selected
    EXPECT_EQ (table (midi),
               (std::vector<MidiMappingEntry>{{2, 7, "Osc1 Level"}, {-1, -1, "Filter1 Frequency"}}));
    // The selected row is Osc1 Level's, at index 0; the waiting row was appended after it.
    EXPECT_EQ (midi.getLearnIndex(), 0);
    // An unbound row is stored in the channels tree as -1.
    EXPECT_EQ (midi.getChannelsTree().getProperty ("channel1").toString(), "-1");
    EXPECT_EQ (midi.getParametersTree().getProperty ("param1").toString(), "Filter1 Frequency");
}

TEST_F (MidiFixture, RefusedIdsAreNeverArmed)
{
    // Refused by the processor's rules or unknown to the map: neither adds a row nor sets a
    // target.
    for (const auto* id : {"1group_Selection", "No Such Parameter"})
    {
        midi.armLearn (id);
        EXPECT_TRUE (table (midi).empty()) << id;
        EXPECT_TRUE (midi.getLearnTarget().isEmpty()) << id;
    }
}

TEST_F (MidiFixture, LastControllerOfTheBlockIsTheBindingAndAppliesInTheSameBlock)
{
    midi.setLearnMode (true);
    midi.armLearn ("Osc1 Detune");
    // Both controllers are on channel 3; controller 21, the last of the block, is learned and its
    // value 127 drives Detune to the top of its 0..100 range.
    midi.processMidi (controllers ({{3, 20, 10}, {3, 21, 127}}));

    // The block already drove the parameter with the learned controller...
    EXPECT_FLOAT_EQ (processor.value ("Osc1 Detune"), 100.0f);
    // ...and the trees follow on the message thread, not inside the block.
    EXPECT_EQ (midi.getChannelsTree().getProperty ("channel0").toString(), "-1");
    midi.handlePendingLearns();
    EXPECT_EQ (table (midi), (std::vector<MidiMappingEntry>{{3, 21, "Osc1 Detune"}}));
    EXPECT_EQ ((int)midi.getControllersTree().getProperty ("cc0"), 21);
    EXPECT_EQ (midi.getLastChannel(), 3);
    EXPECT_EQ (midi.getLastController(), 21);
}

// Learning number 21 on another channel still takes it from Filter, whose row stays but is
// unbound.
TEST_F (MidiFixture, AControllerLearnedForASecondParameterUnbindsTheFirst)
{
    learn ("Filter1 Frequency", 1, 21);
    learn ("Osc1 Level", 5, 21); // same number, other channel: still one parameter per number

    EXPECT_EQ (table (midi),
               (std::vector<MidiMappingEntry>{{-1, -1, "Filter1 Frequency"}, {5, 21, "Osc1 Level"}}));
    EXPECT_EQ ((int)midi.getChannelsTree().getProperty ("channel0"), -1);

    // Channel 1, number 21 no longer reaches Filter, which stays at 0.
    midi.processMidi (controllers ({{1, 21, 127}, {5, 21, 127}}));
    EXPECT_FLOAT_EQ (processor.value ("Filter1 Frequency"), 0.0f);
    EXPECT_FLOAT_EQ (processor.value ("Osc1 Level"), 1.0f);
}

TEST_F (MidiFixture, WithoutLearnModeOrTargetNothingIsLearned)
{
    midi.armLearn ("Osc1 Level");
    midi.processMidi (controllers ({{1, 30, 64}})); // learn mode off
    midi.setLearnMode (true);
    midi.removeMapping ("Osc1 Level", "label"); // target stays, but has no row
    // Learn mode is now on, but Osc1 Level lost its row, so this controller is not learned either.
    midi.processMidi (controllers ({{1, 31, 64}}));
    midi.handlePendingLearns();
    EXPECT_TRUE (table (midi).empty());
    EXPECT_EQ (midi.getChannelsTree().getNumProperties(), 0);
}

TEST_F (MidiFixture, OnlyControllersOfTheBoundChannelApply)
{
    learn ("Osc1 Level", 16, 7);
    juce::MidiBuffer buffer;
    // A controller on the wrong channel and a note on the right one both leave the parameter at 0.
    buffer.addEvent (juce::MidiMessage::controllerEvent (15, 7, 127), 0);
    buffer.addEvent (juce::MidiMessage::noteOn (16, 7, (juce::uint8)127), 1);
    midi.processMidi (buffer);
    EXPECT_FLOAT_EQ (processor.value ("Osc1 Level"), 0.0f);

    midi.processMidi (controllers ({{16, 7, 127}}));
    EXPECT_FLOAT_EQ (processor.value ("Osc1 Level"), 1.0f);
}

struct RangeCase
{
    const char* id;
    float minimum, maximum;
    int controllerValue;
    float expected; // NAN: nothing written
};

class MidiRanges : public ::testing::TestWithParam<RangeCase>
{
};

TEST_P (MidiRanges, ControllerMapsIntoTheRecordsRange)
{
    const auto c = GetParam();
    MappingTestProcessor processor;
    auto& midi = processor.midi;
    midi.setLearnMode (true);
    midi.armLearn (c.id);
    // The learn applies inside the block; no drain is needed for the block to use it, and learn
    // mode goes off so later blocks only apply.
    midi.processMidi (controllers ({{1, 9, 0}}));
    midi.setLearnMode (false);

    // Half the range end, so a case that must write nothing can be told apart from a write to
    // either end.
    const float before = 0.5f * (processor.state.getParameter (c.id)->getNormalisableRange().end);
    processor.setFromHost (c.id, before);
    // The editor's edit: the block maps the very next controller into the new range.
    ASSERT_TRUE (midi.setRange (c.id, c.minimum, c.maximum));
    const auto& record = processor.parameterMap[processor.parameterMap.indexOf (c.id)];
    // setRange accepts a NaN minimum, yet the later controller leaves the value as it was.
    EXPECT_TRUE (record.minimum == c.minimum || std::isnan (c.minimum));
    EXPECT_EQ (record.maximum, c.maximum);

    midi.processMidi (controllers ({{1, 9, c.controllerValue}}));
    const float expected = std::isnan (c.expected) ? before : c.expected;
    EXPECT_NEAR (processor.value (c.id), expected, 1.0e-5f);
}

// Worked rows: 0.2..0.9 at 0 gives 0.2, and swapped ends give 0.9; Detune 0..100 at 64 gives 100 ×
// 64 / 127 ≈ 50.4; Macro 2 0..64 at 127 gives 64.
INSTANTIATE_TEST_SUITE_P (
    Table, MidiRanges,
    ::testing::Values (RangeCase{"Filter1 Frequency", 0.2f, 0.9f, 0, 0.2f},
                       RangeCase{"Filter1 Frequency", 0.2f, 0.9f, 127, 0.9f},
                       RangeCase{"Filter1 Frequency", 0.9f, 0.2f, 0, 0.9f}, // swapped: inverted
                       RangeCase{"Filter1 Frequency", 0.9f, 0.2f, 127, 0.2f},
                       RangeCase{"Filter1 Frequency", 0.4f, 0.4f, 127, NAN}, // empty range
                       RangeCase{"Osc1 Detune", 10.0f, 30.0f, 127, 30.0f},   // real units
                       RangeCase{"Osc1 Detune", 0.0f, 100.0f, 64, 100.0f * 64.0f / 127.0f},
                       RangeCase{"Osc1 Detune", NAN, 30.0f, 64, NAN}, // unreadable range
                       RangeCase{"Macro 2", 0.0f, 64.0f, 127, 64.0f}));

// An unknown ID is refused, while a known one rewrites its record's bounds in place.
TEST_F (MidiFixture, RangeOfAnUnknownParameterIsRefused)
{
    EXPECT_FALSE (midi.setRange ("No Such Parameter", 0.0f, 1.0f));
    const auto& record = processor.parameterMap[processor.parameterMap.indexOf ("Osc1 Detune")];
    const auto before = std::make_pair (record.minimum, record.maximum);
    EXPECT_TRUE (midi.setRange ("Osc1 Detune", 5.0f, 6.0f));
    EXPECT_EQ (std::make_pair (5.0f, 6.0f), std::make_pair (record.minimum, record.maximum));
    EXPECT_NE (before, std::make_pair (record.minimum, record.maximum));
}

TEST_F (MidiFixture, LoadDropsTheSelectorRowsAndMissingTreesGiveAnEmptyTable)
{
    const std::vector<MidiMappingEntry> rows{
        {1, 10, "Osc1 Level"}, {2, 11, "1group_Selection"}, {3, 12, "Filter1 Frequency"}};
    midi.loadFromState (storedTable (rows));
    // The selector row is dropped, and each of the three trees is rewritten to hold the two kept
    // rows.
    EXPECT_EQ (table (midi), (std::vector<MidiMappingEntry>{rows[0], rows[2]}));
    for (auto* tree : {&midi.getChannelsTree(), &midi.getControllersTree(), &midi.getParametersTree()})
        EXPECT_EQ (tree->getNumProperties(), 2);

    // The loaded bindings drive their parameters.
    midi.processMidi (controllers ({{3, 12, 127}}));
    EXPECT_FLOAT_EQ (processor.value ("Filter1 Frequency"), 1.0f);

    // A state without the trees: empty table, and fresh trees that a save still stores.
    midi.loadFromState (juce::ValueTree ("enginewrapperstate"));
    EXPECT_TRUE (table (midi).empty());
    // The old binding went with the reload, so Osc1 Level stays at 0.
    midi.processMidi (controllers ({{1, 10, 127}}));
    EXPECT_FLOAT_EQ (processor.value ("Osc1 Level"), 0.0f);
    learn ("Osc1 Level", 4, 40);
    juce::ValueTree saved ("enginewrapperstate");
    midi.saveToState (saved);
    EXPECT_EQ ((int)saved.getChildWithName ("MidiCCs").getProperty ("cc0"), 40);
}

// A stored table obeys the rules a learn obeys: the processor's refusals, one row per
// parameter, and one parameter per controller number (the later row stays, unbound).
TEST_F (MidiFixture, LoadKeepsTheLearnRules)
{
    processor.midiRefused = {"Osc1 Detune"};
    midi.loadFromState (storedTable ({{1, 10, "Osc1 Detune"},
                                      {2, 20, "Osc1 Level"},
                                      {3, 21, "Osc1 Level"},
                                      {4, 20, "Filter1 Frequency"}}));
    // Detune is refused, the second Osc1 Level row is dropped, and Filter keeps its row unbound
    // because number 20 is already Osc1 Level's.
    EXPECT_EQ (table (midi), (std::vector<MidiMappingEntry>{{2, 20, "Osc1 Level"}, {-1, -1, "Filter1 Frequency"}}));
    EXPECT_EQ (midi.getParametersTree().getNumProperties(), 2);

    // Controller 20 moves only its one parameter.
    midi.processMidi (controllers ({{2, 20, 127}, {4, 20, 127}}));
    EXPECT_FLOAT_EQ (processor.value ("Osc1 Level"), 1.0f);
    EXPECT_FLOAT_EQ (processor.value ("Filter1 Frequency"), 0.0f);
}

TEST_F (MidiFixture, SaveAttachesOneTreeOfEachTypeAndRoundTrips)
{
    learn ("Osc1 Level", 4, 40);
    learn ("Filter1 Frequency", 6, 41);
    // Saving twice must still leave exactly one tree of each type in the state.
    midi.saveToState (processor.state);
    midi.saveToState (processor.state);
    for (const auto* type : {"MidiChannels", "MidiCCs", "MidiParameters"})
    {
        int count = 0;
        for (const auto& child : processor.state.state)
            count += child.hasType (type) ? 1 : 0;
        EXPECT_EQ (count, 1) << type;
    }

    MappingTestProcessor other;
    other.midi.loadFromState (processor.state.copyState());
    EXPECT_EQ (other.midi.getEntries(), table (midi));
}

TEST_F (MidiFixture, TableAndAudioSnapshotAgreeAfterConcurrentLearnsAndEdits)
{
    // The audio thread learns from a stream of controllers while the message thread arms,
    // removes and drains. Once both stop, the table must be what the audio thread applies.
    const juce::StringArray ids{"Filter1 Frequency", "Osc1 Level", "Osc1 Detune", "Macro 1"};
    midi.setLearnMode (true);
    // Armed before the thread starts, so the audio path has a target from its first block.
    midi.armLearn (ids[0]);

    std::atomic<bool> running{true};
    std::thread audio (
        [&]
        {
            juce::Random random (7);
            // Seeded random channels 1..16, controller numbers 0..7 and values 0..127, so learns
            // constantly compete for a few numbers.
            while (running.load())
                midi.processMidi (
                    controllers ({{1 + random.nextInt (16), random.nextInt (8), random.nextInt (128)}}));
        });
    for (int round = 0; round < 2000; ++round)
    {
        midi.armLearn (ids[round % ids.size()]);
        // Every seventh round also removes a mapping, rotating through the IDs.
        if (round % 7 == 0)
            midi.removeMapping (ids[(round / 7) % ids.size()]);
        midi.handlePendingLearns();
    }
    running.store (false);
    audio.join();
    midi.setLearnMode (false);

    const auto rows = table (midi);
    std::set<int> controllersInUse;
    for (const auto& row : rows)
    {
        // Unbound rows have no controller to test and may repeat freely.
        if (!row.isBound())
            continue;
        EXPECT_TRUE (controllersInUse.insert (row.controller).second)
            << "controller " << row.controller << " twice";
        for (const int value : {0, 127})
        {
            // Value 0 must give normalised 0 and value 127 normalised 1 for each bound parameter,
            // proving the audio path uses this very table.
            midi.processMidi (controllers ({{row.channel, row.controller, value}}));
            auto* parameter = processor.state.getParameter (row.parameterId);
            EXPECT_FLOAT_EQ (parameter->getValue(), value == 0 ? 0.0f : 1.0f) << row.parameterId;
        }
    }
}
