/*
 * Wraps the number box slider so that a page can set its range, decimals and suffix before binding
 * it to a parameter.
 */
#include "editor/lcd/LCDDisplayNumberBox.h"

LCDDisplayNumberBox::LCDDisplayNumberBox (const juce::String& name)
    : LCDDisplayChildComp (name), slider (name)
{
    // The text can be typed into, and the up-down cursor shows that the value can be dragged.
    slider.setTextBoxIsEditable (true);
    slider.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    addAndMakeVisible (slider);
}

void LCDDisplayNumberBox::setRange (double minimum, double maximum, double interval)
{
    slider.setRange (minimum, maximum, interval);
}

void LCDDisplayNumberBox::setDecimals (int places)
{
    slider.setNumDecimalPlacesToDisplay (places);
    // Redrawn at once, so the new number of decimals shows without waiting for a value change.
    slider.updateText();
}

void LCDDisplayNumberBox::setSuffix (const juce::String& suffix)
{
    const auto text = " " + suffix;
    // Compared with the blank already prefixed, so setting an unchanged suffix does nothing.
    if (slider.getTextValueSuffix() != text)
        slider.setTextValueSuffix (text);
}

void LCDDisplayNumberBox::enableMappingOverlay (ExtendedCompMappingManager& overlays)
{
    addMappingOverlay (overlays);
}

void LCDDisplayNumberBox::resized()
{
    fillWith (slider);
}
