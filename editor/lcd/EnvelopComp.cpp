/*
 * Places five points from the stored values, the segment width and the baseline, and draws the
 * curve through them. Each setter stores one value and recomputes every point through updateShape.
 * A press picks a handle, each drag step moves the points directly through dragSelected and writes
 * the values back from them, and listeners hear of the press, each step and the release.
 */
#include "editor/lcd/EnvelopComp.h"

#include "editor/lcd/HandleGrip.h"
#include "ui_kit/lookandfeel/Palette.h"

#include <cmath>

namespace
{
constexpr int kNumSegments = 5;
constexpr float kMargin = 10.0f; // drawing width and height: the component's less this
constexpr float kDotSize = 4.0f;

/** (to - from) / segment, exactly 1 where `to` stands at one segment's end: (from + s) - from
    is not always s in single precision, and a handle dragged to its limit must report the limit
    (the top of the sustain time is the hold). */
float segmentsBetween (float from, float to, float segment)
{
    // With from 5 and segment 20, `to` 25 gives exactly 1 and `to` 15 gives 0.5.
    return to >= from + segment ? 1.0f : (to - from) / segment;
}
} // namespace

EnvelopComp::EnvelopComp() = default;

void EnvelopComp::setAttack (float attack)
{
    values.attack = attack;
    updateShape();
}

void EnvelopComp::setDecay (float decay)
{
    values.decay = decay;
    updateShape();
}

void EnvelopComp::setSustainLevel (float level)
{
    values.sustainLevel = level;
    updateShape();
}

void EnvelopComp::setSustainTime (float time)
{
    values.sustainTime = time;
    updateShape();
}

void EnvelopComp::setRelease (float release)
{
    values.release = release;
    updateShape();
}

void EnvelopComp::setSlope (int newSlope)
{
    slope = newSlope;
    repaint();
}

juce::Point<float> EnvelopComp::getPoint (int index) const
{
    // The index is clamped, so 0 gives P1 and 9 gives P5.
    return points[(size_t)juce::jlimit (1, kNumSegments, index) - 1];
}

void EnvelopComp::addListener (Listener* listener)
{
    listeners.add (listener);
}

void EnvelopComp::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

void EnvelopComp::resized()
{
    // For 110 x 60 the width is 100, a segment 20 and the baseline 55 (50 + 5), so the line runs
    // from (5, 55) to (100, 55). Sizes under the margin give a zero segment, and dragSelected then
    // does nothing.
    const auto width = juce::jmax ((float)getWidth() - kMargin, 0.0f);
    segmentWidth = width / (float)kNumSegments;
    baseline = juce::jmax ((float)getHeight() - kMargin, 0.0f) + kMinimum;
    startPoint = {kMinimum, baseline};
    endPoint = {width, baseline};
    updateShape();
}

void EnvelopComp::updateShape()
{
    const auto s = segmentWidth;
    const auto b = baseline;
    auto& [p1, p2, p3, p4, p5] = points;

    // With attack level 1 the peak would sit at y 0, and kMinimum keeps it at 5; an attack of 0
    // likewise keeps x at 5.
    p1 = {juce::jmax (kMinimum, s * values.attack), juce::jmax (kMinimum, b - b * values.attackLevel)};
    // The decay runs down to the sustain level; the record's decay level is not drawn.
    p2 = {p1.x + s * values.decay, juce::jmax (kMinimum, b - b * values.sustainLevel)};
    p3 = {p2.x + s * values.sustainTime, juce::jmax (kMinimum, b - b * values.sustainLevel)};
    // The sustain hold is one fixed segment.
    p4 = {p3.x + s, p3.y};
    // The release end is not limited to kMinimum, unlike the other points.
    p5 = {p4.x + s * values.release, b - b * values.endLevel};
    repaint();
}

void EnvelopComp::paint (juce::Graphics& g)
{
    const auto& [p1, p2, p3, p4, p5] = points;

    juce::Path curve;
    curve.startNewSubPath (startPoint.x - 2.0f, baseline);
    if (slope == 0)
    {
        curve.lineTo (p1);
        curve.lineTo (p2);
        curve.lineTo (p3);
        curve.lineTo (p4);
        curve.lineTo (p5);
    }
    else
    {
        // Control points in absolute coordinates: a bowed attack, decay and release.
        curve.quadraticTo (0.4f * p1.x, 0.2f * p1.y, p1.x, p1.y);
        // The jmax calls keep each control point no left of and no higher than the point the curve
        // leaves.
        curve.quadraticTo (juce::jmax (p1.x, 0.6f * p2.x), juce::jmax (p1.y, 0.8f * p2.y), p2.x, p2.y);
        curve.lineTo (p3);
        curve.lineTo (p4);
        curve.quadraticTo (juce::jmax (p4.x, 0.8f * p5.x), juce::jmax (p4.y, p5.y - 0.2f * p2.y), p5.x, p5.y);
    }
    curve.lineTo (endPoint);

    g.setColour (juce::Colour (Palette::lcdEnvelopeCurve));
    g.strokePath (curve,
                  juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // P4 has no handle, so it gets a dot instead of a square.
    for (const auto& p : {p1, p2, p3, p5})
        g.drawRect (HandleGrip::squareAround (p), 1.0f);
    g.fillRect (startPoint.x - kDotSize, baseline - kDotSize * 0.5f, kDotSize, kDotSize);
    g.fillRect (p4.x - kDotSize, p4.y - kDotSize * 0.5f, kDotSize, kDotSize);

    if (const auto index = pointIndexOf (selected); index >= 0)
        g.fillRect (HandleGrip::squareAround (points[(size_t)index]));
}

// P4 (index 3) is never returned, as no handle moves it on its own.
int EnvelopComp::pointIndexOf (int handle) noexcept
{
    switch (handle)
    {
        case attackHandle:
            return 0;
        case decayHandle:
            return 1;
        case sustainHandle:
            return 2;
        case releaseHandle:
            return 4;
        default:
            return -1;
    }
}

void EnvelopComp::mouseMove (const juce::MouseEvent& e)
{
    const auto& [p1, p2, p3, p4, p5] = points;
    bool over = false;
    for (const auto& p : {p1, p2, p3, p5})
        over = over || HandleGrip::isHoveredOn (p, e.position);
    setMouseCursor (over ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
}

void EnvelopComp::mouseDown (const juce::MouseEvent& e)
{
    // The first drag step is then measured from the press position.
    steps.reset();

    // Later handles win where squares overlap.
    for (const auto handle : {attackHandle, decayHandle, sustainHandle, releaseHandle})
        if (HandleGrip::isPressedOn (points[(size_t)pointIndexOf (handle)], e.position))
            selected = handle;

    repaint();
    // callChecked stops calling listeners once one of them deletes this view.
    listeners.callChecked (juce::Component::BailOutChecker (this),
                           [this] (Listener& l) { l.envelopeDragStarted (this); });
}

void EnvelopComp::mouseDrag (const juce::MouseEvent& e)
{
    // Rounding the total offset, not each event's offset, keeps the steps from drifting away from
    // the pointer.
    const auto step = steps.next (e);
    dragSelected (step.x, step.y);

    const juce::Component::BailOutChecker checker (this);
    listeners.callChecked (checker, [this] (Listener& l) { l.envelopeChanged (this); });
    // No repaint if a listener deleted the view.
    if (!checker.shouldBailOut())
        repaint();
}

void EnvelopComp::mouseUp (const juce::MouseEvent&)
{
    steps.reset();
    repaint();
    listeners.callChecked (juce::Component::BailOutChecker (this),
                           [this] (Listener& l) { l.envelopeDragEnded (this); });
}

void EnvelopComp::dragSelected (int dx, int dy)
{
    const auto s = segmentWidth;
    const auto b = baseline;
    auto& [p1, p2, p3, p4, p5] = points;
    if (s <= 0.0f)
        return; // too small to draw anything to drag

    // Moves `x` by `delta` within the limits and returns how far it really moved.
    const auto moveWithin = [] (float& x, float delta, float lowest, float highest)
    {
        const auto old = x;
        // jmax keeps the range from turning over when the upper limit is below the lower one.
        x = juce::jlimit (lowest, juce::jmax (lowest, highest), x + delta);
        return x - old;
    };

    switch (selected)
    {
        case attackHandle:
        {
            // The attack stays between x 5 and one segment, and every later point follows. At x 5
            // the attack reports 0, not 5 / s.
            const auto moved = moveWithin (p1.x, (float)dx, kMinimum, s);
            p2.x += moved;
            p3.x += moved;
            p4.x += moved;
            p5.x += moved;
            values.attack = p1.x <= kMinimum ? 0.0f : p1.x / s;
            values.attackLevel = 1.0f;
            break;
        }
        case decayHandle:
        {
            // The decay end stays within one segment right of the peak; only x moves, and the
            // reported level is read from its current height.
            const auto moved = moveWithin (p2.x, (float)dx, p1.x, p1.x + s);
            p3.x += moved;
            p4.x += moved;
            p5.x += moved;
            values.decay = segmentsBetween (p1.x, p2.x, s);
            values.decayLevel = (b - p2.y) / b;
            break;
        }
        case sustainHandle:
        {
            const auto moved = moveWithin (p3.x, (float)dx, p2.x, p2.x + s);
            p4.x += moved;
            p5.x += moved;
            // The sustain end also moves vertically between y 5 and the baseline, carrying P2 and
            // P4 with it. With baseline 55 and y 30 the level is 25 / 55, about 0.45; at the top
            // it is exactly 1.
            const auto raised = moveWithin (p3.y, (float)dy, kMinimum, b);
            p2.y += raised;
            p4.y += raised;
            values.sustainTime = segmentsBetween (p2.x, p3.x, s);
            values.sustainLevel = p3.y <= kMinimum ? 1.0f : (b - p3.y) / b;
            break;
        }
        case releaseHandle:
        {
            const auto old = p5.x;
            const auto clamped = juce::jlimit (p4.x, p4.x + s, p5.x + (float)dx);
            // From 100 with dx 3 and room to spare, clamped is 103 and P5 goes to 106.
            p5.x = clamped + (clamped - old);
            // The doubled move can carry P5 past one segment, so the reported release is limited
            // to 0..1.
            values.release = juce::jlimit (0.0f, 1.0f, segmentsBetween (p4.x, p5.x, s));
            break;
        }
        default:
            break;
    }
}
