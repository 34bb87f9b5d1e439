#pragma once

#include "editor/lcd/EnvelopeValues.h"
#include "editor/lcd/HandleGrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** The ADSR curve with draggable handles: attack peak, decay end, sustain end and release end.

    The drawing width less 10 pixels is five segments: attack, decay and sustain time each take
    up to one, a fixed segment holds the sustain, release takes up to one. A drag moves the
    selected handle (later handles follow it) and reports the new values; a press that hits no
    handle keeps the last selection, so a drag anywhere moves that handle. The release handle
    moves twice as far as the pointer, a feel the instrument has always had.

    The view holds values only; the page that owns it converts them to and from parameters.
    Message thread.
*/
class EnvelopComp : public juce::Component
{
public:
    /** Handle numbers, as the values' record counts its fields. */
    enum Handle
    {
        attackHandle = 2,
        decayHandle = 3,
        sustainHandle = 4,
        releaseHandle = 6
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** After every drag step. */
        virtual void envelopeChanged (EnvelopComp* envelope) = 0;
        /** A press that may start a drag, and its release. */
        virtual void envelopeDragStarted (EnvelopComp*) {}
        virtual void envelopeDragEnded (EnvelopComp*) {}
    };

    EnvelopComp();

    void setAttack (float attack);
    void setDecay (float decay);
    void setSustainLevel (float level);
    void setSustainTime (float time);
    void setRelease (float release);
    /** 0 straight segments, anything else curved. */
    void setSlope (int newSlope);
    int getSlope() const noexcept { return slope; }

    EnvelopeValues getValues() const noexcept { return values; }
    int getSelectedHandle() const noexcept { return selected; }
    /** Where a handle is drawn: 1 attack peak ... 5 release end (P1 to P5). */
    juce::Point<float> getPoint (int index) const;
    float getSegmentWidth() const noexcept { return segmentWidth; }
    float getBaseline() const noexcept { return baseline; }

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** Handle positions from the values; repaints. */
    void updateShape();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    static constexpr float kMinimum = 5.0f; // smallest x and y of any handle

    /** Index of the handle's point (P1, P2, P3 or P5), or -1. */
    static int pointIndexOf (int handle) noexcept;
    void dragSelected (int dx, int dy);

    int selected = attackHandle;
    std::array<juce::Point<float>, 5> points; // P1 attack peak ... P5 release end
    float segmentWidth = 0.0f;
    float baseline = kMinimum;
    juce::Point<float> startPoint;
    juce::Point<float> endPoint;
    HandleGrip::DragSteps steps;
    int slope = 1;
    juce::ListenerList<Listener> listeners; // called last added first
    EnvelopeValues values;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvelopComp)
};
