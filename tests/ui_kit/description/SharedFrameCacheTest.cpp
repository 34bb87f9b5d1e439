/*
 * Tests SharedFrameCache, a process-wide map from keys to shared frame maps. obtain runs the
 * decoder only when no live entry exists for the key; find looks up without decoding. An entry and
 * its byte count vanish when its last holder lets go, and an empty decode is handed out but never
 * kept. The cache outlives each test, so every test takes a fresh key and measures the global
 * counters relative to their values when it starts. keyFor gives the same key whether the
 * resources root is reached directly or through a symbolic link.
 */
#include "ui_kit/description/SharedFrameCache.h"

#include "plugin_core/presets/ResourceLocator.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
// Makes count transparent ARGB frames of size by size. At 4 bytes per pixel, two 10x10 frames
// count as 800 live bytes.
FrameMap framesOf (int count, int size)
{
    FrameMap frames;
    for (int i = 0; i < count; ++i)
        frames[i] = juce::Image (juce::Image::ARGB, size, size, true);
    return frames;
}

/** A key no other test uses, so the process-wide cache starts without it. */
juce::String freshKey()
{
    // A static atomic counter gives each call, from any thread, a new number and so a new key.
    static std::atomic<int> next{0};
    return SharedFrameCache::keyFor ("test\n" + juce::String (++next));
}
} // namespace

TEST (SharedFrameCache, ConcurrentAskersShareOneDecode)
{
    const auto key = freshKey();
    std::atomic<int> decodes{0};
    const auto slowDecode = [&]
    {
        ++decodes;
        std::this_thread::sleep_for (std::chrono::milliseconds (20)); // the others arrive meanwhile
        return framesOf (3, 8);
    };

    constexpr int kAskers = 8;
    // Every result slot exists before the threads start, so each thread writes only its own slot.
    std::vector<SharedFrames> results (kAskers);
    std::vector<std::thread> askers;
    for (int i = 0; i < kAskers; ++i)
        askers.emplace_back ([&, i] { results[(size_t)i] = SharedFrameCache::obtain (key, slowDecode); });
    for (auto& asker : askers)
        asker.join();

    // One decode for eight askers: the decoder sleeps 20 ms, so the other seven arrive while it
    // runs and receive the same object.
    EXPECT_EQ (1, decodes.load());
    for (const auto& result : results)
    {
        ASSERT_NE (nullptr, result);
        EXPECT_EQ (results.front().get(), result.get());
        EXPECT_EQ (3u, result->size());
    }
}

TEST (SharedFrameCache, FramesAndTheirEntryGoWithTheLastHolder)
{
    const auto key = freshKey();
    const auto entriesBefore = SharedFrameCache::getNumLiveEntries();
    const auto bytesBefore = SharedFrameCache::getLiveBytes();

    auto first = SharedFrameCache::obtain (key, [] { return framesOf (2, 10); });
    auto second = SharedFrameCache::obtain (key, [] { return framesOf (5, 10); }); // not called
    EXPECT_EQ (first.get(), second.get());
    EXPECT_EQ (first.get(), SharedFrameCache::find (key).get());
    EXPECT_EQ (entriesBefore + 1, SharedFrameCache::getNumLiveEntries());
    // 2 frames × 10 × 10 pixels × 4 bytes = 800 bytes added.
    EXPECT_EQ (bytesBefore + 2 * 10 * 10 * 4, SharedFrameCache::getLiveBytes());

    first.reset();
    EXPECT_NE (nullptr, SharedFrameCache::find (key)); // the second holder keeps them
    second.reset();
    // Once the last holder releases, find returns null, so the cache does not keep the frames
    // alive by itself.
    EXPECT_EQ (nullptr, SharedFrameCache::find (key));
    EXPECT_EQ (entriesBefore, SharedFrameCache::getNumLiveEntries());
    EXPECT_EQ (bytesBefore, SharedFrameCache::getLiveBytes());

    // Asked again, they are decoded again.
    const auto decodesBefore = SharedFrameCache::getNumDecodes();
    const auto again = SharedFrameCache::obtain (key, [] { return framesOf (1, 4); });
    EXPECT_EQ (1u, again->size());
    // Counters are compared relative to their earlier values because other tests decode too.
    EXPECT_EQ (decodesBefore + 1, SharedFrameCache::getNumDecodes());
}

TEST (SharedFrameCache, NothingLoadedIsHandedOutButNotKept)
{
    const auto key = freshKey();
    int decodes = 0;
    const auto nothing = [&]
    {
        ++decodes;
        return FrameMap{};
    };

    const auto first = SharedFrameCache::obtain (key, nothing);
    // An empty decode still yields a non-null pointer, to an empty map.
    ASSERT_NE (nullptr, first);
    EXPECT_TRUE (first->empty());
    // The empty result is not kept, so find reports nothing.
    EXPECT_EQ (nullptr, SharedFrameCache::find (key));

    // Pictures installed since are read by the next asker.
    SharedFrameCache::obtain (key, nothing);
    // The second obtain decodes again, making two calls.
    EXPECT_EQ (2, decodes);
}

TEST (SharedFrameCache, TwoSpellingsOfOneResourcesFolderShareTheirKeys)
{
    const auto root = quorlin::test::makeTemporaryFolder ("quorlin-frame-cache");
    const auto resources = root.getChildFile ("real")
                               .getChildFile ("Kestrovan")
                               .getChildFile ("Quorlin")
                               .getChildFile ("Resources");
    ASSERT_TRUE (resources.createDirectory());
    const auto alias = root.getChildFile ("alias");
    // alias is a symbolic link to real, giving a second path to the same folder.
    ASSERT_TRUE (root.getChildFile ("real").createSymbolicLink (alias, true));
    // Sets the two folder names the locator looks for under the root, matching the folders created
    // above.
    ResourceLocator::getInstance().setNames ("Kestrovan", "Quorlin");

    ResourceLocator::setResourcesRootForTesting (root.getChildFile ("real"));
    const auto direct = SharedFrameCache::keyFor ("frames\nImages/Knobs/K\n64\n100");
    ResourceLocator::setResourcesRootForTesting (alias);
    const auto throughLink = SharedFrameCache::keyFor ("frames\nImages/Knobs/K\n64\n100");
    const auto otherResolution = SharedFrameCache::keyFor ("frames\nImages/Knobs/K\n64\n200");
    // The root is reset before the folder is deleted, so later tests never resolve into the
    // temporary folder.
    ResourceLocator::setResourcesRootForTesting ({});
    root.deleteRecursively();

    EXPECT_EQ (direct, throughLink);
    // Changing only the last field of the description gives a different key.
    EXPECT_NE (direct, otherResolution);
}
