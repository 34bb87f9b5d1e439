#include "plugin_core/processor/LoadSequencer.h"

namespace KQPluginCore
{
void LoadSequencer::handOver (int load, std::function<void()> work)
{
    const std::lock_guard<std::mutex> lock (handOverLock);
    handOvers.push_back ({load, std::move (work)});
}

int LoadSequencer::runHandOvers()
{
    std::vector<HandOver> work;
    {
        const std::lock_guard<std::mutex> lock (handOverLock);
        work.swap (handOvers);
    }
    // A load written after an item's (a program change a block played since a host restored on
    // its thread) has the last word: the older load's name and tables would stand over its sound.
    for (auto& item : work)
        if (!isSuperseded (item.load))
            item.work();

    // Counted down only now: while the work runs, what it publishes is still the host's.
    hostLoadsUnderWay -= (int)work.size();
    return (int)work.size();
}

int LoadSequencer::playInBlock (int index) noexcept
{
    const int load = ++latestLoad;
    // Marked as played before the engine's last writer is: a thread that sees a load this
    // recent also sees that a block played it.
    blockProgram.store (((std::uint64_t)(std::uint32_t)load << 32) | (std::uint32_t)(index + 1));
    writtenLast.store (load);
    return load;
}

int LoadSequencer::programPlayedInBlock (const Request& laterRequest) const noexcept
{
    const auto played = playedProgram();
    return played.token == 0 || isSuperseded (played.load) || laterRequest.load > played.load ? -1 : played.index;
}

LoadSequencer::PlayedProgram LoadSequencer::playedProgram() const noexcept
{
    const auto packed = blockProgram.load();
    if (packed == 0)
        return {};
    return {packed, (int)(packed >> 32), (int)(packed & 0xffffffffu) - 1};
}

void LoadSequencer::followed (const PlayedProgram& played) noexcept
{
    auto expected = played.token;
    if (expected != 0)
        blockProgram.compare_exchange_strong (expected, 0);
}

bool LoadSequencer::takeReturningProgram (int index, int current, std::uint32_t now) noexcept
{
    // Once only: the host keeps one copy, and the same program picked again is the host's. After
    // 300 ms the host has had its turns to pass it on, and a pick of it is the host's as well.
    constexpr std::uint32_t kReturnMs = 300;
    if (index < 0)
        return false;
    auto watch = programWatch.load();
    for (;;)
    {
        if (watch == kRetellDue || watchedProgram (watch) != index)
            return false;
        const auto toldAt = (std::uint32_t)(watch & 0xffffffffu);
        const bool returning = now - toldAt <= kReturnMs && index != current;
        // Against the very telling read: the message thread marks a telling twice, when it
        // begins and when it returned.
        if (programWatch.compare_exchange_weak (watch, returning ? kRetellDue : watch & kTellDue))
            return returning;
    }
}

void LoadSequencer::toldProgram (int index, std::uint32_t now, bool isRetell, bool returned,
                                 bool reachedHost) noexcept
{
    // The processor tells no program while a host's load is under way; one that began during the
    // telling had the host hand its copies on before our program reached it.
    const auto told = watchWord (index, now) | (index >= 0 && isHostLoadUnderWay() ? kPastStateCall : 0) |
                      (isRetell ? kRetold : 0) | (returned ? kReturned : 0);
    auto watch = programWatch.load();
    for (;;)
    {
        if (watch == kRetellDue)
            return;
        // A program the host handed on while the telling was under way stays marked: it may have
        // been ours or the one the host held before.
        const auto next = !reachedHost                                  ? (watch & kTellDue)
                          : returned && watchedProgram (watch) == index ? told | (watch & kHandedOn)
                                                                        : told;
        if (programWatch.compare_exchange_weak (watch, next))
            return;
    }
}

void LoadSequencer::programHandedOn() noexcept
{
    auto watch = programWatch.load();
    for (;;)
    {
        if (watch == kRetellDue || watchedProgram (watch) < 0)
            return;
        const auto marked = watch | kHandedOn | ((watch & kReturned) != 0 ? kHandedOnSinceReturn : 0);
        if (marked == watch || programWatch.compare_exchange_weak (watch, marked))
            return;
    }
}

void LoadSequencer::endProgramWatch (bool isRestore, std::uint32_t now) noexcept
{
    // Once past this call, a telling marked to outlast it ends with the next; so does a
    // retelling told too lately for the host's pass before this call.
    const auto passBefore = isRestore ? HostPass::kBeforeRestoreMs : HostPass::kBeforeSaveMs;
    auto watch = programWatch.load();
    const auto afterTheCall = [now, passBefore] (std::uint64_t told) -> std::uint64_t
    {
        // The host handed a program on after the telling returned: it held our copy then, and its
        // pass before this call took it at the latest.
        if ((told & kHandedOnSinceReturn) != 0)
            return told & kTellDue;
        // Never handed on since the telling began: the host still holds our copy and hands it on
        // after this call. Watched past it, and ended by the next (its pass takes it).
        if ((told & kHandedOn) == 0)
            return (told & ~kPastStateCall) | kHandedOn;
        if ((told & kPastStateCall) != 0)
            return told & ~kPastStateCall;
        const auto toldAt = (std::uint32_t) (told & 0xffffffffu);
        return (told & kRetold) != 0 && now - toldAt < passBefore ? told : told & kTellDue;
    };
    while (watch != 0 && watch != kRetellDue && watchedProgram (watch) >= 0 &&
           !programWatch.compare_exchange_weak (watch, afterTheCall (watch)))
    {
    }
}

LoadSequencer::InsideBlock::InsideBlock (LoadSequencer& sequencerToUse) noexcept : sequencer (sequencerToUse)
{
    sequencer.blockThread.store (juce::Thread::getCurrentThreadId());
}

LoadSequencer::InsideBlock::~InsideBlock()
{
    sequencer.blockThread.store (nullptr);
}
} // namespace KQPluginCore
