#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The program's own class, declared in the framework's namespace because the number boxes of
// the mapping panels refer to it by that name.
namespace juce
{
/** The look of NumberBox: a framed text field whose number is sized from the field's width,
    editable on a single click, over a bar fill in the slider's track colour. Message thread. */
class CustomNumberBox : public LookAndFeel_V4
{
public:
    CustomNumberBox() = default;

    /** The framework's text box, on the kit's regular typeface. */
    Label* createSliderTextBox (Slider&) override;
    /** Frame and text; the text height is 8 % of the label's width, whatever the label's font. */
    void drawLabel (Graphics&, Label&) override;
    /** Draws only the two bar styles, in the slider's track colour. */
    void drawLinearSlider (Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, Slider::SliderStyle, Slider&) override;
};
} // namespace juce
