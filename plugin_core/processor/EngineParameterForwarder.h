#pragma once

#include "engine/KQEngine.h"
#include "plugin_core/mapping/MacroRoutes.h"
#include "plugin_core/parameters/ParameterMap.h"
#include "plugin_core/processor/LoadEchoGuard.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

/** Carries host parameter changes, and the macros' effect on their targets, into the engine
    inside the audio block that receives them.

    The parameter-tree state copies host values into its tree on a message-thread timer that
    may lag the host by up to half a second; a synth must answer automation, MIDI-learned
    controllers, the wheels and the macros at once, and an offline render must not depend on
    when the message thread runs. So every block, before rendering, compares each host
    parameter's normalised value with the value last handed on and passes the changed ones on,
    and those the host changed since even if back to that value (it moved them away and back
    between two blocks, after a program change the block played, which it must not undo):
    engine-driving records straight to the engine (inverted where the record says so), the
    others to a hook (the processor applies the wheels there).

    Macros: a record a macro drives (MacroRoutes) takes its macro's value, never its own host
    value. Whenever anything changed (as the macros follow every parameter change), the block
    sets every target's engine value from the macros. The message thread later sets the
    targets' host parameters to the same values; such a write is no news and changes nothing.

    Loads: a restore or preset load writes the engine itself and pushes the engine's values
    into the host parameters. Those values must not flow back (they are the engine's own,
    snapped to the host's steps), so the load marks each as handed on as it pushes it. While a
    load writes (hold() to resume()), the block writes no engine value: hold() waits until a
    block that is forwarding at that moment has finished, so nothing read before the load lands
    in the engine after it. What the host changes meanwhile is not lost: the first block after
    resume() finds it changed and hands it on. Only the holding thread waits, never the audio
    thread: the wait is a few hundred atomic reads at most. The block writes the engine itself
    only between tryWrite() and endWrite(), which fail rather than wait while a load holds.

    A program change in the block: the block writes the program's engine values and takes its
    macro routes (takeProgram); the host parameters still hold the sound before, and the message
    thread sets them (and the macros' positions) later, each one the host has not changed since
    (takeProgramValue).

    A host may hand a load's values back to the parameters later; every parameter is read
    through a LoadEchoGuard, which tells those from the host's own values.

    Threads: attach on the message thread before audio runs; process, beginBlock and the block's
    own write (tryWrite, takeProgram, endWrite) on the audio thread (no allocation, no lock of
    our own); the rest from any thread but the audio thread.
*/
class EngineParameterForwarder
{
public:
    /** Called for a changed record that drives no engine parameter. Audio thread. */
    using HookFunction = void (*) (void* context, const KQUtilities::ParameterData& record,
                                   juce::RangedAudioParameter* parameter);

    /** Resolves every record to its host parameter and takes the current values as already
        handed on. Records without a host parameter are skipped. `routes` (attached already)
        says which records the macros drive. Message thread, before audio. */
    void attach (const KQUtilities::ParameterMap& parameterMap,
                 const std::map<juce::String, juce::RangedAudioParameter*>& parametersById,
                 const MacroRoutes& routes);

    /** Hands on every value that changed since the last call and lets the macros follow.
        While held, the engine-driving values wait (they are handed on once the load let go);
        hook records are passed on either way. Audio thread. */
    void process (KQEngine& engine, HookFunction hook, void* context) noexcept;

    /** A block begins, after the host's values for it arrived. Audio thread, first thing in
        the block. */
    void beginBlock() noexcept;

    /** Takes the current value of record `recordIndex` (of the parameter map) as handed on:
        a load calls it for each value it pushed into the host parameters. One load at a time
        (under the processor's parameterSyncLock). */
    void remember (int recordIndex) noexcept;

    /** Tells the host (the listeners of `parameter`, record `recordIndex`'s host parameter) the
        value the parameter stands for now: `isHostEdit` on the message thread, otherwise through
        the block's output. */
    void tell (int recordIndex, juce::RangedAudioParameter& parameter, bool isHostEdit);

    /** Tells the host back the changes it made while a value told before could still reach it
        through its controller, and its changes put back in doubt and found its own, and the
        values put back that no block told again yet (see LoadEchoGuard). Message thread. */
    void retell();

    /** The host calls the processor on this thread outside a block (see LoadEchoGuard::hostCalled). */
    void hostCalled (bool loadFollows = false) noexcept { echoes.hostCalled (loadFollows); }
    /** The host calls for a state or restores one (see LoadEchoGuard::stateCalled). */
    void stateCalled (bool isRestore) noexcept { echoes.stateCalled (isRestore); }

    /** See LoadEchoGuard::setClock. */
    void setEchoClock (LoadEchoGuard::Clock clock) noexcept { echoes.setClock (clock); }

    /** See LoadEchoGuard::setRetellListener. */
    void setRetellListener (std::function<void()> listener)
    {
        echoes.setRetellListener (std::move (listener));
    }

    /** Whether the host parameter of record `recordIndex` holds the value the latest load pushed
        into it, unchanged since (rather than an edit). Any thread. */
    bool holdsLoadValue (int recordIndex) const noexcept;

    /** A load begins (held): the macros follow no change the block held back before. */
    void beginLoadingPhase() noexcept;

    /** A new load begins writing (not the message thread's part of a program change a block
        played or asked for: that one began in the block): it stands over the values put back
        in doubt before it. Any thread. */
    void loadBegan() noexcept { echoes.loadBegan(); }

    /** The block's own write of engine values: false, writing nothing, while a load holds the
        block. On true, endWrite() must follow. Audio thread. */
    bool tryWrite() noexcept;
    void endWrite() noexcept;

    /** A program change in the block, within tryWrite(), once the program's values are in the
        engine: the values the host set for this block stand over them (they came with the
        block, while the program's position is inside it); from here on the block drives the
        macros' targets by `programRoutes` (a snapshot sized for the routes), the macros follow no
        change from before, and every other engine parameter, and every macro, waits for the
        message thread to take the program's value into its host parameter. Audio thread. */
    void takeProgram (KQEngine& engine, const MacroRoutes::Snapshot& programRoutes) noexcept;

    /** Whether record `recordIndex`'s host parameter still waits for the program's value: no
        host change reached it since the program change, neither handed on nor waiting for the
        next block. Clears the wait. Under hold(). */
    bool takeProgramValue (int recordIndex) noexcept;

    /** A program change in the block that the block cannot play (a load holds it, or the
        program was not read ahead): the message thread loads the program later, and what the
        host sets from here on stands over it as over a program played (the values the host set
        for this block too); one the host set before, which a load's hold kept from the blocks,
        does not. Audio thread. */
    void awaitProgram() noexcept;

    /** The message thread's load of the program awaitProgram waited for begins (under
        hold()): from here takeProgramValue answers for that program change. Kept apart until
        now: a load holding the block meanwhile (the follow-up of a program played before) takes
        the waits of its own program change and would clear these. */
    void beginAwaitedProgram() noexcept;

    /** The scope of a host restoring a state, while the framework's wrapper passes nothing the
        plug-in tells on to the host: values put back are told the host again only afterwards.
        Any thread but the audio thread. */
    class HostRestore
    {
    public:
        explicit HostRestore (EngineParameterForwarder& forwarderToUse);
        ~HostRestore();

    private:
        EngineParameterForwarder& forwarder;
        JUCE_DECLARE_NON_COPYABLE (HostRestore)
    };

    /** Sends every engine-driving value again in the next block that is not held. */
    void resendAll() noexcept;

    /** Stops the block writing engine values and returns once no block is writing any. Loads
        on different threads may overlap: each hold needs its resume. */
    void hold() noexcept;

    /** Ends one hold(); once none is left, the next block hands on what changed meanwhile. */
    void resume() noexcept;

    /** The normalised values the engine will hold after the next block that is not held, for
        every engine parameter that block will change (indexed by engine index; empty
        otherwise): the host's changes it has not handed on yet, and the targets the macros
        will set. For a save that comes before that block. Any thread but the audio thread. */
    std::vector<std::optional<float>> getPendingEngineValues() const;

private:
    struct Entry
    {
        juce::RangedAudioParameter* parameter = nullptr;
        const KQUtilities::ParameterData* record = nullptr;
        int recordIndex = -1;
    };

    void setMacroTargets (KQEngine& engine, const std::array<float, MacroRoutes::kNumMacros>& macroValues) noexcept;
    /** What entry `i`'s parameter stands for now (see LoadEchoGuard). */
    float readEntry (size_t i) const noexcept;
    /** Tells the host again the values put back since (see LoadEchoGuard): from the block, or
        from the message thread, as edits. */
    void reannounce (bool onMessageThread) noexcept;

    std::vector<Entry> entries;
    std::vector<int> entryOfRecord; // -1 for a record without a host parameter
    std::unique_ptr<std::atomic<float>[]> lastValues;
    /** Set by a program change in the block: the host parameter waits for the program's value. */
    std::unique_ptr<std::atomic<bool>[]> programPending;
    /** Set by awaitProgram, likewise, for the program the message thread loads later. */
    std::unique_ptr<std::atomic<bool>[]> awaitedPending;
    // Audio thread only: the blocks begun, and per entry the block whose host values changed it.
    std::uint64_t blocksBegun = 0;
    bool isBlockStart = false;
    std::vector<std::uint64_t> hostChangeBlock;
    LoadEchoGuard echoes; // its slots are the entries
    const MacroRoutes* routes = nullptr;
    MacroRoutes::Snapshot blockRoutes, blockRoutesScratch; // the audio thread's copy
    int maxEngineIndex = -1;

    // Sequentially consistent, both: the block raises busy before it reads holds, the holder
    // raises holds before it reads busy, so one of them always sees the other.
    std::atomic<bool> busy{false};
    std::atomic<int> holds{0};
    std::atomic<bool> resendPending{false};
    std::atomic<int> hostRestores{0};
    /** A change the block saw while held: the macros follow it once the hold ends. */
    std::atomic<bool> macrosPending{false};
};
