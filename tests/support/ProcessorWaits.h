#pragma once

// Waiting for what a processor does later on the message thread: the end of a preset load or
// state restore, and the parameter state copying host changes into its tree. Tests wait for
// these to have happened, never for a time they usually take.

#include "plugin_core/processor/AudioProcessorBase.h"

#include "tests/support/GuiTestKit.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>

namespace quorlin::test
{
/** Whether the parameter state's tree holds every parameter's current value. Its timer copies
    host changes into the tree (running the tree listeners), every 20 ms while values change and
    up to every half second once they have rested. */
inline bool isParameterTreeCurrent (juce::AudioProcessorValueTreeState& state)
{
    for (auto* parameter : state.processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            continue;
        const auto child = state.state.getChildWithProperty ("id", ranged->getParameterID());
        if (!child.isValid() || !child.hasProperty ("value"))
            continue;
        const auto stored = (double)child.getProperty ("value");
        const auto current = (double)ranged->convertFrom0to1 (ranged->getValue());
        if (std::abs (stored - current) > 1.0e-6 * std::max (1.0, std::abs (current)))
            return false;
    }
    return true;
}

/** Waits until the tree holds every host change made so far, then delivers what its listeners
    posted. */
inline bool waitForParameterTree (KQPluginCore::AudioProcessorBase& processor, int timeoutMs = 10000)
{
    auto& state = processor.getParameterState();
    return pumpUntil ([&state] { return isParameterTreeCurrent (state); }, timeoutMs) &&
           deliverPostedMessages (timeoutMs);
}

/** Waits until the start-up preset has loaded and no load or restore is in its loading phase,
    then delivers the refresh its end posts. */
inline bool waitForLoadToEnd (KQPluginCore::AudioProcessorBase& processor, int timeoutMs = 10000)
{
    return pumpUntil ([&processor]
                      { return processor.getPendingPresetName().isEmpty() && !processor.isLoadInProgress(); },
                      timeoutMs) &&
           deliverPostedMessages (timeoutMs);
}
} // namespace quorlin::test
