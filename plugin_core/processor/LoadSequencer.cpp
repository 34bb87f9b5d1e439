#include "plugin_core/processor/LoadSequencer.h"

#include <algorithm>
#include <thread>

int LoadSequencer::begin() noexcept
{
    // Counted first: an end of phase that misses this store sees the new generation (endPhase).
    const int began = ++generation;
    loading.store (true);
    return began;
}

bool LoadSequencer::claim (int loadGeneration) noexcept
{
    // Writers are one at a time (rule 2), so the read and the store need no exchange.
    if (loadGeneration < written.load())
        return false;
    written.store (loadGeneration);
    return true;
}

void LoadSequencer::hold() noexcept
{
    holds.fetch_add (1);
    while (blockWriting.load())
        std::this_thread::yield();
}

void LoadSequencer::resume() noexcept
{
    holds.fetch_sub (1);
}

bool LoadSequencer::blockWriteBegins() noexcept
{
    blockWriting.store (true);
    return holds.load() == 0;
}

void LoadSequencer::blockWriteEnds() noexcept
{
    blockWriting.store (false);
}

std::uint64_t LoadSequencer::pack (const Selection& selection) noexcept
{
    return ((std::uint64_t)(std::uint32_t)selection.generation << 32) | ((std::uint64_t)selection.kind << 28) |
           (std::uint64_t)((std::uint32_t)(selection.program + 1) & 0x0fffffffu);
}

LoadSequencer::Selection LoadSequencer::unpack (std::uint64_t packed) noexcept
{
    return {(Kind)((packed >> 28) & 0xfu), (int)(packed >> 32), (int)(packed & 0x0fffffffu) - 1};
}

void LoadSequencer::select (Selection selection) noexcept
{
    selected.store (pack (selection));
}

std::optional<LoadSequencer::Selection> LoadSequencer::pending() const noexcept
{
    const auto packed = selected.load();
    if (packed == 0)
        return std::nullopt;
    return unpack (packed);
}

void LoadSequencer::clearSelection (const Selection& selection) noexcept
{
    auto expected = pack (selection);
    selected.compare_exchange_strong (expected, 0);
}

void LoadSequencer::post (Kind kind, int loadGeneration, std::function<void()> work)
{
    const std::lock_guard<std::mutex> lock (workLock);
    waiting.push_back ({kind, loadGeneration, std::move (work)});
    ++numWaiting;
}

void LoadSequencer::takeUp (const std::function<void (const Selection&)>& carryOut)
{
    std::vector<Work> work;
    {
        const std::lock_guard<std::mutex> lock (workLock);
        work.swap (waiting);
    }
    // Host threads post as their loads end, not always in the order they began.
    std::stable_sort (work.begin(), work.end(),
                      [] (const Work& a, const Work& b) { return a.generation < b.generation; });

    auto selection = pending();
    const auto carryOutSelection = [&]
    {
        if (selection.has_value() && !isSuperseded (selection->generation))
            carryOut (*selection);
        else if (selection.has_value())
            clearSelection (*selection);
        selection.reset();
    };

    for (auto& item : work)
    {
        if (selection.has_value() && selection->generation < item.generation)
            carryOutSelection();
        if (!isSuperseded (item.generation))
            item.run();
        --numWaiting;
    }
    carryOutSelection();
}

bool LoadSequencer::endPhase() noexcept
{
    if (!isPhaseEndDue())
        return false;
    loading.store (false);
    // A load that began meanwhile may have marked its phase before this end: it runs on.
    if (!isPhaseEndDue())
    {
        loading.store (true);
        return false;
    }
    return true;
}
