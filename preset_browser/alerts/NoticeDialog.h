#pragma once

#include "preset_browser/alerts/AlertComponent.h"
#include "preset_browser/alerts/AlertDialog.h"

#include <memory>

/** Tells the user something in the program's alert panel, with one "Ok": a failed save, a preset
    that could not be loaded. The panel and its dialog are built when first needed (most sessions
    never show one) and serve every notice of their owner; a notice still open is replaced.
    Message thread.
*/
class NoticeDialog
{
public:
    NoticeDialog() = default;
    ~NoticeDialog();

    /** Shows the message in a modal dialog with this title and returns at once. */
    void show (const juce::String& title, const juce::String& message);

    /** The panel (null until the first notice) and the open dialog (null while none is open). */
    AlertComponent* getPanel() const noexcept { return panel.get(); }
    juce::DialogWindow* getWindow() const noexcept
    {
        return dialog != nullptr ? dialog->getWindow() : nullptr;
    }

private:
    std::unique_ptr<AlertComponent> panel;
    std::unique_ptr<AlertDialog> dialog;

    JUCE_DECLARE_NON_COPYABLE (NoticeDialog)
};
