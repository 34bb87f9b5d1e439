#include "plugin_core/processor/MessageThreadLink.h"

/** Lets callbacks through until closed. Recursive: a callback may run gated work itself. */
class MessageThreadLink::Gate
{
public:
    template <typename Work> bool run (Work&& work)
    {
        const std::lock_guard<std::recursive_mutex> lock (mutex);
        if (!isOpen)
            return false;
        work();
        return true;
    }

    void close()
    {
        const std::lock_guard<std::recursive_mutex> lock (mutex);
        isOpen = false;
    }

private:
    std::recursive_mutex mutex;
    bool isOpen = true;
};

class MessageThreadLink::PumpTimer final : public juce::Timer
{
public:
    explicit PumpTimer (MessageThreadLink& ownerToUse) : owner (ownerToUse) {}

    void timerCallback() override
    {
        // The interval changes inside the gate too: a closing link stops the timer once no
        // tick runs, and no tick may start it again after that.
        owner.gate->run (
            [this]
            {
                if (owner.callbacks.pump())
                {
                    quietTicks = 0;
                    if (getTimerInterval() != kFastPumpMs)
                        startTimer (kFastPumpMs);
                }
                else if (++quietTicks >= kQuietTicksBeforeSlowing && getTimerInterval() != kSlowPumpMs)
                {
                    startTimer (kSlowPumpMs);
                }
            });
    }

private:
    MessageThreadLink& owner;
    int quietTicks = 0;
};

class MessageThreadLink::LoadingTimer final : public juce::Timer
{
public:
    explicit LoadingTimer (MessageThreadLink& ownerToUse) : owner (ownerToUse) {}

    void timerCallback() override
    {
        stopTimer();
        owner.gate->run ([this] { owner.callbacks.loadingPhaseEnded(); });
    }

private:
    MessageThreadLink& owner;
};

class MessageThreadLink::Updater final : public juce::AsyncUpdater
{
public:
    Updater (MessageThreadLink& ownerToUse, std::function<void()>& workToUse) : owner (ownerToUse), work (workToUse) {}

    void handleAsyncUpdate() override { owner.gate->run ([this] { work(); }); }

private:
    MessageThreadLink& owner;
    std::function<void()>& work;
};

//==============================================================================
std::shared_ptr<MessageThreadLink> MessageThreadLink::create (Callbacks callbacksToUse)
{
    return std::shared_ptr<MessageThreadLink> (new MessageThreadLink (std::move (callbacksToUse)));
}

MessageThreadLink::MessageThreadLink (Callbacks callbacksToUse)
    : gate (std::make_shared<Gate>()), callbacks (std::move (callbacksToUse)),
      pumpTimer (std::make_unique<PumpTimer> (*this)), loadingTimer (std::make_unique<LoadingTimer> (*this)),
      hostViewUpdater (std::make_unique<Updater> (*this, callbacks.refreshHostView)),
      startupUpdater (std::make_unique<Updater> (*this, callbacks.startup)),
      pumpAtOnce ([this] { (void)callbacks.pump(); }),
      pumpUpdater (std::make_unique<Updater> (*this, pumpAtOnce))
{
}

MessageThreadLink::~MessageThreadLink()
{
    close();
}

void MessageThreadLink::start()
{
    pumpTimer->startTimer (kFastPumpMs);
}

void MessageThreadLink::scheduleLoadingPhaseEnd (int milliseconds)
{
    loadingTimer->startTimer (milliseconds);
}

void MessageThreadLink::triggerHostViewRefresh()
{
    hostViewUpdater->triggerAsyncUpdate();
}

void MessageThreadLink::triggerStartup()
{
    startupUpdater->triggerAsyncUpdate();
}

void MessageThreadLink::triggerPump()
{
    pumpUpdater->triggerAsyncUpdate();
}

void MessageThreadLink::post (std::function<void()> work)
{
    auto sharedGate = gate;
    if (!juce::MessageManager::callAsync ([sharedGate, work] { sharedGate->run (work); }))
        gate->run (work); // no message loop to hand it to
}

bool MessageThreadLink::runGated (const std::function<void()>& work)
{
    return gate->run (work);
}

void MessageThreadLink::close()
{
    gate->close();
    pumpTimer->stopTimer();
    loadingTimer->stopTimer();
    hostViewUpdater->cancelPendingUpdate();
    startupUpdater->cancelPendingUpdate();
    pumpUpdater->cancelPendingUpdate();
}

void MessageThreadLink::release (std::shared_ptr<MessageThreadLink>& link)
{
    if (link == nullptr)
        return;

    link->close();

    // The message thread may be inside the framework's timer or update dispatch for one of
    // our objects right now; only it may delete them.
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    if (manager == nullptr || manager->isThisTheMessageThread())
    {
        link.reset();
        return;
    }

    // Moved into the message, so the last reference goes with it on the message thread.
    juce::MessageManager::callAsync ([kept = std::move (link)] {});
}
