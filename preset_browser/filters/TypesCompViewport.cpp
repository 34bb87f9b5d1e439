#include "preset_browser/filters/TypesCompViewport.h"

TypesCompViewport::TypesCompViewport (KQPresetHandler& presetHandler) : handler (presetHandler) {}

void TypesCompViewport::setChipSelected (const juce::String&, bool) {}

void TypesCompViewport::refresh() {}
