#include "ui_kit/controls/PictureLoader.h"

#include "tests/ui_kit/controls/ImageControlTestSupport.h"
#include "tests/support/MessageLoop.h"

#include <atomic>
#include <memory>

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
    PictureLoader loader ("test loader");

    SharedFrames received;
    EXPECT_FALSE (
        loader.request (key, decoder.make (juce::Colours::red), [&] (SharedFrames f) { received = f; }));
    EXPECT_TRUE (loader.isLoading());
    quorlin::test::runDispatchLoopUntil (20);
    EXPECT_EQ (nullptr, received) << "the decode is still held";

    decoder.released->store (true);
    ASSERT_TRUE (pumpUntil ([&] { return received != nullptr; }));
    EXPECT_FALSE (loader.isLoading());
    EXPECT_EQ (juce::Colours::red, received->at (0).getPixelAt (1, 1));

    PictureLoader other ("other loader");
    SharedFrames taken;
    const auto decodes = SharedFrameCache::getNumDecodes();
    EXPECT_TRUE (
        other.request (key, decoder.make (juce::Colours::blue), [&] (SharedFrames f) { taken = f; }));
    EXPECT_EQ (received, taken) << "one decoded copy";
    EXPECT_EQ (decodes, SharedFrameCache::getNumDecodes());
}

// An editor closed while its pictures load: the loader waits for the decode in progress, and
// no receiver runs afterwards (it would use a component that is gone).
TEST (PictureLoader, NoReceiverRunsAfterTheLoaderIsGone)
{
    HeldDecoder decoder;
    int calls = 0;
    {
        PictureLoader loader ("closing loader");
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
    quorlin::test::runDispatchLoopUntil (100);
    EXPECT_EQ (0, calls);
}
