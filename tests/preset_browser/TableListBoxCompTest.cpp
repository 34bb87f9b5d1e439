/*
 * Tests TableListBoxComp on its own on the desktop, with the fixture also registered as its
 * listener, recording each selection and activation as a string. Besides the 27 factory presets
 * there are three user presets in two banks, so mode 0 has 30 rows. The tests cover how many rows
 * each mode fills, sorting by header, the heart toggle, the order of events on a double-click, and
 * silent selection changes. They also cover cell text, column auto-size and how the selected row
 * is painted.
 */
#include "tests/preset_browser/BrowserTestSupport.h"

#include "ui_kit/lookandfeel/Palette.h"

namespace quorlin::test
{
namespace
{
/** The table on its own in a window, over a processor with the factory bank and the user banks
    "Mine" (two presets) and "Other" (one). */
class TableTest : public BrowserTest, public TableListBoxComp::Listener
{
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        writeUserPreset ("Mine", "Zeta Pad", "Pad", "zed");
        writeUserPreset ("Mine", "alpha Pad", "Pad", "Anna");
        writeUserPreset ("Other", "Bass Line", "Bass", "Bob");
        // The processor is made only after the preset files are written, so it reads them.
        makeProcessor();

        table = std::make_unique<TableListBoxComp> (*processor);
        table->addListener (this);
        table->setSize (900, 600);
        // Put on the desktop so that gestures, painting and snapshots act on a real peer.
        table->addToDesktop (0);
        table->setVisible (true);
        pump (20);
    }

    void TearDown() override
    {
        // The table was built over *processor. Destroying it first means it never outlives the
        // processor.
        table.reset();
        BrowserTest::TearDown();
    }

    void tableRowSelected (int row, int column, const juce::String& name, const juce::String&) override
    {
        // For example "selected 5 2 Warm Pad": the row, then the column id, then the name.
        events.add ("selected " + juce::String (row) + " " + juce::String (column) + " " + name);
    }

    void tableRowActivated (int row, int column, const juce::String& name, const juce::String&) override
    {
        events.add ("activated " + juce::String (row) + " " + juce::String (column) + " " + name);
    }

    juce::String rowNames() const
    {
        juce::StringArray names;
        for (const auto& record : table->getRows())
            names.add (record.bank.isEmpty() ? record.name : record.name + "@" + record.bank);
        return names.joinIntoString (", ");
    }

    juce::Point<int> cellCentre (int columnId, int row)
    {
        auto& list = table->getTableListBox();
        list.scrollToEnsureRowIsOnscreen (row);
        return list.getCellPosition (columnId, row, true).getCentre();
    }

    std::unique_ptr<TableListBoxComp> table;
    juce::StringArray events;
};

TEST_F (TableTest, ModesFillTheRowsFromTheHandler)
{
    processor->addFavourite ("Warm Pad", "");
    processor->addFavourite ("alpha Pad", "Mine");
    processor->getSearchModel().addTerm ("Bob");
    processor->getSearchModel().search();

    struct Case
    {
        int mode;
        juce::String selectedBank;
        int rows;
    };
    // The counts match: every preset (30), the user presets (3), the two favourites, the factory
    // presets (27), bank "Mine" (2), and one search result for "Bob". An unknown bank gives 0, and
    // mode -1 lists nothing.
    const Case cases[] = {
        {0, {}, 30},    {1, {}, 3}, {2, {}, 2}, {3, {}, 27}, {4, "Mine", 2},
        {4, "None", 0}, {5, {}, 0}, {6, {}, 1}, {7, {}, 0},  {-1, {}, 0},
    };

    for (const auto& c : cases)
    {
        processor->setSelectedBank (c.selectedBank);
        table->setMode (c.mode);
        EXPECT_EQ (table->getNumRows(), c.rows) << "mode " << c.mode << " " << c.selectedBank;
    }

    table->setMode (6);
    EXPECT_EQ (rowNames(), "Bass Line@Other");
    EXPECT_EQ (table->findRow ("Bass Line", "Other"), 0);
    // The bank must match too: "Bass Line" is not found under the factory bank.
    EXPECT_EQ (table->findRow ("Bass Line", ""), -1);

    // A result whose preset went away since the search is left out, not shown as an empty row.
    ASSERT_TRUE (processor->deleteBank ("Other"));
    table->setMode (6);
    EXPECT_EQ (table->getNumRows(), 0);
    EXPECT_EQ (table->findRow ({}, {}), -1);
}

TEST_F (TableTest, RowsFollowTheHeadersSortByCodePointOrFavourites)
{
    table->setMode (1);
    pump (20); // the first sort order arrives asynchronously
    // Code-point order puts every capital before the lower-case "alpha Pad".
    EXPECT_EQ (rowNames(), "Bass Line@Other, Zeta Pad@Mine, alpha Pad@Mine") << "capitals first";

    auto& header = table->getTableListBox().getHeader();
    header.setSortColumnId (TableListBoxComp::nameColumn, false);
    pump (20);
    EXPECT_EQ (rowNames(), "alpha Pad@Mine, Zeta Pad@Mine, Bass Line@Other");

    header.setSortColumnId (TableListBoxComp::designerColumn, true);
    pump (20);
    // Ascending by designer: "Anna" and "Bob" come before the lower-case "zed".
    EXPECT_EQ (rowNames(), "alpha Pad@Mine, Bass Line@Other, Zeta Pad@Mine") << "Anna, Bob, zed";

    // The heart column's header, clicked: favourites first.
    processor->addFavourite ("Zeta Pad", "Mine");
    // Column position 0 is the heart column. Clicking its header sorts with favourites first.
    Gestures::click (header, header.getColumnPosition (0).getCentre());
    pump (20);
    EXPECT_EQ (header.getSortColumnId(), TableListBoxComp::favouriteColumn);
    EXPECT_EQ (table->getRow (0).name, "Zeta Pad");

    // A new mode keeps the order the header shows.
    table->setMode (0);
    // Switching mode keeps the header's sort, so the favourite is still on top.
    EXPECT_EQ (table->getRow (0).name, "Zeta Pad");
    header.setSortColumnId (TableListBoxComp::nameColumn, true);
    pump (20);
    // The order is descending by name, so the largest code point, lower-case "alpha Pad", comes
    // last.
    EXPECT_EQ (table->getRow (table->getNumRows() - 1).name, "alpha Pad");
}

TEST_F (TableTest, AHeartTogglesTheFavouriteAndWritesTheFile)
{
    const auto row = table->findRow ("Bass Line", "Other");
    ASSERT_GE (row, 0);
    auto& list = table->getTableListBox();

    Gestures::click (list, cellCentre (TableListBoxComp::favouriteColumn, row));
    EXPECT_TRUE (processor->isFavourite ("Bass Line", "Other"));
    // The favourites file is written at once, not only when the processor is saved.
    EXPECT_TRUE (favouritesFile().loadFileAsString().contains ("Bass Line"))
        << favouritesFile().getFullPathName();
    // A click on the heart must not count as activating the row.
    EXPECT_TRUE (events.isEmpty() || !events[0].startsWith ("activated"));

    auto* cell = dynamic_cast<TableListBoxComp::FavouriteColumnCustomComponent*> (
        list.getCellComponent (TableListBoxComp::favouriteColumn, row));
    ASSERT_NE (cell, nullptr);
    EXPECT_TRUE (cell->getHeart().getToggleState());

    // A second click removes the favourite from the processor and from the file.
    Gestures::click (list, cellCentre (TableListBoxComp::favouriteColumn, row));
    EXPECT_FALSE (processor->isFavourite ("Bass Line", "Other"));
    EXPECT_FALSE (favouritesFile().loadFileAsString().contains ("Bass Line"));
}

TEST_F (TableTest, ADoubleClickReportsTheSelectionBeforeTheActivation)
{
    auto& list = table->getTableListBox();
    const auto row = table->findRow ("Warm Pad", "");
    Gestures::doubleClick (list, cellCentre (TableListBoxComp::typeColumn, row));

    const auto prefix = juce::String (row) + " ";
    ASSERT_GE (events.size(), 2) << events.joinIntoString ("; ");
    // The first report carries column 2 whatever column was clicked; the clicked column 3 follows
    // it, and the activation comes last.
    EXPECT_EQ (events[0], "selected " + prefix + "2 Warm Pad") << "the selection, as from the keyboard";
    EXPECT_EQ (events[events.size() - 1], "activated " + prefix + "3 Warm Pad");
    EXPECT_TRUE (events.contains ("selected " + prefix + "3 Warm Pad")) << "the click in the type column";

    // Following the current preset from outside is not the user's choice: nobody hears of it.
    events.clear();
    processor->setLastSelectedBank ("Mine");
    // A selection made by code, not by the user, reports nothing to listeners.
    table->selectPresetRow ("Zeta Pad");
    EXPECT_TRUE (events.isEmpty());
    EXPECT_EQ (table->getRow (list.getSelectedRow (0)).name, "Zeta Pad");
    // An unknown name clears the selection instead of leaving the old row selected.
    table->selectPresetRow ("Missing");
    EXPECT_EQ (list.getNumSelectedRows(), 0);

    // Nor is a shorter list dropping selected rows that no longer exist.
    juce::SparseSet<int> rows;
    // Ranges are half-open, so {1, 2} selects only row 1 and {25, 26} only row 25. Mode 1 has
    // three rows, so row 25 drops out and one selection remains.
    rows.addRange ({1, 2});
    rows.addRange ({25, 26});
    list.setSelectedRows (rows, juce::dontSendNotification);
    table->setMode (1);
    EXPECT_EQ (list.getNumSelectedRows(), 1);
    EXPECT_TRUE (events.isEmpty()) << events.joinIntoString ("; ");
}

TEST_F (TableTest, CellsShowTheirRecordsAndAutoSizeToTheWidestText)
{
    const auto row = table->findRow ("Bass Line", "Other");
    EXPECT_EQ (table->getCellText (row, TableListBoxComp::nameColumn), "Bass Line");
    EXPECT_EQ (table->getCellText (row, TableListBoxComp::typeColumn), "Bass");
    EXPECT_EQ (table->getCellText (row, TableListBoxComp::designerColumn), "Bob");
    EXPECT_EQ (table->getCellText (row, TableListBoxComp::favouriteColumn), "");
    // A row past the end gives empty text and an empty record, not a failure.
    EXPECT_EQ (table->getCellText (999, TableListBoxComp::nameColumn), "");
    EXPECT_EQ (table->getRow (999).name, "");

    EXPECT_EQ (table->getColumnAutoSizeWidth (TableListBoxComp::favouriteColumn), 40);
    EXPECT_GT (table->getColumnAutoSizeWidth (TableListBoxComp::nameColumn), 40);

    // Rows and header are 6.6 % of the height; the selected row is amber with black text.
    EXPECT_EQ (table->getTableListBox().getRowHeight(), (int)(600 * 0.066f));
    table->selectPresetRow (processor->getAllPresets()[0].name);
    const auto image = table->createComponentSnapshot (table->getLocalBounds());
    const auto selected = table->getTableListBox().getSelectedRow (0);
    const auto rowArea = table->getLocalArea (&table->getTableListBox(),
                                              table->getTableListBox().getRowPosition (selected, true));
    // The pixel is sampled 30 from the right edge and 3 below the top, where no text is drawn, so
    // it shows the background colour only.
    EXPECT_EQ (image.getPixelAt (rowArea.getRight() - 30, rowArea.getY() + 3),
               juce::Colour (Palette::browserRowSelectedBackground));
}
} // namespace
} // namespace quorlin::test
