#include "ui_kit/widgets/NumberBox.h"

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
    slider.setMouseDragSensitivity (500);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 96, 32);
    // Sliders decline the focus by default; the field takes it when the mouse enters.
    slider.setWantsKeyboardFocus (true);

    slider.setColour (juce::Slider::trackColourId, juce::Colour (0x00000000));
    slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000));
    slider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xfff5f5f5));
    // Cornflower blue (100, 149, 237) at half brightness per channel.
    slider.setColour (juce::Slider::thumbColourId, juce::Colour (0xff324a76));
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
