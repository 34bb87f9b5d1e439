#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace rui_components
{
class EnvelopPanelComp;

/** An editable envelope drawing: start, attack, decay end, slope end, sustain end, release end.
    The handles A, D, S and R are dragged with the mouse; their times and levels are written back
    into the envelope record and shown in a read-out label. Message thread.
*/
class EnvelopGenerator : public juce::Component
{
public:
    /** Handle numbers: 0 none, 1 start, 2 A, 3 D, 4 S, 6 R. */
    enum Handle
    {
        none = 0,
        startHandle = 1,
        attackHandle = 2,
        decayHandle = 3,
        sustainHandle = 4,
        releaseHandle = 6
    };

    /** The envelope in the widget's units (times 0..99 per segment, levels 0..99, or -99..99 in
        mode 1). Entry 0 is not used. */
    struct Record
    {
        int unused = 0;
        int attackTime = 0, attackLevel = 0, decayTime = 0, breakPoint = 0, slopeTime = 0, sustainLevel = 0,
            releaseTime = 0, endLevel = 0;
    };

    /** Mode 1 puts the baseline in the middle, for levels above and below it. */
    explicit EnvelopGenerator (int mode = 0, EnvelopPanelComp* owner = nullptr);

    void setEnvelope (const Record&);
    const Record& getEnvelope() const noexcept { return record; }
    void setSelectedPoint (int handle);
    int getSelectedPoint() const noexcept { return selected; }
    void setOwner (EnvelopPanelComp* owner) noexcept { panel = owner; }

    /** Recomputes the plot area and scales from the size, then places the points again. */
    void updateLayout();

    juce::Point<float> getHandlePosition (int handle) const;
    float getSegmentWidth() const noexcept { return segmentWidth; }
    juce::Label& getReadout() noexcept { return readout; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    void placePoints();
    void dragHandle (float dx, float dy);
    static juce::Rectangle<float> squareAround (juce::Point<float> p);

    int selected = none;
    int mode;
    juce::Point<float> pointA, pointD, pointS, pointS2, pointR;
    float minX = 5.0f, segmentWidth = 0.0f, minY = 5.0f, maxY = 5.0f;
    juce::Point<float> startPoint, endPoint;
    juce::Point<int> lastDrag;
    float timePerPixel = 1.0f, levelPerPixel = 1.0f, levelOffset = 0.0f;
    juce::Label readout;
    juce::Rectangle<float> plotArea;
    Record record;
    EnvelopPanelComp* panel = nullptr;
};
} // namespace rui_components
