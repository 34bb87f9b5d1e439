/*
 * Puts the details panel in a viewport that scrolls only vertically. On each resize the panel
 * takes the visible width and the height it needs at that width, so only its height can overflow.
 */
#include "preset_browser/details/RightPanelViewport.h"

#include "ui_kit/lookandfeel/Palette.h"

RightPanelViewport::RightPanelViewport (KQPresetHandler& handler, PresetBrowserHost& browser)
    : panel (handler, browser)
{
    viewport.setScrollBarsShown (true, false);
    viewport.setViewedComponent (&panel, false);
    addAndMakeVisible (viewport);
}

void RightPanelViewport::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (Palette::browserDetailsBackground));
}

void RightPanelViewport::resized()
{
    viewport.setBounds (getLocalBounds());

    const auto width = viewport.getMaximumVisibleWidth();
    panel.setSize (width, panel.getRequiredHeight (width));
}
