/*
 * Lays a framework label over the whole widget, with a transparent background and a 6-pixel
 * border; resized keeps its font in proportion to the widget's height.
 */
#include "editor/lcd/LCDDisplayLabel.h"

#include "ui_kit/lookandfeel/Palette.h"

namespace
{
constexpr int kBorder = 6;
constexpr float kFontToHeight = 0.4f;
} // namespace

LCDDisplayLabel::LCDDisplayLabel (const juce::String& name) : LCDDisplayChildComp (name), label (name, name)
{
    label.setJustificationType (juce::Justification::centredLeft);
    label.setFontName ("FreePixel");
    label.setBorderSize (juce::BorderSize<int> (kBorder));
    label.setColour (juce::Label::textColourId, juce::Colour (Palette::lcdLabelText));
    label.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (label);
}

void LCDDisplayLabel::resized()
{
    // Example: a 24-pixel-high caption gets a 9.6-high font.
    label.setFontHeight ((float)getHeight() * kFontToHeight);
    fillWith (label);
}
