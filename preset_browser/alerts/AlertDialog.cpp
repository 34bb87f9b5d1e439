/*
 * Sizes and lays out the owner's alert panel, then lends it to a modal dialog.
 */
#include "preset_browser/alerts/AlertDialog.h"

void AlertDialog::show (const juce::String& title, std::function<void (int result)> onEnd,
                        juce::Component* centreAround)
{
    panel.setSize (AlertComponent::kWidth, AlertComponent::kHeight);
    // Laid out even when the size is unchanged, so the buttons follow the latest setMode.
    panel.resized();
    lent.show (title, std::move (onEnd), centreAround);
}
