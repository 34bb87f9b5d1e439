#include "ui_kit/controls/PictureLoader.h"

#include "tests/ui_kit/controls/ImageControlTestSupport.h"
#include "tests/support/MessageLoop.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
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
    quorlin::test::runDispatchLoopUntil (20);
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
    std::thread releaser;
    {
        PictureLoader loader;
        loader.request (uniqueKey ("first"), decoder.make (juce::Colours::green),
                        [&] (SharedFrames) { ++calls; });
        loader.request (uniqueKey ("queued"), decoder.make (juce::Colours::green),
                        [&] (SharedFrames) { ++calls; });
        // A plain thread, joined below: the framework's self-deleting launched thread can free
        // its own lock while the launching thread still releases it.
        releaser = std::thread (
            [flag = decoder.released]
            {
                juce::Thread::sleep (30);
                flag->store (true);
            });
    }
    quorlin::test::runDispatchLoopUntil (100);
    releaser.join();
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
// shares, not a thread each.
TEST (PictureLoader, ManyOwnersShareAFewWorkers)
{
    constexpr int kOwners = 40;
    const auto threadsBefore = numThreadsOfProcess();

    HeldDecoder held;
    std::vector<std::unique_ptr<PictureLoader>> owners;
    int arrivals = 0;
    for (int i = 0; i < kOwners; ++i)
    {
        owners.push_back (std::make_unique<PictureLoader>());
        owners.back()->request (uniqueKey ("owner"), held.make (juce::Colours::green),
                                [&arrivals] (SharedFrames) { ++arrivals; });
    }
    EXPECT_LE (numThreadsOfProcess(), threadsBefore + PictureLoader::getNumWorkers());

    held.released->store (true);
    EXPECT_TRUE (pumpUntil ([&] { return arrivals == kOwners; }));
}

// What is shown now is decoded before what is kept for later, whatever the order asked in.
TEST (PictureLoader, ShownPicturesAreDecodedFirst)
{
    // Every worker busy with a held decode; then a "later" and a "now" request wait.
    std::vector<HeldDecoder> blockers ((size_t)PictureLoader::getNumWorkers());
    PictureLoader busy;
    for (auto& blocker : blockers)
        busy.request (uniqueKey ("busy"), blocker.make (juce::Colours::red), [] (SharedFrames) {});

    std::mutex lock;
    std::vector<juce::String> started;
    const auto recording = [&lock, &started] (const char* name) -> SharedFrameCache::Decoder
    {
        return [&lock, &started, name]
        {
            const std::lock_guard<std::mutex> guard (lock);
            started.push_back (name);
            return FrameMap();
        };
    };
    PictureLoader waiting;
    int arrivals = 0;
    waiting.request (uniqueKey ("later"), recording ("later"), [&] (SharedFrames) { ++arrivals; },
                     PictureLoader::Urgency::later);
    waiting.request (uniqueKey ("now"), recording ("now"), [&] (SharedFrames) { ++arrivals; },
                     PictureLoader::Urgency::now);

    // One worker comes free: it takes the shown picture first.
    blockers.front().released->store (true);
    ASSERT_TRUE (pumpUntil ([&] { return arrivals == 2; }));
    EXPECT_EQ ((std::vector<juce::String>{"now", "later"}), started);

    for (auto& blocker : blockers)
        blocker.released->store (true);
    EXPECT_TRUE (pumpUntil ([&] { return !busy.isLoading(); }));
}

// Asking for pictures of a new size while a corner is dragged: each owner's latest action runs
// once, after no owner of the process has asked for kRestMs; cancelling drops it.
TEST (PictureLoader, ActionsWaitingForSizesToRestRunOnceTheyHaveRested)
{
    PictureLoader first, second, cancelled;
    std::vector<juce::String> ran;
    double lastAskedMs = 0.0;

    // A drag: every few milliseconds each owner asks again, replacing what it asked before.
    for (int step = 0; step < 10; ++step)
    {
        first.afterSizesRest ([&ran, step] { ran.push_back ("first " + juce::String (step)); });
        second.afterSizesRest ([&ran, step] { ran.push_back ("second " + juce::String (step)); });
        lastAskedMs = juce::Time::getMillisecondCounterHiRes();
        quorlin::test::runDispatchLoopUntil (5);
        ASSERT_TRUE (ran.empty()) << "ran at step " << step << ", while sizes moved";
    }
    cancelled.afterSizesRest ([&ran] { ran.push_back ("cancelled"); });
    cancelled.cancelAll();

    ASSERT_TRUE (pumpUntil ([&] { return ran.size() == 2; }));
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - lastAskedMs, (double)PictureLoader::kRestMs);
    std::sort (ran.begin(), ran.end());
    EXPECT_EQ (ran, (std::vector<juce::String>{"first 9", "second 9"}));
    pumpFor (PictureLoader::kRestMs + 100);
    EXPECT_EQ (ran.size(), 2u) << "each ran once";
}
