#include "ui_kit/widgets/NumberBox.h"

#include <cmath>

NumberBox::NumberBox()
{
    setSliderStyle (juce::Slider::LinearBarVertical);
    setSliderSnapsToMousePosition (false);
    setMouseDragSensitivity (500);
    setTextBoxStyle (juce::Slider::TextBoxBelow, false, 96, 32);

    setColour (juce::Slider::trackColourId, juce::Colour (0x00000000));
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000));
    setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xfff5f5f5));
    // Cornflower blue (100, 149, 237) at half brightness per channel.
    setColour (juce::Slider::thumbColourId, juce::Colour (0xff324a76));

    setLookAndFeel (&lookAndFeel);
}

NumberBox::~NumberBox()
{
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
    const auto step = std::pow (10.0f, std::log10 (range / 100.0f));

    if (key == juce::KeyPress::upKey)
        setValue (getValue() + step, juce::sendNotificationAsync);
    else if (key == juce::KeyPress::downKey)
        setValue (getValue() - step, juce::sendNotificationAsync);

    return true;
}
