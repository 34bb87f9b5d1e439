#pragma once

#include "plugin_core/processor/HostPass.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace KQPluginCore
{
/** The order of loads, whatever thread makes them.

    A load is whatever replaces the sound: a host's restore, a host's program pick, a MIDI
    program change a block plays, a preset the editor loads, the start-up preset. Hosts make
    them on any thread, at any time, while blocks render and while they do not; a load begun
    later must have the last word on the sound, the name, the mapping tables and the host's
    program, whichever thread gets where first. The processor asks this object, and nothing
    else, in which order loads stand.

    Contract (the rules the processor relies on; each is checked where it says):
    1. Numbers. Every load takes a number when it begins (begin, or playInBlock for a block's
       program change, requestProgram for a requested program); numbers only grow. A load
       finished on the message thread for a block or a request keeps its number (the
       processor's LoadWrite continues it).
    2. The engine. A load writes the engine only when no load with a higher number has written
       it: claimEngine, called under the processor's engine lock, refuses a load once a later one
       wrote, and otherwise records it as the load that wrote last. A block's program change
       (playInBlock) is the newest load when it writes, under the block's write token, which no
       load holds meanwhile. isWrittenLast tells a load whether its values still stand (its
       macro positions and held values follow only then).
    3. Hand-overs. A load begun on a host thread (hostLoadBegan) ends by handing the rest of its
       work to the message thread, once, with the load's number; when the message thread takes
       it up, it runs only when no load with a higher number has written the engine since (the
       later load brings its own name, tables and program). isHostLoadUnderWay is true from the
       moment such a load begins until its work has run or been dropped: its values may stand
       before it hands over, and the work it superseded was dropped, so the view and the
       program the message thread would publish meanwhile are an older load's. The processor
       publishes neither then. A host's program pick is under way from its call on, while it
       reads its file too: the host has passed the pick on, and an older program told it then
       would come back over the pick.
    4. A program change played in a block waits for the message thread to follow it (the
       mapping tables, the name, the host's program). Until then programPlayedInBlock names it,
       as long as no later load has written the engine; a later block's program change replaces
       it, and the message thread's follow-up clears only the one it followed.
    5. Requested programs. A program that cannot play where it was selected (a user preset, a
       program a block selects that was not read ahead or while a load holds the block) waits as
       the requested program for the message thread; any later selection, restore or program
       change played drops it. It takes its load's number when requested, and the message
       thread loads it under that number, unless a later load wrote the engine meanwhile (one
       the message thread took up just before a restore began would otherwise stand over the
       restore). One a block requested keeps, like one it played, what the host changed after it:
       the request says it came from a block.
    6. The host's program is the factory program that plays: set by the message thread from
       the current preset (a preset that is no factory program leaves it), with a host thread's
       hand-over, or by the follow-up of a program a block played (told the host once the message
       thread may publish: retellProgram). A factory program a block asked for whose request a
       load naming none superseded (a user preset a later block asked for, a restore of another
       sound) is where that load leaves it, as a program a block played would be
       (requestProgram's `askedBefore`, askedProgram). The processor's getCurrentProgram
       puts a program played in a block first, then a requested factory program, then the
       factory program asked for before a requested user preset; a factory program requested
       after the one played (numbers tell) comes before it. While a request waits, the message
       thread tells the host no program but the request's own, as its load publishes it.
       A program the message thread tells the host may come back from the host's controller
       late (the framework's host keeps a copy of an edit made off its main thread and passes it
       on at its next turn or state call), after another load made a different program current.
       Its first return from a host thread within 300 ms of the telling, and before the host's
       next state call (or the one after, for a retelling the host had only after the pass it
       makes before a call), while another program is current, selects nothing, and the host
       is told the current program again (takeProgramRetell). Every other pick is the host's.
       Whether the host's pass before a state call took the copy is read from the host's own
       calls: every program the host hands its controller is read there (programHandedOn). A
       telling the host was handed and never handed back since it began is still in the host's
       copy: it is watched past that call. One it handed back after the telling returned went
       with the pass at the latest: its watch ends at the call, whenever it was told. A telling
       the wrapper passed nothing on for (the host's controller had the program already) is no
       telling (toldProgram's `reachedHost`).
    7. The loading phase ends only when no load is on its way to the message thread (a host
       thread's load until its work has been taken up, a program change a block played until it
       has been followed); taking such a load up schedules the end again.
    8. Inside a block: a call is the block's only while processBlock runs on that thread (a
       host that renders on its main thread picks programs there between blocks, and those
       picks are the host's, not the block's).

    Threads: every operation may be called from any thread unless its comment says otherwise;
    none waits on another thread, and those the audio thread calls take no lock and allocate
    nothing. */
class LoadSequencer
{
public:
    LoadSequencer() = default;

    //==============================================================================
    // 1-2: numbers and the engine

    /** A new load's number. */
    int begin() noexcept { return ++latestLoad; }

    /** The load that wrote the engine last may write it, or one begun after it: records
        `load` as the one that wrote last and returns true; false when a later load wrote. Under
        the processor's engine lock. */
    bool claimEngine (int load) noexcept
    {
        if (load < writtenLast.load())
            return false;
        writtenLast.store (load);
        return true;
    }

    /** Whether `load` is the load that wrote the engine last. */
    bool isWrittenLast (int load) const noexcept { return writtenLast.load() == load; }

    /** Whether a load begun after `load` has written the engine. */
    bool isSuperseded (int load) const noexcept { return load < writtenLast.load(); }

    //==============================================================================
    // 3: hand-overs to the message thread

    /** A load begins on a host thread: it is under way until the work it hands over has been
        taken up. Also a host's call that will begin a load: under way until hostLoadEnded. */
    void hostLoadBegan() noexcept { ++hostLoadsUnderWay; }
    /** The host's call that began with hostLoadBegan returns (its load, if any, counts on). */
    void hostLoadEnded() noexcept { --hostLoadsUnderWay; }

    /** Queues `work` of `load`, begun on a host thread, for the message thread: the load's
        last step. Not the audio thread. */
    void handOver (int load, std::function<void()> work);

    /** Runs the queued work, in order, of each load no later load has superseded; drops the
        rest. Returns how many items were taken (run or dropped). Message thread. */
    int runHandOvers();

    /** A load begun on a host thread has not handed its work over, or its work waits. */
    bool isHostLoadUnderWay() const noexcept { return hostLoadsUnderWay.load() > 0; }

    //==============================================================================
    // 4: a program change the block played

    /** A requested program (see requestProgram): the program, who asked, its load's number, and
        the factory program a block asked for before it. */
    struct Request
    {
        int index = -1;
        bool byBlock = false;
        int load = 0; // its number
        int askedBefore = -1;
    };

    /** The block plays factory program `index` as a load of its own: its number, recorded as
        the engine's last writer. Audio thread, under the block's write token. */
    int playInBlock (int index) noexcept;

    /** The program a block played, waiting for the message thread, or -1 (also once a later
        load has written the engine). */
    int programPlayedInBlock() const noexcept { return programPlayedInBlock (Request{}); }
    /** The same, or -1 when `laterRequest` was asked for after it (numbers tell). */
    int programPlayedInBlock (const Request& laterRequest) const noexcept;

    /** What the message thread follows: the program a block played and the load it was. */
    struct PlayedProgram
    {
        std::uint64_t token = 0; // 0: none
        int load = 0;
        int index = -1;
    };
    PlayedProgram playedProgram() const noexcept;

    /** The message thread has followed `played` (or found it superseded): a program change a
        block played since stays for its next turn. Message thread. */
    void followed (const PlayedProgram& played) noexcept;

    //==============================================================================
    // 3, 5-6: requested and host programs, host threads' loads

    /** `byBlock`: a program change in a block asks for it; `askedBefore`: the factory program
        a block asked for before, whose request this one supersedes (see askedProgram). The
        request takes its load's number now: the message thread loads it under that number, so
        that a load begun after the request has the last word, however late the message thread
        takes it up. */
    void requestProgram (int index, bool byBlock = false, int askedBefore = -1) noexcept
    {
        requested.store (index < 0 ? kNoRequest : requestWord (begin(), index, byBlock, askedBefore));
    }

    /** The requested program; it stays requested, also while the message thread loads it, until
        endRequest: a restore on a host thread meanwhile supersedes the load and still finds
        what was asked for (askedProgram). */
    Request pendingRequest() const noexcept { return requestOf (requested.load()); }
    /** The message thread has loaded `request` (from pendingRequest): no longer requested, unless
        another request replaced it meanwhile. */
    void endRequest (const Request& request) noexcept
    {
        auto word = requestWord (request.load, request.index, request.byBlock, request.askedBefore);
        requested.compare_exchange_strong (word, kNoRequest);
    }
    /** The factory program a block asked for last, as of `request` (`isFactory` tells which
        positions are factory programs), or -1: a load that names no factory program superseding
        it leaves the host's program there, as it does a program a block played. */
    template <typename IsFactory>
    static int askedProgram (const Request& request, IsFactory&& isFactory)
    {
        return request.byBlock && isFactory (request.index) ? request.index : request.askedBefore;
    }
    /** The requested program (index -1 for none); it is no longer requested. */
    Request takeRequest() noexcept { return requestOf (requested.exchange (kNoRequest)); }
    void dropRequestedProgram() noexcept { requested.store (kNoRequest); }

    int hostProgram() const noexcept { return currentHostProgram.load(); }
    /** Returns the host's program before. */
    int setHostProgram (int index) noexcept { return currentHostProgram.exchange (index); }

    /** The message thread tells the host `index` as its program, at `now` (the millisecond
        counter): when the telling begins and again when it returned (`returned`, with
        `reachedHost`: the wrapper passed it on; when it did not, the host's copy is untouched
        and nothing is watched). A telling found due meanwhile stays due: the host may have been
        handed the old program after this one. Returned while a host's load was under way (the
        host passing its pick on meanwhile), it may have reached the host after the host handed
        its copies on for the state call that follows: it is watched past that call
        (endProgramWatch). */
    void toldProgram (int index, std::uint32_t now, bool isRetell = false, bool returned = false,
                      bool reachedHost = true) noexcept;

    /** The host hands a program to its controller, from any thread but the message thread's own
        telling (the framework's wrapper reads the current program for each one, equal or not):
        the copy of a telling it held before is gone, or goes no later than with this pass. */
    void programHandedOn() noexcept;

    /** Whether `index`, picked from a host thread at `now` while `current` is the host's
        program, is the program told last coming back; taken once. When it is, the host must be
        told `current` again (takeProgramRetell). */
    bool takeReturningProgram (int index, int current, std::uint32_t now) noexcept;

    /** A host's state call at `now` (a restore, `isRestore`, or a save): the framework's host
        hands its controller every copy it kept before it calls the processor, so the program
        told comes no more. A copy handed back while the program was still current never reached
        the processor (the wrapper passes on only another program), and must not leave a later
        pick of it watched. A telling due stays; a telling marked to outlast the call is watched
        until the next, and so is a retelling (`isRetell`: the host handed an older program back,
        as its pass before a state call does) that returned so shortly before the call that the
        host had it only after that pass (its own work in between: reading the state it restores).
        A plain telling that shortly before may have gone with the pass or not: a pick of it after
        the call is the host's. What the host's calls show wins over these guesses: a telling
        never handed back since it began is watched past the call (the host still holds it), one
        handed back after it returned is not. */
    void endProgramWatch (bool isRestore, std::uint32_t now) noexcept;

    /** The host must be told its program again (a program set without telling it). */
    /** The watch of a telling stays: the program told may still come back. */
    void retellProgram() noexcept { programWatch.fetch_or (kTellDue); }

    /** Whether the host must be told its program again; taken once. Message thread. */
    bool takeProgramRetell() noexcept
    {
        auto watch = programWatch.load();
        for (;;)
        {
            if (watch != kRetellDue && (watch & kTellDue) == 0)
                return false;
            if (programWatch.compare_exchange_weak (watch, watch == kRetellDue ? 0 : watch & ~kTellDue))
                return true;
        }
    }

    //==============================================================================
    // 7: the loading phase

    /** Whether the loading phase may end now: no load is on its way to the message thread, none
        begun on a host thread whose work waits, no program change a block played waiting to be
        followed. The message thread schedules the end again when it takes such a load up. */
    bool mayEndLoading() const noexcept { return !isHostLoadUnderWay() && blockProgram.load() == 0; }

    //==============================================================================
    // 8: the block's thread

    /** While it lives, the calling thread is inside the block. Audio thread; allocates nothing.
        A member, not a thread-local: a module marked for static thread-local storage fails to
        load in a host whose reserve other modules used up. */
    class InsideBlock
    {
    public:
        explicit InsideBlock (LoadSequencer& sequencerToUse) noexcept;
        ~InsideBlock();

    private:
        LoadSequencer& sequencer;
        JUCE_DECLARE_NON_COPYABLE (InsideBlock)
    };

    bool isInsideBlock() const noexcept { return blockThread.load() == juce::Thread::getCurrentThreadId(); }

private:
    struct HandOver
    {
        int load;
        std::function<void()> work;
    };

    std::atomic<int> latestLoad{0};
    std::atomic<int> writtenLast{0};
    /** The program change a block played: its load's number in the upper half, its position + 1
        in the lower; 0 for none. */
    std::atomic<std::uint64_t> blockProgram{0};
    /** A request in one word, so that its number and program are taken together: the number in
        the upper half; in the lower, the program asked before plus one above kAskedShift, and
        below it the index times two (plus one when a block asked) plus one. */
    static constexpr std::uint64_t kNoRequest = 0;
    static constexpr int kAskedShift = 20; // positions below 2^19, factory programs below 2^12
    static std::uint64_t requestWord (int load, int index, bool byBlock, int askedBefore) noexcept
    {
        const auto asked = (std::uint32_t) juce::jlimit (0, (1 << (32 - kAskedShift)) - 1, askedBefore + 1);
        return ((std::uint64_t) (std::uint32_t)load << 32) | (asked << kAskedShift) |
               (std::uint32_t) (index * 2 + (byBlock ? 1 : 0) + 1);
    }
    static Request requestOf (std::uint64_t word) noexcept
    {
        if (word == kNoRequest)
            return {};
        const auto lower = (std::uint32_t) (word & 0xffffffffu);
        const int packed = (int)(lower & ((1u << kAskedShift) - 1)) - 1;
        return {packed / 2, (packed & 1) != 0, (int)(word >> 32), (int)(lower >> kAskedShift) - 1};
    }
    std::atomic<std::uint64_t> requested{kNoRequest};
    std::atomic<int> currentHostProgram{0};
    /** The watch for the program told the host last: the program + 1 in the upper half (with
        kPastStateCall: until the state call after the next) and when it was told (the millisecond
        counter) in the lower, until it came back or the host's state call; kRetellDue once it
        came back, until the host has been told its program again; 0 for neither. One word, so
        that a return is taken against the very telling it answers. */
    std::atomic<std::uint64_t> programWatch{0};
    static constexpr std::uint64_t kRetellDue = ~std::uint64_t{0};
    static constexpr std::uint64_t kPastStateCall = std::uint64_t{1} << 48; // above every program
    static constexpr std::uint64_t kRetold = std::uint64_t{1} << 49;        // a retelling
    static constexpr std::uint64_t kTellDue = std::uint64_t{1} << 50;       // retellProgram
    static constexpr std::uint64_t kReturned = std::uint64_t{1} << 51;      // the telling returned
    static constexpr std::uint64_t kHandedOn = std::uint64_t{1} << 52;      // since it began
    static constexpr std::uint64_t kHandedOnSinceReturn = std::uint64_t{1} << 53;
    static constexpr std::uint64_t kProgramBits = std::uint64_t{0xffff} << 32;
    static std::uint64_t watchWord (int index, std::uint32_t now) noexcept
    {
        return ((std::uint64_t)(std::uint32_t)(index + 1) << 32) | now;
    }
    /** The program a watch word (not kRetellDue) names, -1 for none. */
    static int watchedProgram (std::uint64_t watch) noexcept
    {
        return (int)((watch & kProgramBits) >> 32) - 1;
    }
    std::atomic<juce::Thread::ThreadID> blockThread{nullptr};

    std::mutex handOverLock;
    std::vector<HandOver> handOvers;
    std::atomic<int> hostLoadsUnderWay{0}; // begun on host threads, their work not yet taken up

    JUCE_DECLARE_NON_COPYABLE (LoadSequencer)
};
} // namespace KQPluginCore
