/*
 * Tests the "Save New Preset" form that the processor's save request opens in a dialog. It covers
 * how typed names and banks are cleaned or refused, field length limits, the overwrite question,
 * which empty field gets reported, what the written file holds, a failed write, and closing the
 * dialog. The fixture's helpers open the dialog and wait for it, click SAVE and wait for either
 * the dialog closing or a message, and answer that message. Each step waits for the form's reply
 * before the next one. Another helper lists every file below the private HOME, so a round can
 * prove that nothing was written outside the presets folder.
 */
#include "tests/preset_browser/BrowserTestSupport.h"

#include "preset_browser/BrowserMessages.h"

namespace quorlin::test
{
namespace
{
/** The "Save New Preset" dialog opened as the editor opens it, on a real processor whose
    current preset is a factory preset, in a private HOME. */
class SaveFormTest : public BrowserTest
{
protected:
    SaveComponent& openSaveDialog()
    {
        // The editor is opened only once. Later calls reuse it, and with it the same form.
        if (editor == nullptr)
            openEditor();
        processor->requestSavePresetDialog();
        // EXPECT instead of ASSERT: gtest's fatal assertions return from the enclosing function
        // and so need a void return type.
        EXPECT_TRUE (pumpUntil ([this] { return dialog() != nullptr && dialog()->isShowing(); }));
        // The form belongs to the editor and is reused each time the dialog opens. Callers may
        // keep this reference across openings.
        return editor->saveForm;
    }

    juce::DialogWindow* dialog() const { return editor->saveDialog.getWindow(); }
    juce::DialogWindow* alert() const { return editor->saveForm.getAlertWindow(); }

    /** Clicks "SAVE" and waits for what follows: the dialog closing, or a message. */
    void clickSave()
    {
        Gestures::clickCentre (editor->saveForm.getSaveButton());
        // The wait's result is ignored. Callers check afterwards whether the dialog or a message
        // is what remains.
        pumpUntil ([this] { return dialog() == nullptr || alert() != nullptr; });
    }

    /** Answers the open message with one of its buttons and waits until it is gone. */
    void answer (juce::Button& button)
    {
        ASSERT_NE (alert(), nullptr);
        Gestures::clickCentre (button);
        // The message is dismissed before the next step. A pending alert would make the following
        // clickSave wait stop at once.
        pumpUntil ([this] { return alert() == nullptr; });
        pump (20);
    }

    /** Every file below HOME, relative to it, except the user data folder's. */
    juce::StringArray filesInHome() const
    {
        juce::StringArray files;
        // The search is recursive and returns files only, skipping hidden ones. Sorting
        // case-sensitively gives a stable order, so two listings can be compared with ==.
        for (const auto& entry : juce::RangedDirectoryIterator (
                 home.getFolder(), true, "*", juce::File::findFiles | juce::File::ignoreHiddenFiles))
        {
            const auto path = entry.getFile().getRelativePathFrom (home.getFolder());
            if (!path.startsWith (".config"))
                files.add (path);
        }
        files.sort (false);
        return files;
    }

    // Relative to HOME, in the form filesInHome reports, so savedFile below can be appended to it.
    static juce::String presetsPath() { return "Documents/Kestrovan/Quorlin/Resources/Presets/"; }

    /** Types a new bank into the bank group's "+" editor and confirms it with the return key. */
    void typeNewBank (SaveComponent& form, const juce::String& bank)
    {
        auto& group = form.getBankGroup();
        Gestures::clickCentre (group.getAddButton());
        ASSERT_TRUE (group.getNameEditor().hasKeyboardFocus (false));
        Gestures::type (group.getNameEditor(), bank);
        Gestures::press (group.getNameEditor(), juce::KeyPress (juce::KeyPress::returnKey));
        // The name editor hides whether the bank was accepted or refused. The extra pump lets a
        // refusal's message appear before the caller checks alert().
        pumpUntil ([&] { return !group.getNameEditor().isVisible(); });
        pump (20);
    }
};

// One row of the table of typed names and the outcome expected for each.
struct TypedName
{
    const char* typed;
    const char* newBank;   // typed into the "+" editor first; empty: the bank "User"
    const char* savedFile; // below the presets folder; empty: nothing may be written
    const char* listedAs;  // the name the library lists after the save
};

TEST_F (SaveFormTest, TypedNamesAndBanksNeverLeaveThePresetsFolder)
{
    const juce::String name32 = "Thirty-two characters long name!";
    // Exactly at the 32-character limit, so this name must be kept whole, not cut short.
    ASSERT_EQ (name32.length(), 32);

    const TypedName cases[] = {
        {"My:Preset?", "", "User/MyPreset.Quorlin", "MyPreset"},
        {"??", "", "", ""},
        {" Pad ", "", "User/Pad.Quorlin", "Pad"},
        {"~x", "", "", ""},
        {"..", "", "", ""},
        {".", "", "", ""},
        {"/tmp/x", "", "User/tmpx.Quorlin", "tmpx"},
        {"a/b", "", "User/ab.Quorlin", "ab"},
        {name32.toRawUTF8(), "", "User/Thirty-two characters long name!.Quorlin", name32.toRawUTF8()},
        {"Deep", "Sixteen Letters!", "Sixteen Letters!/Deep.Quorlin", "Deep"},
        {"Escape", "../outside", "User/Escape.Quorlin", "Escape"},
        {"Slash", "a/b", "User/Slash.Quorlin", "Slash"},
    };

    openEditor();
    // The file is removed first, so its absence at the end of each round proves that this run did
    // not write it.
    const auto outsideFile = juce::File ("/tmp/x.Quorlin");
    (void)outsideFile.deleteFile();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("typed name \"") + c.typed + "\", bank \"" + c.newBank + "\"");
        auto& form = openSaveDialog();
        const auto before = filesInHome();
        const auto usersBefore = processor->getNumUserPresets();

        // Each round starts from the bank "User", so a bank typed in an earlier round does not
        // carry over.
        form.getBankGroup().setBanks ("User");
        if (juce::String (c.newBank).isNotEmpty())
        {
            typeNewBank (form, c.newBank);
            // Only a refused bank raises a message, and it must be the invalid-bank one. An
            // accepted bank raises none.
            if (alert() != nullptr)
            {
                EXPECT_EQ (form.getMessagePanel().getMessage(), SaveComponent::bankInvalidMessage);
                answer (form.getMessagePanel().getOkButton());
            }
        }

        // Synchronous notification, so the form sees the new name before SAVE is clicked.
        form.getNameField().setText (c.typed, juce::sendNotificationSync);
        clickSave();

        const juce::String savedFile (c.savedFile);
        // An empty savedFile means the name must be refused. The files and the user-preset count
        // must then stay as they were, and the dialog is cancelled to close it.
        if (savedFile.isEmpty())
        {
            ASSERT_NE (alert(), nullptr) << "the name was not refused";
            const auto message = form.getMessagePanel().getMessage();
            EXPECT_TRUE (message == SaveComponent::nameEmptyMessage ||
                         message == SaveComponent::nameInvalidMessage)
                << message;
            answer (form.getMessagePanel().getOkButton());
            EXPECT_EQ (filesInHome(), before);
            EXPECT_EQ (processor->getNumUserPresets(), usersBefore);
            Gestures::clickCentre (form.getCancelButton());
            pumpUntil ([this] { return dialog() == nullptr; });
        }
        else
        {
            EXPECT_EQ (dialog(), nullptr) << "the dialog stayed open";
            // A message may follow a successful save. It is dismissed so the next round starts
            // without one.
            if (alert() != nullptr)
                answer (form.getMessagePanel().getOkButton());

            auto expected = before;
            // addIfNotAlreadyThere keeps the expected listing right when the file already existed
            // before this round.
            expected.addIfNotAlreadyThere (presetsPath() + savedFile);
            expected.sort (false);
            EXPECT_EQ (filesInHome(), expected);
            EXPECT_EQ (processor->getCurrentPresetName(), c.listedAs);
        }
        // Three places an escaping name or bank could reach are checked each round: /tmp, the HOME
        // root, and the folder that "../outside" would name.
        EXPECT_FALSE (outsideFile.exists());
        EXPECT_FALSE (home.getFolder().getChildFile ("x.Quorlin").exists());
        EXPECT_FALSE (
            home.getFolder().getChildFile ("Documents/Kestrovan/Quorlin/Resources/outside").exists());
    }

    // A restart lists every saved preset under the name it was saved with.
    closeEditor();
    // The old processor goes first, so the new one reads the user presets from disk as a restart
    // would.
    processor.reset();
    makeProcessor();
    for (const auto* listed : {"MyPreset", "Pad", "tmpx", "ab", "Deep"})
        EXPECT_TRUE (processor->getUserPresetNames().contains (listed)) << listed;
    // The trimmed name is listed; the untrimmed one never is.
    EXPECT_FALSE (processor->getUserPresetNames().contains (" Pad "));
}

TEST_F (SaveFormTest, TheNameAndDesignerFieldsTakeAtMost32Characters)
{
    auto& form = openSaveDialog();
    auto& field = form.getNameField();
    Gestures::clickCentre (field);
    auto* fieldEditor = field.getCurrentTextEditor();
    ASSERT_NE (fieldEditor, nullptr);
    fieldEditor->selectAll();
    // 36 characters are typed; the field keeps the first 32, i.e. all 26 letters and "012345".
    Gestures::type (*fieldEditor, "abcdefghijklmnopqrstuvwxyz0123456789");
    EXPECT_TRUE (fieldEditor->hasKeyboardFocus (false));
    EXPECT_EQ (fieldEditor->getText(), "abcdefghijklmnopqrstuvwxyz012345");
    Gestures::press (*fieldEditor, juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (pumpUntil ([&] { return field.getCurrentTextEditor() == nullptr; }));
    EXPECT_EQ (field.getText(), "abcdefghijklmnopqrstuvwxyz012345");

    auto& description = form.getDescriptionEditor();
    description.setText ({});
    // 300 characters are inserted, and the editor keeps only kMaxDescriptionLength of them.
    description.insertTextAtCaret (juce::String::repeatedString ("x", 300));
    EXPECT_EQ (description.getText().length(), SaveComponent::kMaxDescriptionLength);
}

TEST_F (SaveFormTest, ReplacingAPresetFileIsAskedFirstWhereverItCameFrom)
{
    openEditor();
    auto& form = openSaveDialog();
    form.getBankGroup().setBanks ("User");
    form.getNameField().setText ("Pad", juce::sendNotificationSync);
    clickSave();
    const auto file = PresetPaths::getPresetsFolder().getChildFile ("User/Pad.Quorlin");
    ASSERT_TRUE (file.existsAsFile());
    const auto firstBytes = file.loadFileAsString();

    // The sound changes; saving under the same name asks, and "Cancel" keeps the file.
    ASSERT_TRUE (pumpUntil ([this] { return !processor->isLoadInProgress(); }));
    processor->getParametersById().at ("Osc1 Level")->setValueNotifyingHost (0.111f);
    ASSERT_TRUE (pumpUntil ([this] { return processor->isPresetModified(); }));
    openSaveDialog();
    form.getBankGroup().setBanks ("User");
    form.getNameField().setText ("Pad", juce::sendNotificationSync);
    clickSave();
    ASSERT_NE (alert(), nullptr);
    EXPECT_EQ (form.getMessagePanel().getMessage(), SaveComponent::overwriteQuestion);
    EXPECT_TRUE (form.getMessagePanel().getCancelButton().isVisible());
    answer (form.getMessagePanel().getCancelButton());
    // "Cancel" returns to the form without writing. The file's bytes and the modified state are
    // unchanged.
    EXPECT_NE (dialog(), nullptr) << "the form stays open";
    EXPECT_EQ (file.loadFileAsString(), firstBytes);
    EXPECT_TRUE (processor->isPresetModified());

    // "Ok" replaces it, keeps one list entry and closes the form.
    const auto users = processor->getNumUserPresets();
    clickSave();
    answer (form.getMessagePanel().getOkButton());
    EXPECT_TRUE (pumpUntil ([this] { return dialog() == nullptr; }));
    EXPECT_NE (file.loadFileAsString(), firstBytes);
    // Replacing the file does not add a second entry to the list.
    EXPECT_EQ (processor->getNumUserPresets(), users);
    EXPECT_FALSE (processor->isPresetModified());

    // A file another instance wrote after the lists were read is asked about too.
    const auto other = writeUserPreset ("User", "From Elsewhere");
    const auto otherBytes = other.loadFileAsString();
    openSaveDialog();
    form.getBankGroup().setBanks ("User");
    form.getNameField().setText ("From Elsewhere", juce::sendNotificationSync);
    clickSave();
    ASSERT_NE (alert(), nullptr);
    EXPECT_EQ (form.getMessagePanel().getMessage(), SaveComponent::overwriteQuestion);
    answer (form.getMessagePanel().getCancelButton());
    EXPECT_EQ (other.loadFileAsString(), otherBytes);

    // The same name in another bank, or as a factory preset, is no question.
    typeNewBank (form, "Second");
    form.getNameField().setText ("Warm Pad", juce::sendNotificationSync);
    clickSave();
    // A factory preset with the same name, or a file of that name in another bank, raises no
    // overwrite question.
    EXPECT_EQ (alert(), nullptr);
    EXPECT_TRUE (PresetPaths::getPresetsFolder().getChildFile ("Second/Warm Pad.Quorlin").existsAsFile());
}

TEST_F (SaveFormTest, EmptyFieldsShowTheMessageOfTheLastOneChecked)
{
    // message is a reference to one of the form's static message strings, so the comparison is
    // against the very text the form shows.
    struct Case
    {
        bool name, designer, bank, type;
        const juce::String& message;
    };
    // The fields are checked in the order name, designer, bank, type, and the last empty one
    // decides. Name and designer empty gives the designer message; all four empty gives the type
    // message.
    const Case cases[] = {
        {false, true, true, true, SaveComponent::nameEmptyMessage},
        {true, false, true, true, SaveComponent::designerEmptyMessage},
        {true, true, false, true, SaveComponent::bankEmptyMessage},
        {true, true, true, false, SaveComponent::typeEmptyMessage},
        {false, false, true, true, SaveComponent::designerEmptyMessage},
        {false, false, false, false, SaveComponent::typeEmptyMessage},
    };

    auto& form = openSaveDialog();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.message);
        // Refilling first undoes the previous round's blanked bank or type, so only this round's
        // fields are empty.
        form.fillFromCurrentPreset();
        // A name of three spaces must count as empty.
        form.getNameField().setText (c.name ? "Named" : "   ", juce::sendNotificationSync);
        form.getDesignerField().setText (c.designer ? "Me" : "", juce::sendNotificationSync);
        if (!c.bank)
            form.getBankGroup().getBankBox().setText ({}, juce::dontSendNotification);
        if (!c.type)
            form.getTypesBox().setText ({}, juce::dontSendNotification);

        clickSave();
        ASSERT_NE (alert(), nullptr);
        EXPECT_EQ (form.getMessagePanel().getMessage(), c.message);
        // A mode 0 message offers only OK, unlike the overwrite question, which also shows Cancel.
        EXPECT_EQ (form.getMessagePanel().getMode(), 0);
        EXPECT_TRUE (form.getMessagePanel().getOkButton().isVisible());
        EXPECT_FALSE (form.getMessagePanel().getCancelButton().isVisible());
        answer (form.getMessagePanel().getOkButton());
        EXPECT_NE (dialog(), nullptr);
    }
    // None of the refused saves wrote a user preset.
    EXPECT_EQ (processor->getNumUserPresets(), 0);
}

TEST_F (SaveFormTest, TheFileCarriesTheChosenTagsTypeAndTrimmedDescription)
{
    auto& form = openSaveDialog();
    EXPECT_EQ (form.getBounds().getWidth(), 1000);
    // In a form 1000 wide the two 80-wide buttons sit 10 apart around the centre: 415 + 80 = 495,
    // then 505 + 80 = 585, with 500 midway.
    EXPECT_EQ (form.getSaveButton().getBounds(), juce::Rectangle<int> (415, 600, 80, 26));
    EXPECT_EQ (form.getCancelButton().getBounds(), juce::Rectangle<int> (505, 600, 80, 26));

    // Filled from the current factory preset: its name, designer and tags.
    const auto current = processor->getPresetAt (processor->getCurrentIndex());
    EXPECT_EQ (form.getNameField().getText(), current.name);
    EXPECT_EQ (form.getTypesBox().getText(), current.types);
    // Compares tag lists without regard to word order or empty entries, since a stored list ends
    // with "|" (e.g. "Funk|House|").
    const auto sortedWords = [] (const juce::String& tags)
    {
        auto words = juce::StringArray::fromTokens (tags, "|", {});
        words.removeEmptyStrings();
        words.sort (false);
        return words.joinIntoString ("|");
    };
    EXPECT_EQ (sortedWords (form.getGenresGroup().getGroup().getSelectedString ("|")),
               sortedWords (current.genres));

    for (auto* group : {&form.getGenresGroup(), &form.getStylesGroup(), &form.getCharacteristicsGroup()})
        group->selectOptions ({});
    form.getNameField().setText ("Tagged", juce::sendNotificationSync);
    form.getDesignerField().setText ("Someone", juce::sendNotificationSync);
    form.getTypesBox().setText ("Lead", juce::dontSendNotification);
    form.getDescriptionEditor().setText ("  A bright lead.  \n");
    for (const auto* word : {"House", "Funk"})
    {
        auto* chip = form.getGenresGroup().getGroup().findChip (word);
        ASSERT_NE (chip, nullptr) << word;
        // The chip is scrolled into view before the click. A click at the centre of a chip
        // scrolled out of view would miss it.
        form.getGenresGroup().getViewport().setViewPosition (0, chip->getY());
        Gestures::clickCentre (*chip);
    }
    Gestures::clickCentre (*form.getCharacteristicsGroup().getGroup().findChip ("Analogue"));
    snapshot (*dialog(), "save-form.png");
    clickSave();
    ASSERT_EQ (dialog(), nullptr);

    const auto file = PresetPaths::getPresetsFolder().getChildFile ("User/Tagged.Quorlin");
    const auto root = juce::parseXML (file);
    ASSERT_NE (root, nullptr);
    const auto* info = root->getChildByName ("Info");
    ASSERT_NE (info, nullptr);
    EXPECT_EQ (info->getStringAttribute ("Category"), "User");
    EXPECT_EQ (info->getStringAttribute ("Types"), "Lead");
    // House was clicked before Funk, yet the file lists Funk first: the order comes from the
    // vocabulary, not from the clicks.
    EXPECT_EQ (info->getStringAttribute ("Genres"), "Funk|House|") << "in vocabulary order";
    EXPECT_EQ (info->getStringAttribute ("Styles"), "");
    EXPECT_EQ (info->getStringAttribute ("Characteristics"), "Analogue|");
    EXPECT_EQ (info->getStringAttribute ("Designer"), "Someone");
    // The description loses the spaces and newline at both ends.
    EXPECT_EQ (info->getStringAttribute ("Description"), "A bright lead.");

    // The new preset is current, listed in its bank and unmodified; the preset bar follows.
    EXPECT_EQ (processor->getCurrentPresetName(), "Tagged");
    EXPECT_EQ (processor->getCurrentBank(), "User");
    // The preset bar updates asynchronously, so its label is polled.
    EXPECT_TRUE (pumpUntil ([this] { return editor->presetBar.getNameLabel().getText() == "Tagged"; }));
}

TEST_F (SaveFormTest, AFailedSaveSaysSoAndChangesNothing)
{
    // Where the bank folder should be stands a file: no preset can be written there.
    (void)PresetPaths::getPresetsFolder().getChildFile ("Blocked").replaceWithText ("not a folder");
    openEditor();
    processor->setBankNames ({"User", "Blocked"});
    ASSERT_TRUE (pumpUntil ([this] { return !processor->isLoadInProgress(); }));
    processor->getParametersById().at ("Osc1 Level")->setValueNotifyingHost (0.222f);
    // The modified state is set up first, so the checks below can show that a failed save leaves
    // it untouched.
    ASSERT_TRUE (pumpUntil ([this] { return processor->isPresetModified(); }));
    const auto index = processor->getCurrentIndex();

    auto& form = openSaveDialog();
    form.getBankGroup().setBanks ("Blocked");
    ASSERT_EQ (form.getBankGroup().getBank(), "Blocked");
    form.getNameField().setText ("Lost", juce::sendNotificationSync);
    clickSave();

    ASSERT_NE (alert(), nullptr);
    // The message ends with the blocked path and the reason, so only its end is compared.
    EXPECT_TRUE (form.getMessagePanel().getMessage().endsWith ("Blocked\n is not a folder."))
        << form.getMessagePanel().getMessage();
    answer (form.getMessagePanel().getOkButton());
    EXPECT_NE (dialog(), nullptr) << "the form stays open to choose another bank";
    EXPECT_EQ (processor->getNumUserPresets(), 0);
    EXPECT_EQ (processor->getCurrentIndex(), index);
    EXPECT_TRUE (processor->isPresetModified());
    // The bar's trailing " *" still marks the preset as modified.
    EXPECT_TRUE (editor->presetBar.getNameLabel().getText().endsWith (" *"));
}

TEST_F (SaveFormTest, ClosingTheDialogKeepsTheFormAndTurnsThePresetBarButtonsOff)
{
    // Header height 40 lays out the preset bar so its save button can be clicked.
    openEditor().setHeaderHeight (40);
    auto& bar = editor->presetBar;
    Gestures::clickCentre (bar.getSaveButton()); // a factory preset is current: the form opens
    ASSERT_TRUE (pumpUntil ([this] { return dialog() != nullptr; }));
    EXPECT_TRUE (bar.getSaveButton().getToggleState());

    auto& form = editor->saveForm;
    form.getNameField().setText ("Changed", juce::sendNotificationSync);
    // Escape closes the dialog without saving, just as Cancel would.
    Gestures::press (*dialog(), juce::KeyPress (juce::KeyPress::escapeKey));
    ASSERT_TRUE (pumpUntil ([this] { return dialog() == nullptr; }));
    EXPECT_FALSE (bar.getSaveButton().getToggleState());
    // The form is taken out of the closed window and kept by the editor, so it can be shown again.
    EXPECT_EQ (form.getParentComponent(), nullptr) << "taken back from the window";

    // Opened again, the form is refilled from the current preset.
    openSaveDialog();
    // The "Changed" name typed before Escape is gone: reopening refills the form from the current
    // preset.
    EXPECT_EQ (form.getNameField().getText(), processor->getCurrentPresetName());

    // An editor closed while the dialog is open takes its window with it.
    closeEditor();
    pump (50);
    // No DialogWindow of any kind may remain on the desktop once the editor is closed.
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        EXPECT_EQ (dynamic_cast<juce::DialogWindow*> (juce::Desktop::getInstance().getComponent (i)),
                   nullptr);
}
} // namespace
} // namespace quorlin::test
