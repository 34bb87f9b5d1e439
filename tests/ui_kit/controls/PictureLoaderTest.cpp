#include "ui_kit/controls/PictureLoader.h"

#include "tests/ui_kit/controls/ImageControlTestSupport.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

using namespace quorlin::test;

namespace
{
/** A decoder that waits until released, so a test decides when a decode ends. */
struct HeldDecoder
{
    std::shared_ptr<std::atomic<bool>> released = std::make_shared<std::atomic<bool>> (false);

    SharedFrameCache::Decoder make (juce::Colour colour) const
    {
        return [flag = released, colour]
        {
            while (!flag->load())
                juce::Thread::sleep (1);
            FrameMap picture;
            picture[0] = juce::Image (juce::Image::ARGB, 4, 4, true);
            picture[0].clear (picture[0].getBounds(), colour);
            return picture;
        };
    }
};

juce::String uniqueKey (const char* what)
{
    return SharedFrameCache::keyFor (juce::String (what) + "\n" + juce::Uuid().toString());
}
} // namespace

// The receiver runs later, on the message thread, never inside the request; a second loader
// asking for what the first holds takes it at once.
TEST (PictureLoader, HandsTheDecodedPictureToTheMessageThreadAndSharesIt)
{
    const auto key = uniqueKey ("loader");
    HeldDecoder decoder;
    PictureLoader loader;

    SharedFrames received;
    EXPECT_FALSE (
        loader.request (key, decoder.make (juce::Colours::red), [&] (SharedFrames f) { received = f; }));
    EXPECT_TRUE (loader.isLoading());
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (nullptr, received) << "the decode is still held";

    decoder.released->store (true);
    ASSERT_TRUE (pumpUntil ([&] { return received != nullptr; }));
    EXPECT_FALSE (loader.isLoading());
    EXPECT_EQ (juce::Colours::red, received->at (0).getPixelAt (1, 1));

    PictureLoader other;
    SharedFrames taken;
    const auto decodes = SharedFrameCache::getNumDecodes();
    EXPECT_TRUE (
        other.request (key, decoder.make (juce::Colours::blue), [&] (SharedFrames f) { taken = f; }));
    EXPECT_EQ (received, taken) << "one decoded copy";
    EXPECT_EQ (decodes, SharedFrameCache::getNumDecodes());
}

// An editor closed while its pictures load: nothing waits for the decode in progress, and no
// receiver runs afterwards (it would use a component that is gone).
TEST (PictureLoader, NoReceiverRunsAfterTheLoaderIsGone)
{
    HeldDecoder decoder;
    int calls = 0;
    {
        PictureLoader loader;
        loader.request (uniqueKey ("first"), decoder.make (juce::Colours::green),
                        [&] (SharedFrames) { ++calls; });
        loader.request (uniqueKey ("queued"), decoder.make (juce::Colours::green),
                        [&] (SharedFrames) { ++calls; });
        juce::Thread::launch (
            [flag = decoder.released]
            {
                juce::Thread::sleep (30);
                flag->store (true);
            });
    }
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    EXPECT_EQ (0, calls);
}

namespace
{
int numThreadsOfProcess()
{
    return juce::File ("/proc/self/task").getNumberOfChildFiles (juce::File::findDirectories);
}
} // namespace

// A panel opening for the first time: many owners load at once, on a few workers the process
// shares, not a thread each; what is shown now is decoded before what is kept for later.
TEST (PictureLoader, ManyOwnersShareAFewWorkersAndShownPicturesGoFirst)
{
    constexpr int kOwners = 40;
    const auto threadsBefore = numThreadsOfProcess();

    HeldDecoder decoder;
    std::vector<std::unique_ptr<PictureLoader>> owners;
    std::vector<juce::String> arrivals;
    for (int i = 0; i < kOwners; ++i)
    {
        owners.push_back (std::make_unique<PictureLoader>());
        const auto urgency = i < kOwners / 2 ? PictureLoader::Urgency::later : PictureLoader::Urgency::now;
        const auto name = juce::String (urgency == PictureLoader::Urgency::now ? "now" : "later");
        owners.back()->request (uniqueKey ("owner"), decoder.make (juce::Colours::green),
                                [&arrivals, name] (SharedFrames) { arrivals.push_back (name); }, urgency);
    }
    EXPECT_LE (numThreadsOfProcess(), threadsBefore + PictureLoader::getNumWorkers());

    decoder.released->store (true);
    ASSERT_TRUE (pumpUntil ([&] { return (int)arrivals.size() == kOwners; }));

    // The workers had taken a few "later" requests before any "now" one was made; after those,
    // every "now" request came before the remaining "later" ones.
    const auto lastNow = std::find (arrivals.rbegin(), arrivals.rend(), "now").base() - arrivals.begin();
    const auto laterBeforeLastNow = std::count (arrivals.begin(), arrivals.begin() + lastNow, "later");
    EXPECT_LE (laterBeforeLastNow, PictureLoader::getNumWorkers());
}
