#pragma once

#include "ui_kit/tooltipwindow/KQDialogWindowLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class SaveComponent;

/** The modal "Save New Preset" dialog that the editor opens around its save form.

    The editor keeps the form and one of these as members (the form declared first). open()
    refills the form from the current preset, sizes it 1000 x 640 and launches a self-deleting
    modal window (title "Save New Preset", background 0xff484848, escape closes it, no native
    title bar, not resizable, a 32-pixel title bar in the program's dialog look) that shows the
    form without owning it. When the window ends, however it ends, the form is taken back (it is
    never deleted) and `onClosed` runs; the editor turns its preset bar's browser and save
    buttons off there. A window still open when this object goes (the editor closed meanwhile)
    is deleted with the form taken back, and its late answer reaches nobody. Message thread.
*/
class SavePresetDialog
{
public:
    explicit SavePresetDialog (SaveComponent& formToLend) : form (formToLend) {}
    ~SavePresetDialog();

    /** Opens the dialog (a dialog still open is closed first, without calling its onClosed). */
    void open (std::function<void()> onClosed);

    /** The open window; null when none is open. */
    juce::DialogWindow* getWindow() const noexcept { return window.getComponent(); }

private:
    void takeBack (juce::DialogWindow& from);
    void finished (juce::DialogWindow* endedWindow, int endedSerial, const std::function<void()>& onClosed);

    SaveComponent& form;
    KQDialogWindowLookAndFeel lookAndFeel;
    juce::Component::SafePointer<juce::DialogWindow> window;
    /** Counts the dialogs opened; a replaced window's late answer carries an old number. */
    int serial = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SavePresetDialog)
    JUCE_DECLARE_NON_COPYABLE (SavePresetDialog)
};
