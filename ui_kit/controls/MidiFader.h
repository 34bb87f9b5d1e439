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
    /** Without a text box from the start: the framework's default slider would make one, and
        make it again on every look-and-feel change, for a slider that is never read. */
    MidiFader() : juce::Slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox) {}

    /** Draws nothing: the owning control shows the picture of the current value. */
    void paint (juce::Graphics&) override {}

    /** A mark the editor writes when it binds the slider: false once it is bound as a slider
        (a knob, fader or wheel), true for a slider that stands for a button. Changes nothing by
        itself. Message thread. */
    void setIsButton (bool isNowButton) noexcept { isButtonMark = isNowButton; }
    bool isButton() const noexcept { return isButtonMark; }

private:
    bool isButtonMark = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiFader)
};
