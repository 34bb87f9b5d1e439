// Two loads told to the host as its edits one right after the other, while the host was sending
// its next block: the block may bring the first value back after the second was told, and the
// second must stand.
#include "plugin_core/processor/LoadEchoGuard.h"
#include "tests/support/TestParameterProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <thread>

namespace quorlin::test
{
namespace
{
/** The guards' clock here: time passes only when a test says so (passTime), however long a
    loaded machine holds a thread up. */
std::atomic<std::uint32_t> testTime{1000};
std::uint32_t testClock() noexcept
{
    return testTime.load();
}
void passTime (int milliseconds)
{
    testTime += (std::uint32_t)milliseconds;
}

/** One parameter of a processor, watched by a guard. */
struct GuardedLevel
{
    static juce::AudioProcessorValueTreeState::ParameterLayout makeLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID{"level", 1}, "Level", 0.0f, 1.0f,
                                                                 0.5f));
        return layout;
    }

    GuardedLevel()
    {
        guard.setClock (&testClock);
        guard.attach ({level});
    }

    /** A load sets `value`, which the message thread tells the host as an edit. */
    void loadAndTell (float value)
    {
        static_cast<juce::AudioProcessorParameter*> (level)->setValue (value);
        guard.pushed (0, value);
        guard.announced (0, value, true);
        guard.told (0);
    }

    /** The host restores a state holding `value`, on this thread. */
    void restore (float value)
    {
        guard.stateCalled (true);
        guard.restoreBegan();
        static_cast<juce::AudioProcessorParameter*> (level)->setValue (value);
        guard.pushed (0, value);
        guard.restoreEnded();
    }

    /** This thread is the host's main thread, in a host that renders there: it renders and
        calls outside blocks. */
    void rendersAndCalls()
    {
        guard.beginBlock();
        guard.hostCalled();
    }

    /** The message thread tells the host `value` back as an edit, as the processor does once
        takeRetell said so. */
    void tellBack (float value)
    {
        guard.announced (0, value, true);
        guard.told (0);
        guard.retold (0);
    }

    TestParameterProcessor processor{makeLayout()};
    juce::AudioParameterFloat* level =
        dynamic_cast<juce::AudioParameterFloat*> (processor.state.getParameter ("level"));
    LoadEchoGuard guard;
};

/** A superseded value of the plug-in's arriving late, and whether it is put back. */
struct LateValue
{
    const char* name;
    int blocksBegun; // before it arrives, from the point each test names
    bool isPutBack;
};

// The start-up preset's value, then a program's, both told before the host's first block, which
// brings the start-up preset's back: it is put back to the program's, which the parameter stands
// for even before it is put back, and the program's coming with a later block changes nothing.
TEST (LoadEchoGuard, AValueToldBeforeALaterLoadComingBackWithTheBlockIsPutBack)
{
    GuardedLevel guarded;
    auto* level = guarded.level;
    auto& guard = guarded.guard;

    const float startup = 0.25f, program = 0.75f;
    for (const float value : {startup, program})
    {
        static_cast<juce::AudioProcessorParameter*> (level)->setValue (value);
        guard.pushed (0, value);
        guard.announced (0, value, true);
        guard.told (0);
    }

    EXPECT_EQ (guard.read (0, startup), program);
    level->setValueNotifyingHost (startup);
    EXPECT_EQ (level->get(), program);
    EXPECT_TRUE (guard.takeReannouncement (0));

    guard.beginBlock();
    level->setValueNotifyingHost (program);
    EXPECT_EQ (level->get(), program);
}

// The same on a thread the host both renders on and calls from outside blocks (its main thread,
// bouncing there): the value told first may come with a block the host gathered before it had
// the second, or be the host's own change through its controller. Put back at once; the block it
// came with begins next, on that thread. When another thread's block begins first, or none for
// 300 ms, it was the host's: taken back and told back to the host, unless the host restored a
// state or a load began meanwhile (a block playing a program), which stands over either.
TEST (LoadEchoGuard,
      AValueToldBeforeTheLastOnAThreadThatAlsoCallsOutsideBlocksStaysPutBackOnlyIfItsBlockFollows)
{
    enum class Next
    {
        blockHere,
        blockElsewhere,
        noBlock,
        restoreThenNoBlock,
        loadThenBlockElsewhere,
        loadThenNoBlock
    };
    const struct
    {
        const char* name;
        Next next;
        bool isPutBack;
    } cases[] = {
        {"its block begins on this thread", Next::blockHere, true},
        {"another thread's block begins first", Next::blockElsewhere, false},
        {"no block", Next::noBlock, false},
        {"a restore of the value it stands for, then no block", Next::restoreThenNoBlock, true},
        {"a load, then another thread's block", Next::loadThenBlockElsewhere, true},
        {"a load, then no block", Next::loadThenNoBlock, true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        GuardedLevel guarded;
        auto* level = guarded.level;
        auto& guard = guarded.guard;
        guard.beginBlock();
        guard.hostCalled();

        const float first = 0.25f, second = 0.75f, loaded = 0.5f;
        for (const float value : {first, second})
            guarded.loadAndTell (value);
        level->setValueNotifyingHost (first);
        EXPECT_EQ (level->get(), second) << "put back on arrival";

        if (c.next == Next::blockHere)
            guard.beginBlock();
        else if (c.next == Next::blockElsewhere)
            std::thread ([&] { guard.beginBlock(); }).join();
        else if (c.next == Next::restoreThenNoBlock)
            std::thread (
                [&]
                {
                    guard.restoreBegan();
                    static_cast<juce::AudioProcessorParameter*> (level)->setValue (second);
                    guard.pushed (0, second);
                    guard.restoreEnded();
                })
                .join();
        const bool isLoad = c.next == Next::loadThenBlockElsewhere || c.next == Next::loadThenNoBlock;
        if (isLoad)
        {
            guard.loadBegan();
            static_cast<juce::AudioProcessorParameter*> (level)->setValue (loaded);
            guard.pushed (0, loaded);
        }
        if (c.next == Next::loadThenBlockElsewhere)
            std::thread ([&] { guard.beginBlock(); }).join();
        // Settled on the message thread's turns, one every 5 ms; without a block, once 300 ms
        // passed (600 ms pass: nothing may change after).
        guard.settleDoubts();
        const bool waits =
            c.next == Next::noBlock || c.next == Next::restoreThenNoBlock || c.next == Next::loadThenNoBlock;
        for (int turn = 0; waits && turn < 120; ++turn)
        {
            passTime (5);
            guard.settleDoubts();
        }

        const float expected = !c.isPutBack ? first : isLoad ? loaded : second;
        EXPECT_EQ (level->get(), expected);
        EXPECT_EQ (guard.read (0, level->get()), expected) << "what it stands for";
        EXPECT_EQ (guard.takeRetellPending() && guard.takeRetell (0), !c.isPutBack)
            << "told back to the host";
    }
}

// The same value in doubt, and the host's next call on its thread is a state call, not a block:
// no block came with it, so it was the host's change, taken back at once. Put back until time
// settled it, the host's change back to the value put back would not reach the processor and
// the value taken back later would stand over it. A call a load follows leaves it to the load.
TEST (LoadEchoGuard, AValueInDoubtIsTheHostsOnceItsThreadCallsOutsideABlockSoAChangeBackAfterStands)
{
    for (const bool loadFollows : {false, true})
    {
        SCOPED_TRACE (loadFollows ? "a pick's call" : "a save's call");
        GuardedLevel guarded;
        auto* level = guarded.level;
        auto& guard = guarded.guard;
        guard.beginBlock();
        guard.hostCalled();

        const float first = 0.25f, second = 0.75f;
        for (const float value : {first, second})
            guarded.loadAndTell (value);
        level->setValueNotifyingHost (first);
        ASSERT_EQ (level->get(), second) << "put back on arrival";

        guard.hostCalled (loadFollows);
        if (loadFollows)
        {
            EXPECT_EQ (level->get(), second) << "left to the load";
            continue;
        }
        EXPECT_EQ (level->get(), first) << "taken back at once";
        EXPECT_FALSE (guard.takeReannouncement (0, true)) << "the value put back is not told";
        ASSERT_TRUE (guard.takeRetellPending() && guard.takeRetell (0));
        guarded.tellBack (first);

        level->setValueNotifyingHost (second);
        guard.settleDoubts();
        passTime (400);
        guard.settleDoubts();
        EXPECT_EQ (level->get(), second);
        EXPECT_EQ (guard.read (0, level->get()), second);
    }
}

// The start-up preset's value told to the host as an edit just before a block began, for which
// the host had gathered what it sends already: the value comes with the block after. A restore
// on a host thread set the parameter meanwhile, and the value coming back is put back, the
// restored sound stands. Once the block after that began, the host has sent all it had of the
// plug-in's, and the same value with a block is the host's own.
TEST (LoadEchoGuard, AnEditComingBackWithTheBlockAfterTheNextOverARestoreIsPutBack)
{
    const LateValue cases[] = {
        {"with the next block", 0, true},
        {"with the block after, gathered before the host had it", 1, true},
        {"later: the host's own", 2, false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        GuardedLevel guarded;
        auto* level = guarded.level;
        auto& guard = guarded.guard;
        guard.beginBlock(); // this thread renders

        const float startup = 0.25f, restored = 0.75f;
        static_cast<juce::AudioProcessorParameter*> (level)->setValue (startup);
        guard.pushed (0, startup);
        guard.announced (0, startup, true);
        guard.told (0);

        for (int block = 0; block < c.blocksBegun; ++block)
            guard.beginBlock();
        static_cast<juce::AudioProcessorParameter*> (level)->setValue (restored);
        guard.pushed (0, restored);

        level->setValueNotifyingHost (startup); // with a block: on the thread blocks run on
        EXPECT_EQ (level->get(), c.isPutBack ? restored : startup);
        EXPECT_EQ (guard.takeReannouncement (0), c.isPutBack);
    }
}

// The start-up preset's value told to the host as an edit, then a restore, and the block telling
// the host the restored value (as it does after putting the start-up preset's back): until that
// block's output reached the host, its controller may still pass the start-up preset's value on.
// Put back then; once the host had the restored value and the block after the next one began,
// the same value through the controller is the host's own.
TEST (LoadEchoGuard, AValuePassedOnByTheControllerBeforeTheHostHadALaterOneIsPutBack)
{
    const LateValue cases[] = {
        {"passed on as that block's output reached the host", 0, true},
        {"later: the host's own", 3, false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        GuardedLevel guarded;
        auto* level = guarded.level;
        auto& guard = guarded.guard;
        const auto renderBlock = [&] (std::function<void()> inBlock)
        {
            std::thread (
                [&]
                {
                    guard.beginBlock();
                    inBlock();
                })
                .join();
        };
        renderBlock ([] {}); // blocks run on a thread of their own

        const float startup = 0.25f, restored = 0.75f;
        static_cast<juce::AudioProcessorParameter*> (level)->setValue (startup);
        guard.pushed (0, startup);
        guard.announced (0, startup, true);
        guard.told (0);

        static_cast<juce::AudioProcessorParameter*> (level)->setValue (restored);
        guard.pushed (0, restored);
        renderBlock ([&] { guard.announced (0, restored, false); });
        for (int block = 0; block < c.blocksBegun; ++block)
            renderBlock ([] {});

        level->setValueNotifyingHost (startup); // through the controller: not a block's thread
        EXPECT_EQ (level->get(), c.isPutBack ? restored : startup);
    }
}

// The start-up preset's value told to the host, then the host's controller is given another
// value (a restore, whose values the host reads back into it, or the host's own change through
// it): the host hands the told value on to its controller from its message thread, which a
// restore (or any stall) keeps waiting while the audio thread renders on and then catches up.
// Coming back through the controller then it is put back, however much audio went by. After the
// host's own change it stays put back until that change was told back to the host (whose copy
// is then the host's value), however much time went by: once told back, the same value through
// the controller is the host's. A restore begun long after the telling ends the watch: the host
// had its time to pass the value on, and read every value back. Nor does the watch last once the
// host had its time after a restore, with no audio running. A host that saved on the thread it
// then restores on made the restore's pass after the save returned: a value it had before the
// save is passed on, however little time went by.
TEST (LoadEchoGuard, AValueComingBackThroughTheControllerAfterAStallIsPutBackUntilTheHostHadItsTime)
{
    enum class Later
    {
        restore,        // a restore sets the value
        hostChange,     // the host sets it through its controller
        hostBlockChange // the host sets it, and only its block brings it (its controller
                        // dropped it while playing)
    };
    enum class SavedFirst
    {
        no,
        here,       // on the thread that restores
        hereAtOnce, // there, on the same tick of the millisecond counter as the telling
        elsewhere   // on another thread
    };
    struct Case
    {
        const char* name;
        Later later;
        int beforeMs; // time passing, no audio, between the telling and the later value
        bool rendered; // the audio thread rendered meanwhile
        int waitMs;  // time passing before the value comes back
        bool toldBack; // the host's change was told back before the value came
        bool saved;    // the host saved the state after the later value (a restore is a state call too)
        bool isPutBack;
        SavedFirst savedFirst = SavedFirst::no; // a save after the telling (2 ms), before the later value
    };
    const Case cases[] = {
        {"restore during a stall", Later::restore, 0, true, 0, false, false, true},
        {"restore long after the telling, no audio", Later::restore, 400, false, 0, false, false, false},
        {"restore right after the telling, no audio, the value long after", Later::restore, 0, false, 400,
         true, false, false},
        // The host passes on what it holds before any state call; before a restore, reading the
        // whole state, it may take a while to call it.
        {"restore after the host had its pass, no audio", Later::restore, 80, false, 0, false, false, false},
        {"restore 10 ms after the telling, no audio", Later::restore, 10, false, 0, false, false, true},
        // The host makes one state call at a time: the pass before a save after the restore
        // followed the telling.
        {"restore 10 ms after the telling, then a save", Later::restore, 10, false, 0, false, true, false},
        {"restore 10 ms after the telling, after a save on its thread", Later::restore, 10, false, 0, false,
         false, false, SavedFirst::here},
        {"restore 10 ms after the telling, after a save on its thread at once", Later::restore, 10, false, 0,
         false, false, false, SavedFirst::hereAtOnce},
        {"restore 10 ms after the telling, after a save on another thread", Later::restore, 10, false, 0,
         false, false, true, SavedFirst::elsewhere},
        {"catching up after a stall", Later::hostChange, 0, true, 0, false, false, true},
        {"the host's change not told back yet, long after", Later::hostChange, 0, true, 400, false, false,
         true},
        {"the host's change not told back yet, saved after the host had its pass", Later::hostChange, 80,
         false, 0, false, true, false},
        {"the host's change not told back yet, saved 10 ms after the telling", Later::hostChange, 10, false,
         0, false, true, false},
        {"the host's change told back", Later::hostChange, 0, false, 0, true, false, false},
        {"the host's change with a block, not told back yet", Later::hostBlockChange, 0, false, 0, false,
         false, true},
        {"the host's change with a block, told back", Later::hostBlockChange, 0, false, 0, true, false,
         false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        GuardedLevel guarded;
        auto* level = guarded.level;
        auto& guard = guarded.guard;
        const auto render = [&] { std::thread ([&] { guard.beginBlock(); }).join(); };
        render();

        const float startup = 0.25f, later = 0.75f;
        static_cast<juce::AudioProcessorParameter*> (level)->setValue (startup);
        guard.pushed (0, startup);
        guard.announced (0, startup, true);
        guard.told (0);
        const int savedAfterMs =
            c.savedFirst == SavedFirst::no || c.savedFirst == SavedFirst::hereAtOnce ? 0 : 2;
        if (c.savedFirst != SavedFirst::no)
        {
            passTime (savedAfterMs);
            if (c.savedFirst == SavedFirst::elsewhere)
                std::thread ([&] { guard.stateCalled (false); }).join();
            else
                guard.stateCalled (false);
        }
        passTime (c.beforeMs - savedAfterMs);

        if (c.later == Later::hostChange)
        {
            level->setValueNotifyingHost (later); // through the controller: not a block's thread
        }
        else if (c.later == Later::hostBlockChange)
        {
            std::thread (
                [&]
                {
                    guard.beginBlock();
                    level->setValueNotifyingHost (later);
                })
                .join();
        }
        else
        {
            guard.stateCalled (true);
            guard.restoreBegan();
            static_cast<juce::AudioProcessorParameter*> (level)->setValue (later);
            guard.pushed (0, later);
        }
        if (c.rendered)
            render();
        if (c.later == Later::restore)
            guard.restoreEnded();
        if (c.saved)
            guard.stateCalled (false);
        passTime (c.waitMs);
        if (c.toldBack)
        {
            ASSERT_TRUE (guard.takeRetellPending());
            ASSERT_TRUE (guard.takeRetell (0));
            guarded.tellBack (later);
        }

        level->setValueNotifyingHost (startup); // through the controller: not a block's thread
        EXPECT_EQ (level->get(), c.isPutBack ? later : startup);
    }
}

// A value told, then a load's value put in place and not told yet. The host may set its
// controller to the load's value unseen (the parameter holds it already) and pass the told value
// on to it later, a change there: arriving through the controller, it is put back. On a thread
// the host also renders on it may as well be the host's own value with its next block (its
// controller held that value, so only a block brings it): put back too, and taken back by that
// block if it begins next on that thread, so that it plays in it and is told back to the host.
TEST (LoadEchoGuard, TheValueToldLastWhileALoadsValueWaitsToBeToldIsTheHostsOnlyWithItsBlock)
{
    enum class Next
    {
        nothing,
        blockHere,
        blockElsewhere,
        callThenBlockHere
    };
    const struct
    {
        const char* name;
        bool onRenderingThread; // else a thread that never renders
        Next next;
        bool isPutBack;
    } cases[] = {
        {"through the controller", false, Next::nothing, true},
        {"on the rendering thread, its block next", true, Next::blockHere, false},
        {"on the rendering thread, another thread's block first", true, Next::blockElsewhere, true},
        {"on the rendering thread, no block", true, Next::nothing, true},
        {"on the rendering thread, a state call there before its next block", true, Next::callThenBlockHere,
         true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        GuardedLevel guarded;
        auto* level = guarded.level;
        auto& guard = guarded.guard;
        const auto renderElsewhere = [&] { std::thread ([&] { guard.beginBlock(); }).join(); };
        const auto render = [&]
        {
            if (c.onRenderingThread)
                guard.beginBlock();
            else
                renderElsewhere();
        };
        render();
        guard.hostCalled();

        const float told = 0.25f, loaded = 0.75f;
        static_cast<juce::AudioProcessorParameter*> (level)->setValue (told);
        guard.pushed (0, told);
        guard.announced (0, told, true);
        guard.told (0);
        for (int block = 0; block < 2; ++block)
            render(); // the host sent what it had for these: the told value comes with a block no more
        static_cast<juce::AudioProcessorParameter*> (level)->setValue (loaded);
        guard.pushed (0, loaded);

        level->setValueNotifyingHost (told);
        EXPECT_EQ (level->get(), loaded) << "put back on arrival";
        if (c.next == Next::callThenBlockHere)
            guard.hostCalled();
        if (c.next == Next::blockHere || c.next == Next::callThenBlockHere)
            guard.beginBlock();
        else if (c.next == Next::blockElsewhere)
            renderElsewhere();
        // Settled on the message thread's turns, one every 5 ms; without a block, once 300 ms
        // passed (400 ms pass: nothing may change after).
        for (int turn = 0; c.next == Next::nothing && turn < 80; ++turn)
        {
            passTime (5);
            guard.settleDoubts();
        }
        guard.settleDoubts();

        const float expected = c.isPutBack ? loaded : told;
        EXPECT_EQ (level->get(), expected);
        EXPECT_EQ (guard.read (0, level->get()), expected) << "what it stands for";
        EXPECT_EQ (guard.takeRetellPending() && guard.takeRetell (0), !c.isPutBack)
            << "told back to the host";
    }
}

// A host that paused audio: a program's value told, the host changes the value through its
// controller while the told one may still come that way (the host passes its copies on at its
// next turn, which a busy host thread may put off past any time), then changes it back to the
// program's value. The first change is told back to the host, which replaces the copy it would
// pass on; from then on the program's value through the controller is the host's own, with no
// audio in between. Before the telling returned it is still put back. The value told back is a
// copy the host passes on in turn: arriving after the host's next change, it is put back.
// The host's first change after the load may come long after the telling, the told value
// still waiting in the host's copy (a host whose thread was busy since): the same then.
TEST (LoadEchoGuard, AHostChangeWhileAToldValueMayComeIsToldBackAndThenTheToldValueIsTheHosts)
{
    for (const bool isLate : {false, true})
    {
        for (const bool retold : {false, true})
        {
            SCOPED_TRACE (juce::String (retold ? "after the telling back" : "before it") +
                          (isLate ? ", the change long after the load" : ""));
            GuardedLevel guarded;
            auto* level = guarded.level;
            auto& guard = guarded.guard;
            std::thread ([&] { guard.beginBlock(); }).join(); // audio ran, then paused

            const float program = 0.75f, host = 0.25f;
            static_cast<juce::AudioProcessorParameter*> (level)->setValue (program);
            guard.pushed (0, program);
            guard.announced (0, program, true);
            guard.told (0);
            if (isLate)
            {
                std::thread ([&] { guard.beginBlock(); }).join();
                passTime (400);
            }

            level->setValueNotifyingHost (host);
            EXPECT_EQ (level->get(), host);
            ASSERT_TRUE (guard.takeRetellPending());
            ASSERT_TRUE (guard.takeRetell (0));
            EXPECT_FALSE (guard.takeRetell (0));
            if (retold)
            {
                guarded.tellBack (host);
            }

            level->setValueNotifyingHost (program);
            EXPECT_EQ (level->get(), retold ? program : host);
            if (retold)
            {
                // The copy the telling back left with the host, passed on after the host's later
                // change and before that change was told back in turn: put back.
                level->setValueNotifyingHost (host);
                EXPECT_EQ (level->get(), program) << "the told-back value passed on late";
            }
        }
    }
}

// A program's value told, the host's change through its controller, and then a block telling the
// host that change (as it does after putting a value back): the program's value, still in the
// host's copy while the host's thread renders on, arriving through the controller after many
// blocks is put back until the host's change has been told back to it; after, it is the host's.
TEST (LoadEchoGuard, AToldValueSupersededByABlocksTellingStaysWatchedUntilTheHostsChangeIsToldBack)
{
    GuardedLevel guarded;
    auto* level = guarded.level;
    auto& guard = guarded.guard;
    const auto block = [&] { std::thread ([&] { guard.beginBlock(); }).join(); };
    block();

    const float program = 0.75f, host = 0.25f;
    static_cast<juce::AudioProcessorParameter*> (level)->setValue (program);
    guard.pushed (0, program);
    guard.announced (0, program, true);
    guard.told (0);
    level->setValueNotifyingHost (host);
    ASSERT_TRUE (guard.takeRetellPending());
    std::thread ([&] { guard.announced (0, host, false); }).join();
    for (int i = 0; i < 10; ++i)
        block();

    level->setValueNotifyingHost (program);
    EXPECT_EQ (level->get(), host) << "before the telling back";

    ASSERT_TRUE (guard.takeRetell (0));
    guarded.tellBack (host);
    level->setValueNotifyingHost (program);
    EXPECT_EQ (level->get(), program) << "after it";
}

// A value told as an edit, which the host holds to pass on at its next timer tick; a program
// picked on a host's thread, and a block telling the host its value through the block's output
// (as after putting a value back), then more blocks. From an audio thread the output reaches the
// host's copy, over the told value, so that value arriving afterwards is the host's. From the
// host's main thread, which renders and calls outside blocks, the output reaches the controller
// at once, leaving the copy: the told value arriving with its tick is put back, however many
// blocks rendered meanwhile.
TEST (LoadEchoGuard, ABlocksTellingOnTheHostsMainThreadLeavesTheToldValueWatched)
{
    struct Case
    {
        const char* name;
        bool rendersOnTheMainThread;
        bool isPutBack;
    };
    for (const auto& c : {Case{"audio thread", false, false}, Case{"main thread", true, true}})
    {
        SCOPED_TRACE (c.name);
        GuardedLevel guarded;
        auto* level = guarded.level;
        auto& guard = guarded.guard;
        const float told = 0.25f, program = 0.75f;
        static_cast<juce::AudioProcessorParameter*> (level)->setValue (told);
        guard.pushed (0, told);
        guard.announced (0, told, true);
        guard.told (0);

        const auto render = [&]
        {
            guard.beginBlock();
            guard.announced (0, program, false); // the block's output
            for (int i = 0; i < 3; ++i)
                guard.beginBlock();
        };
        // The host's main thread: it picks the program, and passes the told value on at its tick.
        const auto mainThread = [&]
        {
            guard.hostCalled();
            static_cast<juce::AudioProcessorParameter*> (level)->setValue (program);
            guard.pushed (0, program);
            if (c.rendersOnTheMainThread)
                render();
            else
                std::thread (render).join();
            level->setValueNotifyingHost (told);
        };
        std::thread (mainThread).join();
        EXPECT_EQ (level->get(), c.isPutBack ? program : told);
    }
}

// A host rendering on its main thread, the program's value told to it and not yet passed on: the
// host moves the parameter through its controller and back to that value. Through the controller
// its change back looks like the told value: put back. Its next block brings it again, which the
// told value cannot (the host's later change replaced it in the copy it sends with blocks): the
// host's, and the told value, still to come, is watched again. Without that block, what came was
// the told value, and the host's later change back to it is the host's.
TEST (LoadEchoGuard, AHostsChangeBackToAToldValueItsBlockBringsAgainLeavesTheToldValueWatched)
{
    for (const bool blockBringsIt : {true, false})
    {
        SCOPED_TRACE (blockBringsIt ? "its block brings it again" : "no block brings it");
        GuardedLevel guarded;
        auto* level = guarded.level;
        auto& guard = guarded.guard;
        const float program = 0.75f, host = 0.25f, later = 0.5f;
        static_cast<juce::AudioProcessorParameter*> (level)->setValue (program);
        guard.pushed (0, program);
        guard.announced (0, program, true);
        guard.told (0);

        std::thread (
            [&]
            {
                guard.beginBlock(); // the host renders here
                guard.hostCalled(); // and calls from here outside blocks
                level->setValueNotifyingHost (host);
                level->setValueNotifyingHost (program); // through its controller
                EXPECT_EQ (level->get(), host) << "put back as the told value";
                if (blockBringsIt)
                    level->setValueNotifyingHost (program); // with its next block
                guard.beginBlock();
                EXPECT_EQ (level->get(), blockBringsIt ? program : host);

                level->setValueNotifyingHost (later);
                // The told value passed on late, or (when it came already) the host's change back.
                level->setValueNotifyingHost (program);
                EXPECT_EQ (level->get(), blockBringsIt ? later : program);
            })
            .join();
    }
}

// The host changes the parameter while the message thread tells it a program's value as an edit:
// the telling, read before, passes the parameter twice (its notification, and the framework's
// wrapper setting the parameter to it as it sets its controller) and reaches the host after the
// change. Neither pass is the host's: its change stands, the told value stays watched both ways,
// and the host is told its change back.
TEST (LoadEchoGuard, AHostChangeMadeWhileAnEditIsBeingToldStands)
{
    struct Case
    {
        const char* name;
        bool throughController; // on the host's rendering thread outside a block, else with a block
    };
    for (const auto& test : {Case{"with a block", false}, Case{"through the controller", true}})
    {
        SCOPED_TRACE (test.name);
        GuardedLevel guarded;
        auto* level = guarded.level;
        auto& guard = guarded.guard;
        // The host's main thread, rendering there and calling the processor between blocks.
        const auto onHostThread = [&] (const std::function<void()>& call) { std::thread (call).join(); };
        onHostThread ([&] { guard.beginBlock(); });

        const float program = 0.75f, host = 0.25f;
        static_cast<juce::AudioProcessorParameter*> (level)->setValue (program);
        guard.pushed (0, program);
        guard.announced (0, program, true);
        onHostThread (
            [&]
            {
                if (test.throughController)
                    guard.hostCalled();
                else
                    guard.beginBlock();
                level->setValueNotifyingHost (host);
            });
        level->sendValueChangedMessageToListeners (program);
        level->setValueNotifyingHost (program);
        guard.told (0);
        EXPECT_EQ (level->get(), host) << "the telling passing";
        EXPECT_TRUE (guard.takeRetellPending());
        EXPECT_TRUE (guard.takeRetell (0));

        level->setValueNotifyingHost (program);
        EXPECT_EQ (level->get(), host) << "passed on by the host's controller";
        onHostThread (
            [&]
            {
                guard.beginBlock();
                level->setValueNotifyingHost (program);
            });
        EXPECT_EQ (level->get(), host) << "sent with the host's next block";
    }
}
// The host's change through its controller has set the parameter, and before its notification
// reaches the guard the message thread begins telling a program's values, reading the host's
// value there: the notification, on the host's thread, is the host's change, not the telling
// passing by. It stands.
TEST (LoadEchoGuard, AHostChangeTheTellingReadAsItBeganStands)
{
    GuardedLevel guarded;
    auto* level = guarded.level;
    auto& guard = guarded.guard;
    std::thread ([&] { guard.beginBlock(); }).join(); // audio runs on a thread of its own

    const float program = 0.75f, host = 0.25f;
    static_cast<juce::AudioProcessorParameter*> (level)->setValue (program);
    guard.pushed (0, program);
    std::promise<void> set, telling;
    std::thread hostThread (
        [&]
        {
            guard.hostCalled();
            static_cast<juce::AudioProcessorParameter*> (level)->setValue (host);
            set.set_value();
            telling.get_future().wait();
            level->sendValueChangedMessageToListeners (host);
        });
    set.get_future().wait();
    guard.announced (0, guard.read (0, level->get()), true);
    telling.set_value();
    hostThread.join();
    guard.told (0);
    EXPECT_EQ (level->get(), host);
}

// A program told while a restore runs; the program's value comes back through the controller
// and is put back. Told the host again from outside blocks (no audio may run) at
// once, unless it came on the thread the host renders on: there it may as well be the host's
// own change, which the host's next block shows, so the message thread waits for that block's
// time first; told meanwhile, the value put back would replace the host's copy of its change.
TEST (LoadEchoGuard, AValuePutBackIsToldAgainOutsideBlocksOnceNoBlockCanShowItTheHosts)
{
    struct Case
    {
        const char* name;
        bool onRenderingThread;
        bool toldAtOnce;
    };
    for (const auto& c : {Case{"through the controller, off the rendering thread", false, true},
                          Case{"on the thread the host renders on", true, false}})
    {
        SCOPED_TRACE (c.name);
        GuardedLevel guarded;
        auto* level = guarded.level;
        auto& guard = guarded.guard;
        guarded.rendersAndCalls();

        const float told = 0.25f, restored = 0.75f;
        guard.stateCalled (true);
        guard.restoreBegan();
        static_cast<juce::AudioProcessorParameter*> (level)->setValue (told);
        guard.pushed (0, told);
        guard.announced (0, told, true);
        guard.told (0);
        static_cast<juce::AudioProcessorParameter*> (level)->setValue (restored);
        guard.pushed (0, restored);
        guard.restoreEnded();

        if (c.onRenderingThread)
            level->setValueNotifyingHost (told);
        else
            std::thread ([&] { level->setValueNotifyingHost (told); }).join();
        ASSERT_EQ (level->get(), restored);
        EXPECT_EQ (guard.takeReannouncement (0, true), c.toldAtOnce);
        if (!c.toldAtOnce)
        {
            passTime (60);
            EXPECT_TRUE (guard.takeReannouncement (0, true));
        }
    }
}

// A value told so shortly before a restore's call that the host's pass before it may have taken
// it or not: the host may still hold it to pass on over the restored value, or the host's own
// change back to it may come right after the restore. As the restore ends, the restored value is
// told the host back, which replaces any copy the host held: once that telling returned, the told
// value arriving is the host's own change, and stands. Arriving before the message thread took the
// telling up, it is judged as without it (put back: so lately told, it is taken for the copy), and
// the restored value is told all the same: the host's controller holds what came, and the host
// reading its values back after the restore shows that.
TEST (LoadEchoGuard, ARestoreTellsTheHostItsValueOverOneToldJustBeforeIt)
{
    struct Case
    {
        const char* name;
        bool restoresAnother; // the restore gives the parameter another value than the one told
        bool arrivesFirst;    // before the message thread took the telling back up
        bool isHosts;
    };
    for (const auto& c : {Case{"arriving before the telling back was taken up", true, true, false},
                          Case{"arriving after the telling back", true, false, true},
                          Case{"restored to the value told: nothing to tell back", false, false, true}})
    {
        SCOPED_TRACE (c.name);
        GuardedLevel guarded;
        auto* level = guarded.level;
        auto& guard = guarded.guard;
        std::thread ([&] { guard.beginBlock(); }).join();

        const float told = 0.25f, restored = c.restoresAnother ? 0.75f : told, startup = 0.5f;
        static_cast<juce::AudioProcessorParameter*> (level)->setValue (startup);
        guard.pushed (0, startup);
        guarded.loadAndTell (told);
        passTime (2);
        guarded.restore (restored);

        ASSERT_EQ (guard.takeRetellPending(), c.restoresAnother);
        if (!c.restoresAnother)
            continue;
        if (!c.arrivesFirst)
        {
            ASSERT_TRUE (guard.takeRetell (0));
            guarded.tellBack (restored);
        }
        level->setValueNotifyingHost (told); // through the controller: not a block's thread
        EXPECT_EQ (level->get(), c.isHosts ? told : restored);
        if (c.arrivesFirst)
        {
            EXPECT_TRUE (guard.takeRetellPending() && guard.takeRetell (0)) << "told as put back";
        }
    }
}

// The same told value, passed on to the controller at the host's main thread's turn as the first
// value after the restore (on a thread the host renders on too: it may as well have come with a
// block): put back, but the controller holds it, and the host reading its controller's values
// back after the restore takes it into the copy it sends with its next block, on its audio
// thread. That block brings it as the plug-in's, and the host is told the restored value by edit,
// which replaces the value it shows.
TEST (LoadEchoGuard, AToldValuePassedOnFirstAfterARestoreComesWithTheNextBlockAsWell)
{
    GuardedLevel guarded;
    auto* level = guarded.level;
    auto& guard = guarded.guard;
    // The host's audio thread renders; its main thread (this one) renders too, calls outside
    // blocks and passes its copies on.
    std::promise<void> begun, goOn;
    auto go = goOn.get_future();
    const float told = 0.25f, restored = 0.75f;
    std::thread audio (
        [&]
        {
            guard.beginBlock();
            begun.set_value();
            go.wait();
            level->setValueNotifyingHost (told); // with its next block
            guard.beginBlock();
        });
    begun.get_future().wait();
    guard.beginBlock();
    guard.hostCalled();

    guarded.loadAndTell (told);
    guarded.restore (restored);
    level->setValueNotifyingHost (told); // passed on at the main thread's turn
    ASSERT_EQ (level->get(), restored);
    goOn.set_value();
    audio.join();
    EXPECT_EQ (level->get(), restored) << "with the audio thread's next block";
    EXPECT_TRUE (guard.takeRetellPending() && guard.takeRetell (0)) << "the restored value told by edit";
}

// A host's change waiting to be told back as the host restores a state (the message thread tells
// nothing meanwhile): the host reads the restored values back into its copies, and its blocks
// send the told value no more. Its own change back to the told value after the restore, through
// its controller and then with the next block on its main thread, where it renders too, is its own.
TEST (LoadEchoGuard, AHostsChangeBackToAToldValueAfterARestoreStandsThoughAChangeBeforeWaitedToBeToldBack)
{
    GuardedLevel guarded;
    auto* level = guarded.level;
    auto& guard = guarded.guard;
    guarded.rendersAndCalls();

    const float told = 0.25f, before = 0.5f, restored = 0.75f;
    guarded.loadAndTell (told);
    std::thread ([&] { level->setValueNotifyingHost (before); }).join(); // from a worker
    ASSERT_EQ (level->get(), before);
    guarded.restore (restored);

    level->setValueNotifyingHost (told); // through its controller
    EXPECT_EQ (level->get(), restored) << "it may be the told value passed on late";
    level->setValueNotifyingHost (told); // with its block
    guard.beginBlock();
    EXPECT_EQ (level->get(), told);
}

// The host's change back to a value told just before a restore, through its controller and then
// with its block on its main thread (where it renders too), stands, though the message thread told
// the host the restored value between the two: the host had gathered that block before, so the
// restored value, told, comes with the next block and through the controller after it, both put
// back.
TEST (LoadEchoGuard, ARestoredValueToldBackBetweenTheHostsChangeAndItsBlockComesBackAfterIt)
{
    GuardedLevel guarded;
    auto* level = guarded.level;
    auto& guard = guarded.guard;
    guarded.rendersAndCalls();

    const float told = 0.25f, restored = 0.75f;
    guarded.loadAndTell (told);
    guarded.restore (restored);
    level->setValueNotifyingHost (told); // the host's change, through its controller
    ASSERT_EQ (level->get(), restored) << "in doubt";
    ASSERT_TRUE (guard.takeRetellPending() && guard.takeRetell (0));
    guarded.tellBack (restored); // the message thread, as the host gathers its block

    level->setValueNotifyingHost (told); // with that block
    guard.beginBlock();
    EXPECT_EQ (level->get(), told);
    level->setValueNotifyingHost (restored); // the told-back value with the next block
    guard.beginBlock();
    EXPECT_EQ (level->get(), told);
    level->setValueNotifyingHost (restored); // and through the controller
    EXPECT_EQ (level->get(), told);
}

// A program told shortly before a restore: the host may have passed it on before the restore, or
// still held it to pass on. Arriving through the controller after the restore, it may as well be
// the host's own change back to it: put back in doubt, and not told the host again meanwhile
// (that would replace the host's copy of its change). The host's next blocks show whose it is:
// one bringing it again, the host's; the block after the next one not bringing it, the plug-in's.
// With no audio, in doubt, the host's value stands once the host had its time. On a thread the
// host renders on it may also have come with a block, which then follows at once there. Told
// while the restore ran, or so shortly before it that the host's own work before the call
// outlasted it, the host still held it to pass on: the plug-in's at once.
TEST (LoadEchoGuard, AValueToldJustBeforeARestoreArrivingAfterItIsSettledByTheHostsBlocks)
{
    enum class Then
    {
        nothing,          // no audio
        blockBringsIt,    // the host's next block sends it again
        twoBlocksWithout, // two blocks begin without it
        blockAtOnce,      // a block begins at once on the thread it came on
    };
    struct Case
    {
        const char* name;
        int toldMsBefore;       // before the restore's call; -1: while the restore ran
        bool onRenderingThread; // it arrives on the thread the host renders and restores on
        Then then;
        bool isHosts;
    };
    for (const auto& c :
         {Case{"no audio", 20, false, Then::nothing, true},
          Case{"the next block brings it", 20, false, Then::blockBringsIt, true},
          Case{"two blocks without it", 20, false, Then::twoBlocksWithout, false},
          Case{"told while the restore ran", -1, false, Then::nothing, false},
          Case{"told 2 ms before the restore", 2, false, Then::nothing, false},
          Case{"on the rendering thread, no audio", 20, true, Then::nothing, true},
          Case{"on the rendering thread, its block at once", 20, true, Then::blockAtOnce, false}})
    {
        SCOPED_TRACE (c.name);
        GuardedLevel guarded;
        auto* level = guarded.level;
        auto& guard = guarded.guard;
        const auto render = [&] { std::thread ([&] { guard.beginBlock(); }).join(); };
        if (c.onRenderingThread)
        {
            guard.beginBlock();
            guard.hostCalled();
        }
        else
        {
            render();
        }

        const float told = 0.25f, restored = 0.75f;
        const auto tell = [&]
        {
            static_cast<juce::AudioProcessorParameter*> (level)->setValue (told);
            guard.pushed (0, told);
            guard.announced (0, told, true);
            guard.told (0);
        };
        if (c.toldMsBefore >= 0)
        {
            tell();
            passTime (c.toldMsBefore);
        }
        guard.stateCalled (true);
        guard.restoreBegan();
        if (c.toldMsBefore < 0)
        {
            passTime (2);
            tell();
        }
        static_cast<juce::AudioProcessorParameter*> (level)->setValue (restored);
        guard.pushed (0, restored);
        guard.restoreEnded();

        level->setValueNotifyingHost (told); // through the controller, on the rendering thread or not
        ASSERT_EQ (level->get(), restored);
        const bool isSure = c.toldMsBefore < 10;
        EXPECT_EQ (guard.takeReannouncement (0, true), isSure);

        if (c.then == Then::blockBringsIt)
        {
            std::thread (
                [&]
                {
                    guard.beginBlock();
                    level->setValueNotifyingHost (told);
                })
                .join();
        }
        else if (c.then == Then::twoBlocksWithout)
        {
            render();
            render();
        }
        else if (c.then == Then::blockAtOnce)
        {
            guard.beginBlock();
        }
        passTime (300);
        guard.settleDoubts();
        EXPECT_EQ (level->get(), c.isHosts ? told : restored);
        // The host is told what plays: the value put back, or the host's own taken back without
        // a block (one that brought it leaves the host holding it).
        if (c.then == Then::nothing && c.isHosts)
        {
            ASSERT_TRUE (guard.takeRetellPending());
            EXPECT_TRUE (guard.takeRetell (0));
        }
        EXPECT_EQ (guard.takeReannouncement (0, true),
                   !isSure && (c.then == Then::twoBlocksWithout || c.then == Then::blockAtOnce));
    }
}

} // namespace
} // namespace quorlin::test
