/*
 * Builds the number field: the constructor styles the slider through applyFieldStyle and installs
 * the field's own look-and-feel, which the destructor removes again. Entering with the mouse takes
 * the keyboard focus, so keyPressed can step the value with the arrow keys.
 */
#include "ui_kit/widgets/NumberBox.h"

#include "ui_kit/lookandfeel/Palette.h"

#include <cmath>

NumberBox::NumberBox()
{
    applyFieldStyle (*this);
    setLookAndFeel (&lookAndFeel);
}

void NumberBox::applyFieldStyle (juce::Slider& slider)
{
    slider.setSliderStyle (juce::Slider::LinearBarVertical);
    slider.setSliderSnapsToMousePosition (false);
    // 500 pixels of drag cover the whole range.
    slider.setMouseDragSensitivity (500);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 96, 32);
    // Sliders decline the focus by default; the field takes it when the mouse enters.
    slider.setWantsKeyboardFocus (true);

    slider.setColour (juce::Slider::trackColourId, juce::Colours::transparentBlack);
    slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    slider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (Palette::numberBoxText));
    slider.setColour (juce::Slider::thumbColourId, juce::Colour (Palette::numberBoxThumb));
}

NumberBox::~NumberBox()
{
    // Cleared before the lookAndFeel member is destroyed, so the slider is not left pointing at
    // it.
    setLookAndFeel (nullptr);
}

void NumberBox::mouseEnter (const juce::MouseEvent&)
{
    grabKeyboardFocus();
}

bool NumberBox::keyPressed (const juce::KeyPress& key)
{
    // A power of ten close to a hundredth of the range, in single precision.
    const auto range = (float)(getMaximum() - getMinimum());
    // For a range of 50: 50 / 100 = 0.5, log10 gives about -0.301, and 10 to that power is about
    // 0.5 again.
    const auto step = std::pow (10.0f, std::log10 (range / 100.0f));

    if (key == juce::KeyPress::upKey)
        setValue (getValue() + step, juce::sendNotificationAsync);
    else if (key == juce::KeyPress::downKey)
        setValue (getValue() - step, juce::sendNotificationAsync);

    // Returning true for every key keeps other keys from reaching parent components.
    return true;
}
