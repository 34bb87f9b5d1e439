/*
 * Draws a pitch envelope as a line from the initial-level handle p1 to the time handle p2, then
 * flat along the centre line, and lets the user drag either handle. resized sets the drawing
 * geometry, updateShape turns the stored values into handle points using it, and paint draws from
 * those points. The mouse handlers pick a handle, move it through dragSelected, write the values
 * back and notify listeners. The dragging flag makes the setters skip outside values until the
 * mouse is released.
 */
#include "editor/lcd/NewPitchEnvComponent.h"

#include "editor/lcd/HandleGrip.h"
#include "editor/lcd/LCDDisplayCompLookAndFeel.h"
#include "ui_kit/lookandfeel/Palette.h"

namespace
{
constexpr float kPitchMargin = 10.0f; // drawing width and height: the component's less this
constexpr float kLeftColumn = 15.0f;  // room for the "0" mark at the left
constexpr float kFontHeight = 14.0f;
constexpr int kMarkSize = 15;

} // namespace

NewPitchEnvComponent::NewPitchEnvComponent() : font (LCDDisplayCompLookAndFeel::pixelFont (kFontHeight)) {}

void NewPitchEnvComponent::setTime (float time)
{
    if (dragging)
        return;
    values.time = time;
    updateShape();
}

void NewPitchEnvComponent::setInitialLevel (float level)
{
    if (dragging)
        return;
    values.initialLevel = level;
    updateShape();
}

void NewPitchEnvComponent::resized()
{
    // Example: a 200 x 100 component gives width 190, height 90 and a left column of 15, so startX
    // is 20, usableWidth 175, bottom 95 and centreY 47.5.
    const auto width = juce::jmax ((float)getWidth() - kPitchMargin, 0.0f);
    const auto height = juce::jmax ((float)getHeight() - kPitchMargin, 0.0f);
    const auto leftColumn = juce::jmin (width, kLeftColumn);
    startX = leftColumn + 5.0f;
    usableWidth = width - leftColumn;
    bottom = height + 5.0f;
    centreY = bottom * 0.5f;
    updateShape();
}

void NewPitchEnvComponent::updateShape()
{
    // With that geometry and the default values, an initial level of 1 gives y = 47.5 - 95 =
    // -47.5, which is clamped up to kMinimumY 5, so p1 = (20, 5); a time of 0.5 gives p2 = (87.5,
    // 47.5).
    p1 = {juce::jmax (startX, usableWidth * values.startPosition),
          juce::jlimit (kMinimumY, juce::jmax (kMinimumY, bottom), centreY - bottom * values.initialLevel)};
    p2 = {juce::jmax (startX, usableWidth * values.time),
          juce::jmax (kMinimumY, centreY - bottom * values.endLevel)};
    repaint();
}

void NewPitchEnvComponent::paint (juce::Graphics& g)
{
    const auto markY = (int)(centreY - 6.0f);
    const auto width = juce::jmax ((float)getWidth() - kPitchMargin, 0.0f);

    g.setColour (juce::Colour (Palette::lcdPitchEnvelopeAxis));
    g.setFont (font);
    g.drawText ("0", 0, markY, kMarkSize, kMarkSize, juce::Justification::centredLeft);
    g.drawText ("0", (int)(width - 10.0f), markY, kMarkSize, kMarkSize, juce::Justification::centredLeft);
    g.drawLine (startX, centreY, usableWidth, centreY);

    g.setColour (juce::Colour (Palette::lcdPitchEnvelopeCurve));
    g.drawLine (p2.x, centreY, usableWidth, centreY);
    g.drawLine ({p1, p2});
    g.drawRect (HandleGrip::squareAround (p1), 1.0f);
    g.drawRect (HandleGrip::squareAround (p2), 1.0f);
    g.fillRect (HandleGrip::squareAround (selected == timeHandle ? p2 : p1));
}

void NewPitchEnvComponent::mouseMove (const juce::MouseEvent& e)
{
    const bool over = HandleGrip::isHoveredOn (p1, e.position) || HandleGrip::isHoveredOn (p2, e.position);
    setMouseCursor (over ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
}

void NewPitchEnvComponent::mouseDown (const juce::MouseEvent& e)
{
    // A press that misses both handles keeps the previous selection, and the drag that follows
    // moves that handle.
    dragging = true;
    steps.reset();

    // The time handle wins where the squares overlap.
    if (HandleGrip::isPressedOn (p1, e.position))
        selected = initialLevelHandle;
    if (HandleGrip::isPressedOn (p2, e.position))
        selected = timeHandle;

    repaint();
    // BailOutChecker stops the calls if a listener deletes this component.
    listeners.callChecked (juce::Component::BailOutChecker (this),
                           [this] (Listener& l) { l.pitchEnvelopeDragStarted (this); });
}

void NewPitchEnvComponent::mouseDrag (const juce::MouseEvent& e)
{
    dragging = true;
    // The handle moves by the step's x and y rather than to the pointer's position; steps is reset
    // on each press and release.
    const auto step = steps.next (e);
    dragSelected (step.x, step.y);
    repaint();
    listeners.callChecked (juce::Component::BailOutChecker (this),
                           [this] (Listener& l) { l.pitchEnvelopeChanged (this); });
}

void NewPitchEnvComponent::mouseUp (const juce::MouseEvent&)
{
    // Clearing the flag lets setTime and setInitialLevel move the handles again.
    dragging = false;
    steps.reset();
    repaint();
    listeners.callChecked (juce::Component::BailOutChecker (this),
                           [this] (Listener& l) { l.pitchEnvelopeDragEnded (this); });
}

void NewPitchEnvComponent::dragSelected (int dx, int dy)
{
    if (usableWidth <= 0.0f || bottom <= kMinimumY)
        return; // too small to draw anything to drag

    if (selected == initialLevelHandle)
    {
        // The level handle only moves up and down; dx is ignored. Example: p1.y of 27.5 with
        // centreY 47.5 and bottom 95 stores (47.5 - 27.5) / 95 ≈ 0.21; at the top limit, 0.5 is
        // stored instead.
        p1.y = juce::jlimit (kMinimumY, bottom, p1.y + (float)dy);
        values.startPosition = p1.x <= startX ? 0.0f : p1.x / usableWidth;
        values.initialLevel = p1.y <= kMinimumY ? 0.5f : (centreY - p1.y) / bottom;
    }
    else
    {
        p2.x = juce::jlimit (startX, juce::jmax (startX, usableWidth), p2.x + (float)dx);
        // Example: p2.x of 87.5 with startX 20 and usableWidth 175 stores (87.5 - 20) / 175 ≈
        // 0.386, not 0.5.
        values.time = p2.x <= startX ? 0.0f : (p2.x >= usableWidth ? 1.0f : (p2.x - startX) / usableWidth);
        values.endLevel = p2.y <= kMinimumY ? 1.0f : (centreY - p2.y) / bottom;
    }
}
