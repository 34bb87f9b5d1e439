#pragma once

#include "ui_kit/description/SharedFrameCache.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <mutex>
#include <vector>

/** Decodes pictures that are not frames of a control (the panel's background, the keyboard's
    keys) on a worker thread of its own, so that opening an editor never waits for them, and
    hands each result to the message thread.

    Decoding goes through SharedFrameCache: pictures another editor of the process shows already
    are handed over at once, and two loaders asking for one key decode it once. Requests are
    served in the order they were made. The decoder runs on the loader thread and must not use
    its owner; the receiver runs on the message thread, never after the loader has gone.

    Threads: message thread, except what the decoders do.
*/
class PictureLoader : private juce::Thread, private juce::AsyncUpdater
{
public:
    using Receiver = std::function<void (SharedFrames)>;

    explicit PictureLoader (const juce::String& loaderName);
    /** Drops results not yet handed over and waits for the decode in progress, if any. */
    ~PictureLoader() override;

    /** The pictures under `key` (made by SharedFrameCache::keyFor): when they are decoded
        already, `receive` takes them now and the result is true. Else `decode` runs on the
        loader thread and `receive` takes its result later (an empty map when nothing decoded).
        Message thread. */
    bool request (const juce::String& key, SharedFrameCache::Decoder decode, Receiver receive);

    /** Whether requests are still waiting for their pictures. Message thread. */
    bool isLoading() const noexcept { return numWaiting > 0; }

private:
    struct Job
    {
        juce::String key;
        SharedFrameCache::Decoder decode;
        Receiver receive;
        SharedFrames result;
    };

    void run() override;
    void handleAsyncUpdate() override;

    std::mutex lock;
    std::vector<Job> queued;
    std::vector<Job> finished;
    bool busy = false;
    /** Requests made and not yet handed over. Message thread. */
    int numWaiting = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PictureLoader)
};
