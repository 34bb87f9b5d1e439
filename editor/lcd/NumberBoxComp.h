#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The number field of the LCD pages: a vertical-bar slider covered by its editable text, drawn
    by the page's look-and-feel (NumberBox's field behaviour, without NumberBox's own look).

    Dragging (500 pixels for the full range), typing, and the arrow keys while the mouse is over
    it change the value. Every user change reaches a bound parameter as one host gesture.

    A field may format and read its text itself (the time fields do): `textFormatter` replaces
    the slider's text (and its suffix), `textParser` reads typed text back. Message thread.
*/
class NumberBoxComp : public juce::Slider
{
public:
    explicit NumberBoxComp (const juce::String& name);

    /** Value to text; when set, no suffix is added. */
    std::function<juce::String (double)> textFormatter;
    /** Typed text to value; when set, used in place of the slider's own reading. */
    std::function<double (const juce::String&)> textParser;

    juce::String getTextFromValue (double value) override;
    double getValueFromText (const juce::String& text) override;

    /** Up and down step by a hundredth of the range, each step one complete host gesture; every
        key is consumed, so nothing else reacts to keys while the field has the focus. */
    bool keyPressed (const juce::KeyPress& key) override;

    /** Takes the keyboard focus, so the arrow keys reach the field under the mouse. */
    void mouseEnter (const juce::MouseEvent&) override;
};
