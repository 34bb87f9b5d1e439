/*
 * Declares a band whose colours, justification and text offset are fixed at construction, while
 * its text and font can change afterwards.
 */
#pragma once

#include "ui_kit/lookandfeel/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace rui_components
{
/** A coloured band with one line of text (shortened with an ellipsis). Message thread. */
class KQBandComponent : public juce::Component
{
public:
    // By default the band takes its colours from Palette, centres the text vertically on the left
    // and starts it 10 pixels in.
    KQBandComponent (const juce::String& text = {},
                     juce::Colour background = juce::Colour (Palette::bandBackground),
                     juce::Colour textColour = juce::Colour (Palette::bandText),
                     juce::Justification justification = juce::Justification::centredLeft,
                     int textXOffset = 10);

    void setText (const juce::String&);
    void setFont (const juce::Font&);

    void paint (juce::Graphics&) override;

private:
    juce::String text;
    juce::Colour backgroundColour;
    juce::Colour textColour;
    // Kept as raw flags and turned back into a Justification on each paint.
    int justification;
    int textXOffset;
    juce::String fontName;
    juce::Font font;
};
} // namespace rui_components
