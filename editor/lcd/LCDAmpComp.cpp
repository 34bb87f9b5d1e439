/*
 * Adds a separator and two modulation groups of parameters below the envelope of the page's base.
 */
#include "editor/lcd/LCDAmpComp.h"

LCDAmpComp::LCDAmpComp (const juce::String& pageKey, KQPluginCore::AudioProcessorBase& processorToUse,
                        ExtendedCompMappingManager& overlayRegistry)
    : LCDEnvelopePageComp (pageKey, processorToUse, overlayRegistry, {})
{
    // A key ending in "1" takes LFO1; any other key takes LFO2.
    const auto lfo = pageKey.endsWith ("1") ? juce::String ("LFO1") : juce::String ("LFO2");

    addWidget<LCDDisplayVerticalSeparator> ({365, 10, 5, 106}, "67%", 4);

    addModulationGroup (
        551, "Pan Mod", 84,
        {parameterId ("Pan Mod " + lfo), parameterId ("Pan Mod Keyboard"), parameterId ("Pan Mod Env")});
    addModulationGroup (821, "Level Mod", 150,
                        {parameterId ("Level Mod " + lfo), parameterId ("Level Mod Keyboard")});
}
