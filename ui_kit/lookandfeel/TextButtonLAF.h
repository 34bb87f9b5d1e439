#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look of the macro panel's buttons: a grey pill that darkens into a gradient when toggled
    on, with a hairline black outline; the text is dimmed while the button is off. Only the
    toggle state matters: hover, press and enablement draw the same. Message thread. */
class TextButtonLAF : public juce::LookAndFeel_V4
{
public:
    TextButtonLAF() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};
