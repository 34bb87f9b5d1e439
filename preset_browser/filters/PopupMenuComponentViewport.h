#pragma once

#include "preset_browser/filters/PopupMenuComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The search suggestions (PopupMenuComponent) in a scrolling wrapper on a dark ground, shown
    under the preset browser's search box while the user types. Message thread. */
class PopupMenuComponentViewport : public juce::Component
{
public:
    PopupMenuComponentViewport (KQPresetHandler& handler, PresetBrowserHost& browser);

    /** Offers the words that contain the text and lets the popup take the height they need at the
        wrapper's width. */
    void showMatches (const juce::String& text);

    PopupMenuComponent& getPopup() noexcept { return popup; }
    juce::Viewport& getViewport() noexcept { return viewport; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::Viewport viewport;
    PopupMenuComponent popup;
};
