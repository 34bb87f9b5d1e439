/*
 * Runs the save form. The constructor fills the fields from the handler (current name, type
 * categories in TypeCategories order) and routes the bank and tag groups' failures to the form's
 * alert. A SAVE click goes submit, checkFields, presetExists, savePreset: a field problem or a
 * failed write shows a message, while an existing preset raises an overwrite question whose answer
 * arrives later in alertEnded. Only a successful save or CANCEL ends the enclosing DialogWindow,
 * with 1 or 0. messagePanel and alertDialog form one alert shared by every message, so each caller
 * sets the panel's mode and text before showing it.
 */
#include "preset_browser/save/SaveComponent.h"

#include "plugin_core/presets/KQPresetHandler.h"
#include "plugin_core/presets/PresetPaths.h"
#include "preset_browser/BrowserMessages.h"
#include "preset_browser/BrowserPictures.h"
#include "preset_browser/filters/TypeCategories.h"
#include "ui_kit/fonts/Typefaces.h"
#include "ui_kit/lookandfeel/Palette.h"

namespace
{
// Characters cleanName strips from a typed preset name; see cleanName for a worked example.
const juce::String kRemovedCharacters{"/:*?<>|"};
const juce::String kDefaultDesigner{"Kestrovan"};

// Layout: three columns of 280 pixels, 50 apart.
constexpr int kColumnWidth = 280;
constexpr int kFieldHeight = 25;
constexpr int kButtonWidth = 80;
// Save and cancel share this size; resized centres the pair.
constexpr int kSaveButtonHeight = 26;

// Splits a stored tag string on "|" and drops empty pieces: "Pop||Rock|" gives {"Pop", "Rock"}.
juce::StringArray tagWords (const juce::String& tags)
{
    juce::StringArray words;
    words.addTokens (tags, "|", {});
    words.removeEmptyStrings();
    return words;
}
} // namespace

// The texts checkFields picks from; each failing check replaces the text chosen before it.
const juce::String SaveComponent::nameEmptyMessage{"Preset name should not be empty.\n Please enter a name."};
const juce::String SaveComponent::nameInvalidMessage{
    "This preset name cannot be used as a file name.\n Please enter another name."};
const juce::String SaveComponent::designerEmptyMessage{
    "Designer name should not be empty.\n Please enter designer name."};
const juce::String SaveComponent::bankEmptyMessage{
    "Bank should not be empty. Please choose an option \n from Banks dropdown or create a new bank."};
const juce::String SaveComponent::bankInvalidMessage{
    "This bank name cannot be used as a folder name.\n Please choose or create another bank."};
const juce::String SaveComponent::typeEmptyMessage{
    "Type should not be empty. Please choose \n an option from Types dropdown."};
const juce::String SaveComponent::overwriteQuestion{
    "Preset with same name already exist.\n Would you like to overwrite it?"};

SaveComponent::SaveComponent (KQPresetHandler& presetHandler)
    : handler (presetHandler), font (getMyriadRegularTypeface()), bankGroup ("BANK", presetHandler),
      genresGroup (1, "GENRES", presetHandler), stylesGroup (3, "STYLES", presetHandler),
      characteristicsGroup (2, "CHARACTERISTICS", presetHandler)
{
    nameCaption = std::make_unique<KQLabel> (juce::String(), "PRESET NAME");
    nameField = std::make_unique<KQLabel> (juce::String(), "Preset 1");
    designerCaption = std::make_unique<KQLabel> (juce::String(), "DESIGNER");
    designerField = std::make_unique<KQLabel> (juce::String(), kDefaultDesigner);
    typesCaption = std::make_unique<KQLabel> (juce::String(), "TYPES");
    typesBox = std::make_unique<KQComboBox> ("TYPES");
    descriptionCaption = std::make_unique<KQLabel> (juce::String(), "Description");

    // Replaces the "Preset 1" placeholder with the handler's current preset name.
    nameField->setText (handler.getCurrentPresetName(), juce::dontSendNotification);

    for (auto* field : {nameField.get(), designerField.get()})
    {
        // A single click starts editing, and losing focus keeps what was typed.
        field->setEditable (true, false, false);
        field->setColour (juce::Label::backgroundColourId, juce::Colour (Palette::saveFieldBackground));
        field->limitInputLength(); // 32 characters
    }
    // The designer always starts at the default; only fillFromCurrentPreset puts a preset's own
    // designer here.
    designerField->setText (kDefaultDesigner, juce::dontSendNotification);

    typesBox->setColour (juce::ComboBox::backgroundColourId, juce::Colour (Palette::saveFieldBackground));
    // Ids follow category positions plus one (a combo box id may not be 0), so an empty category
    // leaves its id unused instead of shifting the ids after it.
    const auto categories = TypeCategories::ordered (handler.getTypeMap());
    for (int i = 0; i < categories.size(); ++i)
        if (categories[i].isNotEmpty())
            typesBox->addItem (categories[i], i + 1);
    typesBox->setSelectedItemIndex (0, juce::dontSendNotification);

    descriptionEditor.setFont (font);
    descriptionEditor.setColour (juce::TextEditor::backgroundColourId,
                                 juce::Colour (Palette::saveFieldBackground));
    descriptionEditor.setTextToShowWhenEmpty ("Add the description here.",
                                              juce::Colour (Palette::saveDescriptionHint));
    descriptionEditor.setMultiLine (true, true);
    descriptionEditor.setReturnKeyStartsNewLine (true);
    // Caps the description at kMaxDescriptionLength characters.
    descriptionEditor.setInputRestrictions (kMaxDescriptionLength);
    descriptionEditor.setPopupMenuEnabled (false);

    saveButton = std::make_unique<KQTextButton> ("SAVE");
    cancelButton = std::make_unique<KQTextButton> ("CANCEL");
    for (auto* button : {saveButton.get(), cancelButton.get()})
    {
        button->setFontHeight (14.0f); // 16.8 high
        button->setColourType (1);
        // Switched on for good (clicks never toggle it), so both buttons always show the same
        // state.
        button->setToggleState (true, juce::dontSendNotification);
        button->setClickingTogglesState (false);
        button->addListener (this);
    }

    // Built once with a starting text; every use sets its own message before showing it.
    messagePanel = std::make_unique<AlertComponent> (
        0, "Save preset...", "Preset name should not be empty. Please input a valid name.");
    alertDialog = std::make_unique<AlertDialog> (*messagePanel);

    // A bank name refused in the "+" editor reuses the form's bank message.
    bankGroup.onBankNameRefused = [this] (const juce::String&)
    {
        messagePanel->setMode (0);
        showMessage (bankInvalidMessage);
    };

    // A failed tag-file write in any of the three groups shows in the same alert under the tags
    // title.
    for (auto* group : {&genresGroup, &stylesGroup, &characteristicsGroup})
        group->getGroup().onTagsNotWritten = [this] (int kind) { showTagsNotWritten (kind); };

    for (auto* child : std::initializer_list<juce::Component*>{
             nameCaption.get(), nameField.get(), &bankGroup, designerCaption.get(), designerField.get(),
             typesCaption.get(), typesBox.get(), descriptionCaption.get(), &descriptionEditor, &genresGroup,
             &stylesGroup, &characteristicsGroup, saveButton.get(), cancelButton.get()})
        addAndMakeVisible (child);

    // Read once; resized rescales it into background for paint.
    picture = BrowserPictures::read ("Images/TitleBar/New/Modal_Dailog_bg.png");
}

SaveComponent::~SaveComponent()
{
    // The dialog goes first: it gives the message panel back before the panel is deleted.
    alertDialog.reset();
    for (auto* button : {saveButton.get(), cancelButton.get()})
        button->removeListener (this);
}

//==============================================================================
juce::String SaveComponent::cleanName (const juce::String& typed)
{
    // Removes the listed characters, then trims: " My:Preset? " becomes "MyPreset".
    return typed.removeCharacters (kRemovedCharacters).trim();
}

void SaveComponent::fillFromCurrentPreset()
{
    const auto index = handler.getCurrentIndex();
    // Every field is refilled from the handler's record at its current index.
    const auto record = handler.getPresetAt (index);

    nameField->setText (record.name, juce::dontSendNotification);
    // Also tells the handler which bank is chosen, as setBanks always does.
    bankGroup.setBanks (handler.getCurrentBank());
    designerField->setText (record.designer, juce::dontSendNotification);
    descriptionEditor.setText (record.description, false);
    typesBox->setText (record.types, juce::dontSendNotification);
    // Stored tag strings are "|"-joined, the form savePreset writes them in.
    genresGroup.selectOptions (tagWords (record.genres));
    stylesGroup.selectOptions (tagWords (record.styles));
    characteristicsGroup.selectOptions (tagWords (record.characteristics));
}

juce::String SaveComponent::checkFields() const
{
    // Every check runs; the message of the last failing one is the one shown.
    juce::String message;

    // Checked after cleaning, as savePreset will write it: "a:b" is judged as "ab", and ":?"
    // counts as empty.
    const auto name = cleanName (nameField->getText());
    if (name.isEmpty())
        message = nameEmptyMessage;
    else if (!PresetPaths::isValidNewPresetName (name))
        message = nameInvalidMessage;

    // Trimmed only for this check; savePreset writes the designer as typed.
    if (designerField->getText().trim().isEmpty())
        message = designerEmptyMessage;

    const auto bank = bankGroup.getBank().trim();
    if (bank.isEmpty())
        message = bankEmptyMessage;
    else if (!PresetPaths::isValidNewBankName (bankGroup.getBank()))
        message = bankInvalidMessage;

    // Being last, this check wins: with an empty name and no type chosen, only the type message is
    // shown.
    if (typesBox->getText().trim().isEmpty())
        message = typeEmptyMessage;

    return message;
}

bool SaveComponent::presetExists (const juce::String& name, const juce::String& bank) const
{
    // The disk decides: another instance may have saved this name since the lists were read (a
    // file reached through a link counts too: saving replaces it).
    if (const auto file = PresetPaths::getPresetFileToWrite (name, bank); file.has_value() && file->exists())
        return true;

    // Otherwise the handler's lists decide: a found record counts when its bank equals the bank
    // asked about.
    return handler.findPresetInBank (name, bank).bank == bank;
}

void SaveComponent::submit()
{
    // Any field problem stops here with a message, before the disk is looked at.
    if (const auto message = checkFields(); message.isNotEmpty())
    {
        messagePanel->setMode (0);
        showMessage (message);
        return;
    }

    // The same cleaned name and bank that savePreset writes, so the question concerns the very
    // file that would be replaced.
    if (presetExists (cleanName (nameField->getText()), bankGroup.getBank()))
    {
        // The answer arrives later in alertEnded; nothing is saved until then.
        messagePanel->setMode (1);
        messagePanel->setMessage (overwriteQuestion);
        showAlert (true);
        return;
    }

    // On failure the form stays open; savePreset has already shown why.
    if (savePreset())
        closeForm (1);
}

void SaveComponent::showMessage (const juce::String& message)
{
    messagePanel->setMessage (message);
    showAlert (false);
}

bool SaveComponent::savePreset()
{
    PresetData record;
    record.name = cleanName (nameField->getText());
    // Every preset saved from this form is put in the "User" category.
    record.category = "User";
    record.bank = bankGroup.getBank();
    record.designer = designerField->getText();
    record.description = descriptionEditor.getText().trim();
    record.types = typesBox->getText();
    // Each group's choices are joined with "|", the separator tagWords splits on, so a saved
    // preset fills the form again with the same tags.
    record.genres = genresGroup.getGroup().getSelectedString ("|");
    record.styles = stylesGroup.getGroup().getSelectedString ("|");
    record.characteristics = characteristicsGroup.getGroup().getSelectedString ("|");

    // The library writes the file (checking both names once more), enters it into its lists,
    // makes it current and clears the modified mark; when it cannot, nothing of that happens.
    if (!handler.savePreset (record))
    {
        messagePanel->setMode (0);
        // The message names the file that would have been written.
        showMessage (
            BrowserMessages::presetNotSaved (PresetPaths::getPresetFileToWrite (record.name, record.bank)));
        return false;
    }

    // Remembered only after a successful write.
    handler.setLastSelectedName (record.name);
    handler.setLastSelectedBank (record.bank);

    if (onPresetSaved)
        onPresetSaved (record);
    return true;
}

void SaveComponent::showTagsNotWritten (int kind)
{
    messagePanel->setMode (0);
    // Tags get their own title and no callback: nothing follows the OK.
    messagePanel->setMessage (BrowserMessages::userDataNotWritten ("tags", handler.getTagFile (kind)));
    alertDialog->show (BrowserMessages::tagsTitle, {});
}

void SaveComponent::showAlert (bool saveOnOk)
{
    // The alert answers asynchronously; if the form is deleted first, the callback does nothing.
    const juce::Component::SafePointer<SaveComponent> self (this);
    alertDialog->show (BrowserMessages::saveTitle,
                       [self, saveOnOk] (int result)
                       {
                           if (self != nullptr)
                               self->alertEnded (result, saveOnOk);
                       });
}

void SaveComponent::alertEnded (int result, bool saveOnOk)
{
    // Only the overwrite question saves, and only on result 1; closing a plain message does
    // nothing further.
    if (saveOnOk && result == 1 && savePreset())
        closeForm (1);
}

void SaveComponent::closeForm (int result)
{
    // Works only inside a DialogWindow; elsewhere the form stays as it is.
    if (auto* dialog = findParentComponentOfClass<juce::DialogWindow>())
        dialog->exitModalState (result);
}

void SaveComponent::buttonClicked (juce::Button* button)
{
    if (button == saveButton.get())
        submit();
    else if (button == cancelButton.get())
        closeForm (0);
}

//==============================================================================
void SaveComponent::paint (juce::Graphics& g)
{
    // background stays empty until resized has had a valid picture and a positive size, and then
    // nothing is drawn.
    if (background.isValid())
        g.drawImageAt (background, 0, 0);
}

void SaveComponent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    // Three columns at x 30, 360 and 690: each starts 50 pixels right of the 280-wide column
    // before it.
    nameCaption->setBounds (30, 20, kColumnWidth, kFieldHeight);
    nameField->setBounds (30, 55, kColumnWidth, kFieldHeight);
    bankGroup.setBounds (30, 100, kColumnWidth, 75);

    designerCaption->setBounds (nameCaption->getRight() + 50, 20, kColumnWidth, kFieldHeight);
    designerField->setBounds (designerCaption->getX(), 55, kColumnWidth, kFieldHeight);
    typesCaption->setBounds (designerCaption->getX(), 100, kColumnWidth, kFieldHeight);
    typesBox->setBounds (designerCaption->getX(), 135, kColumnWidth, kFieldHeight);

    descriptionCaption->setBounds (designerCaption->getRight() + 50, 20, kColumnWidth, kFieldHeight);
    descriptionEditor.setBounds (descriptionCaption->getX(), 55, kColumnWidth, 100);

    // Stacked below the type box with 10-pixel gaps: with the box ending at 160, the groups span
    // 170 to 330, 340 to 440 and 450 to 580.
    genresGroup.setBounds (30, typesBox->getBottom() + 10, w - 50, 160);
    stylesGroup.setBounds (30, genresGroup.getBottom() + 10, w - 50, 100);
    characteristicsGroup.setBounds (30, stylesGroup.getBottom() + 10, w - 50, 130);

    // 170 is two 80-wide buttons plus the 10-pixel gap, so the pair is centred: at a width of
    // 1000, save starts at 415 and cancel at 505.
    saveButton->setBounds ((w - 170) / 2, h - 40, kButtonWidth, kSaveButtonHeight);
    cancelButton->setBounds (saveButton->getRight() + 10, h - 40, kButtonWidth, kSaveButtonHeight);

    // Rescaled from the unscaled picture on each resize, so repeated resizes do not compound
    // scaling losses.
    if (picture.isValid() && w > 0 && h > 0)
        background = picture.rescaled (w, h, juce::Graphics::highResamplingQuality);
}
