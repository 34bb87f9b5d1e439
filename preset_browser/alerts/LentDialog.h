#pragma once

#include "ui_kit/tooltipwindow/KQDialogWindowLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Lends a panel its owner keeps to a modal dialog window and takes it back when the dialog
    ends, so that one panel serves every time that dialog opens. The alert panel's dialogs
    (AlertDialog) and the "Save New Preset" dialog (SavePresetDialog) both open through this.

    The window is launched asynchronously in the program's dialog look (a grey background,
    escape closes it, no native title bar, not resizable, a 32-pixel title bar), centred on the
    screen or over a component the caller names, and deletes itself when it is dismissed; it
    never owns (or deletes) the panel. The owner keeps the panel and this object as members, the
    panel declared first: when the owner goes while a dialog is open (an editor closed in the
    middle of a question), this object takes the panel back and deletes the window, and the
    answer that arrives later reaches nobody. Message thread.
*/
class LentDialog
{
public:
    explicit LentDialog (juce::Component& panelToLend) : panel (panelToLend) {}
    ~LentDialog();

    /** Shows the panel, at its current size, in a modal dialog with this title, centred over
        `centreAround` (the screen when null). A dialog still open is closed first, and its answer
        is dropped. Returns at once; `onEnd` runs later with the dialog's return value (0 for
        escape or the close button), after the panel was taken back. */
    void show (const juce::String& title, std::function<void (int result)> onEnd,
               juce::Component* centreAround = nullptr);

    /** The open dialog window; null when none is open. */
    juce::DialogWindow* getWindow() const noexcept { return window.getComponent(); }

    static constexpr int kTitleBarHeight = 32;

private:
    juce::DialogWindow* launch (const juce::String& title, juce::Component* centreAround);
    void closeOpenWindow();
    void takeBack (juce::DialogWindow& from);
    void finished (juce::DialogWindow* endedWindow, int endedSerial, int result,
                   const std::function<void (int)>& onEnd);

    juce::Component& panel;
    KQDialogWindowLookAndFeel lookAndFeel;
    juce::Component::SafePointer<juce::DialogWindow> window;
    /** Counts the dialogs shown. A dialog is known by its number, not its address: a replaced
        window's answer arrives after it was deleted, and the new window may sit at its address. */
    int serial = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (LentDialog)
    JUCE_DECLARE_NON_COPYABLE (LentDialog)
};
