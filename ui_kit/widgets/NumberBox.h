#pragma once

#include "ui_kit/lookandfeel/CustomNumberBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A number field: a vertical-bar slider covered by its editable text box, changed by dragging
    (500 pixels for the full range), by typing, or by the arrow keys while the mouse is over it.
    The owner sets the range, value and text formatting. Message thread.
*/
class NumberBox : public juce::Slider
{
public:
    NumberBox();
    ~NumberBox() override;

    /** The field's behaviour and colours, for other sliders that are number fields too: vertical
        bar, no jump to the mouse, 500 pixels of drag for the full range, an editable 96 x 32 text
        box, keyboard focus wanted, transparent track and outline, light text. */
    static void applyFieldStyle (juce::Slider& slider);

    /** Takes the keyboard focus so the arrow keys reach the box while the mouse is over it. */
    void mouseEnter (const juce::MouseEvent&) override;

    /** Up and down arrows step the value by a hundredth of the range (asynchronous notification,
        no drag-end callback). Every key is consumed. */
    bool keyPressed (const juce::KeyPress&) override;

private:
    juce::CustomNumberBox lookAndFeel;
};
