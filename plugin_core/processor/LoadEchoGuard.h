#pragma once

#include "plugin_core/processor/HostPass.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

/** Tells the plug-in's own values, handed back by a host, from the host's values.

    When a load (a program or a preset; never a restore, during which the framework's VST3
    wrapper passes nothing on to the host) tells the host its values, a VST3 host may hand them
    back to the processor later, two ways:
    - with an audio block: a value told on the message thread is an edit to the host, which
      keeps it as its own and sends it with its next block;
    - through the host's edit controller: every value told reaches the controller (one told off
      the message thread with the next block's output), and the framework's wrapper hands what
      the controller is given to the processor, off the audio thread; the framework's host
      passes its copies on at its next timer tick.
    While the parameter still holds the value, its return changes nothing. Once a later load or
    a host change set another value, it is the plug-in's superseded value coming back: the
    start-up preset's values the host sends with its first block would overwrite a program the
    host picked before audio started, and a program's values the controller passes on late would
    overwrite a host's change made right after the program was picked.

    So each parameter keeps what it stands for and, per way, the value last told that may still come
    back that way: with a block until the block after the next one began, counted from when the host
    had the value (when telling it returned), and the value told before it while it still may as
    well (a load told right after another may find the host sending the first one with a block
    beginning at that moment). Neither comes with a block once the host's own change, made after the
    host had them, reached the processor on a thread the host also renders on: the blocks it renders
    there next gather its latest value. On a thread the host also calls outside blocks (its main
    thread, in a host that renders there), that one may as well be the host's own change through its
    controller: put back, it is in doubt until it is seen which. A block's values are followed at
    once by that block, on the same thread; when another thread's block begins first, or the host
    calls on that thread outside a block first (at once: put back meanwhile, the host's change back
    to the value put back would not reach the processor), or 300 ms pass without a block, it was
    the host's change, taken back and told back to the host (settleDoubts), unless the host
    restored a state since, which stands over it either way. Without audio it would
    otherwise stay put back for good, the host showing its value and the plug-in playing another.
    A value put back there that may as well be a told one the controller passes on late (see
    below) is in doubt too, but no time settles it: only the host sending the same value again
    before a block began, which makes it the host's at once. A block brings each value once, so
    the first came outside a block, and a told value comes back once each way at most (both ways
    only while a host change waits to be told back), while a host's change through its controller
    comes with its next block as well. The next block alone is not enough: a host gathers what it
    sends with a block before it calls the block, so a value it gets in between comes with the
    block after, and a restore on another thread may have set the parameter by then; taken as the
    host's, a start-up preset told before such a restore would overwrite the restored sound. A
    host calls one block at a time, so the block after the next one gathered after the host had
    the value. Through the
    controller until it came back, or until the host has a later value the plug-in told it, which
    replaces the host's copy, or once the host had 300 ms to pass it on: the framework's host
    passes its copies on at its message thread's next turn, whatever audio runs, and a host
    catching up after a stall renders much audio in little time. A later value told on the message
    thread replaces the copy once the telling returned (a pass the host had under way, which read
    the copy before, hands the old value on at once; one put aside meanwhile arrives as the host's
    change, which is told back to it, so that both hold the same), unless a block's output still
    carries a value told off the message thread. A later value told off the message thread reaches
    the host only with the output of the block it was told in, or the next, while the host may pass
    on the copy it holds until then, so the one told before counts until the block after the next
    one began, counted alike: a start-up preset's value put back over a restore, told again by a
    block, would otherwise come back through the controller as the host's. A restore holds the
    framework's host's message thread (which does the passing) until it ends, so it starts the
    300 ms again for values still on their way (the framework's host passes on every copy it holds
    before any state call, so a value it had well before the call is on its way no more, unless a
    block's output may still bring it, and one it had before the restore began is on its way no
    more after the host's next state call, as it makes them one at a time); as the host reads the
    restored values back into its controller, a value told that the restore gave the parameter again
    reaches the processor no more that way. One it had shortly before a restore's call (not so
    shortly that it surely missed the pass) may have gone with that pass or not, and arriving
    through the controller after the call it may as well be the host's own change back to it: put
    back in doubt, and not told again meanwhile, it is the host's once a block brings it again
    (unless a block may bring the plug-in's back) or once 300 ms pass without a block, and the
    plug-in's once the block after the next one began without it, or when it came with a block
    (which then follows it at once on its thread). As the restore ends, every value still watched
    whose parameter the restore gave another value is told the host back (retell, below): the
    host replaces the copy it may hold with the restored value, so that, once that telling
    returned, the told value arriving is the host's own change back to it, with audio or without.
    Unless a value arrives for that parameter before the message thread takes that telling up:
    the host acted after its restore (its own change, or the copy passed on), which the restored
    value told later would overwrite in the host's copy; it is judged as above, and told only if
    put back (its controller holds what came then, and the host reading its controller's values
    back after the restore takes that into the copies it sends with its blocks and shows, which
    a block's output does not reach; so that block may bring it as well). A block's output on a
    thread the host also calls outside blocks (its main thread, in a host that renders there)
    reaches its controller at once, past the copy the host holds to pass on: that copy, the value
    told before, keeps its own window (however many blocks render before the host's next turn),
    and the value the output told does not come back.
    With a block likewise: the host reads the restored value into the copy it keeps for its next
    block, and a told value it has not sent yet comes as the restored one instead. That takes the
    told value's place and time (a load after the restore would otherwise lose to it), the told one
    counting as the one before (a block the host gathered before the restore).
    The value told last comes that way only once the controller was given another value: the
    host's change, a restore's value (the host reads it back), or a load's value not told yet,
    which the host may set its controller to unseen (the parameter holds it already, so nothing
    reaches the processor). Until that load is told, the value told last arriving on a thread the
    host also renders on may as well be the host's own with its next block, its controller
    holding that value already: put back, in doubt, it is taken back by the block that begins at
    once on that thread, and plays in it.
    Once the controller moved, the host's own change back to the value told last, through its
    controller on a thread it also renders on, looks like that value coming back: put back, as
    the plug-in's. Its next block on that thread brings it again, which a told value the host's
    later change replaced in its copy for blocks cannot: then it was the host's, sent both ways,
    and the told value it was put back for has not come yet: watched again as it was.
    Such a value arriving that way is put back at once to what the parameter stood for, and the
    host is told again, by the next block or the message thread, whichever comes first (the
    host's controller holds the value put back, and a host reading its controller's values back,
    as after a restore, would show it); a value put back in doubt, by the message thread only
    once the host had time to send the block that would show it the host's, which a host
    rendering where it sets its controller sends at once (longer, and the host's next block
    would send the value put back, which a host reading its controller's values back after a
    restore takes into the copy it sends with its blocks); one the block following at once would
    show the plug-in's, only once settled so (told before, it would replace the host's own change
    in that copy). Values that arrive on a thread blocks ran on lately (hosts may render on
    several) come with a block; any other thread is the controller's; before the first block,
    either.

    A host's change arriving while a told value may still come through the controller (with a block
    as well: the framework's host hands a change made on its main thread straight to its controller,
    which drops it while the host plays, past the copy it holds to pass on), or the first change
    after a load however late it comes, is told back to the host on the message thread (retell): the
    host replaces the copy it would pass on with it, so the plug-in's values told on the message
    thread before can come no more, and once that telling returned, their window closes, with or
    without audio. Until it returned, the told value arriving through the controller is put back
    whatever time went by: the host passes its copy on at its next turn, which a busy host thread
    may put off past the 300 ms. The value told back is itself a copy the host passes on later: a
    host that changes the parameter again before then (a bounce writing automation on the thread
    that passes copies on) would have it arrive over its later value, so it is watched like any told
    value. A value told through a block's output is not replaced: it reaches the host after the
    telling back if its block has not ended, so it keeps its window. Until then, a host's own value
    equal to such a value, arriving through the controller before the next block, is put back as
    well; the host sends the processor its values with its blocks, and the next block brings it
    again, to be taken. A host's value arriving with a block is never put back unless the plug-in
    told the host exactly that value on its message thread so lately that the host may still be
    sending it (see above).

    A host's change may also arrive while an edit is being told (before told): the telling read
    the parameter before, and reaches the host after the change. Its own passes by the parameter
    on a thread blocks do not run on (its notification, and the framework's wrapper setting the
    parameter to it as it sets its controller) are no return: put back, the told value stays
    watched as if the change had come after it, and the change is told back to the host.

    Slots are the forwarder's entries (one per host parameter it hands on); null slots are not
    guarded. Threads: attach before audio runs; beginBlock on the audio thread; the parameters'
    notifications arrive on any thread; the rest from any thread. All of it is atomic: nothing
    waits or allocates, but the retell listener, never called on a thread blocks ran on.
*/
class LoadEchoGuard : private juce::AudioProcessorParameter::Listener
{
public:
    LoadEchoGuard() = default;
    ~LoadEchoGuard() override;

    /** The millisecond clock the guard's windows count on: the system's unless a test gives its
        own, so that a thread a loaded machine holds up cannot run a window out. Before any
        thread but the caller's uses the guard. */
    using Clock = std::uint32_t (*)() noexcept;
    void setClock (Clock clockToUse) noexcept { clock = clockToUse; }

    /** Listens to the parameters, one per slot, and takes their values as what they stand for.
        Message thread, before audio runs. */
    void attach (const std::vector<juce::RangedAudioParameter*>& slotParameters);

    /** A block begins, after the host's values for it arrived. Audio thread. */
    void beginBlock() noexcept;

    /** The host calls the processor on this thread outside a block (a program pick, a state
        call): values arriving on it may come through the host's controller, even where blocks
        run on it too, and those in doubt that came on it before came with no block: settled
        now, unless a load follows (`loadFollows`: a pick, a restore), which stands over them.
        Not the message thread. */
    void hostCalled (bool loadFollows = false) noexcept;

    /** A load set slot `slot`'s parameter (without telling its listeners) to `value`, as the
        parameter holds it: what it stands for from now on. */
    void pushed (size_t slot, float value) noexcept;

    /** The plug-in tells the host that slot `slot` holds `value`: on the message thread (an edit
        to the host, `isHostEdit`) or from another thread (the block's output). Call before the
        notification leaves. A value other than what the slot stands for is a change whose
        notification has not reached the guard yet, which the caller read as the host's (read):
        it stands for that from now on. */
    void announced (size_t slot, float value, bool isHostEdit) noexcept;

    /** The notification of an edit announced for slot `slot` has returned: the host has the
        value, and sends it with the block after the next one at the latest. Message thread,
        after each announced with `isHostEdit`. */
    void told (size_t slot) noexcept;

    /** What slot `slot`'s parameter, now holding `value`, stands for: `value`, or what it held
        before the plug-in's own value came back over it (for the moment until it is put back).
        What the plug-in tells the host is this, never such a returning value. */
    float read (size_t slot, float value) const noexcept;

    /** Whether `value` is the value the latest load pushed into slot `slot`, unchanged since. */
    bool isLoadValue (size_t slot, float value) const noexcept;

    /** Whether a value was taken as the host's change to slot `slot` (or the editor's) since
        the block last took one: also one back at the value the block handed on last, as when a
        host moves a parameter and back between two blocks, which stands over a program the
        block played before as much as any change. takeHostChange clears it (audio thread); a
        load's push clears it too. */
    bool takeHostChange (size_t slot) noexcept;
    bool hasHostChange (size_t slot) const noexcept;

    /** Whether slot `slot`'s parameter was put back and must be announced again; clears it.
        On the audio thread, at a block's start; on the message thread (`outsideBlocks`), once
        a value put back in doubt had its time for the host's block to show it the host's:
        told meanwhile, the value put back would replace the host's copy of its own change. */
    bool takeReannouncement (size_t slot, bool outsideBlocks = false) noexcept;

    /** Whether the host's change of slot `slot` must be told the host back as an edit, so that
        a value told before cannot come through the controller after it (or, as a restore ends,
        the restored value over one told before it); clears it. Message thread. */
    bool takeRetell (size_t slot) noexcept;

    /** The telling asked for by takeRetell has returned: the host's copy for its controller is
        the slot's own value now. Message thread. */
    void retold (size_t slot) noexcept;

    /** Called when a host's change must be told back: until the telling has returned, the
        told value arriving through the controller is put back, and a host setting the parameter
        back to it meanwhile would lose its value. So the message thread must tell it at once,
        not at its pump's next tick. Called on the thread the change came on, never on one
        blocks ran on (a block may be under way there); and as a restore ends, on its thread
        (no block is under way there: the host is in its state call). Set before any parameter
        changes. */
    void setRetellListener (std::function<void()> listener) { retellListener = std::move (listener); }

    /** Settles the values put back in doubt (see above): one that came with a block stays put
        back; the host's own change is taken back and waits to be told back to the host
        (takeRetell). Message thread, before takeRetellPending. */
    void settleDoubts() noexcept;

    /** Whether any slot may wait to be told back since the last call; clears it. Message
        thread, before the slots' takeRetell. */
    bool takeRetellPending() noexcept { return retellPending.exchange (false); }

    /** The host calls for a state or restores one (`isRestore`; any thread, before the state
        is read or written): the framework's host passes on every copy it holds to its controller
        first, so a value it had before comes that way no more. It had it before for certain if
        its telling returned before the last state call on this same thread, or before the last
        restore began: the host made this call's pass only once that one had returned. */
    void stateCalled (bool isRestore) noexcept;

    /** A load begins writing, or a block plays a program or asks for one: a value put back in
        doubt before it was the host's change before the load or the plug-in's own value, and
        either way the load stands over it; taken back later, it would undo the load. Any
        thread. */
    void loadBegan() noexcept;

    /** A host restores a state: values still on their way through the controller when it
        began get their full 300 ms again once it has ended (and, as any load, it stands over
        the values in doubt), and the restored value of each is told the host back, which
        replaces the copy it may still hold to pass on. Any thread but the audio thread; not two
        restores at once. */
    void restoreBegan() noexcept;
    void restoreEnded() noexcept;

private:
    /** What settles a value put back in doubt. */
    enum class Doubt : std::uint8_t
    {
        // A value told before the last: the block following it on its thread at once shows it
        // the plug-in's; otherwise it was the host's.
        withBlockIsPlugins,
        // The value told last, arriving while the host may have set its controller unseen: the
        // block following it at once shows it the host's; otherwise it was the plug-in's.
        withBlockIsHosts,
        // It came both ways it could as the plug-in's: only the host sending it again before a
        // block shows it the host's.
        sentAgainIsHosts,
        // The value told last, which the host may have passed on before its last restore (see
        // stateCalled), arriving through the controller: a block bringing it again shows it the
        // host's, the block after the next one not bringing it the plug-in's; without blocks,
        // the host's.
        passedIsHosts,
        // The value told last, arriving through the controller on a thread the host also renders
        // on once the controller had moved: the host's own change back to it looks the same, and
        // comes with the host's next block as well. Only the block bringing it again shows it the
        // host's; then the told value it was put back for has not come yet. No time settles it.
        controllerLegIsHosts,
    };

    /** A slot's flags, in one word: those changed together are seen together. */
    enum Flag : std::uint8_t
    {
        // The host's controller holds another value than controllerEcho since it was told (the
        // host's own change, or a restore of another value: the host reads every value back):
        // only then can the told value reach the processor again as a change.
        controllerMoved = 1 << 0,
        // Put back: the host is told the value again (takeReannouncement).
        reannounce = 1 << 1,
        // The host's change waits to be told back (takeRetell).
        retell = 1 << 2,
        // A host change was made while the host may hold a told value to pass on, and has not
        // been told back yet: until then that value may arrive, however late.
        awaitingRetell = 1 << 3,
        // A value was taken as the host's since the block took one (takeHostChange).
        hostChanged = 1 << 4,
        // The value told last may have been passed on before the last restore, or not: told
        // so lately before its call that the host may have had it only after its pass, but not
        // so lately that it surely did.
        maybePassed = 1 << 5,
        // The value told last was handed to the host before the last restore began: the pass
        // the host makes before its next state call takes it, however lately the restore ended.
        handedBeforeRestore = 1 << 6,
        // The retell asked for is a restore's (restoreEnded): nothing arrived since. A value
        // arriving first and taken leaves it untold: the host acted after its restore, and told
        // later, the restored value would replace that action in the host's copy.
        restoreRetell = 1 << 7,
    };

    struct Slot
    {
        std::atomic<float> held;        // what the parameter stands for
        std::atomic<float> loadValue;   // the latest load's value, NaN once changed
        std::atomic<float> blockEcho;   // announced as an edit, NaN for none
        std::atomic<std::uint64_t> blockEchoUntil; // the last blocks begun it may come with
        std::atomic<float> supersededBlockEcho; // announced as an edit before it, NaN for none
        std::atomic<std::uint64_t> supersededBlockEchoUntil;
        std::atomic<float> controllerEcho;             // announced, NaN for none
        std::atomic<std::uint32_t> controllerEchoTime; // the millisecond counter then
        std::atomic<std::uint32_t> controllerEchoOrder; // and its place among events (stampControllerEcho)
        std::atomic<float> supersededControllerEcho; // announced before it, NaN for none
        std::atomic<std::uint64_t> supersededControllerEchoUntil; // the last blocks begun it may come at
        // The last blocks begun with whose output a value told off the message thread may still
        // reach the host.
        std::atomic<std::uint64_t> outputUntil;
        std::atomic<std::uint8_t> flags; // Flag
        // A value put back that may have been the host's own change (settleDoubts), NaN for none;
        // the blocks begun and the millisecond counter when it arrived.
        std::atomic<float> doubted;
        // What settles it (Doubt).
        std::atomic<Doubt> doubtKind;
        std::atomic<std::uint64_t> doubtedBlock;
        std::atomic<std::uint32_t> doubtedTime;
        std::atomic<std::uint32_t> doubtedOrder; // its place among events (stampControllerEcho)
    };

    /** A few threads seen lately, the oldest replaced first; without a lock. */
    template <size_t size>
    class RecentThreads
    {
    public:
        void add (juce::Thread::ThreadID thread) noexcept
        {
            if (!contains (thread))
                threads[next.fetch_add (1) % size].store (thread);
        }

        bool contains (juce::Thread::ThreadID thread) const noexcept
        {
            for (const auto& known : threads)
                if (known.load() == thread)
                    return true;
            return false;
        }

        bool isEmpty() const noexcept { return threads[0].load() == nullptr; }

    private:
        std::array<std::atomic<juce::Thread::ThreadID>, size> threads{};
        std::atomic<std::uint32_t> next{0};
    };

    static bool has (const Slot& slot, Flag flag) noexcept { return (slot.flags.load() & flag) != 0; }
    /** Sets the flags `on` and clears those `off`, at once. */
    static void change (Slot& slot, unsigned on, unsigned off = 0) noexcept
    {
        auto flags = slot.flags.load();
        while (!slot.flags.compare_exchange_weak (flags, (std::uint8_t) ((flags | on) & ~off)))
        {
        }
    }
    static void setFlag (Slot& slot, Flag flag, bool isSet) noexcept
    {
        change (slot, isSet ? (unsigned)flag : 0u, isSet ? 0u : (unsigned)flag);
    }
    /** Whether `flag` was set; clears it. */
    static bool take (Slot& slot, Flag flag) noexcept
    {
        return (slot.flags.fetch_and ((std::uint8_t)~flag) & flag) != 0;
    }

    bool canReturnByBlock (const Slot& slot, float value) const noexcept;
    bool isLastBlockEcho (const Slot& slot, float value) const noexcept;
    bool isSupersededBlockEcho (const Slot& slot, float value) const noexcept;
    static bool isWithinEchoLifetime (std::uint32_t msSince) noexcept { return msSince < kEchoMs; }
    bool hasControllerEcho (const Slot& slot) const noexcept;
    bool canReturnByController (const Slot& slot, float value) const noexcept;
    bool isSupersededControllerEcho (const Slot& slot, float value) const noexcept;
    void takeBackWithBlock (std::uint64_t block) noexcept;
    void takeBack (size_t slot, float value) noexcept;
    /** Takes `value`, which the parameter holds, as the host's change: what the slot stands for,
        the host's controller moved and the block to take it. */
    static void takeAsHosts (Slot& slot, float value) noexcept;
    /** The host changed the slot's parameter on a thread it renders on: the values told as edits
        before come with its blocks there no more. */
    static void forgetToldBlockValues (Slot& slot) noexcept;
    /** Sets `flag` for the told value `echo`, unless a later value was told meanwhile. */
    static void markToldValue (Slot& slot, Flag flag, float echo) noexcept;
    /** Asks for the slot's value to be told back to the host (setting `alsoOn`, clearing `off`
        with it), and calls the retell listener if `callListener`. */
    void askTellBack (Slot& slot, bool callListener, unsigned alsoOn = 0, unsigned off = 0) noexcept;
    /** Keeps `value` as the value told before, which may come until `until` blocks begun. */
    static void keepAsBefore (std::atomic<float>& before, std::atomic<std::uint64_t>& beforeUntil,
                              float value, std::uint64_t until) noexcept;
    bool isUnseenMove (const Slot& slot) const noexcept;
    /** The slot's told value is watched from `time` (the guard's clock) and from this event on. */
    void stampControllerEcho (Slot& slot, std::uint32_t time) noexcept;
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int, bool) override {}

    static std::uint32_t systemClock() noexcept { return juce::Time::getMillisecondCounter(); }
    std::uint32_t now() const noexcept { return clock(); }

    Clock clock = &systemClock;
    std::vector<juce::RangedAudioParameter*> parameters;
    std::vector<int> slotOfParameterIndex;
    std::unique_ptr<Slot[]> slots;

    RecentThreads<8> blockThreads; // hosts may render on several
    RecentThreads<4> hostThreads;  // called the processor outside blocks
    std::atomic<bool> retellPending{false};
    std::function<void()> retellListener;
    // The latest doubted values' thread and blocks begun, and the last blocks begun after which a
    // block began on that very thread first.
    std::atomic<bool> doubtPending{false};
    std::atomic<juce::Thread::ThreadID> doubtThread{nullptr};
    std::atomic<std::uint64_t> doubtBlock{0};
    std::atomic<std::uint64_t> doubtConfirmedBlock{0};
    std::atomic<std::uint64_t> blocksBegun{0};
    std::atomic<int> restoring{0};
    std::atomic<std::uint32_t> restoreBeganTime{0}; // the millisecond counter
    // The last state call's thread and place among events (stateCalled). The thread is cleared
    // while the place changes, so that a thread finding itself there reads its own call's place.
    std::atomic<juce::Thread::ThreadID> stateCallThread{nullptr};
    std::atomic<std::uint32_t> stateCallOrder{0}; // its place among events
    // Tellings and state calls counted in the order they came: whether a telling returned before
    // a state call is a matter of order, which two readings of the millisecond counter, the same
    // on a fast machine, cannot tell.
    std::atomic<std::uint32_t> events{0};
    static constexpr std::uint32_t kEchoMs = 300;
    // How long a host that renders on the thread it sets its controller from takes to send the
    // block that follows such a change.
    static constexpr std::uint32_t kBlockAfterChangeMs = 20;
    // How long before a restore's call the host may have had a value and still not passed it on
    // with the pass it makes before that call: its reading of the state, and a telling thread held
    // up between handing the value over and returning. Told earlier than HostPass allows, but
    // within this, it may have gone or not.
    static constexpr std::uint32_t kPassedBeforeRestoreMs = 50;
};
