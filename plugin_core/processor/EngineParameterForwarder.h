#pragma once

#include "engine/KQEngine.h"
#include "plugin_core/mapping/MacroRoutes.h"
#include "plugin_core/parameters/ParameterMap.h"
#include "plugin_core/processor/LoadEchoGuard.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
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
    load writes (hold() to resume()), the block writes no engine value: hold() waits until a
    block that is forwarding at that moment has finished, so nothing read before the load lands
    in the engine after it. What the host changes meanwhile is not lost: the first block after
    resume() finds it changed and hands it on. Only the holding thread waits, never the audio
    thread: the wait is a few hundred atomic reads at most.

    A host also hands a load's values back later, over its own edits made meanwhile; while a
    loading phase runs (beginLoadingPhase to endLoadingPhase) the block reads each engine
    parameter through a LoadEchoGuard, which tells the two apart.

    Threads: attach on the message thread before audio runs; process on the audio thread (no
    allocation, no lock); the rest from any thread but the audio thread.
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

    /** Takes the current value of record `recordIndex` (of the parameter map) as handed on:
        a load calls it for each value it pushed into the host parameters. One load at a time
        (under the processor's parameterSyncLock). */
    void remember (int recordIndex) noexcept;

    /** Whether the host parameter of record `recordIndex` holds, during a loading phase, a value
        a load of the phase pushed into it (rather than an edit). Any thread. */
    bool holdsLoadValue (int recordIndex) const noexcept;

    /** A load begins (held): its pushed values coming back are no edit until endLoadingPhase
        (a phase already running goes on, with the values of its earlier loads), and the macros
        follow no change the block held back before. */
    void beginLoadingPhase() noexcept;

    /** The phase ends: a parameter a load's value came back to is set (without telling the
        host, which set it last) to the edit it stood for, or else to what the engine holds.
        Message thread. */
    void endLoadingPhase (const KQEngine& engine) noexcept;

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
    /** What entry `i`'s parameter stands for now (an edit a load's value came back over, or
        its own value); `isReturn` when it is a load's value returning. */
    float readEntry (size_t i, bool& isReturn) const noexcept;

    std::vector<Entry> entries;
    std::vector<int> entryOfRecord; // -1 for a record without a host parameter
    std::unique_ptr<std::atomic<float>[]> lastValues;
    LoadEchoGuard echoes; // its slots are the entries
    const MacroRoutes* routes = nullptr;
    MacroRoutes::Snapshot blockRoutes, blockRoutesScratch; // the audio thread's copy
    int maxEngineIndex = -1;

    // Sequentially consistent, both: the block raises busy before it reads holds, the holder
    // raises holds before it reads busy, so one of them always sees the other.
    std::atomic<bool> busy{false};
    std::atomic<int> holds{0};
    std::atomic<bool> resendPending{false};
    /** A change the block saw while held: the macros follow it once the hold ends. */
    std::atomic<bool> macrosPending{false};
};
