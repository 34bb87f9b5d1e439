#pragma once

#include "preset_browser/details/RightPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Scrolls the details panel vertically when it is taller than the browser's right column.
    Message thread. */
class RightPanelViewport : public juce::Component
{
public:
    RightPanelViewport (KQPresetHandler& handler, PresetBrowserHost& browser);

    RightPanel& getPanel() noexcept { return panel; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::Viewport viewport;
    RightPanel panel;
};
