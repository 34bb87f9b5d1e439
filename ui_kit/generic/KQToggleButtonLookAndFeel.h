#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace rui_components
{
/** The look of KQToggleButton: a square tick box, filled white when ticked and outlined in the
    button's tick-disabled colour, followed by the text in the kit's regular typeface. No focus
    outline. Message thread. */
class KQToggleButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    KQToggleButtonLookAndFeel();

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked,
                      bool isEnabled, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;

private:
    juce::String fontName;
    juce::Font font;
};
} // namespace rui_components
