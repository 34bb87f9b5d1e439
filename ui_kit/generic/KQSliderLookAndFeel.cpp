/*
 * Draws the kit's bar and rotary sliders in Palette colours, choosing the set from each slider's
 * component ID. A range whose minimum is below zero counts as bipolar, and its fill grows from the
 * centre of the bar or from the middle of the rotary sweep. getSliderLayout gives bars and
 * two-value sliders a fixed inset with no text box, and the drawing code receives that inset area
 * as x, y, width and height.
 */
#include "ui_kit/generic/KQSliderLookAndFeel.h"

#include "ui_kit/lookandfeel/Palette.h"

namespace rui_components
{
namespace
{
struct BarColours
{
    juce::Colour background, track, fill;
};

BarColours coloursFor (const juce::Slider& slider)
{
    // The match is exact and case-sensitive, so any other ID gets the default colours.
    if (slider.getComponentID() == "Type2")
        return {juce::Colour (Palette::sliderBarType2Background), juce::Colour (Palette::sliderBarType2Track),
                juce::Colour (Palette::sliderBarType2Fill)};
    return {juce::Colour (Palette::sliderBarBackground), juce::Colour (Palette::sliderBarTrack),
            juce::Colour (Palette::sliderBarFill)};
}

bool isBipolar (const juce::Slider& slider)
{
    // Only the minimum decides: ranges of -1 to 1 and of -100 to 1 are both bipolar.
    return slider.getMinimum() < 0.0;
}
} // namespace

juce::Slider::SliderLayout KQSliderLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    const auto style = slider.getSliderStyle();
    if (style != juce::Slider::LinearBar && style != juce::Slider::TwoValueHorizontal)
        return LookAndFeel_V4::getSliderLayout (slider);

    juce::Slider::SliderLayout layout;
    // A 100 by 20 bar gets slider bounds (6, 5, 88, 10); jmax keeps very small sliders from
    // getting negative sizes.
    layout.sliderBounds = {6, 5, juce::jmax (0, slider.getWidth() - 12),
                           juce::jmax (0, slider.getHeight() - 10)};
    return layout;
}

void KQSliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                            float sliderPos, float minSliderPos, float maxSliderPos,
                                            juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const auto barColours = coloursFor (slider);
    // The background covers the whole slider, margin included, before the track fills the inner
    // bounds.
    g.fillAll (barColours.background);
    g.setColour (barColours.track);
    g.fillRect (x, y, width, height);
    g.setColour (barColours.fill);

    if (style == juce::Slider::TwoValueHorizontal)
    {
        // The two-value fill spans between the two thumb positions and starts at half the given
        // height rather than at y.
        g.fillRect (juce::Rectangle<float> (minSliderPos, (float)height * 0.5f, maxSliderPos - minSliderPos,
                                            (float)height));
        return;
    }

    // Bipolar ranges grow from the middle, unipolar ones from the left edge.
    const auto origin = (float)x + (isBipolar (slider) ? (float)width * 0.5f : 0.0f);
    const auto length = sliderPos - origin;
    const auto value = slider.getValue();

    // Zero draws a one-pixel marker at the origin; otherwise the value's sign picks the direction.
    // For a bipolar bar at x 6, width 88, the origin is 50: sliderPos 72 fills 50 to 72, and
    // sliderPos 28 gives length -22 and fills 28 to 50.
    if (value == 0.0)
        g.fillRect (juce::Rectangle<float> (origin, (float)y, 1.0f, (float)height));
    else if (value > 0.0)
        g.fillRect (juce::Rectangle<float> (origin, (float)y, length, (float)height));
    else
        g.fillRect (juce::Rectangle<float> (origin + length, (float)y, std::abs (length), (float)height));
}

void KQSliderLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                            float sliderPos, float rotaryStartAngle, float rotaryEndAngle,
                                            juce::Slider& slider)
{
    // The halves are integer before jmin, so a 61 by 40 area gives radius 20.
    const auto radius = (float)juce::jmin (height / 2, width / 2);
    const auto cx = (float)x + (float)width * 0.5f;
    const auto cy = (float)y + (float)height * 0.5f;
    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    // A bipolar arc starts mid-sweep, so the centre value draws an empty arc and negative values
    // sweep back toward the start.
    const auto originAngle =
        isBipolar (slider) ? (rotaryStartAngle + rotaryEndAngle) / 2.0f : rotaryStartAngle;
    const juce::Rectangle<float> square (cx - radius, cy - radius, radius * 2.0f, radius * 2.0f);
    constexpr float kInnerProportion = 0.84f; // the pie is a ring: 16 % of the radius thick

    juce::Path track;
    track.addPieSegment (square, rotaryStartAngle, rotaryEndAngle, kInnerProportion);
    g.setColour (juce::Colour (Palette::rotaryTrack));
    g.fillPath (track);

    juce::Path valueArc;
    valueArc.addPieSegment (square, originAngle, angle, kInnerProportion);
    g.setColour (juce::Colour (Palette::rotaryValue));
    g.fillPath (valueArc);

    // The knob disc reaches 65 % of the radius, leaving a gap inside the ring, which starts at 84
    // %.
    const auto knob = radius * 0.65f;
    g.setColour (juce::Colour (Palette::rotaryKnob));
    g.fillEllipse (cx - knob, cy - knob, knob * 2.0f, knob * 2.0f);

    juce::Path pointer;
    // The pointer is built pointing up from the origin, from -knob to -0.08 knob, then rotated by
    // the value angle and moved to the centre.
    pointer.addRoundedRectangle (-0.15f * knob, -knob, 0.3f * knob, 0.92f * knob, 2.0f);
    g.setColour (juce::Colour (Palette::rotaryPointer));
    g.fillPath (pointer, juce::AffineTransform::rotation (angle).translated (cx, cy));
}
} // namespace rui_components
