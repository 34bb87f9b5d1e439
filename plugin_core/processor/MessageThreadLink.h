#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

/** What a processor runs on the message thread: a pump that collects news from the audio
    thread, the end of a load's phase, a deferred refresh of what host threads read, the
    start-up preset, and work handed over by host threads.

    Hosts may create and destroy the processor on a thread of their own, which must never wait
    for the message thread (a host may have parked it). So nothing here holds the processor
    directly: every callback passes a gate that the processor closes first thing in its
    destruction. Closing waits only for a callback running at that moment, which never waits
    for the destroying thread. The link itself (its timers, its pending messages) stays alive
    until the message thread is done with it: destroyed on the message thread at once,
    otherwise handed to the message thread to delete (or deleted with the message queue when
    the framework shuts down first).

    The processor's values the editor listens to deliver their change notices on the message
    thread as well; the link keeps their sources, so they too are deleted there.

    The pump ticks every 20 ms while there is news and slows to four ticks a second once a
    second passes without any: the audio thread may not post or start a timer, so someone must
    look, but an idle editor should not wake the message thread fifty times a second.

    Threads: construction, the trigger and post calls and close from any thread but the audio
    thread; the callbacks run on the message thread.
*/
class MessageThreadLink
{
public:
    struct Callbacks
    {
        /** Returns whether the tick found news; news keeps the pump fast. */
        std::function<bool()> pump;
        std::function<void()> loadingPhaseEnded;
        std::function<void()> refreshHostView;
        std::function<void()> startup;
    };

    static constexpr int kFastPumpMs = 20;
    static constexpr int kSlowPumpMs = 250;
    static constexpr int kQuietTicksBeforeSlowing = 50; // one second of fast ticks

    /** Makes a link whose callbacks stay silent until start(). */
    static std::shared_ptr<MessageThreadLink> create (Callbacks callbacks);

    ~MessageThreadLink();

    /** Starts the pump. */
    void start();

    /** The loading phase ends `milliseconds` from now; a later call moves the end. */
    void scheduleLoadingPhaseEnd (int milliseconds);

    /** The host view is refreshed at the message thread's next turn (once for many calls). */
    void triggerHostViewRefresh();

    /** The start-up preset loads at the message thread's next turn. */
    void triggerStartup();

    /** The pump runs at the message thread's next turn, besides its ticks: for news from a host
        thread that must not wait for a tick (a quarter of a second apart once the pump has
        slowed). Once for many calls. */
    void triggerPump();

    /** Runs `work` on the message thread later, through the gate. With no message manager
        there is no other thread to wait for: it runs at once. */
    void post (std::function<void()> work);

    /** Runs `work` through the gate now (on the message thread): false once closed. */
    bool runGated (const std::function<void()>& work);

    /** Keeps the value's source (and its change notices, delivered on the message thread)
        alive as long as the link, so it goes on the message thread too. */
    void keepAlive (const juce::Value& value) { keptValues.push_back (value); }

    /** No callback runs after this returns; stops the timers. Waits only for a callback that
        is running right now. */
    void close();

    /** Drops the processor's hold on the link: deleted here on the message thread (or with no
        message manager), otherwise on the message thread later. */
    static void release (std::shared_ptr<MessageThreadLink>& link);

private:
    explicit MessageThreadLink (Callbacks callbacks);

    class Gate;
    class PumpTimer;
    class LoadingTimer;
    class Updater;

    std::shared_ptr<Gate> gate;
    Callbacks callbacks;
    std::unique_ptr<PumpTimer> pumpTimer;
    std::unique_ptr<LoadingTimer> loadingTimer;
    std::unique_ptr<Updater> hostViewUpdater;
    std::unique_ptr<Updater> startupUpdater;
    std::function<void()> pumpAtOnce;
    std::unique_ptr<Updater> pumpUpdater;
    std::vector<juce::Value> keptValues;

    JUCE_DECLARE_NON_COPYABLE (MessageThreadLink)
};
