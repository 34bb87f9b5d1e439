/*
 * A slider whose text passes through optional formatter and parser functions, falling back to the
 * slider's own conversion when they are empty. The arrow keys step the value while the slider has
 * the focus, which it takes whenever the mouse enters.
 */
#include "editor/lcd/NumberBoxComp.h"

#include "ui_kit/widgets/NumberBox.h"

namespace
{
constexpr float kStepsPerRange = 100.0f;
} // namespace

NumberBoxComp::NumberBoxComp (const juce::String& name) : juce::Slider (name)
{
    NumberBox::applyFieldStyle (*this);
}

juce::String NumberBoxComp::getTextFromValue (double value)
{
    if (textFormatter)
        return textFormatter (value);
    return juce::Slider::getTextFromValue (value);
}

double NumberBoxComp::getValueFromText (const juce::String& text)
{
    if (textParser)
        return textParser (text);
    return juce::Slider::getValueFromText (text);
}

bool NumberBoxComp::keyPressed (const juce::KeyPress& key)
{
    // Example: a range of 0 to 10 gives a step of 0.1 per key press.
    const auto step = (float)(getMaximum() - getMinimum()) / kStepsPerRange;

    if (key == juce::KeyPress::upKey || key == juce::KeyPress::downKey)
    {
        const auto direction = key == juce::KeyPress::upKey ? 1.0 : -1.0;
        // A drag notification around the change makes its parameter attachment send it as one
        // host gesture, as a typed value is.
        const ScopedDragNotification gesture (*this);
        // The notification is synchronous, so the change is handled before the gesture object
        // closes the gesture.
        setValue (getValue() + direction * (double)step, juce::sendNotificationSync);
    }

    return true;
}

void NumberBoxComp::mouseEnter (const juce::MouseEvent&)
{
    grabKeyboardFocus();
}
