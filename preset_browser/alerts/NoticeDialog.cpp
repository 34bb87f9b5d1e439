#include "preset_browser/alerts/NoticeDialog.h"

NoticeDialog::~NoticeDialog()
{
    // The dialog goes first: it gives the panel back before the panel is deleted.
    dialog.reset();
}

void NoticeDialog::show (const juce::String& title, const juce::String& message)
{
    if (panel == nullptr)
    {
        panel = std::make_unique<AlertComponent> (0, title, message);
        dialog = std::make_unique<AlertDialog> (*panel);
    }

    panel->setMode (0);
    panel->setMessage (message);
    dialog->show (title, {});
}
