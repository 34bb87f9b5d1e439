/*
 * Sets the button so a click flips its toggle state; mouse releases go straight to juce::Button.
 */
#include "ui_kit/controls/MidiButton.h"

MidiButton::MidiButton() : rui_components::KQImageToggleButton ({})
{
    setClickingTogglesState (true);
}

void MidiButton::mouseUp (const juce::MouseEvent& e)
{
    juce::Button::mouseUp (e);
}
