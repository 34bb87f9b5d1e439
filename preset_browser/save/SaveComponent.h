#pragma once

#include "preset_browser/alerts/AlertComponent.h"
#include "preset_browser/alerts/AlertDialog.h"
#include "preset_browser/chips/SearchOptionHolderViewport.h"
#include "preset_browser/save/BankUserOptionHolderComp.h"
#include "ui_kit/widgets/KQComboBox.h"
#include "ui_kit/widgets/KQLabel.h"
#include "ui_kit/widgets/KQTextButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class KQPresetHandler;
struct PresetData;

/** The form in which the user saves the current sound as a user preset: name, designer, bank,
    type, description and the genres, styles and characteristics tags.

    The editor keeps one for its whole life and lends it to its "Save New Preset" dialog
    (SavePresetDialog), filling it from the current preset each time. "SAVE" checks the fields
    (the message of the last failing check is shown), asks before replacing a preset file that
    exists on disk, writes the preset through the preset handler and reports the save through
    onPresetSaved (the editor refreshes its browser there); then the dialog closes. A save that
    fails shows why and changes nothing, and so does a tag added or deleted in the groups that
    could not be written.

    Names: the characters / : * ? < > | are taken out of the typed name and blanks trimmed before
    it is checked, so the name saved is the one the library lists after a restart; a name the
    library refuses as a file name ("..", a leading "~", ...) is refused here with a message.
    Message thread.
*/
class SaveComponent : public juce::Component, private juce::Button::Listener
{
public:
    explicit SaveComponent (KQPresetHandler& handler);
    ~SaveComponent() override;

    /** Resets the fields from the current preset (a default record when there is none); the
        tag groups select exactly its words. */
    void fillFromCurrentPreset();

    /** Checks the fields and saves, as a click on "SAVE" does. */
    void submit();

    /** Writes the preset described by the fields and calls onPresetSaved; on failure shows the
        failure message and changes nothing. */
    bool savePreset();

    /** Runs after every preset this form wrote, with the record as saved. */
    std::function<void (const PresetData& saved)> onPresetSaved;

    /** Lends the message panel to a modal dialog; with saveOnOk, "Ok" saves and closes the form. */
    void showAlert (bool saveOnOk);

    /** The typed name as it is saved: without / : * ? < > | and trimmed. */
    static juce::String cleanName (const juce::String& typed);

    // What the editor and tests reach.
    juce::Label& getNameField() noexcept { return *nameField; }
    juce::Label& getDesignerField() noexcept { return *designerField; }
    juce::ComboBox& getTypesBox() noexcept { return *typesBox; }
    juce::TextEditor& getDescriptionEditor() noexcept { return descriptionEditor; }
    BankUserOptionHolderComp& getBankGroup() noexcept { return bankGroup; }
    SearchOptionHolderViewport& getGenresGroup() noexcept { return genresGroup; }
    SearchOptionHolderViewport& getStylesGroup() noexcept { return stylesGroup; }
    SearchOptionHolderViewport& getCharacteristicsGroup() noexcept { return characteristicsGroup; }
    KQTextButton& getSaveButton() noexcept { return *saveButton; }
    KQTextButton& getCancelButton() noexcept { return *cancelButton; }
    AlertComponent& getMessagePanel() noexcept { return *messagePanel; }
    juce::DialogWindow* getAlertWindow() const noexcept { return alertDialog->getWindow(); }

    void paint (juce::Graphics& g) override;
    void resized() override;

    static constexpr int kWidth = 1000;
    static constexpr int kHeight = 640;
    static constexpr int kMaxDescriptionLength = 256;

    static const juce::String nameEmptyMessage;
    static const juce::String nameInvalidMessage;
    static const juce::String designerEmptyMessage;
    static const juce::String bankEmptyMessage;
    static const juce::String bankInvalidMessage;
    static const juce::String typeEmptyMessage;
    static const juce::String overwriteQuestion;

private:
    void buttonClicked (juce::Button* button) override;
    /** The message of the last check that fails; empty when every field is fine. */
    juce::String checkFields() const;
    bool presetExists (const juce::String& name, const juce::String& bank) const;
    void showMessage (const juce::String& message);
    /** A tag the user added or deleted in a group could not be written. */
    void showTagsNotWritten (int kind);
    void alertEnded (int result, bool saveOnOk);
    void closeForm (int result);

    KQPresetHandler& handler;
    std::unique_ptr<KQLabel> nameCaption, nameField, designerCaption, designerField, typesCaption;
    std::unique_ptr<KQComboBox> typesBox;
    std::unique_ptr<KQLabel> descriptionCaption;
    juce::Font font;
    juce::TextEditor descriptionEditor{"descriptionEditor"};
    BankUserOptionHolderComp bankGroup;
    SearchOptionHolderViewport genresGroup, stylesGroup, characteristicsGroup;
    std::unique_ptr<KQTextButton> saveButton, cancelButton;
    std::unique_ptr<AlertComponent> messagePanel;
    std::unique_ptr<AlertDialog> alertDialog;
    juce::Image picture;    // as read; null when it cannot be read
    juce::Image background; // the picture at the form's size

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SaveComponent)
};
