#include "preset_browser/filters/PopupMenuComponentViewport.h"

PopupMenuComponentViewport::PopupMenuComponentViewport (KQPresetHandler& presetHandler, PresetBrowser& owner)
    : handler (presetHandler), browser (owner)
{
}

void PopupMenuComponentViewport::showMatches (const juce::String&) {}

void PopupMenuComponentViewport::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (kBackgroundArgb));
}
