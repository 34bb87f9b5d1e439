/*
 * Hosts the bank grid in a viewport and, on each resize, gives the grid the viewport's visible
 * width less 10 and the height its rows need at that width.
 */
#include "preset_browser/banks/BanksCompViewport.h"

namespace
{
constexpr int kRightMargin = 10;
} // namespace

BanksCompViewport::BanksCompViewport (KQPresetHandler& handler) : grid (handler)
{
    addAndMakeVisible (viewport);
    viewport.setViewedComponent (&grid, false);
}

void BanksCompViewport::resized()
{
    viewport.setBounds (getLocalBounds());

    const auto width = juce::jmax (0, viewport.getMaximumVisibleWidth() - kRightMargin);
    grid.setSize (width, grid.getRequiredHeight (width));
}
