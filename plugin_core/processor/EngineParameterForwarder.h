#pragma once

#include "engine/KQEngine.h"
#include "plugin_core/mapping/MacroRoutes.h"
#include "plugin_core/parameters/ParameterMap.h"
#include "plugin_core/processor/LoadEchoGuard.h"
#include "plugin_core/processor/LoadSequencer.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <functional>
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
    parameter's normalised value with the value last handed on and passes the changed ones on:
    engine-driving records straight to the engine (inverted where the record says so), the
    others to a hook (the processor applies the wheels there).

    Macros: a record a macro drives (MacroRoutes) takes its macro's value, never its own host
    value. Whenever anything changed (as the macros follow every parameter change), the block
    sets every target's engine value from the macros. The message thread later sets the
    targets' host parameters to the same values; such a write is no news and changes nothing.

    Loads: a restore or preset load writes the engine itself and pushes the engine's values
    into the host parameters. Those values must not flow back (they are the engine's own,
    snapped to the host's steps), so the load marks each as handed on as it pushes it. While a
    load holds the engine (LoadSequencer), the block writes no engine value; what the host
    changes meanwhile is not lost: the first block after the hold finds it changed and hands it
    on.

    A program change in the block: the block writes the program's engine values and takes its
    macro routes (takeProgram); the host parameters still hold the sound before, and the message
    thread sets them (and the macros' positions) later, each one the host has not changed since
    (takeProgramValue).

    A host may hand a load's values back to the parameters later; every parameter is read
    through a LoadEchoGuard, which tells those from the host's own values.

    Threads: attach on the message thread before audio runs; process, beginBlock and takeProgram
    on the audio thread (no allocation, no lock of our own); the rest from any thread but the
    audio thread.
*/
class EngineParameterForwarder
{
public:
    /** Called for a changed record that drives no engine parameter. Audio thread. */
    using HookFunction = void (*) (void* context, const KQUtilities::ParameterData& record,
                                   juce::RangedAudioParameter* parameter);

    /** Resolves every record to its host parameter and takes the current values as already
        handed on. Records without a host parameter are skipped. `routes` (attached already)
        says which records the macros drive; `sequencer` says when a load holds the engine;
        `retellNeeded` is called (off the audio thread) when a host's change waits to be told
        back (tellHostChangesBack). Message thread, before audio. */
    void attach (const KQUtilities::ParameterMap& parameterMap,
                 const std::map<juce::String, juce::RangedAudioParameter*>& parametersById,
                 const MacroRoutes& routes, LoadSequencer& sequencer, std::function<void()> retellNeeded);

    /** Tells the host back its own changes made since a value the plug-in told it, so that the
        told value can no longer come back over them (see LoadEchoGuard). Returns whether it told
        any. Message thread. */
    bool tellHostChangesBack();

    /** Hands on every value that changed since the last call and lets the macros follow.
        While held, the engine-driving values wait (they are handed on once the load let go);
        hook records are passed on either way. Audio thread. */
    void process (KQEngine& engine, HookFunction hook, void* context) noexcept;

    /** A block begins, after the host's values for it arrived. Audio thread, first thing in
        the block. */
    void beginBlock() noexcept;

    /** The host calls the processor on this thread outside a block (LoadEchoGuard). */
    void hostCalled() noexcept { echoes.hostCalled(); }

    /** Takes the current value of record `recordIndex` (of the parameter map) as handed on:
        a load calls it for each value it pushed into the host parameters. One load at a time
        (under the processor's parameterSyncLock). */
    void remember (int recordIndex) noexcept;

    /** The host is told record `recordIndex`'s current value now, on the message thread. Call
        before telling it, and tell it the value returned: what `parameter`, the record's host
        parameter, stands for now. */
    float announce (int recordIndex, const juce::RangedAudioParameter& parameter) noexcept;

    /** Whether the host parameter of record `recordIndex` holds the value the latest load pushed
        into it, unchanged since (rather than an edit). Any thread. */
    bool holdsLoadValue (int recordIndex) const noexcept;

    /** A load begins (held): the macros follow no change the block held back before. */
    void beginLoadingPhase() noexcept;

    /** A program change in the block, while it writes the engine, once the program's values are in the
        engine: the values the host set for this block stand over them (they came with the
        block, while the program's position is inside it); from here on the block drives the
        macros' targets by `programRoutes` (a snapshot sized for the routes), the macros follow no
        change from before, and every other engine parameter, and every macro, waits for the
        message thread to take the program's value into its host parameter. Audio thread. */
    void takeProgram (KQEngine& engine, const MacroRoutes::Snapshot& programRoutes) noexcept;

    /** Whether record `recordIndex`'s host parameter still waits for the program's value: no
        host change reached it since the program change, neither handed on nor waiting for the
        next block. Clears the wait. While a load holds the engine. */
    bool takeProgramValue (int recordIndex) noexcept;

    /** Sends every engine-driving value again in the next block that is not held. */
    void resendAll() noexcept;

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

    std::vector<Entry> entries;
    std::vector<int> entryOfRecord; // -1 for a record without a host parameter
    std::unique_ptr<std::atomic<float>[]> lastValues;
    /** Set by a program change in the block: the host parameter waits for the program's value. */
    std::unique_ptr<std::atomic<bool>[]> programPending;
    // Audio thread only: the blocks begun, and per entry the block whose host values changed it.
    std::uint64_t blocksBegun = 0;
    bool isBlockStart = false;
    std::vector<std::uint64_t> hostChangeBlock;
    LoadEchoGuard echoes; // its slots are the entries
    const MacroRoutes* routes = nullptr;
    MacroRoutes::Snapshot blockRoutes, blockRoutesScratch; // the audio thread's copy
    int maxEngineIndex = -1;
    LoadSequencer* loads = nullptr;
    std::atomic<bool> resendPending{false};
    /** A change the block saw while held: the macros follow it once the hold ends. */
    std::atomic<bool> macrosPending{false};
};
