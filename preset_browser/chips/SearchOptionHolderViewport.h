#pragma once

#include "preset_browser/chips/SearchOptionHolderComp.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** One chip group with the add button, scrolled vertically when its chips need more room than
    the wrapper has (the save form's three tag groups). Message thread. */
class SearchOptionHolderViewport : public juce::Component
{
public:
    SearchOptionHolderViewport (int type, const juce::String& title, KQPresetHandler& handler);

    /** Rebuilds the chips with exactly these words on. */
    void selectOptions (const juce::StringArray& words);

    SearchOptionHolderComp& getGroup() noexcept { return group; }
    juce::Viewport& getViewport() noexcept { return viewport; }

    void resized() override;

private:
    juce::Viewport viewport;
    SearchOptionHolderComp group;
};
