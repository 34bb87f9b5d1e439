#include "editor/lcd/LCDAmpComp.h"

namespace
{
juce::Rectangle<int> ampCaption (int x, int y, int width = 84)
{
    return {x, y, width, 24};
}

juce::Rectangle<int> ampField (int x)
{
    return {x, 150, 84, 24};
}
} // namespace

LCDAmpComp::LCDAmpComp (const juce::String& pageKey, KQPluginCore::AudioProcessorBase& processorToUse,
                        ExtendedCompMappingManager& overlayRegistry)
    : LCDEnvelopePageComp (pageKey, processorToUse, overlayRegistry, {})
{
    const auto lfo = pageKey.endsWith ("1") ? juce::String ("LFO1") : juce::String ("LFO2");

    addWidget<LCDDisplayVerticalSeparator> ({365, 10, 5, 106}, "67%", 4);

    addWidget<LCDDisplayLabel> (ampCaption (551, 94), "Pan Mod");
    addWidget<LCDDisplayLabel> (ampCaption (551, 122), "LFO");
    addModulationField (ampField (551), "26%", parameterId ("Pan Mod " + lfo));
    addWidget<LCDDisplayLabel> (ampCaption (641, 122), "Key");
    addModulationField (ampField (641), "26%", parameterId ("Pan Mod Keyboard"));
    addWidget<LCDDisplayLabel> (ampCaption (731, 122), "Env");
    addModulationField (ampField (731), "26%", parameterId ("Pan Mod Env"));

    addWidget<LCDDisplayLabel> (ampCaption (821, 94, 150), "Level Mod");
    addWidget<LCDDisplayLabel> (ampCaption (821, 122), "LFO");
    addModulationField (ampField (821), "26%", parameterId ("Level Mod " + lfo));
    addWidget<LCDDisplayLabel> (ampCaption (911, 122), "Key");
    addModulationField (ampField (911), "26%", parameterId ("Level Mod Keyboard"));
}
