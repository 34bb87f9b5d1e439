// Loads made in every order: scripts of host loads on host threads (begun, written, handed to the
// message thread, each step at any moment), program changes played in blocks, the message
// thread's turns and its own loads, interleaved at random by seed. Once a script has quiesced,
// the load begun last must own the sound and the name, whatever the order its steps took.
#include "plugin_core/processor/LoadSequencer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace quorlin::test
{
namespace
{
using KQPluginCore::LoadSequencer;

/** What the processor does with the sequencer's answers, on plain values: which load the
    engine's values and the name (with the mapping tables) come from. */
struct Processor
{
    LoadSequencer sequencer;
    int soundOf = 0;
    int nameOf = 0;

    /** A host thread's load, step by step. */
    struct HostLoad
    {
        int load = 0;
        int step = 0; // 0: begun, 1: written (or refused), 2: handed over
    };

    HostLoad beginHostLoad()
    {
        sequencer.hostLoadBegan();
        return {sequencer.begin(), 0};
    }

    /** The next step of a host load; true once it handed its work over. */
    bool advance (HostLoad& load)
    {
        if (load.step == 0)
        {
            if (sequencer.claimEngine (load.load))
                soundOf = load.load;
        }
        else
        {
            sequencer.handOver (load.load, [this, n = load.load] { nameOf = n; });
        }
        return ++load.step == 2;
    }

    void playInBlock (int index) { soundOf = sequencer.playInBlock (index); }

    /** The message thread's turn: a program a block played first, then the work handed over.
        `meanwhile` runs while the program is being followed (a block may play another). */
    void messageTurn (const std::function<void()>& meanwhile = {})
    {
        const auto played = sequencer.playedProgram();
        if (played.token != 0 && !sequencer.isSuperseded (played.load))
            nameOf = played.load;
        if (meanwhile)
            meanwhile();
        sequencer.followed (played);
        sequencer.runHandOvers();
    }

    /** A preset the editor loads: the work handed over comes first; the name is the file's
        whatever became of its values. */
    int loadOnMessageThread()
    {
        messageTurn();
        const int load = sequencer.begin();
        if (sequencer.claimEngine (load))
            soundOf = load;
        nameOf = load;
        return load;
    }
};

/** One seeded script; returns what disagrees, empty when nothing does. */
std::string runScript (std::uint32_t seed)
{
    std::mt19937 random (seed);
    const auto pick = [&random] (int count) { return (int)(random() % (std::uint32_t)count); };

    Processor processor;
    auto& sequencer = processor.sequencer;
    std::vector<Processor::HostLoad> inFlight;
    int lastBegun = 0;
    int handedOver = 0; // host loads' work waiting for the message thread's turn
    int playedLoad = 0; // the program change a block played last, until the message thread's turn
    int playedIndex = -1;
    std::string wrong;
    const auto expect = [&wrong] (bool holds, const std::string& what)
    {
        if (!holds && wrong.empty())
            wrong = what;
    };

    // The block plays only while no host load holds it back (one is written and its work not
    // yet handed over).
    const auto isBlockHeld = [&inFlight]
    {
        for (const auto& load : inFlight)
            if (load.step == 1)
                return true;
        return false;
    };
    const auto playInBlock = [&]
    {
        playedIndex = pick (32);
        processor.playInBlock (playedIndex);
        lastBegun = playedLoad = processor.soundOf;
    };

    const int steps = 10 + pick (40);
    for (int step = 0; step < steps; ++step)
    {
        switch (pick (7))
        {
            case 0:
                inFlight.push_back (processor.beginHostLoad());
                lastBegun = inFlight.back().load;
                break;
            case 1:
            case 2:
                if (!inFlight.empty())
                {
                    const auto at = (size_t)pick ((int)inFlight.size());
                    if (processor.advance (inFlight[at]))
                    {
                        inFlight.erase (inFlight.begin() + (std::ptrdiff_t)at);
                        ++handedOver;
                    }
                }
                break;
            case 3:
                if (!isBlockHeld())
                    playInBlock();
                break;
            case 4:
            {
                // A block may play another program while the message thread follows one.
                const bool playsMeanwhile = pick (2) == 0 && !isBlockHeld();
                playedLoad = 0;
                handedOver = 0;
                processor.messageTurn ([&] {
                    if (playsMeanwhile)
                        playInBlock();
                });
                break;
            }
            case 5:
                lastBegun = processor.loadOnMessageThread();
                playedLoad = 0;
                handedOver = 0;
                break;
            default:
                // Each of these ends the phase itself when the message thread takes it up.
                expect (sequencer.mayEndLoading() == (inFlight.empty() && handedOver == 0 && playedLoad == 0),
                        "the loading phase may end while a load is on its way to the message thread, or not "
                        "although none is");
                break;
        }
        // Under way from its beginning until the message thread took its work up.
        if (!inFlight.empty())
            expect (sequencer.isHostLoadUnderWay(), "a host load in flight is not under way");
        // Named until followed, and only while its values stand.
        expect (sequencer.programPlayedInBlock() == (playedLoad != 0 && playedLoad == processor.soundOf ? playedIndex : -1),
                "the program played in a block is named wrongly");
    }

    // Quiesce: every host load finishes its steps, in an order of its own, then the message
    // thread has its turn.
    while (!inFlight.empty())
    {
        const auto at = (size_t)pick ((int)inFlight.size());
        if (processor.advance (inFlight[at]))
            inFlight.erase (inFlight.begin() + (std::ptrdiff_t)at);
    }
    processor.messageTurn();

    expect (processor.soundOf == lastBegun, "the sound is not the last load's");
    expect (processor.nameOf == lastBegun, "the name is not the last load's");
    expect (sequencer.isWrittenLast (lastBegun), "the last load is not the engine's last writer");
    expect (!sequencer.isHostLoadUnderWay(), "a host load is still under way");
    expect (sequencer.programPlayedInBlock() == -1, "a program played is still waiting");
    expect (sequencer.mayEndLoading(), "the loading phase cannot end once every load was taken up");
    if (!wrong.empty())
        wrong += " (sound of load " + std::to_string (processor.soundOf) + ", name of load " +
                 std::to_string (processor.nameOf) + ", last begun " + std::to_string (lastBegun) + ")";
    return wrong;
}
} // namespace

TEST (LoadSequencer, TheLoadBegunLastOwnsTheSoundAndTheNameInEveryOrder)
{
    for (std::uint32_t seed = 1; seed <= 2000; ++seed)
    {
        const auto wrong = runScript (seed);
        ASSERT_TRUE (wrong.empty()) << "seed " << seed << ": " << wrong;
    }
}

// The same on real threads: host threads loading, a block playing programs whenever no load
// holds it, the message thread taking turns. The thread run checks the sequencer's own memory
// order too.
TEST (LoadSequencer, TheLoadBegunLastOwnsTheSoundAndTheNameAcrossThreads)
{
    for (int round = 0; round < 20; ++round)
    {
        Processor processor;
        auto& sequencer = processor.sequencer;
        // The processor's engine lock; the block's write token is a try of the same lock.
        std::mutex engineLock;
        std::atomic<int> hostThreadsDone{0};
        constexpr int kHostThreads = 3;
        constexpr int kLoadsEach = 40;

        std::vector<std::thread> hosts;
        for (int t = 0; t < kHostThreads; ++t)
            hosts.emplace_back (
                [&]
                {
                    for (int i = 0; i < kLoadsEach; ++i)
                    {
                        sequencer.hostLoadBegan();
                        const int load = sequencer.begin();
                        {
                            const std::lock_guard<std::mutex> lock (engineLock);
                            if (sequencer.claimEngine (load))
                                processor.soundOf = load;
                            sequencer.handOver (load, [&processor, load] { processor.nameOf = load; });
                        }
                        std::this_thread::yield();
                    }
                    ++hostThreadsDone;
                });

        std::atomic<bool> audioStop{false};
        std::thread audio (
            [&]
            {
                int index = 0;
                while (!audioStop.load())
                {
                    if (engineLock.try_lock())
                    {
                        processor.playInBlock (index++ % 32);
                        engineLock.unlock();
                    }
                    std::this_thread::yield();
                }
            });

        // This thread is the message thread.
        while (hostThreadsDone.load() < kHostThreads)
        {
            processor.messageTurn();
            std::this_thread::yield();
        }
        audioStop = true;
        audio.join();
        for (auto& host : hosts)
            host.join();
        processor.messageTurn();

        // The next number less one: the last load begun, whichever thread began it.
        const int lastBegun = sequencer.begin() - 1;
        ASSERT_EQ (processor.soundOf, lastBegun) << "round " << round;
        ASSERT_EQ (processor.nameOf, lastBegun) << "round " << round;
        ASSERT_FALSE (sequencer.isHostLoadUnderWay());
    }
}
// A requested program waits for the message thread, which may take it up just as a host's
// restore begins (too late to drop it): the load stands in the order of its request.
TEST (LoadSequencer, ARequestedProgramLoadsInTheOrderOfItsRequest)
{
    for (const bool restoreWritesFirst : {true, false})
    {
        LoadSequencer sequencer;
        sequencer.requestProgram (3, true);
        EXPECT_EQ (sequencer.pendingRequest().index, 3);
        const auto request = sequencer.takeRequest(); // the message thread takes it up
        EXPECT_EQ (request.index, 3);
        EXPECT_TRUE (request.byBlock);
        EXPECT_EQ (sequencer.takeRequest().index, -1);

        const int restore = sequencer.begin();
        if (restoreWritesFirst)
        {
            ASSERT_TRUE (sequencer.claimEngine (restore));
            // Found superseded, the request loads nothing.
            EXPECT_TRUE (sequencer.isSuperseded (request.load));
            EXPECT_FALSE (sequencer.claimEngine (request.load));
        }
        else
        {
            ASSERT_TRUE (sequencer.claimEngine (request.load));
            EXPECT_TRUE (sequencer.claimEngine (restore));
        }
        EXPECT_TRUE (sequencer.isWrittenLast (restore)) << restoreWritesFirst;
    }

    // A load begun before the request and written after it still gives way to the request.
    LoadSequencer sequencer;
    const int earlier = sequencer.begin();
    sequencer.requestProgram (5);
    const auto request = sequencer.takeRequest();
    EXPECT_FALSE (request.byBlock);
    ASSERT_TRUE (sequencer.claimEngine (earlier));
    EXPECT_FALSE (sequencer.isSuperseded (request.load));
    EXPECT_TRUE (sequencer.claimEngine (request.load));
}

// A factory program a block asked for (a load held the block) whose request a load naming no
// factory program supersedes: a user preset a later block asks for, or a restore of another sound,
// also while the message thread loads the request. The host's program stays the one asked for,
// as it would for a program the block played.
TEST (LoadSequencer, AProgramABlockAskedForIsFoundByTheLoadsThatSupersedeItsRequest)
{
    const auto isFactory = [] (int position) { return position >= 0 && position < 28; };
    const auto asked = [&] (const LoadSequencer::Request& request)
    { return LoadSequencer::askedProgram (request, isFactory); };

    {
        SCOPED_TRACE ("a restore while the message thread loads the request");
        LoadSequencer sequencer;
        sequencer.requestProgram (4, true);
        const auto loading = sequencer.pendingRequest();
        EXPECT_EQ (asked (sequencer.takeRequest()), 4);
        sequencer.endRequest (loading);
        EXPECT_EQ (sequencer.pendingRequest().index, -1);
    }
    {
        SCOPED_TRACE ("user presets later blocks ask for");
        LoadSequencer sequencer;
        sequencer.requestProgram (4, true);
        const int user = 1000; // far past the factory programs
        for (const int position : {user, user + 1})
        {
            sequencer.requestProgram (position, true, asked (sequencer.pendingRequest()));
            const auto request = sequencer.pendingRequest();
            EXPECT_EQ (request.index, position);
            EXPECT_TRUE (request.byBlock);
            EXPECT_EQ (asked (request), 4);
        }
        const auto loading = sequencer.pendingRequest();
        sequencer.requestProgram (7, true); // asked meanwhile: stays for the next turn
        sequencer.endRequest (loading);
        EXPECT_EQ (sequencer.pendingRequest().index, 7);
    }
    {
        SCOPED_TRACE ("asked by a host thread, not a block");
        LoadSequencer sequencer;
        sequencer.requestProgram (4);
        EXPECT_EQ (asked (sequencer.pendingRequest()), -1);
    }
}

// The host's controller hands back a program the message thread told it, after another load made
// a different program current: its first return selects nothing and the host hears the current
// one again. Every other pick is the host's. Whether the host's pass before a state call took
// the copy is what the host's own calls show: a program handed to its controller after the
// telling returned took it; none since the telling began leaves it with the host.
TEST (LoadSequencer, OnlyTheToldProgramComingBackLateIsNotTheHostsPick)
{
    struct Case
    {
        const char* name;
        int picked;
        int current;
        std::uint32_t msAfterTelling;
        enum
        {
            none,
            restore,
            save
        } stateCall;
        std::uint32_t stateCallMs; // after the telling
        bool isRetell;
        enum
        {
            never,
            whileTelling, // before the telling returned: ours or an older copy
            afterTelling
        } handedOn; // before the state call
        bool isReturn;
    };
    const Case cases[] = {
        {"the told program back while another is current", 6, 0, 20, Case::none, 0, false, Case::never, true},
        {"back after 300 ms: the host's", 6, 0, 301, Case::none, 0, false, Case::never, false},
        {"after a restore that took it: the host's", 6, 0, 20, Case::restore, 15, false, Case::afterTelling,
         false},
        {"after a save that took it: the host's", 6, 0, 20, Case::save, 8, true, Case::afterTelling, false},
        // Told after the host's pass before the call, the copy is handed on after the call.
        {"a restore the host made without handing it on", 6, 0, 20, Case::restore, 15, false, Case::never,
         true},
        {"a save the host made without handing it on", 6, 0, 20, Case::save, 2, false, Case::never, true},
        // A retelling answers a program the host handed back, as its pass before a state call
        // does: told that shortly before the call, it reached the host after the pass.
        {"a retelling, a restore called 4 ms after it", 6, 0, 20, Case::restore, 4, true, Case::whileTelling,
         true},
        {"a retelling handed on after it returned", 6, 0, 20, Case::restore, 4, true, Case::afterTelling,
         false},
        // A plain telling may have gone with the pass or not: the host's pick after the call wins.
        {"a telling, a restore called 4 ms after it", 6, 0, 20, Case::restore, 4, false, Case::whileTelling,
         false},
        {"the current program: changes nothing either way", 6, 6, 20, Case::none, 0, false, Case::never,
         false},
        {"another program: the host's", 7, 0, 20, Case::none, 0, false, Case::never, false},
    };
    for (const auto& c : cases)
    {
        LoadSequencer sequencer;
        sequencer.toldProgram (6, 1000, c.isRetell);
        if (c.handedOn == Case::whileTelling)
            sequencer.programHandedOn();
        sequencer.toldProgram (6, 1000, c.isRetell, true);
        if (c.handedOn == Case::afterTelling)
            sequencer.programHandedOn();
        if (c.stateCall != Case::none)
        {
            sequencer.endProgramWatch (c.stateCall == Case::restore, 1000 + c.stateCallMs);
            sequencer.programHandedOn(); // the wrapper reads the program after a restore
        }
        EXPECT_EQ (sequencer.takeReturningProgram (c.picked, c.current, 1000 + c.msAfterTelling), c.isReturn) << c.name;
        EXPECT_EQ (sequencer.takeProgramRetell(), c.isReturn) << c.name;
        // Once only: the host keeps one copy, and the same pick again is the host's.
        EXPECT_FALSE (sequencer.takeReturningProgram (c.picked, c.current, 1000 + c.msAfterTelling)) << c.name;
    }

    // Watched past one state call, a telling is not watched past the next: its pass took it.
    {
        LoadSequencer sequencer;
        sequencer.toldProgram (6, 1000);
        sequencer.toldProgram (6, 1001, false, true);
        sequencer.endProgramWatch (true, 1010);
        sequencer.endProgramWatch (false, 1020);
        EXPECT_FALSE (sequencer.takeReturningProgram (6, 0, 1030));
    }

    // A telling the wrapper passed nothing on for (its program parameter had the program) left
    // the host's copy alone: a pick of it is the host's.
    for (const bool reachedHost : {true, false})
    {
        LoadSequencer sequencer;
        sequencer.toldProgram (6, 1000);
        sequencer.toldProgram (6, 1001, false, true, reachedHost);
        sequencer.endProgramWatch (true, 1010);
        EXPECT_EQ (sequencer.takeReturningProgram (6, 0, 1030), reachedHost) << reachedHost;
    }

    // A state call after the return, or the end of a telling begun before it, leaves the host's
    // telling due.
    for (const bool stateCall : {true, false})
    {
        LoadSequencer sequencer;
        sequencer.toldProgram (6, 1000);
        ASSERT_TRUE (sequencer.takeReturningProgram (6, 0, 1020));
        if (stateCall)
            sequencer.endProgramWatch (true, 1025);
        else
            sequencer.toldProgram (0, 1030);
        EXPECT_TRUE (sequencer.takeProgramRetell()) << stateCall;
    }

    // A program set without telling the host (retellProgram) leaves the watch of the one told.
    for (const bool told : {true, false})
    {
        LoadSequencer sequencer;
        if (told)
            sequencer.toldProgram (6, 1000);
        sequencer.retellProgram();
        EXPECT_EQ (sequencer.takeReturningProgram (6, 0, 1020), told);
        sequencer.endProgramWatch (false, 1030); // the telling stays due
        EXPECT_TRUE (sequencer.takeProgramRetell()) << told;
        EXPECT_FALSE (sequencer.takeProgramRetell()) << told;
    }
}
} // namespace quorlin::test
