#pragma once

#include "ui_kit/widgets/KQImageToggleButton.h"

/** The invisible button inside an image button control: it holds the toggle value the editor
    binds to the host parameter, carries the radio group, and keeps the control's prepared
    pictures. A click toggles it. The control draws the picture. Message thread.
*/
class MidiButton : public rui_components::KQImageToggleButton
{
public:
    MidiButton();

    /** Only the framework button's own handling. */
    void mouseUp (const juce::MouseEvent& e) override;

protected:
    /** Draws nothing: the owning control paints the picture for this button's state. */
    void paintButton (juce::Graphics&, bool, bool) override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiButton)
};
