/*
 * Paints a macro dial in layers: the full track arc, a round body, the value arc from the start
 * angle to the current angle, then a pointer along that angle. Every size derives from one radius
 * taken from the smaller side and a line width taken from the width, so the parts scale together;
 * the body and the pointer's inner radius never go below 10.
 */
#include "ui_kit/lookandfeel/MacroDialLAF.h"

#include "ui_kit/lookandfeel/Palette.h"

namespace
{
constexpr float kMinRadius = 10.0f; // the body never shrinks below this, however small the dial

// Strokes an open arc between two angles, clockwise from 12 o'clock in radians, with rounded ends.
void strokeArc (juce::Graphics& g, float cx, float cy, float radius, float from, float to, float thickness)
{
    juce::Path arc;
    arc.addCentredArc (cx, cy, radius, radius, 0.0f, from, to, true);
    g.strokePath (
        arc, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace

void MacroDialLAF::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                     float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    // For a 100 x 100 dial: radius = 100 / 1.95 - 10 ≈ 41.3, lineW = min(20.6, 3.5) = 3.5,
    // arcRadius ≈ 37.4, bodyRadius ≈ 30.8 and innerRadius ≈ 26.8.
    const float radius = juce::jmin ((float)height / 1.95f, (float)width / 1.95f) - 10.0f;
    const float cx = (float)x + (float)width * 0.5f;
    const float cy = (float)y + (float)height * 0.5f;
    const float lineW = juce::jmin (radius * 0.5f, (float)(width * 0.035));
    const float arcRadius = radius - 1.1f * lineW;
    // sliderPos is the proportion 0 to 1 of the travel, mapped linearly onto the rotary range.
    const float angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);

    g.setColour (juce::Colour (Palette::macroDialTrack));
    strokeArc (g, cx, cy, arcRadius, rotaryStartAngle, rotaryEndAngle, lineW);

    const float bodyRadius = juce::jmax (kMinRadius, radius - 3.0f * lineW);
    {
        // Scopes the radial gradient, centred 5 line widths up-left of the centre and darkening
        // towards the body's lower right, to the body fill.
        juce::Graphics::ScopedSaveState state (g);
        // Disabled: the track colour set above stays, so the body is flat.
        if (slider.isEnabled())
            g.setGradientFill (juce::ColourGradient (
                juce::Colour (Palette::macroDialBodyLight), cx - 5.0f * lineW, cy - 5.0f * lineW,
                juce::Colour (Palette::macroDialBodyDark), cx + bodyRadius, cy + bodyRadius, true));
        g.fillEllipse (cx - bodyRadius, cy - bodyRadius, bodyRadius * 2.0f, bodyRadius * 2.0f);
    }

    const float innerRadius = juce::jmax (kMinRadius, bodyRadius - 4.0f);

    g.setColour (juce::Colour (Palette::macroDialValue));
    strokeArc (g, cx, cy, arcRadius, rotaryStartAngle, angle, lineW);

    // A point at a distance from the centre along the current angle; angle 0 points straight up.
    const auto pointAt = [&] (float distance)
    { return juce::Point<float> (cx + distance * std::sin (angle), cy - distance * std::cos (angle)); };
    juce::Path pointer;
    // Runs inwards from just inside innerRadius to a fifth of (innerRadius - lineW); with the
    // 100-pixel numbers, from about 25.7 to 4.7.
    pointer.startNewSubPath (pointAt (innerRadius - (float)(0.3 * lineW)));
    pointer.lineTo (pointAt ((float)((innerRadius - lineW) * 0.2)));
    g.strokePath (pointer,
                  juce::PathStrokeType (lineW, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
