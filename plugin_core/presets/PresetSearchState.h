#pragma once

#include "plugin_core/presets/PresetData.h"

class KQPresetHandler;

/** The preset browser's tag-search state, kept by the preset handler so that it outlives the
    editor. The handler never reads or writes these lists; the browser's tag search does.
    Thread: message thread.
*/
struct PresetSearchState
{
    explicit PresetSearchState (KQPresetHandler& owner) : handler (owner) {}

    KQPresetHandler& handler;
    PresetDataArray results;
    juce::StringArray terms;
    juce::StringArray addedNames;
};
