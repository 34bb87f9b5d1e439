#pragma once

#include "preset_browser/alerts/AlertComponent.h"
#include "preset_browser/alerts/LentDialog.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Asks a question (or tells something) with an owner's AlertComponent in a modal dialog: the
    panel is sized 322 x 165, laid out and lent to the dialog (LentDialog), then taken back when
    the dialog ends, so one panel serves every question its owner asks.

    The owner keeps the panel and this object as members, the panel declared first. Message
    thread.
*/
class AlertDialog
{
public:
    explicit AlertDialog (AlertComponent& panelToLend) : panel (panelToLend), lent (panelToLend) {}

    /** Shows the panel in a modal dialog with this title; a dialog still open is closed first, and
        its answer is dropped. Returns at once; `onEnd` runs later with the dialog's return value
        (0 for escape or the close button), after the panel was taken back. */
    void show (const juce::String& title, std::function<void (int result)> onEnd,
               juce::Component* centreAround = nullptr);

    /** The open dialog window; null when none is open. */
    juce::DialogWindow* getWindow() const noexcept { return lent.getWindow(); }

    static constexpr int kTitleBarHeight = LentDialog::kTitleBarHeight;

private:
    AlertComponent& panel;
    LentDialog lent;

    JUCE_DECLARE_NON_COPYABLE (AlertDialog)
};
