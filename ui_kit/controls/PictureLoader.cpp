#include "ui_kit/controls/PictureLoader.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

#if JUCE_LINUX
    #include <sys/resource.h>
    #include <sys/syscall.h>
    #include <unistd.h>
#endif

namespace
{
// Enough to decode the panel's one large picture beside the many small ones; few enough that
// the message thread, the host and the audio thread keep their cores.
int chooseNumWorkers()
{
    return juce::jlimit (1, 3, juce::SystemStats::getNumCpus() - 1);
}

/** The calling worker yields to the host's threads. On a busy machine the workers, decoding
    for every control at once, took cores the host's message thread was waiting for while it
    drew the editor's first frame. Linux gives each thread a nice value of its own (the
    framework sets no priority below normal there); a little above the default is enough for
    the scheduler to favour the host's threads while the pictures still come at the pace of a
    quiet machine when the cores are free. */
void yieldToTheHostsThreads()
{
#if JUCE_LINUX
    constexpr int kNiceness = 5;
    ::setpriority (PRIO_PROCESS, (id_t)::syscall (SYS_gettid), kNiceness);
#endif
}
} // namespace

/** Where a loader's finished requests wait for the message thread. A worker holds it through
    the job, so a loader that has gone simply leaves nobody to tell. */
struct PictureLoader::Inbox
{
    struct Finished
    {
        std::uint64_t ticket;
        SharedFrames frames;
    };

    std::mutex lock;
    juce::AsyncUpdater* owner = nullptr; // the loader; null once it has gone
    std::uint64_t generation = 0;   // raised by cancelAll: older tickets are dropped
    std::vector<Finished> finished;
    std::vector<std::pair<std::uint64_t, Receiver>> receivers; // message thread only
    std::uint64_t nextTicket = 0;                              // message thread only
};

namespace
{
struct Job
{
    juce::String key;
    SharedFrameCache::Decoder decode;
    std::weak_ptr<PictureLoader::Inbox> inbox;
    std::uint64_t ticket;
    std::uint64_t generation;
    bool isDecode;
};

/** The worker threads and their two queues. */
class DecodePool
{
public:
    DecodePool()
    {
        for (int i = 0; i < chooseNumWorkers(); ++i)
        {
            workers.push_back (std::make_unique<Worker> (*this, i));
            workers.back()->startThread (juce::Thread::Priority::normal);
        }
    }

    ~DecodePool()
    {
        {
            const std::lock_guard<std::mutex> guard (lock);
            stopping = true;
            urgent.clear();
            deferred.clear();
        }
        wake.notify_all();
        // A decode in progress ends first: nothing of the program may run on a worker once the
        // module that holds its code could be gone.
        for (auto& worker : workers)
            worker->stopThread (-1);
    }

    void add (Job job, PictureLoader::Urgency urgency)
    {
        {
            const std::lock_guard<std::mutex> guard (lock);
            (urgency == PictureLoader::Urgency::now ? urgent : deferred).push_back (std::move (job));
        }
        wake.notify_one();
    }

    int getNumWorkers() const noexcept { return (int)workers.size(); }

private:
    class Worker : public juce::Thread
    {
    public:
        Worker (DecodePool& poolToServe, int index)
            : juce::Thread ("Quorlin pictures " + juce::String (index + 1)), pool (poolToServe)
        {
        }

        void run() override
        {
            yieldToTheHostsThreads();
            while (auto job = pool.next())
                pool.perform (*job);
        }

    private:
        DecodePool& pool;
    };

    /** The next job, waiting for one; nothing once the pool is stopping. */
    std::optional<Job> next()
    {
        std::unique_lock<std::mutex> guard (lock);
        wake.wait (guard, [this] { return stopping || !urgent.empty() || !deferred.empty(); });
        if (stopping)
            return std::nullopt;

        auto& queue = !urgent.empty() ? urgent : deferred;
        auto job = std::move (queue.front());
        queue.pop_front();
        return job;
    }

    static bool isWanted (const Job& job)
    {
        const auto inbox = job.inbox.lock();
        if (inbox == nullptr)
            return false;
        const std::lock_guard<std::mutex> guard (inbox->lock);
        return inbox->owner != nullptr && inbox->generation == job.generation;
    }

    void perform (Job& job)
    {
        // Nobody waits any more for a request cancelled before it started.
        if (!isWanted (job))
            return;

        auto frames = SharedFrameCache::obtain (job.key, job.decode, job.isDecode);
        job.decode = nullptr; // what it captured goes on this thread

        if (const auto inbox = job.inbox.lock())
        {
            const std::lock_guard<std::mutex> guard (inbox->lock);
            if (inbox->owner != nullptr && inbox->generation == job.generation)
            {
                inbox->finished.push_back ({job.ticket, std::move (frames)});
                inbox->owner->triggerAsyncUpdate();
            }
        }
    }

    std::mutex lock;
    std::condition_variable wake;
    std::deque<Job> urgent;
    std::deque<Job> deferred;
    bool stopping = false;
    std::vector<std::unique_ptr<Worker>> workers;
};

/** When an owner of the process last asked to act once sizes have rested (ms of the
    high-resolution counter). Message thread. */
double lastResizeRequestMs = 0.0;
constexpr int kRestCheckMs = 40;

/** The process's pool, made when the first holder asks and ended when the last lets go. */
std::shared_ptr<DecodePool> acquirePool()
{
    static std::mutex lock;
    static std::weak_ptr<DecodePool> current;

    const std::lock_guard<std::mutex> guard (lock);
    auto pool = current.lock();
    if (pool == nullptr)
    {
        pool = std::make_shared<DecodePool>();
        current = pool;
    }
    return pool;
}
} // namespace

PictureLoader::KeepAlive::KeepAlive() : pool (acquirePool()) {}

PictureLoader::KeepAlive::~KeepAlive() = default;

PictureLoader::PictureLoader() : pool (acquirePool()), inbox (std::make_shared<Inbox>())
{
    inbox->owner = this;
}

PictureLoader::~PictureLoader()
{
    stopTimer();
    {
        const std::lock_guard<std::mutex> guard (inbox->lock);
        inbox->owner = nullptr;
        inbox->finished.clear();
    }
    cancelPendingUpdate();
}

bool PictureLoader::request (const juce::String& key, SharedFrameCache::Decoder decode, Receiver receive,
                             Urgency urgency, Work work)
{
    if (auto live = SharedFrameCache::find (key))
    {
        receive (std::move (live));
        return true;
    }

    const auto ticket = inbox->nextTicket++;
    std::uint64_t generation = 0;
    {
        const std::lock_guard<std::mutex> guard (inbox->lock);
        generation = inbox->generation;
    }
    inbox->receivers.emplace_back (ticket, std::move (receive));
    ++numWaiting;

    static_cast<DecodePool*> (pool.get())
        ->add ({key, std::move (decode), inbox, ticket, generation, work == Work::decode}, urgency);
    return false;
}

void PictureLoader::afterSizesRest (std::function<void()> action)
{
    whenRested = std::move (action);
    lastResizeRequestMs = juce::Time::getMillisecondCounterHiRes();
    if (!isTimerRunning())
        startTimer (kRestCheckMs);
}

void PictureLoader::timerCallback()
{
    if (juce::Time::getMillisecondCounterHiRes() - lastResizeRequestMs < kRestMs)
        return;

    stopTimer();
    if (auto action = std::exchange (whenRested, nullptr))
        action();
}

void PictureLoader::cancelAll()
{
    {
        const std::lock_guard<std::mutex> guard (inbox->lock);
        ++inbox->generation;
        inbox->finished.clear();
    }
    inbox->receivers.clear();
    whenRested = nullptr;
    stopTimer();
    numWaiting = 0;
    cancelPendingUpdate();
}

int PictureLoader::getNumWorkers()
{
    return acquirePool()->getNumWorkers();
}

void PictureLoader::handleAsyncUpdate()
{
    std::vector<Inbox::Finished> taken;
    {
        const std::lock_guard<std::mutex> guard (inbox->lock);
        taken.swap (inbox->finished);
    }

    for (auto& done : taken)
    {
        auto& receivers = inbox->receivers;
        const auto found = std::find_if (receivers.begin(), receivers.end(),
                                         [&done] (const auto& entry) { return entry.first == done.ticket; });
        if (found == receivers.end())
            continue;

        auto receive = std::move (found->second);
        receivers.erase (found);
        --numWaiting;
        receive (std::move (done.frames));
    }
}
