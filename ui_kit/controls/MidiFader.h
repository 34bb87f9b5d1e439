#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The invisible slider inside every image control. It holds the control's value, takes the
    mouse gestures of knobs and faders (which make it a child covering the whole control) and is
    what the editor binds to the host parameter with the framework's slider attachment; the
    control draws the picture. Message thread.
*/
class MidiFader : public juce::Slider, public juce::ChangeBroadcaster
{
public:
    MidiFader() = default;

    /** Draws nothing: the owning control shows the picture of the current value. */
    void paint (juce::Graphics&) override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiFader)
};
