#include "preset_browser/filters/PopupMenuComponentViewport.h"

PopupMenuComponentViewport::PopupMenuComponentViewport (KQPresetHandler& presetHandler, PresetBrowser& owner)
    : handler (presetHandler), browser (owner)
{
    setInterceptsMouseClicks (false, false);
}

void PopupMenuComponentViewport::showMatches (const juce::String&) {}
