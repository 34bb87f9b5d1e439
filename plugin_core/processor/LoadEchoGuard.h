#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

/** Tells a load's values handed back by the host from the host's own edits.

    A load pushes its values into the host parameters and tells the host. The framework's VST3
    wrapper passes such a notification to the host later (through a block, or a host timer), and
    the host gives the value back to the parameter then, after whatever it set in the meantime:
    an edit made right after a load is overwritten by the load's own value, even before any
    block has seen it. So while a loading phase runs, every parameter keeps the values the loads
    of the phase pushed into it and the latest edit since (seen as the parameter tells its
    listeners); a parameter holding a pushed value after an edit stands for that edit, and one
    that comes back to a pushed value without an edit is the load returning, no news. When the
    phase ends, such parameters are set back in line.

    A host that really sets a parameter back to the loaded value within the phase, after having
    moved it, is taken for that load returning: the edit before stays.

    Slots are the forwarder's entries (one per host parameter it hands on). Threads: attach on
    the message thread before audio runs; the parameters' notifications arrive on any thread,
    and take only atomics; the rest as EngineParameterForwarder says.
*/
class LoadEchoGuard : private juce::AudioProcessorParameter::Listener
{
public:
    LoadEchoGuard() = default;
    ~LoadEchoGuard() override;

    /** Listens to the parameters, one per slot; null slots are never guarded. Message thread,
        before audio runs. */
    void attach (const std::vector<juce::RangedAudioParameter*>& slotParameters);

    /** A load begins. A phase already running goes on and keeps its earlier loads' values. */
    void beginPhase() noexcept;

    /** A load pushed `value` (as the parameter holds it) into slot `slot`; earlier edits are
        superseded. One load at a time. */
    void pushed (size_t slot, float value) noexcept;

    /** What the parameter of `slot`, now holding `value`, stands for: the edit a load's value
        came back over, or `value` itself. Sets `isReturn` when it is a load's value returning
        without an edit before it. */
    float read (size_t slot, float value, bool& isReturn) const noexcept;

    /** Whether, during a phase, `value` in slot `slot` is a value a load of the phase pushed. */
    bool isLoadValue (size_t slot, float value) const noexcept;

    /** The block ignored a returning value in `slot`: set the parameter back at the end. */
    void markReturned (size_t slot) noexcept;

    /** Ends the phase and calls `setBack (slot, edit)` for every slot whose parameter was
        overwritten by a load's value during it: `edit` is the edit it stands for, or none (the
        load returned over the values of a later load). Message thread. */
    template <typename SetBack> void endPhase (SetBack&& setBack)
    {
        for (size_t slot = 0; slot < parameters.size(); ++slot)
        {
            if (!returned[slot].exchange (false))
                continue;
            const float edit = edits[slot].load();
            setBack (slot, std::isnan (edit) ? std::optional<float>() : std::optional<float> (edit));
        }
        active.store (false);
    }

private:
    // The loads of one phase a parameter can return from: a start-up preset and a restore, or
    // a few quick program changes.
    static constexpr size_t kLoadsPerPhase = 4;

    bool isPushedValue (size_t slot, float value) const noexcept;
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int, bool) override {}

    std::vector<juce::RangedAudioParameter*> parameters;
    std::vector<int> slotOfParameterIndex;
    std::unique_ptr<std::atomic<float>[]> pushedValues; // kLoadsPerPhase per slot; NaN unused
    std::unique_ptr<std::atomic<float>[]> edits;        // NaN: none since the slot's last push
    std::unique_ptr<std::atomic<bool>[]> returned;
    std::vector<size_t> nextPush; // written by loads only
    std::atomic<bool> active{false};
};
