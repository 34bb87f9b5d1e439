/*
 * Tests the preset browser inside a shown editor: its listing and sort order, search chips and the
 * Show Results button, the suggestion popup, the tab panes, loading by click, keys or
 * double-click, and how it follows the current preset. The fixture adds two user presets in the
 * bank "Mine" to the 27 factory presets, so a full list has 29 rows. The helpers read row names
 * and the single selected row from the table, find a row's name cell on screen for gestures, and
 * read "Osc1 Level". Many steps pump the message loop first, because the browser updates
 * asynchronously.
 */
#include "tests/preset_browser/BrowserTestSupport.h"

namespace quorlin::test
{
namespace
{
/** Two user presets in the bank "Mine" besides the 27 factory presets. */
class PresetBrowserTest : public BrowserTest
{
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        // The two names differ in the case of their first letter. In code-point order "Zeta Pad"
        // sorts among the capital-led names, and "alpha Pad" sorts after every one of them. The
        // ordering checks depend on this.
        writeUserPreset ("Mine", "Zeta Pad", "Pad", "Tester");
        writeUserPreset ("Mine", "alpha Pad", "Pad", "Tester");
    }

    static juce::StringArray rowNames (TableListBoxComp& table)
    {
        juce::StringArray names;
        for (const auto& record : table.getRows())
            names.add (record.name);
        return names;
    }

    static int selectedRow (TableListBoxComp& table)
    {
        auto& list = table.getTableListBox();
        // Gives -1 unless exactly one row is selected, so no selection and a multiple selection
        // look the same to the tests.
        return list.getNumSelectedRows() == 1 ? list.getSelectedRow (0) : -1;
    }

    /** The middle of a row's name cell, in the table list box. */
    static juce::Point<int> rowPoint (TableListBoxComp& table, int row)
    {
        auto& list = table.getTableListBox();
        // Scrolls first so the returned point lies inside the visible list. A click at the
        // position of an off-screen row would land somewhere else.
        list.scrollToEnsureRowIsOnscreen (row);
        const auto cell = list.getCellPosition (TableListBoxComp::nameColumn, row, true);
        return cell.getCentre();
    }

    // Returns the parameter's value as getValue reports it, so the comparisons below use that same
    // scale.
    float osc1Level() { return processor->getParametersById().at ("Osc1 Level")->getValue(); }
};

TEST_F (PresetBrowserTest, ANewBrowserListsEveryPresetInNameOrder)
{
    auto& browser = showBrowser();
    auto& table = browser.getTable();

    // Gives the asynchronous first sort and selection time to arrive before the rows are read.
    pump (50);

    EXPECT_EQ (table.getMode(), 0);
    // Mode 0 lists all presets: 27 factory plus 2 user presets makes 29.
    EXPECT_EQ (table.getNumRows(), 29);
    EXPECT_EQ (browser.getCountLabel().getText(), "29 Presets");
    EXPECT_TRUE (browser.getCountLabel().isVisible());
    EXPECT_FALSE (browser.getShowResultsButton().isVisible());
    EXPECT_EQ (browser.getNumSearchItems(), 0);
    // With no search terms the clear button is collapsed to zero width. One term widens it to 40.
    EXPECT_EQ (browser.getClearButton().getWidth(), 0);

    // Code-point order: every capital before the lower-case "alpha Pad".
    const auto names = rowNames (table);
    // Checks each adjacent pair of names, so a single out-of-order row fails and the message names
    // the pair.
    for (int i = 1; i < names.size(); ++i)
        EXPECT_LE (names[i - 1].compare (names[i]), 0) << names[i - 1] << " / " << names[i];
    EXPECT_EQ (names[names.size() - 1], "alpha Pad");
    EXPECT_LT (names.indexOf ("Zeta Pad"), names.indexOf ("alpha Pad"));

    // The current preset's row is selected and its details shown.
    EXPECT_EQ (table.getRow (selectedRow (table)).name, processor->getCurrentPresetName());
    EXPECT_EQ (browser.getDetailsPanel().getShownPreset().name, processor->getCurrentPresetName());

    // Saves an image of the editor as it now stands, so the look of the library view can be
    // inspected.
    snapshot (*editor, "preset-browser-library.png");
}

TEST_F (PresetBrowserTest, PickedTermsBecomeChipsAndShowResultsListsThem)
{
    auto& browser = showBrowser();
    auto& table = browser.getTable();
    auto& model = processor->getSearchModel();

    browser.addSearchTerm ("Pad");
    ASSERT_EQ (browser.getNumSearchItems(), 1);
    EXPECT_EQ (browser.getSearchItem (0)->getButtonText(), "Pad");
    // The first chip brings the clear button back to its 40-pixel width. That width also enters
    // the chip layout in the test of many chips.
    EXPECT_EQ (browser.getClearButton().getWidth(), 40);
    const auto found = model.getNumResults();
    // "Pad" must match more than the two user pads and fewer than all presets. This makes the mode
    // switch below change the row count.
    ASSERT_GT (found, 2);
    EXPECT_LT (found, 29);
    EXPECT_TRUE (browser.getShowResultsButton().isVisible());
    // The label has no space before the parenthesis, e.g. "Show Results(7)" for seven results.
    EXPECT_EQ (browser.getShowResultsButton().getButtonText(), "Show Results(" + juce::String (found) + ")");
    EXPECT_FALSE (browser.getCountLabel().isVisible());

    Gestures::clickCentre (browser.getShowResultsButton());
    EXPECT_EQ (table.getMode(), PresetBrowser::searchResultsMode);
    EXPECT_EQ (table.getNumRows(), found);
    EXPECT_EQ (browser.getCountLabel().getText(), juce::String (found) + " Presets");
    EXPECT_TRUE (browser.getCountLabel().isVisible());
    EXPECT_FALSE (browser.getShowResultsButton().isVisible());
    // Showing results changes only the table's mode; the browser's view mode stays exploreView.
    EXPECT_EQ (browser.getViewMode(), PresetBrowser::exploreView) << "the library view is kept";

    browser.addSearchTerm ("Warm");
    EXPECT_EQ (browser.getSearchTerms().joinIntoString (","), "Pad,Warm");
    snapshot (*editor, "preset-browser-search.png");

    // A chip clicked removes its term; the last one gone, the search counts every preset.
    Gestures::clickCentre (*browser.getSearchItem (0));
    EXPECT_EQ (browser.getSearchTerms().joinIntoString (","), "Warm");
    EXPECT_EQ (model.getTerms().joinIntoString (","), "Warm");
    Gestures::clickCentre (*browser.getSearchItem (0));
    EXPECT_EQ (browser.getNumSearchItems(), 0);
    // With no terms left the search counts every preset, so the button reads 29 rather than 0.
    EXPECT_EQ (browser.getShowResultsButton().getButtonText(), "Show Results(29)");
    EXPECT_EQ (browser.getClearButton().getWidth(), 0);

    browser.addSearchTerm ("Bass");
    browser.addSearchTerm ("Lead");
    Gestures::clickCentre (browser.getClearButton());
    EXPECT_EQ (browser.getNumSearchItems(), 0);
    EXPECT_TRUE (browser.getSearchTerms().isEmpty());
    EXPECT_TRUE (model.getTerms().isEmpty());
    // Clearing also resets the search box text to "Search", besides emptying both term lists.
    EXPECT_EQ (browser.getSearchBox().getText(), "Search");
}

TEST_F (PresetBrowserTest, TypingOffersSuggestionsAndReturnEmptiesTheBox)
{
    auto& browser = showBrowser();
    auto& box = browser.getSearchBox();
    auto& popup = browser.getSuggestionPopup();

    Gestures::clickCentre (box);
    ASSERT_TRUE (box.hasKeyboardFocus (false));
    for (const auto key : {'b', 'a'})
        Gestures::press (box, juce::KeyPress (key, {}, (juce::juce_wchar)key));
    EXPECT_EQ (box.getText(), "ba");
    // The popup appears only after the message loop runs, so the check polls instead of reading it
    // at once.
    ASSERT_TRUE (pumpUntil ([&] { return popup.isVisible(); })) << "the box reports changes asynchronously";
    // The popup hangs from the box's bottom-left corner, is as tall as the browser and is at least
    // 150 wide. A box 120 wide gives a popup 150 wide; a box 200 wide gives one 200 wide.
    EXPECT_EQ (popup.getBounds(),
               juce::Rectangle<int> (box.getX(), box.getBottom(), juce::jmax (box.getWidth(), 150),
                                     browser.getHeight()));

    Gestures::press (box, juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (pumpUntil ([&] { return !popup.isVisible(); }));
    // Once hidden, the popup also has empty bounds, not just a false visibility flag.
    EXPECT_TRUE (popup.getBounds().isEmpty());
    EXPECT_TRUE (box.isEmpty());
}

TEST_F (PresetBrowserTest, ManyChipsScrollAndLeaveTheSearchBoxATenth)
{
    auto& browser = showBrowser();
    for (const auto* term : {"Ambient", "Cinematic", "Downtempo", "Warm", "Soft", "Atmosphere", "Analogue"})
        browser.addSearchTerm (term);

    // With the browser 1400 wide as this test assumes: side = 280, centre = 1400 - 560 = 840, half
    // = 420 and tenth = 84.
    const auto side = (int)(1400 * 0.2f);
    const auto centre = 1400 - 2 * side;
    const auto half = (int)(centre * 0.5f);
    const auto tenth = (int)(centre * 0.1f);
    // The chip viewport gets half the centre, less the clear button (40), a 15-pixel gap and the
    // box's tenth: 420 - 40 - 15 - 84 = 281.
    EXPECT_EQ (browser.getChipViewport().getWidth(), half - 40 - 15 - tenth);
    EXPECT_GE (browser.getSearchBox().getWidth(), tenth);
    // The chip row is wider than its viewport, so the chips scroll instead of squeezing the search
    // box.
    EXPECT_GT (browser.getChipViewport().getViewedComponent()->getWidth(),
               browser.getChipViewport().getWidth());
}

TEST_F (PresetBrowserTest, TabsShowTheirPanesAndTheActiveTabReturnsToTheList)
{
    auto& browser = showBrowser();
    auto& table = browser.getTable();

    Gestures::clickCentre (browser.getBankTab());
    EXPECT_TRUE (browser.getBankPane().isVisible());
    // A pane and the table are never shown together: opening a pane hides the list.
    EXPECT_FALSE (table.isVisible());
    EXPECT_EQ (browser.getBankPane().getGrid().getNumBankThumbnails(), 1);

    Gestures::clickCentre (browser.getStyleTab());
    EXPECT_TRUE (browser.getStyleTab().getToggleState());
    EXPECT_FALSE (browser.getBankTab().getToggleState());
    EXPECT_TRUE (browser.getTagPane().isVisible());
    EXPECT_FALSE (browser.getBankPane().isVisible());

    Gestures::clickCentre (browser.getTypeTab());
    EXPECT_TRUE (browser.getTypesPane().isVisible());
    EXPECT_FALSE (browser.getTagPane().isVisible());

    // Clicking the already active tab a second time turns it off and brings the table back.
    Gestures::clickCentre (browser.getTypeTab());
    EXPECT_FALSE (browser.getTypeTab().getToggleState());
    EXPECT_TRUE (table.isVisible());
    EXPECT_FALSE (browser.getTypesPane().isVisible());
}

TEST_F (PresetBrowserTest, AClickLoadsAPresetAndDoubleClickOrReturnLoadsAndCloses)
{
    auto& browser = showBrowser();
    auto& table = browser.getTable();
    auto& list = table.getTableListBox();
    pump (50);

    // Factory presets are found with an empty bank name.
    const auto warm = table.findRow ("Warm Pad", "");
    ASSERT_GE (warm, 0);
    Gestures::click (list, rowPoint (table, warm));
    EXPECT_EQ (processor->getLoadedPresetName(), "Warm Pad");
    EXPECT_EQ (processor->getCurrentPresetName(), "Warm Pad");
    EXPECT_EQ (browser.getDetailsPanel().getShownPreset().name, "Warm Pad");
    // A single click loads the preset but leaves the browser open.
    EXPECT_TRUE (browser.isVisible());

    // A second click on the loaded preset keeps the sound as it is now.
    auto* level = processor->getParametersById().at ("Osc1 Level");
    level->setValueNotifyingHost (0.123f);
    // The same row is clicked again. The value set just before is still there afterwards, so this
    // click did not reload the preset file.
    Gestures::click (list, rowPoint (table, warm));
    EXPECT_FLOAT_EQ (level->getValue(), 0.123f);

    // The keyboard moves the selection (loading the next preset); return loads it and closes.
    Gestures::press (list, juce::KeyPress (juce::KeyPress::downKey));
    const auto next = table.getRow (warm + 1).name;
    EXPECT_EQ (processor->getLoadedPresetName(), next);
    Gestures::press (list, juce::KeyPress (juce::KeyPress::returnKey));
    // The return key must only load and close. If it reached the focused row's heart it would also
    // toggle the favourite.
    EXPECT_FALSE (processor->isFavourite (next, "")) << "the return key reached a heart";
    EXPECT_FALSE (browser.isVisible());
    // Closing goes through the editor: its last recorded browser request is a hide.
    EXPECT_EQ (editor->browserRequests.getLast(), false);
    EXPECT_EQ (processor->getCurrentPresetName(), next);

    processor->setBrowserVisible (true);
    pump (20);
    // Shown again, the browser's rows must be laid out before the double-click can find "Sub Bass"
    // on screen.
    const auto sub = table.findRow ("Sub Bass", "");
    Gestures::doubleClick (list, rowPoint (table, sub));
    EXPECT_EQ (processor->getLoadedPresetName(), "Sub Bass");
    EXPECT_FALSE (browser.isVisible());
}

TEST_F (PresetBrowserTest, AHiddenBrowserWaitsAndFollowsTheCurrentPresetWhenShown)
{
    auto& browser = showBrowser();
    auto& table = browser.getTable();
    pump (50);
    const auto before = selectedRow (table);

    processor->setBrowserVisible (false);
    // A selection made while the browser is hidden must not move the table's selection until the
    // browser is shown.
    processor->selectPreset (-1.0f, "Sub Bass", "");
    pump (50);
    EXPECT_EQ (selectedRow (table), before);

    processor->setBrowserVisible (true);
    pump (20);
    EXPECT_EQ (table.getRow (selectedRow (table)).name, "Sub Bass");
    EXPECT_EQ (browser.getDetailsPanel().getShownPreset().name, "Sub Bass");

    // The current preset outside the listed ones: no row stays selected.
    processor->selectPreset (-1.0f, "Zeta Pad", "Mine");
    // "Zeta Pad" is in the bank "Mine", so it is not listed in the factory bank view, and no other
    // row may stay selected in its place.
    browser.setViewMode (PresetBrowser::factoryBankView);
    pump (50);
    EXPECT_EQ (table.getTableListBox().getNumSelectedRows(), 0);
}

TEST_F (PresetBrowserTest, OpeningTheBrowserAfterAHostRestoreKeepsTheRestoredSound)
{
    juce::MemoryBlock state;
    {
        AnalogPluginProcessor source;
        // Each pump (400) waits for the load to settle. An edit made before then would be dropped,
        // and the saved state would hold the preset's own level.
        source.selectPreset (-1.0f, "Warm Pad", "");
        // Edits made while a load settles are not kept: wait for it.
        pump (400);
        source.getParametersById().at ("Osc1 Level")->setValueNotifyingHost (0.321f);
        pump (400);
        source.getStateInformation (state);
    }

    // The restored processor gets the saved preset name together with the edited level 0.321.
    makeProcessor().setStateInformation (state.getData(), (int)state.getSize());
    pump (400);
    ASSERT_EQ (processor->getCurrentPresetName(), "Warm Pad");
    ASSERT_NEAR (osc1Level(), 0.321f, 1.0e-4f);

    auto& browser = showBrowser();
    pump (400);
    EXPECT_EQ (browser.getTable().getRow (selectedRow (browser.getTable())).name, "Warm Pad");
    // Showing the browser selects the restored preset's row without loading its file again. A
    // reload would put back the file's level.
    EXPECT_NEAR (osc1Level(), 0.321f, 1.0e-4f) << "the preset file was loaded over the restored sound";
}
} // namespace
} // namespace quorlin::test
