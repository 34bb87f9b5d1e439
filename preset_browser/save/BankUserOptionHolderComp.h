#pragma once

#include "preset_browser/chips/Item.h"
#include "ui_kit/widgets/KQComboBox.h"
#include "ui_kit/widgets/KQLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class KQPresetHandler;

/** The save form's bank group: the user banks in a box, and a "+" that opens a small editor in
    which the user names a new bank. A new bank is listed, chosen and given its folder at once,
    but only when its name may become a folder below the presets folder (the preset library's
    name rules); a refused name creates nothing. Message thread.
*/
class BankUserOptionHolderComp : public juce::Component,
                                 private juce::Button::Listener,
                                 private juce::TextEditor::Listener
{
public:
    BankUserOptionHolderComp (const juce::String& title, KQPresetHandler& handler);
    ~BankUserOptionHolderComp() override;

    /** Lists the handler's banks and chooses this one (the first when it is not listed, or is the
        first). Without any bank, "User" is listed, chosen and its folder created. Tells the
        handler which bank is chosen. */
    void setBanks (const juce::String& bankName);

    /** Creates the presets folder and the bank's folder when they are missing; false for a name
        the library refuses (nothing is created then). */
    bool createBankFolder (const juce::String& bankName);

    /** The chosen bank, as the box shows it. */
    juce::String getBank() const { return bankBox.getText(); }

    /** Opens the new-bank editor, as a click on "+" does. */
    void openNameEditor();

    /** Runs when a typed bank name was refused, with that name. */
    std::function<void (const juce::String& refusedName)> onBankNameRefused;

    juce::ComboBox& getBankBox() noexcept { return bankBox; }
    juce::Button& getAddButton() noexcept { return addButton; }
    juce::TextEditor& getNameEditor() noexcept { return nameEditor; }

    void resized() override;

    static constexpr int kMaxBankNameLength = 16;

private:
    void buttonClicked (juce::Button* button) override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;
    void textEditorFocusLost (juce::TextEditor& editor) override;

    /** Takes the typed name (when there is one) and closes the editor. */
    void commitTypedBank (bool reportRefusal);
    void closeNameEditor();

    KQPresetHandler& handler;
    KQLabel titleLabel;
    KQComboBox bankBox{"BANK"};
    Item addButton{"   + ", {}};
    juce::Font font;
    juce::TextEditor nameEditor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BankUserOptionHolderComp)
};
