/*
 * Paints the combination-mode text over the palette background in a fixed box; setText repaints.
 */
#include "ui_kit/generic/KQCombiModeComp.h"

#include "ui_kit/lookandfeel/Palette.h"

namespace rui_components
{
KQCombiModeComp::KQCombiModeComp (const juce::String& modeText) : text (modeText) {}

void KQCombiModeComp::setText (const juce::String& newText)
{
    text = newText;
    repaint();
}

void KQCombiModeComp::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (Palette::combiModeBackground));
    g.setColour (juce::Colour (Palette::combiModeText));
    // The 200 by 20 box at (10, 10) does not follow the component's size, and overlong text ends
    // in an ellipsis.
    g.drawText (text, 10, 10, 200, 20, juce::Justification::centredLeft, true);
}
} // namespace rui_components
