#pragma once

#include "preset_browser/alerts/LentDialog.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class SaveComponent;

/** The modal "Save New Preset" dialog that the editor opens around its save form.

    The editor keeps the form and one of these as members (the form declared first). open()
    refills the form from the current preset, sizes it 1000 x 640 and lends it to a modal dialog
    (LentDialog: the program's dialog look, escape closes it). When the dialog ends, however it
    ends, the form is taken back (it is never deleted) and `onClosed` runs; the editor turns its
    preset bar's save button off there. A dialog still open when this object goes (the editor
    closed meanwhile) is deleted with the form taken back, and its late answer reaches nobody.
    Message thread.
*/
class SavePresetDialog
{
public:
    explicit SavePresetDialog (SaveComponent& formToLend);

    /** Opens the dialog (a dialog still open is closed first, without calling its onClosed). */
    void open (std::function<void()> onClosed);

    /** The open window; null when none is open. */
    juce::DialogWindow* getWindow() const noexcept { return lent.getWindow(); }

private:
    SaveComponent& form;
    LentDialog lent;

    JUCE_DECLARE_NON_COPYABLE (SavePresetDialog)
};
