#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace rui_components
{
/** The look of KQSlider: flat bars (growing from the middle for ranges that start below zero)
    and pie-segment rotaries. A slider whose component ID is exactly "Type2" draws orange on black
    instead of blue on grey. Message thread. */
class KQSliderLookAndFeel : public juce::LookAndFeel_V4
{
public:
    KQSliderLookAndFeel() = default;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                           juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    /** Bars and two-value sliders: inset (6, 5) and no text box; other styles: the framework's. */
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;
};
} // namespace rui_components
