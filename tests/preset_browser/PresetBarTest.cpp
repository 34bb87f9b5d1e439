/*
 * Tests the preset bar in the editor's header row on a real processor: its layout, the arrows, the
 * " *" edit mark, Save, the heart, the preset menu and the browser button, and the alerts shown
 * when a write is refused or a preset file is damaged or gone. BarTest opens the editor with a
 * 40-pixel header and waits out the first load, so an edit made afterwards counts as an edit. The
 * derived fixtures then lay out files on disk. One adds two user presets, one moves a bank
 * elsewhere behind a link and spoils it, and one writes five presets with different master volumes
 * so each load can be told apart by its sound. The parameterised suites click arrows past damaged
 * files, and choose the current preset again after its file is gone.
 */
#include "tests/preset_browser/BrowserTestSupport.h"

#include "preset_browser/BrowserMessages.h"
#include "preset_browser/presetbar/PopupMenuLookAndFeel.h"
#include "tests/plugin_core/presets/ReadOnlyFolder.h"
#include "ui_kit/fonts/Typefaces.h"

#include <functional>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quorlin::test
{
namespace
{
/** The preset bar in a header row above the browser, on a real processor. */
class BarTest : public BrowserTest
{
protected:
    // Opens the editor at 1100 by 640 with a 40-pixel header and waits for its load to finish. The
    // returned bar belongs to the editor, so the reference holds only while the editor is open.
    KQPresetHeaderComp& openBar()
    {
        openEditor (1100, 640).setHeaderHeight (40);
        // Without this wait, an edit made straight after opening could fall into the load's
        // settling time and would not mark the name with " *".
        settle();
        return editor->presetBar;
    }

    /** Waits until a load's settling time is over, so edits count as edits. */
    void settle()
    {
        // An ASSERT inside a void helper ends only this helper on failure, not the calling test.
        // The extra pump afterwards lets the settling time run out.
        ASSERT_TRUE (pumpUntil ([this] { return !processor->isLoadInProgress(); }));
        pump (20);
    }

    // The label's text carries the " *" suffix while the current preset is modified, so the tests
    // compare it with the plain name or the name plus " *".
    juce::String shownName() { return editor->presetBar.getNameLabel().getText(); }

    juce::RangedAudioParameter& parameter (const char* id) { return *processor->getParametersById().at (id); }

    // Counts every modal component, so an open dialog would also count as a menu here. The tests
    // that use it open no dialog.
    static bool isMenuOpen()
    {
        return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0;
    }
};

/** The bar with two user presets in the bank "Mine" after the 27 factory presets. */
class PresetBarTest : public BarTest
{
protected:
    // Both files are written before any test opens the bar. The tests that need the order of these
    // user presets take it from the processor's listing rather than from the order written here.
    void SetUp() override
    {
        BarTest::SetUp();
        writeUserPreset ("Mine", "Mine One");
        writeUserPreset ("Mine", "Mine Two");
    }
};

// With the bar fixed at 440 by 40, every position below is a plain number.
TEST_F (PresetBarTest, TheBarLaysOutFromItsSize)
{
    auto& bar = openBar();
    bar.setBounds (0, 0, 440, 40);

    // The arrows sit at 0 and 38. The name box runs from 77 to 248, and its label is inset 8 on
    // the left and ends at 228. The browser, Save and heart buttons follow at 246, 284 and 322,
    // each 38 pixels after the last.
    EXPECT_EQ (bar.getPreviousButton().getX(), 0);
    EXPECT_EQ (bar.getNextButton().getX(), 38);
    EXPECT_EQ (bar.getNameBox().getBounds(), juce::Rectangle<int> (77, 0, 171, 40));
    EXPECT_EQ (bar.getNameLabel().getBounds(), juce::Rectangle<int> (85, 0, 143, 40));
    // The label's font height for a bar 40 pixels high.
    EXPECT_FLOAT_EQ (bar.getNameLabel().getFont().getHeight(), 19.2f);
    EXPECT_EQ (bar.getBrowserButton().getX(), 246);
    EXPECT_EQ (bar.getCaretDownIcon().getBounds(), juce::Rectangle<int> (231, 17, 8, 4));
    EXPECT_EQ (bar.getSaveButton().getX(), 284);
    EXPECT_EQ (bar.getFavouriteButton().getX(), 322);

    // The header row alone, the bar at its place.
    editor->setSize (1100, 40);
    // Writes a picture of the header row alone, since the editor was just cut to the bar's height.
    snapshot (*editor, "preset-bar.png");
}

TEST_F (PresetBarTest, PreviousAndNextStopAtBothEndsAndLoadThePresetAgain)
{
    auto& bar = openBar();
    // Factory presets come first, then user presets. With 27 factory presets and 2 user presets,
    // the last index is 27 + 2 - 1 = 28.
    const auto last = processor->getNumFactoryPresets() + processor->getNumUserPresets() - 1;

    // A float index with an empty name and bank selects by position. Elsewhere, -1 with a name and
    // a bank selects by name.
    processor->selectPreset (0.0f, {}, {});
    settle();
    const auto first = processor->getCurrentPresetName();
    EXPECT_EQ (shownName(), first);

    // An edit, then "previous" on the first preset: the same preset, loaded again over the edit.
    auto& level = parameter ("Osc1 Level");
    const auto stored = level.getValue();
    // Moves the value to the other side of 0.5 so the edit always changes it: a stored 0.3 becomes
    // 0.9, and a stored 0.7 becomes 0.1.
    level.setValueNotifyingHost (stored < 0.5f ? 0.9f : 0.1f);
    ASSERT_TRUE (pumpUntil ([&] { return shownName() == first + " *"; }));
    // "Previous" on index 0 cannot go further back, so it loads preset 0 again. The parameter is
    // back at its stored value straight after the click, while the label is only awaited.
    Gestures::clickCentre (bar.getPreviousButton());
    EXPECT_EQ (processor->getCurrentIndex(), 0);
    EXPECT_FLOAT_EQ (level.getValue(), stored);
    ASSERT_TRUE (pumpUntil ([&] { return shownName() == first; }));

    Gestures::clickCentre (bar.getNextButton());
    EXPECT_EQ (processor->getCurrentIndex(), 1);
    EXPECT_EQ (shownName(), processor->getFactoryPresetNames()[1]);

    // The last preset (a user preset, in the folder's listing order): "next" keeps it.
    const auto users = processor->getUserPresetNames();
    // The last index is a user preset because user presets are placed after all factory presets.
    processor->selectPreset ((float)last, {}, {});
    settle();
    EXPECT_EQ (shownName(), users[1]);
    // "Next" on the last preset keeps the index at the end and reloads that preset rather than
    // wrapping round to the first.
    Gestures::clickCentre (bar.getNextButton());
    EXPECT_EQ (processor->getCurrentIndex(), last);
    EXPECT_EQ (processor->getLoadedPresetName(), users[1]);
    Gestures::clickCentre (bar.getPreviousButton());
    EXPECT_EQ (shownName(), users[0]);
    // Stepping with the arrows does not open the browser.
    EXPECT_FALSE (bar.getBrowserButton().getToggleState());
}

TEST_F (PresetBarTest, TheNameIsMarkedAfterAnEditButNotAfterTheWheels)
{
    openBar();
    const auto name = processor->getCurrentPresetName();
    ASSERT_EQ (shownName(), name);

    // The mod wheel and pitch bend are moved first. The 200-event pump gives any wrong mark time
    // to appear before the name is checked.
    parameter ("Mod-Wheel").setValueNotifyingHost (0.7f);
    parameter ("PitchBend").setValueNotifyingHost (0.2f);
    pump (200);
    EXPECT_EQ (shownName(), name) << "a wheel is not an edit of the preset";

    // A filter envelope setting is a real edit of the preset, so the mark must follow.
    parameter ("Filter1 Env Attack").setValueNotifyingHost (0.4f);
    EXPECT_TRUE (pumpUntil ([&] { return shownName() == name + " *"; }));
}

TEST_F (PresetBarTest, SaveOpensTheFormForFactoryPresetsAndSavesUserPresetsAtOnce)
{
    auto& bar = openBar();
    // After opening, the current preset is a factory one, so Save cannot write it and opens the
    // form instead.
    ASSERT_LT (processor->getCurrentIndex(), processor->getNumFactoryPresets());

    Gestures::clickCentre (bar.getSaveButton());
    ASSERT_TRUE (pumpUntil ([this] { return editor->saveDialog.getWindow() != nullptr; }));
    // Save stays lit for as long as its dialog window exists, and goes off once Cancel has closed
    // it.
    EXPECT_TRUE (bar.getSaveButton().getToggleState()) << "on while the dialog is open";
    Gestures::clickCentre (editor->saveForm.getCancelButton());
    ASSERT_TRUE (pumpUntil ([this] { return editor->saveDialog.getWindow() == nullptr; }));
    EXPECT_FALSE (bar.getSaveButton().getToggleState());

    // A user preset with an edit: Save now writes its file directly.
    processor->selectPreset (-1.0f, "Mine One", "Mine");
    settle();
    const auto file = PresetPaths::getPresetsFolder().getChildFile ("Mine/Mine One.Quorlin");
    const auto before = file.loadFileAsString();
    parameter ("Osc1 Level").setValueNotifyingHost (0.05f);
    ASSERT_TRUE (pumpUntil ([&] { return shownName() == "Mine One *"; }));

    Gestures::clickCentre (bar.getSaveButton());
    // No dialog opens. The mark is gone and the file's text differs from what was loaded.
    EXPECT_EQ (editor->saveDialog.getWindow(), nullptr);
    EXPECT_FALSE (bar.getSaveButton().getToggleState());
    EXPECT_EQ (shownName(), "Mine One");
    EXPECT_NE (file.loadFileAsString(), before);
}

// The bar's save (and the menu's "Save") in a bank folder that cannot be written: the program's
// alert says so, as "Save As" does, and the file, the " *" mark and the sound stay.
TEST_F (PresetBarTest, ASaveThatCannotBeWrittenSaysSoAndChangesNothing)
{
    auto& bar = openBar();
    processor->selectPreset (-1.0f, "Mine One", "Mine");
    settle();
    const auto file = PresetPaths::getPresetsFolder().getChildFile ("Mine/Mine One.Quorlin");
    const auto before = file.loadFileAsString();
    parameter ("Osc1 Level").setValueNotifyingHost (0.05f);
    const auto edited = parameter ("Osc1 Level").getValue();
    ASSERT_TRUE (pumpUntil ([&] { return shownName() == "Mine One *"; }));

    // The read-only state lasts for the scope of this object. Where the system still allows the
    // write, the test is skipped rather than failed.
    ScopedReadOnlyFolder readOnly (file.getParentDirectory());
    if (!readOnly.isInForce())
        GTEST_SKIP() << "this system lets every write through a read-only folder";

    const auto saveFailed = BrowserMessages::presetNotSaved (file);
    // The message is checked for the bank's name before the click, so a wrong text fails here with
    // the whole message printed.
    EXPECT_TRUE (saveFailed.contains ("Mine\n can be written")) << saveFailed;
    Gestures::clickCentre (bar.getSaveButton());
    // The alert appears only after events are pumped, so the test waits for the dialog before
    // reading its title.
    ASSERT_TRUE (pumpUntil ([&] { return bar.getNoticeDialog() != nullptr; }));
    EXPECT_EQ (bar.getNoticeDialog()->getName(), BrowserMessages::saveTitle);
    // The lambda lets expectMessage follow the dialog while it checks the panel against the
    // expected text. The picture name gives the artefact for this alert.
    expectMessage (
        *bar.getNoticePanel(), [&] { return bar.getNoticeDialog(); }, saveFailed,
        "preset-bar-save-failed-alert.png");
    EXPECT_FALSE (bar.getSaveButton().getToggleState());

    // The same Save, taken through the menu's handler. The second argument is the number of
    // factory presets, and the same alert must follow.
    bar.performMenuChoice (KQPresetHandler::PresetMenuItems::save, processor->getNumFactoryPresets());
    expectMessage (
        *bar.getNoticePanel(), [&] { return bar.getNoticeDialog(); }, saveFailed);

    // After both refused writes, the mark, the modified state, the edited value and the file on
    // disk are all unchanged.
    EXPECT_EQ (shownName(), "Mine One *");
    EXPECT_TRUE (processor->isPresetModified());
    EXPECT_EQ (parameter ("Osc1 Level").getValue(), edited);
    EXPECT_EQ (file.loadFileAsString(), before);
}

TEST_F (PresetBarTest, TheHeartFollowsTheCurrentPreset)
{
    auto& bar = openBar();
    const auto name = processor->getCurrentPresetName();

    // A factory preset is a favourite under an empty bank name.
    Gestures::clickCentre (bar.getFavouriteButton());
    EXPECT_TRUE (processor->isFavourite (name, ""));
    EXPECT_TRUE (bar.getFavouriteButton().getToggleState());

    // The heart shows the state of whichever preset is current, so it goes off on the next preset
    // and comes back on the previous one.
    Gestures::clickCentre (bar.getNextButton());
    EXPECT_FALSE (bar.getFavouriteButton().getToggleState());
    Gestures::clickCentre (bar.getPreviousButton());
    EXPECT_TRUE (bar.getFavouriteButton().getToggleState());

    // Changed elsewhere (the browser's hearts), the bar follows.
    processor->removeFavourite (name, "");
    // A change made directly on the processor reaches the bar only after events are pumped, so
    // this waits rather than checking at once.
    EXPECT_TRUE (pumpUntil ([&] { return !bar.getFavouriteButton().getToggleState(); }));
}

TEST_F (PresetBarTest, APressOnTheNameOpensThePresetMenuButNotOnTheButtons)
{
    auto& bar = openBar();

    // A click on either arrow must not open the menu, even though the arrows sit beside the name.
    for (auto* button : {&bar.getPreviousButton(), &bar.getNextButton()})
    {
        Gestures::clickCentre (*button);
        pump (20);
        EXPECT_FALSE (isMenuOpen());
    }

    // The label's bounds are relative to the bar, so the click goes to the bar at that point.
    Gestures::click (bar, bar.getNameLabel().getBounds().getCentre());
    EXPECT_TRUE (pumpUntil ([] { return isMenuOpen(); }));
    // Menus close asynchronously, so each dismissal is awaited before the next click.
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE (pumpUntil ([] { return !isMenuOpen(); }));

    Gestures::click (bar, bar.getCaretDownIcon().getBounds().getCentre());
    EXPECT_TRUE (pumpUntil ([] { return isMenuOpen(); }));
    juce::PopupMenu::dismissAllActiveMenus();
    // The result is left unchecked. The wait is only there so no menu stays open for the tests
    // that follow.
    pumpUntil ([] { return !isMenuOpen(); });
}

TEST_F (PresetBarTest, ThePresetMenuListsThePresetsAndTheLibrarysActions)
{
    using Items = KQPresetHandler::PresetMenuItems;
    auto& bar = openBar();

    // One top-level menu item, with the texts and ids of its submenu's items flattened to a single
    // level.
    struct Entry
    {
        juce::String text;
        int id;
        bool enabled, ticked;
        juce::StringArray subMenuTexts;
        juce::Array<int> subMenuIds;
    };
    // Builds the menu again on each call, so the second call sees the newly selected preset and
    // the favourites-only setting.
    const auto entries = [&bar]
    {
        std::vector<Entry> found;
        auto menu = bar.buildPresetMenu();
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            // Separators are skipped, so the six entries counted below are items only.
            if (item.isSeparator)
                continue;
            Entry entry{item.text, item.itemID, item.isEnabled, item.isTicked, {}, {}};
            if (item.subMenu != nullptr)
                for (juce::PopupMenu::MenuItemIterator sub (*item.subMenu); sub.next();)
                {
                    entry.subMenuTexts.add (sub.getItem().text);
                    entry.subMenuIds.add (sub.getItem().itemID);
                }
            found.push_back (entry);
        }
        return found;
    };

    auto menu = entries();
    ASSERT_EQ (menu.size(), 6u);
    EXPECT_EQ (menu[0].text, "Factory Presets");
    EXPECT_EQ (menu[0].subMenuTexts, processor->getFactoryPresetNames());
    // Factory ids are consecutive from factoryItemBase, so 27 presets end at factoryItemBase + 26.
    EXPECT_EQ (menu[0].subMenuIds.getFirst(), Items::factoryItemBase);
    EXPECT_EQ (menu[0].subMenuIds.getLast(), Items::factoryItemBase + 26);
    EXPECT_EQ (menu[1].text, "User Presets");
    EXPECT_EQ (menu[1].subMenuTexts, processor->getUserPresetNames());
    // The two user presets get userItemBase and userItemBase + 1, in listing order.
    EXPECT_EQ (menu[1].subMenuIds, juce::Array<int> (Items::userItemBase, Items::userItemBase + 1));
    EXPECT_EQ (menu[2].text, "Save");
    EXPECT_FALSE (menu[2].enabled) << "a factory preset is current";
    EXPECT_EQ (menu[3].text, "Save as...");
    EXPECT_EQ (menu[4].text, "Browse Favorites Only");
    EXPECT_FALSE (menu[4].ticked);
    EXPECT_EQ (menu[5].text, "Reveal Preset Folder in Explorer");

    processor->selectPreset (-1.0f, "Mine One", "Mine");
    // The favourites-only option is toggled through the same result handler the menu uses. With a
    // user preset current, Save becomes enabled.
    processor->handlePresetMenuResult (Items::favouritesOnly);
    menu = entries();
    EXPECT_TRUE (menu[2].enabled);
    EXPECT_TRUE (menu[4].ticked);

    // The menu's own look: the program's regular face at 18 on black.
    PopupMenuLookAndFeel look;
    EXPECT_EQ (look.getPopupMenuFont().getTypefacePtr(), getMyriadRegularTypeface().getTypefacePtr());
    EXPECT_FLOAT_EQ (look.getPopupMenuFont().getHeight(), 18.0f);
    EXPECT_EQ (look.findColour (juce::PopupMenu::backgroundColourId), juce::Colour (0xff000000));
    EXPECT_EQ (look.findColour (juce::PopupMenu::highlightedBackgroundColourId), juce::Colour (0xff17181b));
}

TEST_F (PresetBarTest, AChoiceInTheOpenMenuLoadsThePreset)
{
    auto& bar = openBar();
    processor->selectPreset (-1.0f, "Mine Two", "Mine");
    settle();

    // Through the real menu, with the keyboard: into "Factory Presets", its first entry.
    Gestures::click (bar, bar.getNameLabel().getBounds().getCentre());
    ASSERT_TRUE (pumpUntil ([] { return isMenuOpen(); }));
    auto& desktop = juce::Desktop::getInstance();
    // The menu opened by the click is the newest desktop window, so it is the last component. The
    // count is kept to notice when the submenu opens.
    const auto windows = desktop.getNumComponents();
    auto* menu = desktop.getComponent (windows - 1);
    // Down highlights the first entry, "Factory Presets", and right opens its submenu as another
    // desktop window.
    Gestures::press (*menu, juce::KeyPress (juce::KeyPress::downKey));
    Gestures::press (*menu, juce::KeyPress (juce::KeyPress::rightKey));
    // The submenu window appears only after events are pumped.
    ASSERT_TRUE (pumpUntil ([&] { return desktop.getNumComponents() > windows; }));
    // Return goes to the newest window, which is the submenu.
    Gestures::press (*desktop.getComponent (desktop.getNumComponents() - 1),
                     juce::KeyPress (juce::KeyPress::returnKey));

    // The load follows the menu's result asynchronously, so both the index and the label are
    // awaited.
    EXPECT_TRUE (pumpUntil ([this] { return processor->getCurrentIndex() == 0; }));
    EXPECT_EQ (processor->getLoadedPresetName(), processor->getFactoryPresetNames()[0]);
    EXPECT_TRUE (pumpUntil ([&] { return shownName() == processor->getFactoryPresetNames()[0]; }));
}

TEST_F (PresetBarTest, TheBrowserButtonShowsWhetherTheBrowserIsOpenAfterSaveAs)
{
    auto& bar = openBar();
    auto& browserButton = bar.getBrowserButton();

    // Save As from the browser, the dialog then closed by "CANCEL" or the escape key.
    for (const bool byEscape : {false, true})
    {
        Gestures::clickCentre (browserButton);
        ASSERT_TRUE (editor->presetBrowser.isVisible());
        Gestures::clickCentre (editor->presetBrowser.getDetailsPanel().getSaveAsButton());
        ASSERT_TRUE (pumpUntil ([this] { return editor->saveDialog.getWindow() != nullptr; }));

        if (byEscape)
            Gestures::press (*editor->saveDialog.getWindow(), juce::KeyPress (juce::KeyPress::escapeKey));
        else
            Gestures::clickCentre (editor->saveForm.getCancelButton());
        ASSERT_TRUE (pumpUntil ([this] { return editor->saveDialog.getWindow() == nullptr; }));

        // Closing the form leaves the browser open and its button on. The bar's Save stays off,
        // since Save As came from the browser.
        EXPECT_TRUE (editor->presetBrowser.isVisible()) << byEscape;
        EXPECT_TRUE (browserButton.getToggleState()) << byEscape;
        EXPECT_FALSE (bar.getSaveButton().getToggleState()) << byEscape;

        // The next click closes the browser.
        Gestures::clickCentre (browserButton);
        EXPECT_FALSE (editor->presetBrowser.isVisible()) << byEscape;
        EXPECT_FALSE (browserButton.getToggleState()) << byEscape;
    }

    // Opened another way, the button shows it too.
    processor->setBrowserVisible (true);
    EXPECT_TRUE (browserButton.getToggleState());
}

TEST_F (PresetBarTest, TheBrowserButtonShowsAndHidesTheBrowser)
{
    auto& bar = openBar();

    Gestures::clickCentre (bar.getBrowserButton());
    EXPECT_TRUE (editor->presetBrowser.isVisible());
    EXPECT_TRUE (bar.getBrowserButton().getToggleState());

    // Loading with a double click hides the browser; the button follows.
    editor->presetBrowser.tableRowActivated (-1, -1, "Sub Bass", "");
    // The browser and its button change at once, while the label follows the load only after
    // pumping.
    EXPECT_FALSE (editor->presetBrowser.isVisible());
    EXPECT_FALSE (bar.getBrowserButton().getToggleState());
    EXPECT_TRUE (pumpUntil ([&] { return shownName() == "Sub Bass"; }));
}

/** What keeps the bar's "Save" (or its heart) from writing, made behind the program's back, and
    the words the alert must use for it. */
struct RefusedWrite
{
    // Names the case in the test name and in the picture file. Its '-' characters become '_' for
    // the test name.
    const char* what;
    /** Spoils the place of the current preset's file (`file`, in a bank kept on another disk,
        `disk`, linked into the presets folder) or of the favourites file. */
    std::function<void (const juce::File& file, const juce::File& disk, const juce::File& favourites)> spoil;
    // True when the heart is clicked and the favourites file is spoiled, false when Save is
    // clicked and the preset's place is spoiled.
    bool isHeart;
    // A part of the alert's text that must name this cause.
    const char* says;
};

// Each parameter spoils one place after the preset is loaded and edited, then clicks Save or the
// heart.
class RefusedWrites : public BarTest, public ::testing::WithParamInterface<RefusedWrite>
{
protected:
    void SetUp() override
    {
        BarTest::SetUp();
        // The bank "Far" is kept on another disk and linked into the presets folder.
        writeUserPreset ("Far", "Far One");
        // The folder "other disk" in the home directory stands for a second disk.
        disk = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("other disk");
        ASSERT_TRUE (disk.createDirectory());
        const auto bank = PresetPaths::getPresetsFolder().getChildFile ("Far");
        // Moves the whole bank out of the presets folder.
        ASSERT_TRUE (bank.moveFileTo (disk.getChildFile ("Far")));
        // Creates a link at the bank's old place that points to the moved folder. The true
        // argument replaces anything already at that place.
        ASSERT_TRUE (disk.getChildFile ("Far").createSymbolicLink (bank, true));
    }

    // The folder holding the moved bank. The spoilers move it away or link next to it.
    juce::File disk;
};

// A save or a heart that cannot be written used to blame the presets folder (or say the folder is
// not writable or the disk full) whatever the cause. The alert now names the real one.
TEST_P (RefusedWrites, TheAlertNamesTheRealCause)
{
    const auto& c = GetParam();
    auto& bar = openBar();
    // A load that succeeds reports no problem.
    ASSERT_EQ (processor->selectPreset (-1.0f, "Far One", "Far"), KQPresetHandler::LoadProblem::none);
    settle();
    parameter ("Osc1 Level").setValueNotifyingHost (0.05f);
    ASSERT_TRUE (pumpUntil ([&] { return shownName() == "Far One *"; }));

    // The file's real path on the "disk", reached without the link, so the spoilers act on the
    // file itself.
    const auto file = disk.getChildFile ("Far/Far One.Quorlin");
    const auto before = file.loadFileAsString();
    // The spoil comes after the edit, so the preset is loaded and marked before its write is
    // refused.
    c.spoil (file, disk, favouritesFile());
    // Save's message names the path it would write inside the presets folder, through the link.
    // The heart's message names the favourites file.
    const auto expected =
        c.isHeart ? BrowserMessages::userDataNotWritten ("favourites", processor->getFavouritesFile())
                  : BrowserMessages::presetNotSaved (PresetPaths::getPresetFileToWrite ("Far One", "Far"));
    EXPECT_TRUE (expected.contains (c.says)) << expected;

    Gestures::clickCentre (c.isHeart ? bar.getFavouriteButton() : bar.getSaveButton());
    ASSERT_TRUE (pumpUntil ([&] { return bar.getNoticeDialog() != nullptr; }));
    expectMessage (
        *bar.getNoticePanel(), [&] { return bar.getNoticeDialog(); }, expected,
        juce::String ("refused-write-") + c.what + ".png");

    // A refused heart leaves the favourite unset, and there is no preset edit to check.
    if (c.isHeart)
    {
        EXPECT_FALSE (bar.getFavouriteButton().getToggleState());
        return;
    }
    EXPECT_EQ (shownName(), "Far One *");
    EXPECT_TRUE (processor->isPresetModified());
    // After a link loop or a missing disk the path may no longer be a plain file, so its text is
    // compared only when it is one.
    if (file.existsAsFile())
        EXPECT_EQ (file.loadFileAsString(), before);
}

// Makes a symbolic link at `at` pointing to `to`, creating the parent folder first. POSIX symlink
// accepts a target that does not exist, but fails when `at` already exists, which is why the
// spoilers delete first.
bool makeLink (const juce::File& at, const juce::File& to)
{
    (void)at.getParentDirectory().createDirectory();
    return ::symlink (to.getFullPathName().toRawUTF8(), at.getFullPathName().toRawUTF8()) == 0;
}

// Five cases: a read-only file, a preset link loop, a bank whose disk is gone, a favourites link
// loop and a favourites link into a missing folder. The name generator replaces '-' with '_'
// because test names may not contain '-'.
INSTANTIATE_TEST_SUITE_P (
    PresetBar, RefusedWrites,
    ::testing::Values (
        RefusedWrite{"read-only-preset",
                     [] (const juce::File& file, const juce::File&, const juce::File&)
                     { ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0444), 0); },
                     false, "Far One.Quorlin\n is read-only."},
        RefusedWrite{"preset-link-loop",
                     [] (const juce::File& file, const juce::File&, const juce::File&)
                     {
                         // The file is removed so a link can take its name. The two links then
                         // point at each other, and resolving either one never ends.
                         ASSERT_TRUE (file.deleteFile());
                         ASSERT_TRUE (makeLink (file, file.getSiblingFile ("Twin.Quorlin")));
                         ASSERT_TRUE (makeLink (file.getSiblingFile ("Twin.Quorlin"), file));
                     },
                     false, "Far One.Quorlin\n is a link in a loop."},
        RefusedWrite{"bank-disk-gone",
                     [] (const juce::File&, const juce::File& disk, const juce::File&)
                     { ASSERT_TRUE (disk.moveFileTo (disk.getSiblingFile ("unplugged"))); },
                     false, "Presets/Far\n is a link into a folder that is not there:\n ~/other disk/Far"},
        RefusedWrite{"favourites-link-loop",
                     [] (const juce::File&, const juce::File&, const juce::File& favourites)
                     {
                         (void)favourites.deleteFile();
                         // The favourites file's deletion is not checked, since it may not exist
                         // yet. The two links then point at each other.
                         ASSERT_TRUE (makeLink (favourites, favourites.getSiblingFile ("Loop")));
                         ASSERT_TRUE (makeLink (favourites.getSiblingFile ("Loop"), favourites));
                     },
                     true, "Presets/Favorites\n is a link in a loop."},
        RefusedWrite{"favourites-disk-gone",
                     [] (const juce::File&, const juce::File& disk, const juce::File& favourites)
                     {
                         (void)favourites.deleteFile();
                         // The link leads into a "dotfiles" folder that is never created.
                         ASSERT_TRUE (makeLink (favourites,
                                                disk.getSiblingFile ("dotfiles").getChildFile ("Favorites")));
                     },
                     true, "Presets/Favorites\n is a link into a folder that is not there:\n ~/dotfiles"}),
    [] (const auto& instance)
    { return juce::String (instance.param.what).replaceCharacter ('-', '_').toStdString(); });

/** How a preset file is spoiled behind the program's back. */
enum class Damage
{
    // Not a preset file at all.
    junk,     // random bytes
    // Larger than the size the reader accepts.
    tooLarge, // grown past the size limit
    // No file at all.
    gone      // deleted
};

/** Five presets in the bank "Mixed", as a user's bank holds them, each with its own master
    volume; all load when the processor starts. The tests then damage or remove some of them
    behind the program's back, picked by their place in the folder's listing order (the bank's
    order in the lists, which the file system decides). */
class MixedBankTest : public BarTest
{
protected:
    // Writes the five presets from the user-preset template, then sets each one's master volume.
    void SetUp() override
    {
        BarTest::SetUp();
        const std::map<juce::String, float> volumes{
            {"Alpha", -3.0f}, {"Bravo", -9.0f}, {"Charlie", -15.0f}, {"Delta", -21.0f}, {"Echo", -27.0f}};
        // The map iterates in name order, but the listing order is still the file system's, so the
        // tests go by `order`.
        for (const auto& [name, volumeDb] : volumes)
        {
            const auto file = writeUserPreset ("Mixed", name);
            // The preset is edited as XML and written back to the same file.
            auto root = juce::parseXML (file);
            ASSERT_NE (root, nullptr);
            root->getChildByName ("EngineData")
                ->getChildByName ("CommonData")
                ->setAttribute ("MasterVolume", volumeDb);
            ASSERT_TRUE (root->writeTo (file));
            storedVolume[name] = volumeDb;
        }
        // The editor opens only after the files are in place, and the listing is read once it is
        // open.
        openBar();
        // Places 0 to 4 in the tests index this list, which is the bank's order in the lists.
        order = processor->getUserPresetNames();
        ASSERT_EQ (order.size(), 5);
    }

    static juce::File fileOf (const juce::String& name)
    {
        return PresetPaths::getPresetsFolder().getChildFile ("Mixed").getChildFile (name + ".Quorlin");
    }

    // Converts the normalised value back into the parameter's own units, compared with the dB
    // values above.
    float volumeDb()
    {
        return parameter ("Master Volume").convertFrom0to1 (parameter ("Master Volume").getValue());
    }

    /** Makes the preset current and edits it: Master Volume to 6 dB, the bar showing " *". */
    void startEdited (const juce::String& name)
    {
        ASSERT_EQ (processor->selectPreset (-1.0f, name, "Mixed"), KQPresetHandler::LoadProblem::none);
        settle();
        ASSERT_NEAR (volumeDb(), storedVolume[name], 1.0e-3);
        // A normalised 1.0 is the top of the range, which the tests check as 6 dB.
        parameter ("Master Volume").setValueNotifyingHost (1.0f);
        ASSERT_TRUE (pumpUntil ([&] { return shownName() == name + " *"; }));
    }

    // Damages the file on disk only. The processor's lists still hold the preset until it tries to
    // load it.
    static void damage (const juce::String& name, Damage how)
    {
        const auto file = fileOf (name);
        if (how == Damage::gone)
            ASSERT_TRUE (file.deleteFile());
        else if (how == Damage::junk)
            ASSERT_TRUE (file.replaceWithText ("\x01\x7f\x13 random bytes, no preset \x02\x1b"));
        else
            ASSERT_TRUE (file.replaceWithText (
                file.loadFileAsString() + "<!--" +
                juce::String::repeatedString ("x", (int)PresetFileReader::maxPresetFileBytes) + "-->"));
    }

    /** The edited preset is still the current one: name, " *", sound, loaded file. */
    void expectStillEdited (const juce::String& name)
    {
        // The name, the mark, the current and loaded names, and the 6 dB edit all have to survive.
        EXPECT_EQ (shownName(), name + " *");
        EXPECT_EQ (processor->getCurrentPresetName(), name);
        EXPECT_TRUE (processor->isPresetModified());
        EXPECT_EQ (processor->getLoadedPresetName(), name);
        EXPECT_NEAR (volumeDb(), 6.0f, 1.0e-3);
    }

    /** The preset was loaded: its name without " *", its own sound. */
    void expectLoaded (const juce::String& name)
    {
        // On failure, the label's text is printed.
        ASSERT_TRUE (pumpUntil ([&] { return shownName() == name; })) << shownName();
        EXPECT_EQ (processor->getCurrentPresetName(), name);
        EXPECT_EQ (processor->getCurrentBank(), "Mixed");
        EXPECT_EQ (processor->getLoadedPresetName(), name);
        EXPECT_NEAR (volumeDb(), storedVolume[name], 1.0e-3);
        // The modified state is read only after settling, so a late change from the load would
        // have shown as an edit.
        settle();
        EXPECT_FALSE (processor->isPresetModified());
    }

    /** The bar's alert shows the message once; closed with "Ok", no second one follows. */
    void expectAlertOnce (const juce::String& message, const juce::String& artefact = {})
    {
        // The panel appears asynchronously.
        auto& bar = editor->presetBar;
        ASSERT_TRUE (pumpUntil ([&] { return bar.getNoticePanel() != nullptr; }));
        expectMessage (
            *bar.getNoticePanel(), [&] { return bar.getNoticeDialog(); }, message, artefact);
        // After the first alert is closed, more events are pumped. A second dialog would show up
        // here as a non-null notice dialog.
        pump (50);
        EXPECT_EQ (bar.getNoticeDialog(), nullptr);
    }

    // The dB value written into each preset's file, by name.
    std::map<juce::String, float> storedVolume;
    juce::StringArray order;
};

/** One click on an arrow from an edited preset, with presets on the way damaged or gone
    (picked by their place in the bank, 0-4). */
struct ArrowCase
{
    const char* what;
    int start;
    std::vector<std::pair<int, Damage>> damaged;
    // +1 clicks "next", -1 clicks "previous".
    int step;
    int lands; // -1: the start stays, with its edit
    bool favouritesOnly = false;
    // Places of the presets marked as favourites before the edit, used together with
    // favouritesOnly.
    std::vector<int> favourites = {};
};

class ArrowsPastPresets : public MixedBankTest, public ::testing::WithParamInterface<ArrowCase>
{
};

TEST_P (ArrowsPastPresets, GoOnToTheNextThatLoadsOrKeepTheEditedOne)
{
    const auto& c = GetParam();
    auto& bar = editor->presetBar;
    // Favourites are added before the favourites-only filter is switched on.
    for (const auto place : c.favourites)
        ASSERT_EQ (processor->addFavourite (order[place], "Mixed"), KQPresetHandler::UserDataResult::done);
    processor->setFavouritesOnly (c.favouritesOnly);
    startEdited (order[c.start]);

    juce::StringArray refused;
    // The damage happens after the edit, so the start preset is loaded and marked first.
    for (const auto& [place, how] : c.damaged)
    {
        damage (order[place], how);
        refused.add (order[place]);
    }
    // Uses the first listed damage, which is the first preset the arrow reaches. For
    // "previous-damaged" that is place 2 (junk), so the problem is notAPreset.
    const auto firstProblem = c.damaged.front().second == Damage::gone ? PresetFileReader::Problem::missing
                              : c.damaged.front().second == Damage::junk
                                  ? PresetFileReader::Problem::notAPreset
                                  : PresetFileReader::Problem::tooLarge;

    Gestures::clickCentre (c.step > 0 ? bar.getNextButton() : bar.getPreviousButton());

    // The last argument tells the message whether another preset was loaded or the edited one
    // stays.
    const auto said = BrowserMessages::presetsSkipped (refused, firstProblem, c.lands >= 0);
    for (const auto& name : refused)
        EXPECT_TRUE (said.contains (name.quoted())) << "every preset skipped is named: " << said;
    expectAlertOnce (said, juce::String ("preset-bar-arrow-") + c.what + ".png");
    if (c.lands >= 0)
        expectLoaded (order[c.lands]);
    else
        expectStillEdited (order[c.start]);

    // A preset whose file is gone has left the lists (and the menu); a damaged one stays listed.
    for (const auto& [place, how] : c.damaged)
        EXPECT_EQ (processor->getUserPresetNames().contains (order[place]), how != Damage::gone)
            << order[place];
}

// Worked cases: "next-damaged" starts at 1, skips 2 and 3 and lands on 4. "next-none-left" starts
// at 2, and with 3 and 4 refused, nothing lies after the bank, so the edit stays. "next-favourite"
// passes only favourites 0, 2 and 4, so from 0 it skips the junk 2 and lands on 4.
INSTANTIATE_TEST_SUITE_P (
    PresetBar, ArrowsPastPresets,
    ::testing::Values (
        ArrowCase{"next-damaged", 1, {{2, Damage::junk}, {3, Damage::tooLarge}}, 1, 4},
        ArrowCase{"previous-damaged", 3, {{2, Damage::junk}, {1, Damage::tooLarge}}, -1, 0},
        ArrowCase{"next-gone", 1, {{2, Damage::gone}}, 1, 3},
        ArrowCase{"next-three", 0, {{1, Damage::junk}, {2, Damage::gone}, {3, Damage::tooLarge}}, 1, 4},
        ArrowCase{"previous-gone", 3, {{2, Damage::gone}, {1, Damage::junk}}, -1, 0},
        ArrowCase{"next-none-left", 2, {{3, Damage::junk}, {4, Damage::gone}}, 1, -1},
        ArrowCase{"next-favourite", 0, {{2, Damage::junk}}, 1, 4, true, {0, 2, 4}}),
    [] (const auto& testCase)
    { return juce::String (testCase.param.what).replaceCharacter ('-', '_').toStdString(); });

// The menu's choice of a preset whose file is gone is refused as a damaged one is: nothing
// changes, the preset leaves the lists, and "Save" then writes the edited preset's own file.
TEST_F (MixedBankTest, AGonePresetChosenInTheMenuChangesNothingAndSaveKeepsTheEditedOne)
{
    auto& bar = editor->presetBar;
    startEdited (order[1]);
    damage (order[2], Damage::gone);

    // Menu ids follow the user listing, so userItemBase + 2 is the preset at place 2. The second
    // argument is the number of factory presets.
    bar.performMenuChoice (KQPresetHandler::PresetMenuItems::userItemBase + 2,
                           processor->getNumFactoryPresets());
    expectAlertOnce (BrowserMessages::presetRefused (PresetFileReader::Problem::missing));
    expectStillEdited (order[1]);
    EXPECT_FALSE (processor->getUserPresetNames().contains (order[2]));

    // Save writes the current preset's own file without a dialog and clears the mark.
    Gestures::clickCentre (bar.getSaveButton());
    EXPECT_EQ (shownName(), order[1]);
    EXPECT_FALSE (fileOf (order[2]).exists()) << "the gone preset is not written again";
    const auto saved = juce::parseXML (fileOf (order[1]));
    ASSERT_NE (saved, nullptr);
    // The saved file holds the edited 6 dB, not the 6-dB-apart value it was written with.
    EXPECT_NEAR (saved->getChildByName ("EngineData")
                     ->getChildByName ("CommonData")
                     ->getDoubleAttribute ("MasterVolume"),
                 6.0, 1.0e-3);
}
/** Where the user chooses the current preset again. */
enum class ChosenIn
{
    menu,
    browserDoubleClick,
    browserLoadButton
};

// Each parameter chooses the current preset again in a different way after deleting its file.
class CurrentPresetGone : public MixedBankTest, public ::testing::WithParamInterface<ChosenIn>
{
};

// The current preset's own file gone, chosen again: refused, its edited sound goes on, it stays
// listed, and "Save" writes its file again. The browser used to drop it instead: the bar went
// from "P1 *" to " *", Save blamed the presets folder, and the session stored an empty name.
TEST_P (CurrentPresetGone, ChosenAgainItStaysListedAndSaveWritesItAgain)
{
    auto& bar = editor->presetBar;
    startEdited (order[1]);
    // The file deleted here is the current preset's own file.
    damage (order[1], Damage::gone);

    const auto refused = BrowserMessages::presetRefused (PresetFileReader::Problem::missing);
    if (GetParam() == ChosenIn::menu)
    {
        // userItemBase + 1 is place 1, the current preset itself.
        bar.performMenuChoice (KQPresetHandler::PresetMenuItems::userItemBase + 1,
                               processor->getNumFactoryPresets());
        expectAlertOnce (refused);
    }
    else
    {
        auto& browser = editor->presetBrowser;
        // The browser is shown directly, then pumped so its table is laid out before rows are
        // looked up.
        processor->setBrowserVisible (true);
        pump (20);
        auto& table = browser.getTable();
        // A negative row means the preset is not in the table.
        const auto row = table.findRow (order[1], "Mixed");
        ASSERT_GE (row, 0);
        auto& list = table.getTableListBox();
        // The row is scrolled into view so the click falls on a visible cell.
        list.scrollToEnsureRowIsOnscreen (row);
        // The true argument gives the cell's bounds relative to the list, so its centre is a point
        // in the list's coordinates.
        const auto point = list.getCellPosition (TableListBoxComp::nameColumn, row, true).getCentre();
        if (GetParam() == ChosenIn::browserDoubleClick)
        {
            Gestures::doubleClick (list, point);
        }
        else
        {
            Gestures::click (list, point);
            Gestures::clickCentre (browser.getDetailsPanel().getLoadButton());
        }
        // The refusal is shown by the browser's own notice panel, not the bar's. A picture is
        // written only for the double-click case.
        expectMessage (
            *browser.getNoticePanel(), [&] { return browser.getNoticeDialog(); }, refused,
            GetParam() == ChosenIn::browserDoubleClick ? "browser-current-preset-gone.png" : juce::String());
        pump (50);
        EXPECT_GE (table.findRow (order[1], "Mixed"), 0) << "still a row of the table";
        EXPECT_TRUE (browser.isVisible());
    }

    expectStillEdited (order[1]);
    EXPECT_TRUE (processor->getUserPresetNames().contains (order[1]));
    // The current index still points at the preset whose file is gone.
    EXPECT_EQ (processor->getCurrentIndex(), processor->getPresetIndex (order[1], "Mixed"));

    Gestures::clickCentre (bar.getSaveButton());
    // Save writes the file again at its old place without any alert.
    EXPECT_EQ (bar.getNoticeDialog(), nullptr) << "saved without a word";
    EXPECT_TRUE (fileOf (order[1]).existsAsFile());
    EXPECT_EQ (shownName(), order[1]);
}

INSTANTIATE_TEST_SUITE_P (Ways, CurrentPresetGone,
                          ::testing::Values (ChosenIn::menu, ChosenIn::browserDoubleClick,
                                             ChosenIn::browserLoadButton),
                          [] (const auto& instance)
                          {
                              // The enum values become the names shown for the three instances.
                              return instance.param == ChosenIn::menu                 ? "Menu"
                                     : instance.param == ChosenIn::browserDoubleClick ? "BrowserDoubleClick"
                                                                                      : "BrowserLoadButton";
                          });

} // namespace
} // namespace quorlin::test
