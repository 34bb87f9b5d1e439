#include "ui_kit/description/SharedFrameCache.h"

#include "ui_kit/description/ResourcesFolder.h"

#include <atomic>
#include <future>
#include <map>
#include <mutex>
#include <set>

namespace SharedFrameCache
{
namespace
{
struct Entry
{
    std::weak_ptr<const FrameMap> frames;
    // Which map the entry refers to, so a map going away removes only its own entry.
    const FrameMap* identity = nullptr;
    // Valid while a thread decodes this key; later askers wait for it.
    std::shared_future<SharedFrames> pending;
};

struct Cache
{
    std::mutex lock;
    std::map<juce::String, Entry> entries;
    std::int64_t liveBytes = 0;
    std::atomic<std::int64_t> decodes{0};
};

// Held through a shared pointer so a map that outlives the cache at process exit (a leaked
// registry) can still be deleted safely: its deleter only holds a weak reference.
std::shared_ptr<Cache> instance()
{
    static const auto cache = std::make_shared<Cache>();
    return cache;
}

std::int64_t bytesOf (const FrameMap& frames)
{
    // Two frames may be one picture (a button's held-down picture falling back to its plain one).
    std::set<const void*> counted;
    std::int64_t total = 0;
    for (const auto& [key, picture] : frames)
        if (counted.insert (picture.getPixelData()).second)
            total += pixelBytes (picture);
    return total;
}

/** Deletes a shared map and removes its entry, unless a newer decode already took its place. */
struct ForgetOnDelete
{
    std::weak_ptr<Cache> cache;
    juce::String key;
    std::int64_t bytes;

    void operator() (const FrameMap* frames) const
    {
        if (const auto owner = cache.lock())
        {
            const std::lock_guard<std::mutex> guard (owner->lock);
            owner->liveBytes -= bytes;

            const auto found = owner->entries.find (key);
            if (found != owner->entries.end() && found->second.identity == frames &&
                !found->second.pending.valid())
                owner->entries.erase (found);
        }
        delete frames;
    }
};

/** Makes the decoded map shared and, unless it is empty, the live entry of its key. */
SharedFrames publish (const std::shared_ptr<Cache>& owner, const juce::String& key, FrameMap decoded)
{
    auto& cache = *owner;
    const std::lock_guard<std::mutex> guard (cache.lock);
    const auto found = cache.entries.find (key);

    if (decoded.empty())
    {
        // Not kept: pictures installed later are read by the next editor.
        if (found != cache.entries.end())
            cache.entries.erase (found);
        return std::make_shared<const FrameMap>();
    }

    const auto bytes = bytesOf (decoded);
    const auto* raw = new FrameMap (std::move (decoded));
    SharedFrames frames (raw, ForgetOnDelete{owner, key, bytes});

    auto& entry = cache.entries[key];
    entry.frames = frames;
    entry.identity = raw;
    entry.pending = {};
    cache.liveBytes += bytes;
    return frames;
}
} // namespace

SharedFrames obtain (const juce::String& key, const Decoder& decode, bool countsAsDecode)
{
    const auto cache = instance();
    std::promise<SharedFrames> result;

    {
        std::unique_lock<std::mutex> guard (cache->lock);
        auto& entry = cache->entries[key];

        if (auto live = entry.frames.lock())
            return live;

        if (entry.pending.valid())
        {
            auto pending = entry.pending;
            guard.unlock();
            return pending.get();
        }

        entry.pending = result.get_future().share();
    }

    FrameMap decoded;
    try
    {
        decoded = decode();
    }
    catch (...)
    {
        // Out of memory while decoding: hand out nothing rather than leave waiters blocked.
        decoded.clear();
    }
    if (countsAsDecode)
        cache->decodes.fetch_add (1);

    auto frames = publish (cache, key, std::move (decoded));
    result.set_value (frames);
    return frames;
}

SharedFrames find (const juce::String& key)
{
    const auto cache = instance();
    const std::lock_guard<std::mutex> guard (cache->lock);
    const auto found = cache->entries.find (key);
    return found != cache->entries.end() ? found->second.frames.lock() : nullptr;
}

juce::String keyFor (const juce::String& what)
{
    return ResourcesFolder::getCanonicalPath() + "\n" + what;
}

int getNumLiveEntries()
{
    const auto cache = instance();
    const std::lock_guard<std::mutex> guard (cache->lock);

    int live = 0;
    for (const auto& [key, entry] : cache->entries)
        live += entry.frames.expired() ? 0 : 1;
    return live;
}

std::int64_t getLiveBytes()
{
    const auto cache = instance();
    const std::lock_guard<std::mutex> guard (cache->lock);
    return cache->liveBytes;
}

std::int64_t getNumDecodes()
{
    return instance()->decodes.load();
}

std::int64_t pixelBytes (const juce::Image& picture) noexcept
{
    if (!picture.isValid())
        return 0;

    const auto perPixel = picture.isARGB() ? 4 : picture.isRGB() ? 3 : 1;
    return (std::int64_t)picture.getWidth() * picture.getHeight() * perPixel;
}
} // namespace SharedFrameCache
