/*
 * Wraps a toggling text button that fills the widget's whole area.
 */
#include "editor/lcd/LCDDisplayButton.h"

LCDDisplayButton::LCDDisplayButton (const juce::String& name) : LCDDisplayChildComp (name), button (name)
{
    button.setClickingTogglesState (true);
    addAndMakeVisible (button);
}

void LCDDisplayButton::resized()
{
    fillWith (button);
}
