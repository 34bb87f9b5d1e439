#pragma once

#include "preset_browser/banks/BanksComp.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Scrolls the bank grid: the grid takes the viewport's visible width (less a margin) and the
    height its rows need. Message thread. */
class BanksCompViewport : public juce::Component
{
public:
    explicit BanksCompViewport (KQPresetHandler& handler);

    BanksComp& getGrid() noexcept { return grid; }
    juce::Viewport& getViewport() noexcept { return viewport; }

    void resized() override;

private:
    juce::Viewport viewport;
    BanksComp grid;
};
