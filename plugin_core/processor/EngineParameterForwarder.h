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

    While a restore or preset load is in progress the values the load pushes into the host
    parameters must not flow back (they are the engine's own values, snapped to the host's
    steps), so the block then only remembers the current values.

    Threads: attach on the message thread before audio runs; process on the audio thread
    (no allocation, no lock); rememberAll from any thread.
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

    /** Hands on every value that changed since the last call. With isLoading set, only the
        engine-driving values are remembered, not sent; hook records are passed on either way.
        Audio thread. */
    void process (KQEngine& engine, bool isLoading, HookFunction hook, void* context) noexcept;

    /** Takes every current value as already handed on. Any thread. */
    void rememberAll() noexcept;

private:
    struct Entry
    {
        juce::RangedAudioParameter* parameter = nullptr;
        const KQUtilities::ParameterData* record = nullptr;
    };

    std::vector<Entry> entries;
    std::unique_ptr<std::atomic<float>[]> lastValues;
};
