/*
 * Gives each toggle button its own look-and-feel member, attached in the constructor and detached
 * in the destructor before the member is destroyed.
 */
#include "ui_kit/generic/KQToggleButton.h"

namespace rui_components
{
KQToggleButton::KQToggleButton (const juce::String& buttonText) : juce::ToggleButton (buttonText)
{
    setLookAndFeel (&lookAndFeel);
}

KQToggleButton::~KQToggleButton()
{
    setLookAndFeel (nullptr);
}
} // namespace rui_components
