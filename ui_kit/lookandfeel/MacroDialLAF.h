#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look of the four macro dials: a dark track arc, a shaded round body, and an orange value
    arc with a pointer. A disabled dial loses the shading but keeps its value arc and pointer.
    Message thread. */
class MacroDialLAF : public juce::LookAndFeel_V4
{
public:
    MacroDialLAF() = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
};
