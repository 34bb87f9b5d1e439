#pragma once

#include "editor/lcd/HandleGrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The pitch envelope as the oscillator page shows it. Levels are fractions of the drawing
    height around its centre line (-0.5 bottom, 0.5 top), positions fractions of its usable
    width. */
struct PitchEnvelopeValues
{
    float startPosition = 0.0f;
    float initialLevel = 1.0f;
    float time = 0.5f;
    float endLevel = 0.0f;
};

/** The oscillator's pitch envelope with two handles: the initial pitch offset (dragged up and
    down) and the time it takes to glide back (dragged sideways).

    While the user drags, setters are ignored, so refreshes cannot pull a handle from under the
    pointer. The time handle is drawn at usable width x time but dragged relative to its start,
    so a time that comes back from the page lands a little left of where the drag left it; the
    instrument has always behaved so. Message thread.
*/
class NewPitchEnvComponent : public juce::Component
{
public:
    enum Handle
    {
        initialLevelHandle = 1,
        timeHandle = 2
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** After every drag step. */
        virtual void pitchEnvelopeChanged (NewPitchEnvComponent* view) = 0;
        /** A press that may start a drag, and its release. */
        virtual void pitchEnvelopeDragStarted (NewPitchEnvComponent*) {}
        virtual void pitchEnvelopeDragEnded (NewPitchEnvComponent*) {}
    };

    NewPitchEnvComponent();

    /** Both ignored while the user drags. */
    void setTime (float time);
    void setInitialLevel (float level);

    PitchEnvelopeValues getValues() const noexcept { return values; }
    bool isDragging() const noexcept { return dragging; }
    int getSelectedHandle() const noexcept { return selected; }
    /** 1: the initial-level handle, 2: the time handle. */
    juce::Point<float> getPoint (int handle) const noexcept { return handle == timeHandle ? p2 : p1; }
    float getStartX() const noexcept { return startX; }
    float getUsableWidth() const noexcept { return usableWidth; }
    float getCentreY() const noexcept { return centreY; }

    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

    /** Handle positions from the values; repaints. */
    void updateShape();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    static constexpr float kMinimumY = 5.0f;

    void dragSelected (int dx, int dy);

    int selected = initialLevelHandle;
    juce::Point<float> p1;
    juce::Point<float> p2;
    float startX = 0.0f;
    float usableWidth = 0.0f;
    float bottom = 0.0f;
    float centreY = 0.0f;
    HandleGrip::DragSteps steps;
    bool dragging = false;
    juce::ListenerList<Listener> listeners; // called last added first
    PitchEnvelopeValues values;
    juce::Font font;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NewPitchEnvComponent)
};
