#pragma once

#include "editor/lcd/LCDEnvelopePageComp.h"

/** The page of one amplifier ("Amp1" or "Amp2"): its envelope (LCDEnvelopePageComp) and, below,
    the pan modulation by LFO, keyboard and envelope and the level modulation by LFO and
    keyboard. The first amplifier is modulated by LFO 1, the second by LFO 2. Level and pan
    themselves are knobs of the synth panel. Message thread.
*/
class LCDAmpComp : public LCDEnvelopePageComp
{
public:
    LCDAmpComp (const juce::String& key, KQPluginCore::AudioProcessorBase& processor,
                ExtendedCompMappingManager& overlays);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LCDAmpComp)
};
