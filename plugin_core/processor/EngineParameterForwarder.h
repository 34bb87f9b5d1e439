#pragma once

#include "engine/KQEngine.h"
#include "plugin_core/parameters/ParameterMap.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <map>
#include <memory>
#include <vector>

/** Carries host parameter changes into the engine inside the audio block that receives them.

    The parameter-tree state copies host values into its tree on a message-thread timer that
    may lag the host by up to half a second; a synth must answer automation, MIDI-learned
    controllers and the wheels at once. So every block, before rendering, compares each host
    parameter's normalised value with the value last handed on and passes the changed ones on:
    engine-driving records straight to the engine (inverted where the record says so), the
    others to a hook (the processor applies the wheels there).

    The block is the only writer of the engine's parameter values, except while a restore or
    preset load holds the forwarder: the load then writes the engine itself, and the values it
    pushes into the host parameters must not flow back (they are the engine's own values,
    snapped to the host's steps), so the block only remembers the current values. hold() waits
    until a block that is forwarding right now has finished, so no value read before the load
    can land in the engine after it. Only the holding thread waits, never the audio thread:
    the wait is a few hundred atomic reads at most.

    Threads: attach on the message thread before audio runs; process on the audio thread
    (no allocation, no lock); the rest from any thread but the audio thread.
*/
class EngineParameterForwarder
{
public:
    /** Called for a changed record that drives no engine parameter. Audio thread. */
    using HookFunction = void (*) (void* context, const KQUtilities::ParameterData& record,
                                   juce::RangedAudioParameter* parameter);

    /** Resolves every record to its host parameter and takes the current values as already
        handed on. Records without a host parameter are skipped. Message thread, before audio. */
    void attach (const KQUtilities::ParameterMap& parameterMap,
                 const std::map<juce::String, juce::RangedAudioParameter*>& parametersById);

    /** Hands on every value that changed since the last call. While held, only the
        engine-driving values are remembered, not sent; hook records are passed on either way.
        Audio thread. */
    void process (KQEngine& engine, HookFunction hook, void* context) noexcept;

    /** Takes every current value as already handed on. */
    void rememberAll() noexcept;

    /** Sends every engine-driving value again in the next block that is not held. */
    void resendAll() noexcept;

    /** Stops the block writing engine values and returns once no block is writing any. */
    void hold() noexcept;

    /** Lets the block write engine values again. */
    void resume() noexcept;

    bool isHeld() const noexcept { return held.load(); }

    /** The engine's normalised value for `engineIndex` as the host holds it, when it changed
        since the block last handed it on and no load holds the block: what the engine will
        have after the next block, for a save that comes before it. False otherwise. */
    bool getUnforwardedValue (int engineIndex, float& normalisedValue) const noexcept;

private:
    struct Entry
    {
        juce::RangedAudioParameter* parameter = nullptr;
        const KQUtilities::ParameterData* record = nullptr;
    };

    std::vector<Entry> entries;
    std::unique_ptr<std::atomic<float>[]> lastValues;
    // Sequentially consistent, both: the block raises busy before it reads held, the holder
    // raises held before it reads busy, so one of them always sees the other.
    std::atomic<bool> busy{false};
    std::atomic<bool> held{false};
    std::atomic<bool> resendPending{false};
};
