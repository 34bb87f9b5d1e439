#include "tests/preset_browser/BrowserTestSupport.h"

#include "preset_browser/BrowserMessages.h"
#include "tests/plugin_core/presets/ReadOnlyFolder.h"

namespace quorlin::test
{
namespace
{
/** Deleting from the details panel and choosing presets whose files went, on a real processor
    with the user presets "Keep Me", "Gone Soon" and "Also Gone" in the bank "Mine", the browser
    in a real window, driven by real clicks. */
class BrowserDeletionTest : public BrowserTest
{
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        for (const auto* name : {"Keep Me", "Gone Soon", "Also Gone"})
            writeUserPreset ("Mine", name);
    }

    static juce::File presetFile (const juce::String& name)
    {
        return PresetPaths::getPresetsFolder().getChildFile ("Mine").getChildFile (name + ".Quorlin");
    }

    void settle()
    {
        ASSERT_TRUE (pumpUntil ([this] { return !processor->isLoadInProgress(); }));
    }

    /** Clicks the row of the preset in the table, as the user does. */
    void clickRow (PresetBrowser& browser, const juce::String& name)
    {
        auto& table = browser.getTable();
        auto& list = table.getTableListBox();
        const auto row = table.findRow (name, "Mine");
        ASSERT_GE (row, 0) << name;
        list.scrollToEnsureRowIsOnscreen (row);
        Gestures::click (list, list.getCellPosition (TableListBoxComp::nameColumn, row, true).getCentre());
    }

    /** "Delete Preset" in the details panel, answered with "Yes". */
    static void deleteShownPreset (RightPanel& panel)
    {
        Gestures::clickCentre (panel.getDeleteButton());
        ASSERT_TRUE (pumpUntil ([&] { return panel.getDialog() != nullptr; }));
        Gestures::clickCentre (panel.getMessagePanel().getYesButton());
    }
};

TEST_F (BrowserDeletionTest, ADeleteThatFailsSaysSoAndChangesNothing)
{
    auto& browser = showBrowser();
    auto& panel = browser.getDetailsPanel();
    processor->selectPreset (-1.0f, "Keep Me", "Mine");
    settle();
    browser.selectCurrentPreset();
    const auto current = processor->getCurrentIndex();
    const auto rows = browser.getTable().getNumRows();

    {
        ScopedReadOnlyFolder readOnly (presetFile ("Keep Me").getParentDirectory());
        if (!readOnly.isInForce())
            GTEST_SKIP() << "this system lets every write through a read-only folder";

        deleteShownPreset (panel);
        expectMessage (
            panel.getMessagePanel(), [&] { return panel.getDialog(); }, RightPanel::deleteFailedMessage,
            "delete-failed-alert.png");
    }

    EXPECT_TRUE (presetFile ("Keep Me").existsAsFile());
    EXPECT_EQ (processor->getCurrentIndex(), current) << "no other preset was loaded";
    EXPECT_EQ (processor->getCurrentPresetName(), "Keep Me");
    EXPECT_EQ (browser.getTable().getNumRows(), rows);
    EXPECT_GE (browser.getTable().findRow ("Keep Me", "Mine"), 0);
    EXPECT_EQ (panel.getShownPreset().name, "Keep Me");

    // The same question again, now that the folder is writable, deletes it.
    deleteShownPreset (panel);
    ASSERT_TRUE (pumpUntil ([&] { return panel.getDialog() == nullptr; }));
    EXPECT_FALSE (presetFile ("Keep Me").exists());
    EXPECT_EQ (browser.getTable().findRow ("Keep Me", "Mine"), -1);
}

TEST_F (BrowserDeletionTest, APresetWhoseFileWentIsReportedAndDroppedWhenChosen)
{
    auto& browser = showBrowser();
    auto& panel = browser.getDetailsPanel();
    settle();
    const auto current = processor->getCurrentPresetName();
    const auto loaded = processor->getLoadedPresetName();
    ASSERT_TRUE (presetFile ("Gone Soon").deleteFile());
    ASSERT_TRUE (presetFile ("Also Gone").deleteFile());

    // A click on its row: the word that it is gone, the row goes, nothing is loaded.
    clickRow (browser, "Gone Soon");
    expectMessage (
        *browser.getNoticePanel(), [&] { return browser.getNoticeDialog(); }, BrowserMessages::presetGone,
        "preset-gone-alert.png");
    EXPECT_EQ (browser.getTable().findRow ("Gone Soon", "Mine"), -1);
    EXPECT_FALSE (processor->getUserPresetNames().contains ("Gone Soon"));
    EXPECT_EQ (processor->getCurrentPresetName(), current);
    EXPECT_EQ (processor->getLoadedPresetName(), loaded);
    EXPECT_TRUE (browser.isVisible());

    // "Delete Preset" on one whose file went: already so, and said.
    panel.showPresetDetails (processor->getPreset ("Also Gone", "Mine"));
    deleteShownPreset (panel);
    expectMessage (
        panel.getMessagePanel(), [&] { return panel.getDialog(); }, BrowserMessages::presetGone);
    EXPECT_EQ (browser.getTable().findRow ("Also Gone", "Mine"), -1);
    EXPECT_EQ (processor->getCurrentPresetName(), current);

    // "Load Preset" (and a double click) on a preset whose file went keeps the browser open.
    ASSERT_TRUE (presetFile ("Keep Me").deleteFile());
    panel.showPresetDetails (processor->getPreset ("Keep Me", "Mine"));
    Gestures::clickCentre (panel.getLoadButton());
    expectMessage (
        *browser.getNoticePanel(), [&] { return browser.getNoticeDialog(); }, BrowserMessages::presetGone);
    EXPECT_TRUE (browser.isVisible());
    EXPECT_EQ (browser.getTable().findRow ("Keep Me", "Mine"), -1);
    EXPECT_EQ (processor->getLoadedPresetName(), loaded);
    snapshot (browser, "preset-browser-after-gone-presets.png");
}

// A preset whose file is no preset (cut short, too large) is refused wherever it is chosen:
// the table, the details panel and the bar's menu (the bar's carets step past it: see
// PresetBarTest). Nothing of it is loaded; the current preset stays current in the processor, the
// bar, the table and the details, and the alert says why.
TEST_F (BrowserDeletionTest, APresetWhoseFileIsNoPresetIsRefusedWhereverItIsChosen)
{
    const auto whole = presetFile ("Keep Me").loadFileAsString();
    ASSERT_TRUE (presetFile ("Broken").replaceWithText (whole.substring (0, whole.length() / 2)));

    openEditor (1100, 640).setHeaderHeight (40);
    auto& bar = editor->presetBar;
    auto& browser = showBrowser();
    settle();
    processor->selectPreset (-1.0f, "Keep Me", "Mine");
    settle();
    browser.selectCurrentPreset();
    const auto index = processor->getCurrentIndex();
    const auto level = processor->getParametersById().at ("Osc1 Level")->getValue();

    const auto expectKeepMeCurrent = [&] (const char* where)
    {
        EXPECT_EQ (processor->getCurrentIndex(), index) << where;
        EXPECT_EQ (processor->getLoadedPresetName(), "Keep Me") << where;
        EXPECT_FALSE (processor->isLoadInProgress()) << where;
        EXPECT_EQ (processor->getParametersById().at ("Osc1 Level")->getValue(), level) << where;
        EXPECT_EQ (bar.getNameLabel().getText(), "Keep Me") << where;
        EXPECT_TRUE (pumpUntil (
            [&]
            {
                return browser.getTable().getTableListBox().getSelectedRow() ==
                       browser.getTable().findRow ("Keep Me", "Mine");
            }))
            << where;
        EXPECT_EQ (browser.getDetailsPanel().getShownPreset().name, "Keep Me") << where;
    };
    const auto refused = BrowserMessages::presetRefused (PresetFileReader::Problem::notAPreset);

    clickRow (browser, "Broken");
    expectMessage (
        *browser.getNoticePanel(), [&] { return browser.getNoticeDialog(); }, refused,
        "preset-refused-alert.png");
    expectKeepMeCurrent ("table");
    EXPECT_TRUE (browser.isVisible());

    // "Load Preset" in the details panel (as a double click): the browser stays open.
    browser.getDetailsPanel().showPresetDetails (processor->getPreset ("Broken", "Mine"));
    Gestures::clickCentre (browser.getDetailsPanel().getLoadButton());
    expectMessage (
        *browser.getNoticePanel(), [&] { return browser.getNoticeDialog(); }, refused);
    expectKeepMeCurrent ("details");
    EXPECT_TRUE (browser.isVisible());

    // The bar's menu, on a listed preset that is cut short, and on one whose file has grown past
    // the size limit since.
    bar.performMenuChoice (KQPresetHandler::PresetMenuItems::userItemBase +
                               processor->getUserPresetNames().indexOf ("Broken"),
                           processor->getNumFactoryPresets());
    expectMessage (
        *bar.getNoticePanel(), [&] { return bar.getNoticeDialog(); }, refused,
        "preset-bar-refused-alert.png");
    expectKeepMeCurrent ("menu");

    ASSERT_TRUE (
        presetFile ("Also Gone")
            .replaceWithText (whole + "<!--" +
                              juce::String::repeatedString ("x", (int)PresetFileReader::maxPresetFileBytes) +
                              "-->"));
    const auto huge = processor->getUserPresetNames().indexOf ("Also Gone");
    bar.performMenuChoice (KQPresetHandler::PresetMenuItems::userItemBase + huge,
                           processor->getNumFactoryPresets());
    expectMessage (
        *bar.getNoticePanel(), [&] { return bar.getNoticeDialog(); },
        BrowserMessages::presetRefused (PresetFileReader::Problem::tooLarge), "preset-too-large-alert.png");
    expectKeepMeCurrent ("menu, too large");
}

// "Analog Organ *" at 6 dB, and the user deletes another preset or an unrelated bank: the sound,
// its name, its " *" and its edit stay; the lists and the current position follow. Deleting the
// current preset itself still loads the first preset.
TEST_F (BrowserDeletionTest, DeletingAnotherPresetOrBankKeepsTheEditedSound)
{
    writeUserPreset ("spaced", "Far Away");
    openEditor (1100, 640).setHeaderHeight (40);
    auto& bar = editor->presetBar;
    auto& browser = showBrowser();
    auto& details = browser.getDetailsPanel();
    settle();

    // The current preset: the last of "Mine" in the lists, so a deletion before it moves it.
    juce::String current;
    for (const auto& name : processor->getUserPresetNames())
        if (processor->getPreset (name, "Mine").name == name)
            current = name;
    ASSERT_EQ (processor->selectPreset (-1.0f, current, "Mine"), KQPresetHandler::LoadProblem::none);
    settle();
    pump (20);
    auto& volume = *processor->getParametersById().at ("Master Volume");
    volume.setValueNotifyingHost (1.0f); // 6 dB
    ASSERT_TRUE (pumpUntil ([&] { return bar.getNameLabel().getText() == current + " *"; }));

    const auto expectEditedCurrent = [&] (const char* after)
    {
        EXPECT_EQ (bar.getNameLabel().getText(), current + " *") << after;
        EXPECT_EQ (processor->getCurrentPresetName(), current) << after;
        EXPECT_EQ (processor->getCurrentBank(), "Mine") << after;
        EXPECT_EQ (processor->getCurrentIndex(), processor->getPresetIndex (current, "Mine")) << after;
        EXPECT_EQ (processor->getPresetAt (processor->getCurrentIndex()).name, current) << after;
        EXPECT_TRUE (processor->isPresetModified()) << after;
        EXPECT_EQ (processor->getLoadedPresetName(), current) << after;
        EXPECT_FALSE (processor->isLoadInProgress()) << after;
        EXPECT_FLOAT_EQ (volume.convertFrom0to1 (volume.getValue()), 6.0f) << after;
    };

    // Another preset of the same bank, placed before the current one: "Delete Preset", "Yes".
    const auto other = processor->getUserPresetNames()[processor->getUserPresetNames().indexOf (current) - 1];
    const auto position = processor->getCurrentIndex();
    details.showPresetDetails (processor->getPreset (other, "Mine"));
    deleteShownPreset (details);
    ASSERT_TRUE (pumpUntil ([&] { return details.getDialog() == nullptr; }));
    EXPECT_FALSE (presetFile (other).exists());
    EXPECT_FALSE (processor->getUserPresetNames().contains (other));
    EXPECT_EQ (browser.getTable().findRow (other, "Mine"), -1);
    expectEditedCurrent ("another preset");
    EXPECT_EQ (processor->getCurrentIndex(), position - 1);
    EXPECT_EQ (details.getShownPreset().name, current) << "the details follow the current preset again";

    // An unrelated bank, from the bank grid: right click, "Delete", "Yes".
    Gestures::clickCentre (browser.getLibraryPanel().getMyBanksButton());
    auto& grid = browser.getBankPane().getGrid();
    auto* spaced = grid.findBankThumbnail ("spaced");
    ASSERT_NE (spaced, nullptr);
    const auto windows = juce::Desktop::getInstance().getNumComponents();
    Gestures::clickCentre (*spaced, juce::ModifierKeys::rightButtonModifier);
    ASSERT_TRUE (pumpUntil ([&] { return juce::Desktop::getInstance().getNumComponents() > windows; }));
    Gestures::chooseFirstMenuItem();
    ASSERT_TRUE (pumpUntil ([&] { return grid.getDialog() != nullptr; }));
    Gestures::clickCentre (grid.getMessagePanel().getYesButton());
    ASSERT_TRUE (pumpUntil ([&] { return grid.getDialog() == nullptr; }));
    EXPECT_FALSE (PresetPaths::getPresetsFolder().getChildFile ("spaced").exists());
    EXPECT_FALSE (processor->getBankNames().contains ("spaced"));
    EXPECT_EQ (processor->getPresetIndex ("Far Away", "spaced"),
               processor->getNumFactoryPresets() + processor->getNumUserPresets());
    expectEditedCurrent ("another bank");

    // The current preset itself: the first preset is loaded, the edit goes with it.
    details.showPresetDetails (processor->getPreset (current, "Mine"));
    deleteShownPreset (details);
    ASSERT_TRUE (pumpUntil ([&] { return details.getDialog() == nullptr; }));
    EXPECT_EQ (processor->getCurrentIndex(), 0);
    const auto first = processor->getFactoryPresetNames()[0];
    EXPECT_TRUE (pumpUntil ([&] { return bar.getNameLabel().getText() == first; }));
    EXPECT_EQ (processor->getLoadedPresetName(), first);
    EXPECT_NE (volume.convertFrom0to1 (volume.getValue()), 6.0f);
}
} // namespace
} // namespace quorlin::test
