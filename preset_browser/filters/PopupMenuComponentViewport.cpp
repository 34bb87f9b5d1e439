/*
 * Keeps the suggestion popup in a viewport, sized to the visible width less 10 pixels and to the
 * height its sections need. showMatches refills the popup and then calls resized itself, because
 * new words change the height without changing this component's size.
 */
#include "preset_browser/filters/PopupMenuComponentViewport.h"

#include "ui_kit/lookandfeel/Palette.h"

PopupMenuComponentViewport::PopupMenuComponentViewport (KQPresetHandler& handler, PresetBrowserHost& browser)
    : popup (handler, browser)
{
    addChildComponent (popup);
    addAndMakeVisible (viewport);
    viewport.setViewedComponent (&popup, false);
}

void PopupMenuComponentViewport::showMatches (const juce::String& text)
{
    popup.showMatches (text);
    resized();
}

void PopupMenuComponentViewport::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (Palette::browserFilterMenuBackground));
}

void PopupMenuComponentViewport::resized()
{
    viewport.setBounds (getLocalBounds());
    const auto width = viewport.getMaximumVisibleWidth() - 10;
    popup.setBounds (popup.getX(), popup.getY(), width, popup.getRequiredHeight (width));
}
