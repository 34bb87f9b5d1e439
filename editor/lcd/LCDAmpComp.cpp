#include "editor/lcd/LCDAmpComp.h"

LCDAmpComp::LCDAmpComp (const juce::String& pageKey, KQPluginCore::AudioProcessorBase& processorToUse,
                        ExtendedCompMappingManager& overlayRegistry)
    : LCDEnvelopePageComp (pageKey, processorToUse, overlayRegistry, {})
{
    const auto lfo = pageKey.endsWith ("1") ? juce::String ("LFO1") : juce::String ("LFO2");

    addWidget<LCDDisplayVerticalSeparator> ({365, 10, 5, 106}, "67%", 4);

    addWidget<LCDDisplayLabel> (rowCell (551, 94), "Pan Mod");
    addWidget<LCDDisplayLabel> (rowCell (551, 122), "LFO");
    addModulationField (modulationField (551), "26%", parameterId ("Pan Mod " + lfo));
    addWidget<LCDDisplayLabel> (rowCell (641, 122), "Key");
    addModulationField (modulationField (641), "26%", parameterId ("Pan Mod Keyboard"));
    addWidget<LCDDisplayLabel> (rowCell (731, 122), "Env");
    addModulationField (modulationField (731), "26%", parameterId ("Pan Mod Env"));

    addWidget<LCDDisplayLabel> (rowCell (821, 94, 150), "Level Mod");
    addWidget<LCDDisplayLabel> (rowCell (821, 122), "LFO");
    addModulationField (modulationField (821), "26%", parameterId ("Level Mod " + lfo));
    addWidget<LCDDisplayLabel> (rowCell (911, 122), "Key");
    addModulationField (modulationField (911), "26%", parameterId ("Level Mod Keyboard"));
}
