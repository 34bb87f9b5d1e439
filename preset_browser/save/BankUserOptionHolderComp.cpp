/*
 * Keeps the bank box in step with the handler's bank list: setBanks refills the box from
 * handler.getBankNames and reports the chosen bank back to the handler, seeding "User" when the
 * list is empty. The "+" button opens a hidden text editor laid over it. Return or focus loss
 * commits the trimmed name through commitTypedBank, which creates the bank folder first and only
 * then adds the name to the handler's list and selects it; Escape just hides the editor. A refused
 * name reaches the owner through onBankNameRefused, and only when Return was pressed.
 */
#include "preset_browser/save/BankUserOptionHolderComp.h"

#include "plugin_core/presets/KQPresetHandler.h"
#include "plugin_core/presets/PresetPaths.h"
#include "ui_kit/fonts/Typefaces.h"
#include "ui_kit/lookandfeel/Palette.h"

namespace
{
// The bank seeded into an empty bank list, so the box never stays empty.
const juce::String kDefaultBank{"User"};
} // namespace

BankUserOptionHolderComp::BankUserOptionHolderComp (const juce::String& title, KQPresetHandler& presetHandler)
    : handler (presetHandler), titleLabel ({}, title), font (getMyriadRegularTypeface())
{
    bankBox.setColour (juce::ComboBox::backgroundColourId, juce::Colour (Palette::saveFieldBackground));

    addButton.setTextJustification (juce::Justification::centred);
    // "+" acts as a plain push button: it only opens the editor and keeps no on or off state.
    addButton.setClickingTogglesState (false);
    addButton.addListener (this);

    nameEditor.setFont (font);
    // Typed bank names are capped at kMaxBankNameLength (16) characters.
    nameEditor.setInputRestrictions (kMaxBankNameLength);
    nameEditor.setPopupMenuEnabled (false);
    nameEditor.addListener (this);

    addAndMakeVisible (titleLabel);
    addAndMakeVisible (bankBox);
    addAndMakeVisible (addButton);
    // Added hidden; only openNameEditor shows it.
    addChildComponent (nameEditor);

    setBanks (handler.getSelectedBank());
}

BankUserOptionHolderComp::~BankUserOptionHolderComp()
{
    nameEditor.removeListener (this);
    addButton.removeListener (this);
}

void BankUserOptionHolderComp::setBanks (const juce::String& bankName)
{
    // The box is rebuilt from scratch on each call, so banks removed from the handler's list
    // disappear too.
    bankBox.clear (juce::dontSendNotification);
    const auto banks = handler.getBankNames();

    if (banks.isEmpty())
    {
        bankBox.addItem (kDefaultBank, 1);
        bankBox.setSelectedId (1, juce::dontSendNotification);
        // The seeded bank is written back to the handler, so the next call finds it listed;
        // whether its folder could be created is not checked here.
        handler.setBankNames (juce::StringArray (kDefaultBank));
        handler.setSelectedBank (kDefaultBank);
        (void)createBankFolder (kDefaultBank);
        return;
    }

    int id = 1;
    // Empty names get no item and use no id, so ids stay consecutive: {"User", "", "Drums"} gives
    // ids 1 and 2.
    for (const auto& bank : banks)
        if (bank.isNotEmpty())
            bankBox.addItem (bank, id++);

    if (banks.indexOf (bankName) > 0)
        bankBox.setText (bankName, juce::dontSendNotification);
    else
        bankBox.setSelectedItemIndex (0, juce::dontSendNotification);

    handler.setSelectedBank (bankName);
}

bool BankUserOptionHolderComp::createBankFolder (const juce::String& bankName)
{
    // The library's rules decide what may become a folder: never a path, "..", or a link.
    if (!PresetPaths::isValidNewBankName (bankName))
        return false;

    const auto folder = PresetPaths::getBankFolder (bankName);
    // Succeeds for a folder that already exists; fails when the library gives no folder for the
    // name or the directory cannot be created.
    return folder.has_value() && (folder->isDirectory() || folder->createDirectory().wasOk());
}

void BankUserOptionHolderComp::openNameEditor()
{
    // Cleared so text from an earlier, abandoned attempt does not reappear.
    nameEditor.clear();
    // Laid over the "+" button at half the group's width: 140 pixels in the 280-wide group of the
    // save form.
    nameEditor.setBounds (addButton.getX(), addButton.getY(), (int)((float)getWidth() * 0.5f),
                          addButton.getHeight());
    nameEditor.setVisible (true);
    nameEditor.setCaretVisible (true);
    nameEditor.grabKeyboardFocus();
}

void BankUserOptionHolderComp::closeNameEditor()
{
    nameEditor.setVisible (false);
    resized();
}

void BankUserOptionHolderComp::commitTypedBank (bool reportRefusal)
{
    // Hiding the editor moves the focus away, which calls back here: only the first call counts.
    if (!nameEditor.isVisible())
        return;

    // Surrounding spaces are dropped, so "  Drums " becomes bank "Drums" and a name of only spaces
    // is ignored.
    const auto typed = nameEditor.getText().trim();
    closeNameEditor();

    if (typed.isEmpty())
        return;

    // The folder comes first: a name the library refuses never enters the handler's bank list.
    if (!createBankFolder (typed))
    {
        // Only Return reports a refusal; a focus loss drops a refused name silently.
        if (reportRefusal && onBankNameRefused)
            onBankNameRefused (typed);
        return;
    }

    auto banks = handler.getBankNames();
    banks.addIfNotAlreadyThere (typed);
    handler.setBankNames (banks);
    setBanks (typed);
}

void BankUserOptionHolderComp::buttonClicked (juce::Button* button)
{
    if (button == &addButton)
        openNameEditor();
}

void BankUserOptionHolderComp::textEditorReturnKeyPressed (juce::TextEditor&)
{
    commitTypedBank (true);
}

void BankUserOptionHolderComp::textEditorFocusLost (juce::TextEditor&)
{
    commitTypedBank (false);
}

void BankUserOptionHolderComp::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    // Hiding without committing; the focus loss that follows finds the editor hidden and does
    // nothing.
    closeNameEditor();
}

void BankUserOptionHolderComp::resized()
{
    titleLabel.setBounds (0, 0, 80, 20);
    // 80 pixels wide gives a font height of 12.
    titleLabel.setFontHeight ((float)titleLabel.getWidth() * 0.15f);
    addButton.setBounds (titleLabel.getRight(), 0, 30, 20);
    bankBox.setBounds (0, 35, 280, 25);
}
