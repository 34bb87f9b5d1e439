/*
 * Each time the dialog opens, the lent save form is refilled from the current preset and resized.
 * The optional onClosed callback runs when the dialog ends; its result code is ignored.
 */
#include "preset_browser/save/SavePresetDialog.h"

#include "preset_browser/save/SaveComponent.h"

SavePresetDialog::SavePresetDialog (SaveComponent& formToLend) : form (formToLend), lent (formToLend) {}

void SavePresetDialog::open (std::function<void()> onClosed)
{
    form.fillFromCurrentPreset();
    form.setSize (SaveComponent::kWidth, SaveComponent::kHeight);

    lent.show ("Save New Preset",
               [onClosed = std::move (onClosed)] (int)
               {
                   if (onClosed)
                       onClosed();
               });
}
