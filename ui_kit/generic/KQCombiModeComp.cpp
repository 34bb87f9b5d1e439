#include "ui_kit/generic/KQCombiModeComp.h"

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
    g.fillAll (juce::Colour (0xff424242));
    g.setColour (juce::Colour (0xff68a1d5));
    g.drawText (text, 10, 10, 200, 20, juce::Justification::centredLeft, true);
}
} // namespace rui_components
