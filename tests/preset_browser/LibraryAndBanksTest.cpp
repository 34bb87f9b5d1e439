/*
 * Drives the browser's library column and bank grid through clicks and menu choices. It checks the
 * browser's view mode, the table's mode and row count, the bounds of grid tiles and what deleting
 * a bank does on disk. Tests reach the grid through openBankGrid, choose menu items with the
 * keyboard on the newest desktop window, and wait for dialogs by pumping until getDialog changes.
 * The last tests make sure deletion stays inside the presets folder, including through a symbolic
 * link made with POSIX symlink. They also make sure that closing the editor while a menu or dialog
 * is open leaves the banks on disk.
 */
#include "tests/preset_browser/BrowserTestSupport.h"

#include <unistd.h>

namespace quorlin::test
{
namespace
{
/** The library panel and the bank grid inside a shown browser, over the factory bank and the
    user banks "Mine" (two presets) and "Other" (one). */
class LibraryTest : public BrowserTest
{
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        writeUserPreset ("Mine", "Zeta Pad");
        writeUserPreset ("Mine", "alpha Pad");
        writeUserPreset ("Other", "Bass Line", "Bass");
    }

    BanksComp& openBankGrid (PresetBrowser& browser)
    {
        // Clicking "My Banks" brings up the bank pane. The returned grid belongs to this browser
        // and is only valid while the browser exists.
        Gestures::clickCentre (browser.getLibraryPanel().getMyBanksButton());
        return browser.getBankPane().getGrid();
    }

    static juce::File bankFolder (const juce::String& bank)
    {
        // This only builds the path; the folder may not exist.
        return PresetPaths::getPresetsFolder().getChildFile (bank);
    }

    /** Chooses the first item of the popup menu that is open, with the keyboard. */
    static void chooseFirstMenuItem()
    {
        auto& desktop = juce::Desktop::getInstance();
        // The newest desktop component is taken to be the open menu. Down then return picks its
        // first item.
        auto* menu = desktop.getComponent (desktop.getNumComponents() - 1);
        ASSERT_NE (menu, nullptr);
        Gestures::press (*menu, juce::KeyPress (juce::KeyPress::downKey));
        Gestures::press (*menu, juce::KeyPress (juce::KeyPress::returnKey));
    }
};

TEST_F (LibraryTest, TheLibraryEntriesLieOutFromTheWidth)
{
    auto& browser = showBrowser (1000, 640); // a library column 200 wide
    auto& panel = browser.getLibraryPanel();

    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 0, 200, 640));
    EXPECT_EQ (panel.getTitleButton().getHeight(), 27); // b = 17
    // Explore starts 10 pixels in from the left and reaches the panel's right edge at 200. My
    // Banks is indented to x = 30 and also ends at 200.
    EXPECT_EQ (panel.getExploreButton().getBounds(), juce::Rectangle<int> (10, 32, 190, 17));
    EXPECT_EQ (panel.getMyBanksButton().getBounds(), juce::Rectangle<int> (30, 120, 170, 17));

    // Every library panel of the process takes the next radio group.
    AnalogPluginProcessor other;
    PresetBrowser second ("PRESETS BROWSER", other);
    EXPECT_EQ (second.getLibraryPanel().getLikedButton().getRadioGroupId(),
               panel.getLikedButton().getRadioGroupId() + 1);
}

TEST_F (LibraryTest, TheLibraryEntriesChooseWhatTheBrowserShows)
{
    auto& browser = showBrowser();
    auto& panel = browser.getLibraryPanel();
    auto& table = browser.getTable();
    EXPECT_TRUE (panel.getExploreButton().getToggleState());

    // The Saved view puts the table in mode 1 with the three user presets, and the count label
    // agrees.
    Gestures::clickCentre (panel.getSavedButton());
    EXPECT_EQ (browser.getViewMode(), PresetBrowser::savedView);
    EXPECT_EQ (table.getMode(), 1);
    EXPECT_EQ (table.getNumRows(), 3);
    EXPECT_EQ (browser.getCountLabel().getText(), "3 Presets");

    processor->addFavourite ("Warm Pad", "");
    // Liked is clicked twice to show that a second click on an entry already on keeps it on, with
    // mode 2 and the one favourite.
    for (int i = 0; i < 2; ++i)
    {
        Gestures::clickCentre (panel.getLikedButton());
        EXPECT_TRUE (panel.getLikedButton().getToggleState());
        EXPECT_EQ (table.getMode(), 2);
        EXPECT_EQ (table.getNumRows(), 1);
    }

    // A heading: nothing happens.
    Gestures::clickCentre (panel.getMyLibraryButton());
    EXPECT_TRUE (panel.getLikedButton().getToggleState());
    EXPECT_FALSE (panel.getMyLibraryButton().getToggleState());
    EXPECT_EQ (browser.getViewMode(), PresetBrowser::likedView);

    // Taking the preset out of the favourites empties the "Liked" list.
    processor->removeFavourite ("Warm Pad", "");
    // The table may only update after messages run, so the test pumps until the list is empty.
    ASSERT_TRUE (pumpUntil ([&] { return table.getNumRows() == 0; }));

    // My Banks switches to the bank tab and pane and hides the table.
    Gestures::clickCentre (panel.getMyBanksButton());
    EXPECT_EQ (browser.getViewMode(), PresetBrowser::myBanksView);
    EXPECT_TRUE (browser.getBankTab().getToggleState());
    EXPECT_TRUE (browser.getBankPane().isVisible());
    EXPECT_FALSE (table.isVisible());

    Gestures::clickCentre (panel.getExploreButton());
    EXPECT_EQ (table.getMode(), 0);
    // Explore lists everything: 27 factory presets plus the 3 user presets make 30.
    EXPECT_EQ (table.getNumRows(), 30);
    EXPECT_TRUE (table.isVisible());
    EXPECT_FALSE (browser.getBankTab().getToggleState());
}

TEST_F (LibraryTest, TheBankGridLaysOutRowsOfTilesAndAsksForAllOfThem)
{
    // This writes 18 banks named "Bank 00" to "Bank 17", each holding a preset "P". Together with
    // "Mine" and "Other" that makes 20 banks.
    for (int i = 0; i < 18; ++i)
        writeUserPreset ("Bank " + juce::String (i).paddedLeft ('0', 2), "P");

    // The processor is made after the folders exist, so its bank list includes them.
    makeProcessor();
    const auto allBanks = processor->getBankNames();
    ASSERT_EQ (allBanks.size(), 20);

    BanksComp grid (*processor);
    // Keeps the first n bank names, rebuilds the tiles and sizes the grid to its required height
    // at width 1000. It then lays the grid out and returns that height.
    const auto withBanks = [&] (int n)
    {
        juce::StringArray banks;
        for (int i = 0; i < n; ++i)
            banks.add (allBanks[i]);
        processor->setBankNames (banks);
        grid.rebuildBankThumbnails();
        grid.setBounds (0, 0, 1000, grid.getRequiredHeight (1000));
        grid.resized();
        return grid.getRequiredHeight (1000);
    };

    // m 20, gap 5, tile 90, label 27: a row is 142 high and holds nine tiles.
    EXPECT_EQ (withBanks (0), 142);
    // A row is 20 + 90 + 5 + 27 = 142. The factory tile takes one of the nine places, so 8 banks
    // still fit in one row, and a ninth bank starts a second row.
    EXPECT_EQ (withBanks (8), 142);
    EXPECT_EQ (withBanks (9), 284);

    withBanks (9);
    EXPECT_EQ (grid.getFactoryThumbnail().getBounds(), juce::Rectangle<int> (20, 20, 90, 90));
    // Tiles step by 110, a 90-pixel tile plus a 20-pixel gap. Bank 0 is therefore at x = 130 and
    // bank 7 at 20 + 8 * 110 = 900, and bank 8 wraps to y = 20 + 142 = 162.
    EXPECT_EQ (grid.findBankThumbnail (allBanks[0])->getBounds(), juce::Rectangle<int> (130, 20, 90, 90));
    EXPECT_EQ (grid.findBankThumbnail (allBanks[7])->getX(), 900);
    EXPECT_EQ (grid.findBankThumbnail (allBanks[8])->getBounds(), juce::Rectangle<int> (20, 162, 90, 90));

    // Nineteen tiles take three rows: the grid asks for all three, so the last can be reached.
    EXPECT_EQ (withBanks (18), 426);
    // In the third row the tile bottom is 20 + 284 + 90 = 394. Adding the 5-pixel gap and the
    // 27-pixel label gives exactly 426.
    EXPECT_LE (grid.findBankThumbnail (allBanks[17])->getBottom() + 5 + 27, 426);
}

TEST_F (LibraryTest, ATileOpensItsBanksPresets)
{
    auto& browser = showBrowser();
    auto& grid = openBankGrid (browser);
    auto& table = browser.getTable();
    // The factory tile is not counted among the bank tiles.
    ASSERT_EQ (grid.getNumBankThumbnails(), 2);
    snapshot (*editor, "preset-browser-banks.png");

    // A left click on a tile selects that bank and shows its one preset in the table.
    Gestures::clickCentre (*grid.findBankThumbnail ("Other"));
    EXPECT_EQ (processor->getSelectedBank(), "Other");
    EXPECT_EQ (browser.getViewMode(), PresetBrowser::userBankView);
    EXPECT_TRUE (table.isVisible());
    EXPECT_EQ (table.getNumRows(), 1);

    // The factory tile opens the factory list, also for a right click.
    openBankGrid (browser);
    // The desktop windows are counted first, so a menu would show up as one more window.
    const auto windows = juce::Desktop::getInstance().getNumComponents();
    Gestures::clickCentre (grid.getFactoryThumbnail(), juce::ModifierKeys::rightButtonModifier);
    pump (50);
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windows) << "no menu for the factory bank";
    EXPECT_EQ (browser.getViewMode(), PresetBrowser::factoryBankView);
    EXPECT_EQ (table.getMode(), 3);
    // The factory list uses table mode 3 and holds the 27 factory presets.
    EXPECT_EQ (table.getNumRows(), 27);
}

TEST_F (LibraryTest, DeletingAUserBankRemovesExactlyItsFolderAndPresets)
{
    // This file is not part of any bank and must survive the deletion.
    const auto notes = PresetPaths::getPresetsFolder().getChildFile ("notes.txt");
    ASSERT_TRUE (notes.replaceWithText ("keep"));

    auto& browser = showBrowser();
    auto& grid = openBankGrid (browser);
    auto& panel = grid.getMessagePanel();

    // Right click, "Delete", then "Cancel": nothing goes.
    const auto windows = juce::Desktop::getInstance().getNumComponents();
    Gestures::clickCentre (*grid.findBankThumbnail ("Mine"), juce::ModifierKeys::rightButtonModifier);
    ASSERT_TRUE (pumpUntil ([&] { return juce::Desktop::getInstance().getNumComponents() > windows; }));
    EXPECT_EQ (browser.getViewMode(), PresetBrowser::myBanksView) << "a right click does not open the bank";
    chooseFirstMenuItem();
    ASSERT_TRUE (pumpUntil ([&] { return grid.getDialog() != nullptr; }));
    EXPECT_EQ (grid.getDialog()->getName(), "Delete Bank");
    EXPECT_EQ (panel.getMessage(), "Are you sure you want to delete the bank?");
    Gestures::clickCentre (panel.getCancelButton());
    ASSERT_TRUE (pumpUntil ([&] { return grid.getDialog() == nullptr; }));
    // After Cancel the panel is detached from the dialog, so it can be shown again.
    EXPECT_EQ (panel.getParentComponent(), nullptr) << "the panel is taken back";
    EXPECT_TRUE (bankFolder ("Mine").isDirectory());
    EXPECT_EQ (processor->getNumUserPresets(), 3);

    // The same panel, a second time: "Yes" deletes the bank.
    grid.bankMenuResult (1, "Mine");
    ASSERT_TRUE (pumpUntil ([&] { return grid.getDialog() != nullptr; }));
    EXPECT_EQ (grid.getDialog()->getContentComponent(), &panel);
    Gestures::clickCentre (panel.getYesButton());
    ASSERT_TRUE (pumpUntil ([&] { return grid.getDialog() == nullptr; }));

    // Only the folder of "Mine" goes. The preset in "Other", the loose notes file and the
    // processor's remaining records all stay, and the current index returns to 0.
    EXPECT_FALSE (bankFolder ("Mine").exists());
    EXPECT_TRUE (bankFolder ("Other").getChildFile ("Bass Line.Quorlin").existsAsFile());
    EXPECT_TRUE (notes.existsAsFile());
    EXPECT_EQ (processor->getBankNames().joinIntoString (","), "Other");
    EXPECT_EQ (processor->getNumUserPresets(), 1);
    for (const auto& record : processor->getAllPresets())
        EXPECT_NE (record.bank, "Mine") << record.name;
    EXPECT_EQ (processor->getCurrentIndex(), 0);
    EXPECT_EQ (grid.getNumBankThumbnails(), 1);
    EXPECT_EQ (grid.findBankThumbnail ("Mine"), nullptr);

    Gestures::clickCentre (browser.getLibraryPanel().getExploreButton());
    // Explore now lists the 27 factory presets plus the single one left in "Other".
    EXPECT_EQ (browser.getTable().getNumRows(), 28);
}

TEST_F (LibraryTest, NoBankNameReachesBeyondItsOwnFolder)
{
    // A bank folder that is a link to a folder elsewhere, and names that climb out.
    const auto outside = home.getFolder().getChildFile ("outside");
    ASSERT_TRUE (outside.createDirectory());
    ASSERT_TRUE (outside.getChildFile ("precious.txt").replaceWithText ("keep"));
    // POSIX symlink returns 0 on success. The folder of bank "Linked" becomes a link to the
    // outside folder.
    ASSERT_EQ (::symlink (outside.getFullPathName().toRawUTF8(),
                          bankFolder ("Linked").getFullPathName().toRawUTF8()),
               0);

    auto& browser = showBrowser();
    auto& grid = openBankGrid (browser);

    for (const auto* bank : {"Linked", "..", "../outside", ""})
    {
        // Each name goes straight to the delete path, bypassing the menu.
        grid.bankMenuResult (1, bank);
        ASSERT_TRUE (pumpUntil ([&] { return grid.getDialog() != nullptr; }));
        Gestures::clickCentre (grid.getMessagePanel().getYesButton());

        // A listed bank that is refused says so; names that are no bank go without a word.
        if (processor->getBankNames().contains (bank))
        {
            ASSERT_TRUE (pumpUntil (
                [&]
                {
                    return grid.getDialog() != nullptr &&
                           grid.getMessagePanel().getMessage() == BanksComp::deleteFailedMessage;
                }));
            Gestures::clickCentre (grid.getMessagePanel().getOkButton());
        }
        ASSERT_TRUE (pumpUntil ([&] { return grid.getDialog() == nullptr; }));
        // After every name the outside file and the "Mine" folder must both still exist. Streaming
        // the bank name identifies which case failed.
        EXPECT_TRUE (outside.getChildFile ("precious.txt").existsAsFile()) << bank;
        EXPECT_TRUE (PresetPaths::getPresetsFolder().getChildFile ("Mine").isDirectory()) << bank;
    }
    // The link itself stays, and the factory presets are untouched.
    EXPECT_TRUE (bankFolder ("Linked").isSymbolicLink());
    EXPECT_EQ (processor->getNumFactoryPresets(), 27);
}

TEST_F (LibraryTest, ClosingTheEditorWithAMenuOrADialogOpenIsSafe)
{
    auto& grid = openBankGrid (showBrowser());
    const auto windows = juce::Desktop::getInstance().getNumComponents();
    Gestures::clickCentre (*grid.findBankThumbnail ("Mine"), juce::ModifierKeys::rightButtonModifier);
    ASSERT_TRUE (pumpUntil ([&] { return juce::Desktop::getInstance().getNumComponents() > windows; }));
    // The editor closes while the bank menu is still open.
    closeEditor();
    chooseFirstMenuItem(); // the menu answers after its owner went
    pump (100);
    // Any menu left open is closed before the next browser is shown.
    juce::PopupMenu::dismissAllActiveMenus();

    auto& second = openBankGrid (showBrowser());
    second.bankMenuResult (1, "Mine");
    ASSERT_TRUE (pumpUntil ([&] { return second.getDialog() != nullptr; }));
    // The SafePointer becomes null when the dialog is deleted, so it can still be compared after
    // the editor has closed.
    const juce::Component::SafePointer<juce::DialogWindow> dialog (second.getDialog());
    closeEditor();
    EXPECT_EQ (dialog, nullptr) << "the dialog goes with its owner";
    pump (100);
    // Closing the editor does not count as Yes, so "Mine" stays.
    EXPECT_TRUE (bankFolder ("Mine").isDirectory());

    // A new editor asks again without trouble.
    auto& third = openBankGrid (showBrowser());
    third.bankMenuResult (1, "Other");
    ASSERT_TRUE (pumpUntil ([&] { return third.getDialog() != nullptr; }));
    // Escape closes the dialog, and "Other" is left in place.
    Gestures::press (*third.getDialog(), juce::KeyPress (juce::KeyPress::escapeKey));
    ASSERT_TRUE (pumpUntil ([&] { return third.getDialog() == nullptr; }));
    EXPECT_TRUE (bankFolder ("Other").isDirectory());
}
} // namespace
} // namespace quorlin::test
