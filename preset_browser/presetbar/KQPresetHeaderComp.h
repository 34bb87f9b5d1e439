#pragma once

#include "plugin_core/presets/KQPresetHandler.h"
#include "preset_browser/alerts/NoticeDialog.h"
#include "preset_browser/presetbar/PopupMenuLookAndFeel.h"
#include "ui_kit/widgets/KQImageButton.h"
#include "ui_kit/widgets/KQLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The preset bar in the editor's header: previous and next carets, a name box showing the
    current preset (with " *" while it is modified), and three toggle buttons that open the
    preset browser, save the preset and mark it as a favourite. A press in the name box opens the
    preset menu, which the bar builds from the preset handler's lists; the handler performs the
    choice.

    Everything goes through the preset handler; the bar follows it through the handler's refresh
    and favourites values. It sends a change message at the start of every button click (the
    header closes its macro panel then). The editor tells the bar, without notification, when the
    browser opens or closes (showBrowserOpen: the browser button always shows whether the browser
    is open) and when the save dialog closes (showSaveDialogClosed).

    What fails says so in the program's alert panel and changes nothing: a save that could not
    be written keeps the file and the " *" mark; a favourite that could not be written leaves the
    heart as it was; a preset whose file is no preset, or is gone, is not loaded: chosen in the
    menu, the current one stays; met by the carets, it is stepped past to the next one that loads
    in the same direction (the current one stays when none does), and the alert names it. Message
    thread.
*/
class KQPresetHeaderComp : public juce::Component,
                           public juce::ChangeBroadcaster,
                           private juce::Button::Listener,
                           private juce::Value::Listener
{
public:
    explicit KQPresetHeaderComp (KQPresetHandler& handler);
    ~KQPresetHeaderComp() override;

    /** Shows the current preset's name (" *" while modified) and its favourite state. */
    void refreshPresetName();

    /** The browser button on or off as the browser is open or not, without notification; a
        browser that closes turns the save button off too. */
    void showBrowserOpen (bool isOpen);

    /** The save button off, without notification: the "Save New Preset" dialog closed. */
    void showSaveDialogClosed();

    /** The preset menu: the sub-menus "Factory Presets" and "User Presets" (item ids from
        KQPresetHandler::PresetMenuItems), "Save" (only for a user preset), "Save as...",
        "Browse Favorites Only" (ticked while set) and "Reveal Preset Folder in Explorer". */
    juce::PopupMenu buildPresetMenu();

    /** Opens the preset menu at the mouse position and returns at once; the choice is performed
        later, by the bar (which reports failures) or, when the bar is gone by then, by the
        handler. */
    void showPresetMenu();

    /** Performs a choice of the preset menu as the bar's own buttons do. */
    void performMenuChoice (int itemId, int factoryCountWhenOpened);

    juce::Label& getNameLabel() noexcept { return nameLabel; }
    juce::Button& getBrowserButton() noexcept { return *browserButton; }
    juce::Button& getSaveButton() noexcept { return *saveButton; }
    juce::Button& getFavouriteButton() noexcept { return *favouriteButton; }
    juce::Button& getPreviousButton() noexcept { return previousButton; }
    juce::Button& getNextButton() noexcept { return nextButton; }
    juce::Component& getNameBox() noexcept { return nameBox; }
    juce::Component& getCaretDownIcon() noexcept { return *caretDownIcon; }
    /** The bar's alert (null panel until the first failure) and its open dialog. */
    AlertComponent* getNoticePanel() const noexcept { return notice.getPanel(); }
    juce::DialogWindow* getNoticeDialog() const noexcept { return notice.getWindow(); }

    void mouseDown (const juce::MouseEvent& event) override;
    void resized() override;

private:
    void buttonClicked (juce::Button* button) override;
    void valueChanged (juce::Value& value) override;
    void refreshFavourite();
    void saveCurrentPreset();
    void reportRefused (KQPresetHandler::LoadProblem problem);
    /** Previous (-1) or next (+1), reporting the presets it could not load. */
    void step (int direction);

    KQLabel nameLabel{"m_inputLabel", {}};
    std::unique_ptr<KQImageButton> browserButton, saveButton, favouriteButton, caretDownIcon;
    juce::ImageButton nameBox, previousButton, nextButton;
    KQPresetHandler& handler;
    PopupMenuLookAndFeel menuLook;
    NoticeDialog notice;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KQPresetHeaderComp)
};
