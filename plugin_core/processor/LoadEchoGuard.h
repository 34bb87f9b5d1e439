#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

/** Tells the plug-in's own values, handed back by a host, from the host's values.

    The plug-in tells the host a load's values on its message thread only (the processor's
    rule). A VST3 host may hand such a value back two ways:
    - with a block: the framework's wrapper makes each told value an edit of the host's, which
      the host keeps and sends with its next block;
    - through its edit controller: the framework's host hands an edit made off its own message
      thread (and the module's message thread is not the host's while no editor is open) to the
      controller at its message thread's next turn, and the controller to the processor. A host
      change made on the host's message thread meanwhile goes to the controller at once, so the
      plug-in's older value arrives after it.
    While the parameter still holds the value, its return changes nothing. But where a later
    load set another value meanwhile (on a host's thread or in a block, told later), or the host
    changed the value, the returning value is the plug-in's superseded one.

    What proves a value the plug-in's own, judged by what the host does and nothing else:
    - with a block (on a thread blocks ran on lately; before the first block, any): it is the
      value told last, or the one told before it since the same block (the host sends the block
      beginning at that moment with whichever of the two it held then); the block that brings it
      is the first to begin since the telling; and the host changed nothing since (a host's change
      replaces the copy the host kept);
    - through the controller (on a thread no block ran on lately): it is the value told last,
      the host changed the value since, and the plug-in has not yet told the host its change
      back (retell): once told, the host's hand-over holds the host's value, and the plug-in's
      older one can no longer come. On a thread blocks run on the host's automation arrives as
      well, and the host's value wins there; a host that renders on its message thread (where
      it also makes its other calls) is told its change back at once, before its next turn
      hands the controller anything.
    Such a value is put back at once to what the parameter stood for. Everything else is the
    host's, whatever the time and whether audio runs or not.

    Slots are the forwarder's entries (one per host parameter it hands on); null slots are not
    guarded. Threads: attach before audio runs; beginBlock on the audio thread; announced and
    takeRetell on the message thread; the parameters' notifications arrive on any thread; the
    rest from any thread. All of it is atomic: nothing waits or allocates.
*/
class LoadEchoGuard : private juce::AudioProcessorParameter::Listener
{
public:
    LoadEchoGuard() = default;
    ~LoadEchoGuard() override;

    /** Listens to the parameters, one per slot, and takes their values as what they stand for.
        `retellNeeded` is called (not on the audio thread) when a slot asks to be told again.
        Message thread, before audio runs. */
    void attach (const std::vector<juce::RangedAudioParameter*>& slotParameters, std::function<void()> retellNeeded);

    /** A block begins, after the host's values for it arrived. Audio thread. */
    void beginBlock() noexcept;

    /** The host calls the processor on this thread outside a block (a state call, a program
        pick): a thread of the host's message loop, where its controller calls arrive too. */
    void hostCalled() noexcept;

    /** A load set slot `slot`'s parameter (without telling its listeners) to `value`, as the
        parameter holds it: what it stands for from now on. */
    void pushed (size_t slot, float value) noexcept;

    /** The plug-in tells the host, on the message thread, that slot `slot` holds `value`. Call
        before the notification leaves. */
    void announced (size_t slot, float value) noexcept;

    /** What slot `slot`'s parameter, now holding `value`, stands for: `value`, or what it held
        before the plug-in's own value came back over it (for the moment until it is put back).
        What the plug-in tells the host is this, never such a returning value. */
    float read (size_t slot, float value) const noexcept;

    /** Whether the host's change of slot `slot` must be told the host back, so that a value told
        before cannot come back over it; clears the request. Message thread. */
    bool takeRetell (size_t slot) noexcept;

    /** Whether `value` is the value the latest load pushed into slot `slot`, unchanged since. */
    bool isLoadValue (size_t slot, float value) const noexcept;

private:
    struct Slot
    {
        std::atomic<float> held;      // what the parameter stands for
        std::atomic<float> loadValue; // the latest load's value, NaN once changed
        // Told last and the one told before it since the same block (NaN for none), and that
        // block's number; both NaN once the host changed the value or no load superseded them.
        std::atomic<float> echo;
        std::atomic<float> earlierEcho;
        std::atomic<std::uint64_t> echoBlock;
        // Told last, which the host may still hand the controller (NaN for none), and whether a
        // host's change since waits to be told back.
        std::atomic<float> told;
        std::atomic<bool> retell;
    };

    /** A few threads seen lately, without a lock. */
    class RecentThreads
    {
    public:
        void add (juce::Thread::ThreadID thread) noexcept;
        bool contains (juce::Thread::ThreadID thread) const noexcept;
        bool isEmpty() const noexcept { return threads[0].load() == nullptr; }

    private:
        std::array<std::atomic<juce::Thread::ThreadID>, 8> threads{};
        std::atomic<std::uint32_t> next{0};
    };

    bool canReturn (const Slot& slot, float value) const noexcept;
    static bool canReturnThroughController (const Slot& slot, float value) noexcept;
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int, bool) override {}

    std::vector<juce::RangedAudioParameter*> parameters;
    std::vector<int> slotOfParameterIndex;
    std::function<void()> onRetell;
    std::unique_ptr<Slot[]> slots;

    RecentThreads blockThreads; // hosts may render on several
    RecentThreads hostThreads;
    std::atomic<std::uint64_t> blocksBegun{0};
};
