#pragma once

#include "ui_kit/description/SharedFrameCache.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <vector>

/** Decodes pictures off the message thread for one owner (a control, the keyboard, the panel,
    the editor) and hands each result to the message thread.

    The decoding itself runs on a small pool of worker threads that every loader of the process
    shares (a handful of threads, however many controls load at once, so opening an editor
    neither starts a thread per control nor leaves the C library an arena per short-lived
    thread). The pool lives while any loader or `KeepAlive` holds it.

    Decoding goes through SharedFrameCache: pictures another editor of the process shows already
    are handed over at once, and two loaders asking for one key decode it once. Requests of one
    urgency are served in the order they were made; `now` (pictures on screen) before `later`
    (pictures kept ready for what the user may do next).

    An owner that still has pictures of an old size to show (stretched) asks for those of a new
    size once sizes have rested (afterSizesRest): while a window's corner is dragged every step
    asks for a new size, and preparing each would keep every worker busy for pictures nobody
    sees, and even making the requests costs the message thread at every step.

    A decoder runs on a worker and must be self-contained: it may use only what it captured by
    value (never its owner, which may be gone by the time it runs). The receiver runs on the
    message thread, never after the loader has gone. Destroying a loader never waits: requests
    not started are dropped, and a decode in progress finishes on its worker into the shared
    cache, where the next editor finds it.

    Threads: message thread, except what the decoders do.
*/
class PictureLoader : private juce::AsyncUpdater, private juce::Timer
{
public:
    using Receiver = std::function<void (SharedFrames)>;

    enum class Urgency
    {
        now,  // shown as soon as it is there
        later // kept ready; decoded once nothing shown is waiting
    };

    /** What a request's decoder makes: a set of pictures read from files, or pictures made
        from or ahead of such a set (copies rescaled for the screen, the first frames of a
        strip), which SharedFrameCache does not count as a decode of a set. */
    enum class Work
    {
        decode,
        prepare
    };

    /** Sizes have rested once no owner of the process asked afterSizesRest for this long. */
    static constexpr int kRestMs = 150;

    /** Holds the process's worker threads alive, for owners that outlive their loaders (the
        registry of a processor keeps them for the processor's life, so closing an editor does
        not end them). */
    class KeepAlive
    {
    public:
        KeepAlive();
        ~KeepAlive();

    private:
        std::shared_ptr<void> pool;
    };

    PictureLoader();
    /** Drops requests not yet handed over; never waits for a decode. */
    ~PictureLoader() override;

    /** The pictures under `key` (made by SharedFrameCache::keyFor): when they are decoded
        already, `receive` takes them now and the result is true. Else `decode` runs on a
        worker and `receive` takes its result later (an empty map when nothing decoded).
        Message thread. */
    bool request (const juce::String& key, SharedFrameCache::Decoder decode, Receiver receive,
                  Urgency urgency = Urgency::now, Work work = Work::decode);

    /** Runs `action` (which asks for pictures of the size it finds then) once sizes have
        rested: kRestMs after the last such call of any loader of the process. A newer call
        replaces an action not run yet; cancelAll drops it. Message thread. */
    void afterSizesRest (std::function<void()> action);

    /** Forgets every request not yet handed over, and an action waiting for sizes to rest: none
        of them will run. Message thread. */
    void cancelAll();

    /** Whether requests are still waiting for their pictures. Message thread. */
    bool isLoading() const noexcept { return numWaiting > 0; }

    /** Number of worker threads decoding pictures for the process. */
    static int getNumWorkers();

    /** Where finished requests wait for the message thread (internal to the loader). */
    struct Inbox;

private:
    void handleAsyncUpdate() override;
    void timerCallback() override;

    std::shared_ptr<void> pool;
    /** The action waiting for sizes to rest, if any. Message thread. */
    std::function<void()> whenRested;
    std::shared_ptr<Inbox> inbox;
    /** Requests made and not yet handed over. Message thread. */
    int numWaiting = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PictureLoader)
};
