#include "ui_kit/controls/PictureLoader.h"

PictureLoader::PictureLoader (const juce::String& loaderName) : juce::Thread (loaderName) {}

PictureLoader::~PictureLoader()
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        queued.clear();
    }
    stopThread (-1);
    cancelPendingUpdate();
}

bool PictureLoader::request (const juce::String& key, SharedFrameCache::Decoder decode, Receiver receive)
{
    if (auto live = SharedFrameCache::find (key))
    {
        receive (std::move (live));
        return true;
    }

    bool mustStart = false;
    {
        const std::lock_guard<std::mutex> guard (lock);
        queued.push_back ({key, std::move (decode), std::move (receive), nullptr});
        mustStart = !busy;
        busy = true;
    }
    ++numWaiting;

    if (mustStart)
    {
        // A previous run may still be returning after its last job; it has no work left.
        stopThread (-1);
        startThread (juce::Thread::Priority::normal);
    }
    return false;
}

void PictureLoader::run()
{
    while (!threadShouldExit())
    {
        Job job;
        {
            const std::lock_guard<std::mutex> guard (lock);
            if (queued.empty())
            {
                busy = false;
                return;
            }
            job = std::move (queued.front());
            queued.erase (queued.begin());
        }

        job.result = SharedFrameCache::obtain (job.key, job.decode);
        job.decode = nullptr; // what it captured goes on this thread, not the message thread

        {
            const std::lock_guard<std::mutex> guard (lock);
            finished.push_back (std::move (job));
        }
        triggerAsyncUpdate();
    }

    const std::lock_guard<std::mutex> guard (lock);
    busy = false;
}

void PictureLoader::handleAsyncUpdate()
{
    std::vector<Job> taken;
    {
        const std::lock_guard<std::mutex> guard (lock);
        taken.swap (finished);
    }

    for (auto& job : taken)
    {
        --numWaiting;
        job.receive (std::move (job.result));
    }
}
