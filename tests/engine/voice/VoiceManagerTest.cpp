/*
 * Tests how key events fold in a NoteEventQueue and how a VoiceManager assigns voices. Rig owns
 * one queue, one manager and kMaxVoices FakeVoices. Tests press and release keys into the queue,
 * then subBlock() hands the queue to processEvents() and clears it, as one engine sub-block would.
 * FakeVoice stays busy after its note-off, so a held, a releasing and a free voice can be told
 * apart. The cases cover folding several events for one key into one event, mono priority modes,
 * unison groups and stealing, polyphony counting, retriggers, notes shorter than a sub-block, and
 * group sizes clamped to at least one voice.
 */
#include "engine/voice/NoteEventQueue.h"
#include "engine/voice/Voice.h"
#include "engine/voice/VoiceManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Test cases print their name and name their instances after it.
template <typename Case, typename = decltype (std::declval<const Case&>().name)>
std::ostream& operator<< (std::ostream& os, const Case& c)
{
    return os << c.name;
}

// Names each parameterised instance after its case; gtest accepts only letters, digits and
// underscores in these names.
const auto caseName = [] (const auto& info) { return std::string (info.param.name); };

// A voice that sounds while gated and keeps sounding after its note-off until the test
// ends its release: enough to tell held, releasing and free voices apart.
class FakeVoice : public Voice
{
public:
    void startNote (int n, int vel, int position, int zone, NoteEventQueue* queue,
                    std::uint64_t age) noexcept override
    {
        // The base call comes first so Voice's own gate and note are set. Clearing releasing lets
        // a stolen releasing voice count as started again.
        Voice::startNote (n, vel, position, zone, queue, age);
        releasing = false;
        ++starts;
    }

    void noteOff() noexcept override
    {
        Voice::noteOff();
        releasing = true;
    }

    // A voice becomes free only when it is neither gated nor releasing, so a note-off alone does
    // not free it.
    bool isFree() const noexcept override { return !gate && !releasing; }

    bool releasing = false;
    // Counts startNote calls, so a test can show that a voice was never used.
    int starts = 0;
};

struct Rig
{
    explicit Rig (int polyphony, int voicesPerNote = 1, int mode = VoiceManager::lastNoteWins)
    {
        // All kMaxVoices voices are registered; the polyphony limits how many of them the manager
        // uses.
        std::array<Voice*, VoiceManager::kMaxVoices> pointers{};
        for (std::size_t i = 0; i < voices.size(); ++i)
            pointers[i] = &voices[i];
        manager.setVoices (pointers.data(), static_cast<int> (pointers.size()));
        manager.setPolyphony (polyphony);
        // setVoicesPerNote is clamped to this maximum, as the last test shows, so it has to be set
        // first. Setting it to the polyphony lets any group size up to the polyphony through.
        manager.setMaxVoicesPerNote (polyphony);
        manager.setVoicesPerNote (voicesPerNote);
        manager.setMode (mode);
    }

    void press (int note, int velocity = 100) { queue.add (note, true, velocity); }
    void release (int note) { queue.add (note, false, 0); }

    // Every event added since the last call is handled in one batch. clearEvents() can keep a
    // folded note-off queued for the next sub-block.
    void subBlock()
    {
        manager.processEvents (queue);
        queue.clearEvents();
    }

    void finishReleases()
    {
        for (auto& v : voices)
            v.releasing = false;
    }

    // Notes of the gated voices, in voice order.
    std::vector<int> held() const
    {
        std::vector<int> notes;
        for (const auto& v : voices)
            if (v.getGate())
                notes.push_back (v.getNote());
        return notes;
    }

    int countReleasing() const
    {
        return static_cast<int> (
            std::count_if (voices.begin(), voices.end(), [] (const FakeVoice& v) { return v.releasing; }));
    }

    NoteEventQueue queue;
    VoiceManager manager;
    std::array<FakeVoice, VoiceManager::kMaxVoices> voices{};
};

using Notes = std::vector<int>;
constexpr int C = 60, D = 62, E = 64, G = 67;

//==============================================================================
struct FoldCase
{
    const char* name;
    bool keyHeldBefore;
    // The events for key C, in order, all within one sub-block.
    std::vector<bool> events; // true = note-on
    bool expectOn;
    bool expectRetrigger;
    bool expectQueuedOffNext; // a note-off stays queued for the next sub-block
};

class NoteEventFolding : public ::testing::TestWithParam<FoldCase>
{
};

// Whatever sequence of events key C gets within one sub-block folds into exactly one event.
TEST_P (NoteEventFolding, OneEventPerKey)
{
    const auto& c = GetParam();
    NoteEventQueue queue;

    if (c.keyHeldBefore)
    {
        // Pressing and then clearing leaves C held with nothing pending, so the sequence starts
        // from a held key.
        queue.add (C, true, 90);
        queue.clearEvents();
    }

    for (bool on : c.events)
        queue.add (C, on, on ? 100 : 0);

    ASSERT_EQ (queue.getNumEvents(), 1);
    EXPECT_EQ (queue.getEvent (0).note, C);
    EXPECT_EQ (queue.getEvent (0).on, c.expectOn);
    if (c.expectOn)
    {
        EXPECT_EQ (queue.getEvent (0).retrigger, c.expectRetrigger);
    }

    queue.clearEvents();
    EXPECT_EQ (queue.getNumEvents(), c.expectQueuedOffNext ? 1 : 0);
    if (c.expectQueuedOffNext)
    {
        EXPECT_FALSE (queue.getEvent (0).on);
    }
}

// For example, onThenOffKeepsTheNote yields a note-on with no retrigger and keeps the note-off for
// the next sub-block, so the note still sounds. heldOffOnOff yields a retriggered note-on followed
// by a queued note-off.
INSTANTIATE_TEST_SUITE_P (
    Sequences, NoteEventFolding,
    ::testing::Values (FoldCase{"on", false, {true}, true, false, false},
                       FoldCase{"offThenOn", true, {false, true}, true, true, false},
                       FoldCase{"onThenOffKeepsTheNote", false, {true, false}, true, false, true},
                       FoldCase{"onOffOn", false, {true, false, true}, true, true, false},
                       FoldCase{"heldOffOnOff", true, {false, true, false}, true, true, true},
                       FoldCase{"off", true, {false}, false, false, false}),
    caseName);

TEST (NoteEventQueue, CountsHeldKeysAndIgnoresStrayEvents)
{
    NoteEventQueue queue;
    // A note-off for a key that is not held and a note number outside MIDI's 0–127 both add no
    // event.
    queue.add (C, false, 0);    // not held: ignored
    queue.add (200, true, 100); // not a MIDI note: ignored
    EXPECT_EQ (queue.getNumEvents(), 0);

    queue.add (C, true, 90);
    queue.add (E, true, 80);
    // The key stays counted once, and its velocity becomes that of the newest note-on.
    queue.add (C, true, 70); // a second note-on of a held key
    EXPECT_EQ (queue.getHeldCount(), 2);
    EXPECT_EQ (queue.getKeyState (C).velocity, 70);

    // E's note-on is still pending when the note-off arrives, and it keeps its velocity of 80.
    queue.add (E, false, 0);
    EXPECT_EQ (queue.getHeldCount(), 1);
    // the short note keeps the velocity it starts with
    EXPECT_EQ (queue.getKeyState (E).velocity, 80);

    queue.reset();
    EXPECT_EQ (queue.getNumEvents(), 0);
    EXPECT_EQ (queue.getHeldCount(), 0);
}

//==============================================================================
struct MonoCase
{
    const char* name;
    int mode;
    int first, second;
    Notes afterSecond;   // sounding after the second key is pressed
    Notes afterFirstUp;  // ... after releasing the key pressed first
    Notes afterSecondUp; // ... after releasing the other one instead
};

class MonoPriority : public ::testing::TestWithParam<MonoCase>
{
};

// Two fresh rigs are used because the two release orders need separate histories.
TEST_P (MonoPriority, ReturnsToHeldKeys)
{
    const auto& c = GetParam();

    {
        Rig rig (1, 1, c.mode);
        rig.press (c.first);
        rig.subBlock();
        rig.press (c.second);
        rig.subBlock();
        EXPECT_EQ (rig.held(), c.afterSecond);

        rig.release (c.second);
        rig.subBlock();
        EXPECT_EQ (rig.held(), c.afterSecondUp);

        rig.release (c.first);
        rig.subBlock();
        EXPECT_EQ (rig.held(), Notes{});
    }
    {
        Rig rig (1, 1, c.mode);
        rig.press (c.first);
        rig.subBlock();
        rig.press (c.second);
        rig.subBlock();
        rig.release (c.first);
        rig.subBlock();
        EXPECT_EQ (rig.held(), c.afterFirstUp);
    }
}

// For highNoteWinsBlocksLower, E is pressed first and C cannot displace it. Releasing C leaves E
// sounding, while releasing E first brings back the still-held C.
INSTANTIATE_TEST_SUITE_P (
    Modes, MonoPriority,
    ::testing::Values (MonoCase{"lastNoteWins", VoiceManager::lastNoteWins, C, E, {E}, {E}, {C}},
                       MonoCase{"highNoteWinsBlocksLower", VoiceManager::highNoteWins, E, C, {E}, {C}, {E}},
                       MonoCase{"highNoteWinsTakesHigher", VoiceManager::highNoteWins, C, E, {E}, {E}, {C}},
                       MonoCase{"lowNoteWinsBlocksHigher", VoiceManager::lowNoteWins, C, E, {C}, {E}, {C}},
                       MonoCase{"lowNoteWinsTakesLower", VoiceManager::lowNoteWins, E, C, {C}, {C}, {E}}),
    caseName);

// With one voice, releasing the newest key returns to the next-newest key still held (E), not to
// the first one pressed.
TEST (VoiceManager, LastNoteResumesNewestHeldKeyFirst)
{
    Rig rig (1);
    for (int note : {C, E, G})
    {
        rig.press (note);
        rig.subBlock();
    }

    rig.release (G);
    rig.subBlock();
    EXPECT_EQ (rig.held(), Notes{E});

    rig.release (E);
    rig.subBlock();
    EXPECT_EQ (rig.held(), Notes{C});
}

// Eight voices hold two groups of four. C's group spreads over the odd positions -3 to 3 around 0.
// G takes all of C's voices, the oldest group, so G fills voices 0–3 and E keeps voices 4–7.
TEST (VoiceManager, UnisonGroupsTakePositionsAndAreStolenWhole)
{
    Rig rig (8, 4);
    rig.press (C);
    rig.subBlock();
    rig.press (E);
    rig.subBlock();

    std::vector<int> positions;
    for (const auto& v : rig.voices)
        if (v.getGate() && v.getNote() == C)
            positions.push_back (v.getUnisonPosition());
    EXPECT_EQ (positions, (std::vector<int>{-3, -1, 1, 3}));

    rig.press (G);
    rig.subBlock();
    EXPECT_EQ (rig.held(), (Notes{G, G, G, G, E, E, E, E}));
}

// With a polyphony of 4, the fifth key takes the oldest key's voice, which is C in voice 0.
TEST (VoiceManager, PolyphonyCountsEverySoundingVoiceOfTheOwner)
{
    {
        Rig rig (4);
        for (int note : {C, D, E, G})
        {
            rig.press (note);
            rig.subBlock();
        }
        rig.press (72);
        rig.subBlock();
        EXPECT_EQ (rig.held(), (Notes{72, D, E, G})); // the oldest key gave up its voice
    }
    {
        Rig rig (4);
        for (int note : {C, D, E, G})
        {
            rig.press (note);
            rig.subBlock();
        }
        // Releasing voices still count toward the polyphony. D is released first, yet voice 0 is
        // reused because C started earliest, so the age comes from the start and not from the
        // release order.
        for (int note : {D, C, G, E})
        {
            rig.release (note);
            rig.subBlock();
        }
        ASSERT_EQ (rig.countReleasing(), 4);

        rig.press (72);
        rig.subBlock();
        // the oldest releasing voice (C, voice 0), not one of the 28 free voices
        EXPECT_EQ (rig.voices[0].getNote(), 72);
        EXPECT_TRUE (rig.voices[0].getGate());
        EXPECT_EQ (rig.voices[4].starts, 0);
    }
}

// A release and a press of C in one sub-block fold into a retrigger. Voice 0 goes into its release
// and voice 1 starts C again.
TEST (VoiceManager, RetriggerAndRepeatedNoteOns)
{
    Rig rig (32);
    rig.press (C);
    rig.subBlock();
    rig.release (C);
    rig.press (C);
    rig.subBlock();
    EXPECT_TRUE (rig.voices[0].releasing);
    EXPECT_EQ (rig.held(), Notes{C});
    EXPECT_TRUE (rig.voices[1].getGate());

    rig.press (C); // a second note-on of a held key adds a voice
    rig.subBlock();
    EXPECT_EQ (rig.held(), (Notes{C, C}));

    // One note-off releases both voices holding C, so together with the first voice three are
    // releasing.
    rig.release (C);
    rig.subBlock();
    EXPECT_EQ (rig.held(), Notes{});
    EXPECT_EQ (rig.countReleasing(), 3);
}

// The note is started this sub-block with velocity 77, and its note-off, kept in the queue,
// releases it in the next one.
TEST (VoiceManager, NoteShorterThanASubBlockIsStartedThenReleased)
{
    Rig rig (32);
    rig.press (C, 77);
    rig.release (C);
    rig.subBlock();
    EXPECT_EQ (rig.held(), Notes{C});
    EXPECT_EQ (rig.voices[0].getVelocity(), 77);

    rig.subBlock();
    EXPECT_EQ (rig.held(), Notes{});
    EXPECT_TRUE (rig.voices[0].releasing);
}

// A size of zero is raised to 1, and a voices-per-note of 9 is cut to the maximum of 4. After E's
// release, the still-held C ends up in all four voices.
TEST (VoiceManager, GroupsOfNoVoicesAreBoundedSoAKeyIsAlwaysServed)
{
    Rig rig (1);
    rig.manager.setPolyphony (0);
    rig.manager.setMaxVoicesPerNote (0);
    rig.manager.setVoicesPerNote (0);
    EXPECT_EQ (rig.manager.getPolyphony(), 1);
    EXPECT_EQ (rig.manager.getVoicesPerNote(), 1);

    rig.manager.setPolyphony (4);
    rig.manager.setMaxVoicesPerNote (4);
    rig.manager.setVoicesPerNote (9); // more than the polyphony
    EXPECT_EQ (rig.manager.getVoicesPerNote(), 4);

    rig.press (C);
    rig.press (E);
    rig.subBlock();
    rig.release (E); // C is held and silent: the hand-over must end
    rig.subBlock();
    EXPECT_EQ (rig.held(), (Notes{C, C, C, C}));
}
} // namespace
