/*
 * Draws an envelope as a polyline over a plot inset 5 px on every side, with handles that can be
 * dragged. updateLayout turns the component's size into pixel scales, and placePoints turns the
 * record into points. Dragging moves the points and then writes the record back from them, so
 * record and points stay in step through these two inverse conversions. The selection comes from a
 * press on a handle or from the owning panel, which is told of each selection and each drag step.
 */
#include "ui_kit/generic/EnvelopGenerator.h"

#include "ui_kit/generic/EnvelopPanelComp.h"
#include "ui_kit/lookandfeel/Palette.h"

namespace rui_components
{
namespace
{
constexpr float kMargin = 5.0f;     // plot inset on every side
constexpr float kHandleHalf = 5.0f; // handles are 10 x 10 squares
constexpr float kUnitsPerSegment = 99.0f;
// The width is split into five equal segments; the sustain plateau always takes exactly one, and
// dragging keeps each of the other four within one.
constexpr int kSegments = 5; // attack, decay, slope, sustain, release
} // namespace

EnvelopGenerator::EnvelopGenerator (int envelopeMode, EnvelopPanelComp* owner)
    : mode (envelopeMode), panel (owner)
{
    readout.setColour (juce::Label::textColourId, juce::Colour (Palette::envelopeGraphReadout));
    readout.setFont (juce::Font (10.0f));
    // The read-out lets clicks through, so a handle under it can still be pressed.
    readout.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (readout);
}

void EnvelopGenerator::resized()
{
    updateLayout();
    // The read-out sits in the right half of the top 30 px.
    readout.setBounds (getLocalBounds().removeFromTop (30).withTrimmedLeft (getWidth() / 2));
}

void EnvelopGenerator::updateLayout()
{
    // Sizes under 10 px give a plot of zero size rather than a negative one.
    const int d = juce::jmax (0, getWidth() - 10);
    const int e = juce::jmax (0, getHeight() - 10);
    plotArea = {kMargin, kMargin, (float)d, (float)e};
    minX = kMargin;
    minY = kMargin;
    maxY = (float)e + kMargin;
    segmentWidth = (float)d / (float)kSegments;
    // Mode 1 puts level zero halfway down the plot; otherwise level zero sits on the bottom edge.
    const float baseline = mode == 1 ? ((float)e + kMargin) / 2.0f : (float)e + kMargin;
    startPoint = {kMargin, baseline};
    endPoint = {(float)d + 10.0f, baseline};
    // Example: width 510 gives d 500, segmentWidth 100 and timePerPixel 0.99, so a time of 99
    // spans 100 px.
    timePerPixel = kUnitsPerSegment / segmentWidth;
    levelPerPixel = (mode == 1 ? 199.0f : 99.0f) / (float)e;
    // levelOffset is the level read at y 0, so level = levelOffset - y * levelPerPixel. At height
    // 110 in mode 0, levelPerPixel 0.99 and baseline 105 put level 99 at y 5, the top of the plot.
    levelOffset = levelPerPixel * baseline;
    placePoints();
}

void EnvelopGenerator::setEnvelope (const Record& newRecord)
{
    record = newRecord;
    placePoints();
    repaint();
}

void EnvelopGenerator::placePoints()
{
    // Inverse of levelAt in dragHandle: y = baseline - level / levelPerPixel.
    const auto yFor = [this] (int level) { return (levelOffset - (float)level) / levelPerPixel; };
    // A's x counts from 0, not from the margin. Each later point adds its own time to the point
    // before it, and S2 ends a sustain plateau that is always one segment wide, at S's level.
    pointA = {(float)record.attackTime / timePerPixel, yFor (record.attackLevel)};
    pointD = {pointA.x + (float)record.decayTime / timePerPixel, yFor (record.breakPoint)};
    pointS = {pointD.x + (float)record.slopeTime / timePerPixel, yFor (record.sustainLevel)};
    pointS2 = {pointS.x + segmentWidth, pointS.y};
    pointR = {pointS2.x + (float)record.releaseTime / timePerPixel, yFor (record.endLevel)};
}

// Accepts any number; paint highlights A for a value that names no handle.
void EnvelopGenerator::setSelectedPoint (int handle)
{
    selected = handle;
    repaint();
}

juce::Point<float> EnvelopGenerator::getHandlePosition (int handle) const
{
    switch (handle)
    {
        case startHandle:
            return startPoint;
        case attackHandle:
            return pointA;
        case decayHandle:
            return pointD;
        case sustainHandle:
            return pointS;
        case releaseHandle:
            return pointR;
        default:
            return {};
    }
}

juce::Rectangle<float> EnvelopGenerator::squareAround (juce::Point<float> p)
{
    return {p.x - kHandleHalf, p.y - kHandleHalf, 2.0f * kHandleHalf, 2.0f * kHandleHalf};
}

void EnvelopGenerator::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (Palette::envelopeGraphBackground));

    juce::Path line;
    line.startNewSubPath (startPoint);
    for (auto p : {pointA, pointD, pointS, pointS2, pointR, endPoint})
        line.lineTo (p);
    g.setColour (juce::Colour (Palette::envelopeGraphLine));
    g.strokePath (line,
                  juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    g.setColour (juce::Colour (Palette::envelopeGraphEndPoint));
    // Small dots mark the start and the end of the sustain plateau, neither of which can be
    // dragged.
    g.fillEllipse (startPoint.x - 4.0f, startPoint.y - 2.0f, 4.0f, 4.0f);
    g.fillEllipse (pointS2.x - 4.0f, pointS2.y - 2.0f, 4.0f, 4.0f);

    g.setFont (juce::Font (8.0f));
    const std::array<std::pair<int, const char*>, 4> handles{
        {{attackHandle, "A"}, {decayHandle, "D"}, {sustainHandle, "S"}, {releaseHandle, "R"}}};

    const auto drawHandle = [&g] (juce::Point<float> at, const char* letter, bool isSelected)
    {
        const auto square = squareAround (at);
        g.setColour (juce::Colour (isSelected ? Palette::envelopeHandleSelectedFill
                                              : Palette::envelopeGraphBackground));
        g.fillRect (square);
        g.setColour (juce::Colour (Palette::envelopeHandleFrame));
        g.drawRect (square, 1.0f);
        g.setColour (juce::Colour (isSelected ? Palette::envelopeHandleSelectedLetter
                                              : Palette::envelopeHandleLetter));
        g.drawText (letter, square, juce::Justification::centred, false);
    };

    // Any selection that names no handle of its own highlights A.
    const bool isKnown = selected == startHandle || selected == attackHandle || selected == decayHandle ||
                         selected == sustainHandle || selected == releaseHandle;
    const int highlighted = selected != none && !isKnown ? (int)attackHandle : selected;

    for (auto& [handle, letter] : handles)
        drawHandle (getHandlePosition (handle), letter, highlighted == handle);

    // The start point has no letter square of its own; selecting it draws one labelled S over it,
    // filled as selected.
    if (highlighted == startHandle)
        drawHandle (startPoint, "S", true);
}

void EnvelopGenerator::mouseMove (const juce::MouseEvent& e)
{
    const auto at = e.position;
    bool overHandle = false;
    // Hover test with half-open bounds over the four draggable handles only, so the start point
    // never shows the hand cursor.
    for (auto p : {pointA, pointD, pointS, pointR})
        overHandle = overHandle || (at.x >= p.x - kHandleHalf && at.x < p.x + kHandleHalf &&
                                    at.y >= p.y - kHandleHalf && at.y < p.y + kHandleHalf);

    setMouseCursor (overHandle ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
}

void EnvelopGenerator::mouseDown (const juce::MouseEvent& e)
{
    // Resets the step tracking so that the first drag delta counts from this press.
    lastDrag = {};
    const auto at = e.position;
    int hit = none;

    // Handles are tested in the order A, D, S, R without stopping, so where squares overlap the
    // later handle wins.
    for (auto handle : {attackHandle, decayHandle, sustainHandle, releaseHandle})
    {
        const auto p = getHandlePosition (handle);
        if (at.x > p.x - kHandleHalf && at.x < p.x + kHandleHalf && at.y > p.y - kHandleHalf &&
            at.y < p.y + kHandleHalf)
            hit = handle;
    }

    // A press off every handle keeps the previous selection, so a drag from empty space still
    // moves that handle.
    if (hit == none)
        return;

    selected = hit;
    if (panel != nullptr)
        panel->selectButtonForPoint (hit);
    repaint();
}

void EnvelopGenerator::mouseDrag (const juce::MouseEvent& e)
{
    // The offset is measured from the press; subtracting the previous offset gives the step since
    // the last event, in whole pixels.
    const auto distance = e.getOffsetFromDragStart();
    const auto delta = distance - lastDrag;
    lastDrag = distance;

    dragHandle ((float)delta.x, (float)delta.y);

    // Listeners hear of every drag step, whichever handle is selected.
    if (panel != nullptr)
        panel->notifyListeners();
    repaint();
}

void EnvelopGenerator::dragHandle (float dx, float dy)
{
    // Moves one handle's x within [low, high] and every later point by what it really moved.
    const auto moveX = [] (juce::Point<float>& handle, float dxWanted, float low, float high,
                           std::initializer_list<juce::Point<float>*> followers)
    {
        // jmax keeps the range valid when high lies below low; in that case the handle is pinned
        // at low.
        const auto newX = juce::jlimit (low, juce::jmax (low, high), handle.x + dxWanted);
        // Followers shift by the clamped move, not the wanted one, so later segment lengths and
        // their times are kept. Example: with A at 95, segmentWidth 100 and dx 10, A clamps to
        // 100, so D, S, S2 and R each move 5.
        const auto moved = newX - handle.x;
        handle.x = newX;
        for (auto* f : followers)
            f->x += moved;
    };
    const auto moveY = [this] (juce::Point<float>& handle, float dyWanted)
    { handle.y = juce::jlimit (minY, maxY, handle.y + dyWanted); };
    // Inverse of placePoints' yFor, truncated toward zero; in mode 0 at height 110, y 5 reads as
    // 99 and y 105 as 0.
    const auto levelAt = [this] (float y) { return (int)(levelOffset - y * levelPerPixel); };
    juce::String text;

    switch (selected)
    {
        case attackHandle:
            // A's time is its absolute x, kept within the first segment.
            moveX (pointA, dx, minX, segmentWidth, {&pointD, &pointS, &pointS2, &pointR});
            moveY (pointA, dy);
            record.attackTime = (int)(pointA.x * timePerPixel);
            record.attackLevel = levelAt (pointA.y);
            text << "Attack Time  " << record.attackTime << "\nAttack Level  " << record.attackLevel;
            break;
        case decayHandle:
            moveX (pointD, dx, pointA.x, pointA.x + segmentWidth, {&pointS, &pointS2, &pointR});
            moveY (pointD, dy);
            // Each later time is measured from the point before it, undoing the sums in
            // placePoints.
            record.decayTime = (int)((pointD.x - pointA.x) * timePerPixel);
            record.breakPoint = levelAt (pointD.y);
            text << "Decay Time  " << record.decayTime << "\nBreak Point  " << record.breakPoint;
            break;
        case sustainHandle:
            moveX (pointS, dx, pointD.x, pointD.x + segmentWidth, {&pointS2, &pointR});
            moveY (pointS, dy);
            // The plateau end follows S's height, so the sustain stays flat.
            pointS2.y = pointS.y;
            record.slopeTime = (int)((pointS.x - pointD.x) * timePerPixel);
            record.sustainLevel = levelAt (pointS.y);
            text << "Slope Time  " << record.slopeTime << "\nSustain Level  " << record.sustainLevel;
            break;
        case releaseHandle:
            // The release end only moves in time: its level is not edited here.
            moveX (pointR, dx, pointS2.x, pointS2.x + segmentWidth, {});
            record.releaseTime = (int)((pointR.x - pointS2.x) * timePerPixel);
            text << "Release Time  " << record.releaseTime;
            break;
        // The start handle and no selection edit nothing and leave the read-out as it was.
        default:
            return;
    }

    readout.setText (text, juce::dontSendNotification);
}

void EnvelopGenerator::mouseUp (const juce::MouseEvent&)
{
    // Clears the step tracking and repaints in the final state.
    lastDrag = {};
    repaint();
}
} // namespace rui_components
