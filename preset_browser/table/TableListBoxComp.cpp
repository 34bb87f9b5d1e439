/*
 * This file keeps a sorted copy of preset records from the handler and serves as the model of a
 * TableListBox. setMode, setRows and showAllPresets refill the rows, then sortRows puts them in
 * the header's order and updateTable refreshes the view. Header sort changes come back through
 * sortOrderChanged. Clicks, double clicks, keyboard selection and the return key become selected
 * or activated events for the listeners. Favourite cells hold a heart button that writes through
 * the handler. isUpdatingContent silences selection callbacks while the framework refreshes
 * content.
 */
#include "preset_browser/table/TableListBoxComp.h"

#include "plugin_core/ScopedFlag.h"
#include "plugin_core/presets/KQPresetHandler.h"
#include "plugin_core/presets/PresetDataColumnComparator.h"
#include "preset_browser/BrowserPictures.h"
#include "ui_kit/fonts/Typefaces.h"
#include "ui_kit/lookandfeel/Palette.h"
#include "ui_kit/widgets/KQImageButton.h"

namespace
{
constexpr int kTableInset = 8;
// A 500 px high component, for example, gives 33 px rows and header.
constexpr float kRowHeightRatio = 0.066f; // of the component's height, header and rows alike
constexpr int kHeartInset = 2;

// Column widths (pixels) and framework column flags: the heart's column is visible, draggable,
// on the column menu and sortable, but keeps its width (29); the text columns can also be
// resized (31, the framework's default).
constexpr int kHeartColumnWidth = 50;
constexpr int kHeartColumnFlags = 29;
constexpr int kTextColumnWidth = 150;
constexpr int kTextColumnMinimum = 50;
constexpr int kTextColumnMaximum = 400;
constexpr int kTextColumnFlags = 31;

// Automatic column widths: the widest text, at least this, plus a margin.
constexpr int kAutoSizeMinimum = 32;
// For example, a widest text of 100.3 px gives 101 + 8 = 109; an empty column gives 32 + 8 = 40.
constexpr int kAutoSizeMargin = 8;
} // namespace

//==============================================================================
TableListBoxComp::FavouriteColumnCustomComponent::FavouriteColumnCustomComponent (TableListBoxComp& owner)
    : table (owner), heart (makeImageButton())
{
    heart->setButtonImages (BrowserPictures::cached ("Images/PresetBrowser/icon-favorite-default.png"),
                            BrowserPictures::cached ("Images/PresetBrowser/icon-favorite-active.png"),
                            BrowserPictures::cached ("Images/PresetBrowser/icon-favorite-on-default.png"));
    heart->setClickingTogglesState (true);
    // The list keeps the keyboard: a click on a row must not hand it to that row's heart, or the
    // return key would toggle the favourite instead of loading the preset.
    heart->setWantsKeyboardFocus (false);
    // Clicking has already flipped the toggle, so getToggleState is the requested state. Reading
    // the handler afterwards makes the heart flip back when the write failed.
    heart->onClick = [this]
    {
        table.setFavourite (row, heart->getToggleState());
        heart->setToggleState (table.isFavourite (row), juce::dontSendNotification);
    };
    addAndMakeVisible (*heart);
}

TableListBoxComp::FavouriteColumnCustomComponent::~FavouriteColumnCustomComponent() = default;

// The table reuses cell components for other rows, so the heart must be refreshed here.
// dontSendNotification keeps this from running onClick and writing a favourite.
void TableListBoxComp::FavouriteColumnCustomComponent::setRowAndColumn (int newRow, int newColumn)
{
    row = newRow;
    columnId = newColumn;
    heart->setToggleState (table.isFavourite (row), juce::dontSendNotification);
}

juce::Button& TableListBoxComp::FavouriteColumnCustomComponent::getHeart() noexcept
{
    return *heart;
}

void TableListBoxComp::FavouriteColumnCustomComponent::resized()
{
    heart->setBounds (getLocalBounds().reduced (kHeartInset));
}

//==============================================================================
TableListBoxComp::TableListBoxComp (KQPresetHandler& presetHandler)
    : handler (presetHandler), cellFont (getMyriadRegularTypeface())
{
    // This matches the initial mode 0.
    rows = handler.getAllPresets();

    addAndMakeVisible (table);
    table.setModel (this);
    table.setColour (juce::ListBox::outlineColourId, juce::Colours::transparentBlack);
    table.setColour (juce::ListBox::backgroundColourId, juce::Colour (Palette::browserTableBackground));
    table.setColour (juce::ListBox::textColourId, juce::Colour (Palette::browserTableText));
    table.setOutlineThickness (0);
    table.setMultipleSelectionEnabled (true);

    auto& header = table.getHeader();
    header.addColumn (" ", favouriteColumn, kHeartColumnWidth, kHeartColumnWidth, kHeartColumnWidth,
                      kHeartColumnFlags);
    // Each text column starts at 150 px and can be resized between 50 and 400.
    for (const auto id : {nameColumn, typeColumn, designerColumn})
        header.addColumn (getColumnName (id), id, kTextColumnWidth, kTextColumnMinimum, kTextColumnMaximum,
                          kTextColumnFlags);
    header.setColour (juce::TableHeaderComponent::backgroundColourId,
                      juce::Colour (Palette::browserTableHeaderBackground));
    header.setColour (juce::TableHeaderComponent::textColourId,
                      juce::Colour (Palette::browserTableHeaderText));
    // The text columns share the width the heart leaves, so the table never ends in a gap.
    header.setStretchToFitActive (true);
    // Only a vertical scroll bar is shown; the stretching columns never need a horizontal one.
    table.getViewport()->setScrollBarsShown (true, false);

    // The framework reports the new sort order asynchronously: the first sort arrives later.
    header.setSortColumnId (nameColumn, true);

    // The look is a member declared before the table; the destructor detaches it again.
    table.setLookAndFeel (&lookAndFeel);
}

TableListBoxComp::~TableListBoxComp()
{
    // The look and the model are detached before the members go, so the table keeps no pointer
    // into this object while it is torn down.
    table.setLookAndFeel (nullptr);
    table.setModel (nullptr);
}

//==============================================================================
void TableListBoxComp::setMode (int newMode)
{
    // Unknown modes are stored as given and fall to the default case, which shows an empty table.
    mode = newMode;

    switch (mode)
    {
        case 0:
            rows = handler.getAllPresets();
            break;
        case 1:
            rows = handler.getUserPresets();
            break;
        case 2:
            rows = handler.getFavourites();
            break;
        case 3:
            rows = handler.getFactoryPresets();
            break;
        case 4:
        {
            // The map is copied; a selected bank missing from it yields no rows.
            const auto banks = handler.getBankMap();
            const auto bank = banks.find (handler.getSelectedBank());
            rows = bank != banks.end() ? bank->second : PresetDataArray();
            break;
        }
        case 6:
            rows.clear();
            // Results that carry a bank are looked up in that bank, the others by name alone.
            // addRecordUnique collapses results that resolve to the same name and bank into one
            // row.
            for (const auto& result : handler.getSearchModel().getResults())
            {
                const auto record = result.bank.isNotEmpty()
                                        ? handler.findPresetInBank (result.name, result.bank)
                                        : handler.findPreset (result.name);
                // A preset deleted since the search is left out rather than shown as an empty
                // row that would load nothing.
                if (record.name.isNotEmpty())
                    addRecordUnique (record);
            }
            break;
        default:
            rows.clear();
            break;
    }

    // Sorting right after filling keeps the rows in the order the header shows.
    sortRows();
    updateTable();
}

void TableListBoxComp::showAllPresets()
{
    // Because the mode is left as it was, a later reloadFavourites in mode 2 replaces these rows.
    rows = handler.getAllPresets();
    sortRows();
    updateTable();
}

void TableListBoxComp::reloadFavourites()
{
    // In any other mode the rows were not filled from the favourites, so they are left alone.
    if (mode != 2)
        return;

    rows = handler.getFavourites();
    sortRows();
    updateTable();
}

void TableListBoxComp::addRecordUnique (const PresetData& record)
{
    // The comparison uses juce::String equality, which is case-sensitive; "Pad" and "pad" in the
    // same bank are two rows.
    if (findRow (record.name, record.bank) < 0)
        rows.add (record);
}

void TableListBoxComp::setRows (const PresetDataArray& newRows)
{
    rows = newRows;
    sortRows();
    updateTable();
}

int TableListBoxComp::findRow (const juce::String& name, const juce::String& bank) const
{
    for (int i = 0; i < rows.size(); ++i)
    {
        const auto& record = rows.getReference (i);
        if (record.name == name && record.bank == bank)
            return i;
    }
    return -1;
}

void TableListBoxComp::selectPresetRow (const juce::String& name)
{
    // A preset missing from the rows gives -1, which clears the selection.
    selectRowQuietly (findRow (name, handler.getLastSelectedBank()));
}

void TableListBoxComp::selectRowQuietly (int row)
{
    juce::SparseSet<int> selection;

    // Any row outside the rows, -1 included, leaves the set empty, so the call deselects
    // everything. The half-open range {row, row + 1} covers exactly one row.
    if (juce::isPositiveAndBelow (row, rows.size()))
        selection.addRange ({row, row + 1});

    table.setSelectedRows (selection, juce::dontSendNotification);

    if (!selection.isEmpty())
        table.scrollToEnsureRowIsOnscreen (row);
}

void TableListBoxComp::addListener (Listener* listener)
{
    // A null listener is ignored, and adding the same listener twice keeps a single entry.
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void TableListBoxComp::removeListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

void TableListBoxComp::setFavourite (int row, bool on)
{
    const auto record = getRow (row);

    const auto result = on ? handler.addFavourite (record.name, record.bank)
                           : handler.removeFavourite (record.name, record.bank);

    // Only a notWritten result reaches the owner; any other result is silent here.
    if (result == KQPresetHandler::UserDataResult::notWritten && onFavouriteNotWritten)
        onFavouriteNotWritten();
}

bool TableListBoxComp::isFavourite (int row) const
{
    const auto record = getRow (row);
    return handler.isFavourite (record.name, record.bank);
}

juce::String TableListBoxComp::getColumnName (int columnId)
{
    switch (columnId)
    {
        case favouriteColumn:
            return "FAV";
        case nameColumn:
            return "Name";
        case typeColumn:
            return "Type";
        case designerColumn:
            return "Designer";
        default:
            return {};
    }
}

juce::String TableListBoxComp::getCellText (int row, int columnId) const
{
    if (!juce::isPositiveAndBelow (row, rows.size()))
        return {};

    const auto& record = rows.getReference (row);

    switch (columnId)
    {
        case nameColumn:
            return record.name;
        case typeColumn:
            return record.types;
        case designerColumn:
            return record.designer;
        default:
            return {};
    }
}

//==============================================================================
void TableListBoxComp::paintRowBackground (juce::Graphics& g, int /*row*/, int width, int height,
                                           bool isSelected)
{
    g.fillAll (
        juce::Colour (isSelected ? Palette::browserRowSelectedBackground : Palette::browserRowBackground));
    g.setColour (juce::Colour (Palette::browserRowLine));
    // A 1 px line at the bottom of each row separates it from the next.
    g.fillRect (0, height - 1, width, 1);
}

void TableListBoxComp::paintCell (juce::Graphics& g, int row, int columnId, int width, int height,
                                  bool isSelected)
{
    g.setColour (juce::Colour (isSelected ? Palette::browserRowSelectedText : Palette::browserRowText));
    // The shared cell font is resized per paint to half the row height, which is why it is a
    // mutable member rather than a local.
    cellFont.setHeight ((float)height * 0.5f);
    g.setFont (cellFont);
    // Text gets 2 px of padding on each side and is drawn with an ellipsis when it does not fit.
    g.drawText (getCellText (row, columnId), 2, 0, width - 4, height, juce::Justification::centredLeft, true);

    // The column separator takes the list background of the look in force around the table.
    g.setColour (getLookAndFeel().findColour (juce::ListBox::backgroundColourId));
    g.fillRect (width - 1, 0, 1, height);
}

juce::Component* TableListBoxComp::refreshComponentForCell (int row, int columnId, bool /*isSelected*/,
                                                            juce::Component* existingComponentToUpdate)
{
    // Only the heart column has components. The framework leaves an unwanted existing component
    // for the model to delete, so it is deleted here.
    if (columnId != favouriteColumn)
    {
        delete existingComponentToUpdate;
        return nullptr;
    }

    // A reused heart cell is kept; anything else is replaced by a new heart cell.
    auto* cell = dynamic_cast<FavouriteColumnCustomComponent*> (existingComponentToUpdate);

    if (cell == nullptr)
    {
        delete existingComponentToUpdate;
        cell = new FavouriteColumnCustomComponent (*this);
    }

    cell->setRowAndColumn (row, columnId);
    return cell;
}

//==============================================================================
void TableListBoxComp::cellClicked (int row, int columnId, const juce::MouseEvent&)
{
    notifyListeners (Event::selected, row, columnId);
}

void TableListBoxComp::cellDoubleClicked (int row, int columnId, const juce::MouseEvent&)
{
    notifyListeners (Event::activated, row, columnId);
}

void TableListBoxComp::selectedRowsChanged (int lastRowSelected)
{
    // A refresh can drop selected rows that no longer exist; that is not the user's choice, so it
    // is not reported.
    if (!isUpdatingContent)
        notifyListeners (Event::selected, lastRowSelected, nameColumn);
}

void TableListBoxComp::returnKeyPressed (int lastRowSelected)
{
    notifyListeners (Event::activated, lastRowSelected, nameColumn);
}

void TableListBoxComp::notifyListeners (Event event, int row, int column)
{
    // -1 means no row, as when the selection was cleared.
    if (row == -1)
        return;

    // The record is copied before the loop, so listeners that replace the rows still all receive
    // the same name and bank.
    const auto record = getRow (row);
    const juce::Component::SafePointer<TableListBoxComp> self (this);

    // Last added first; a listener may hide or even delete the browser that owns this table.
    for (int i = listeners.size(); --i >= 0;)
    {
        auto* listener = listeners[i];

        if (event == Event::selected)
            listener->tableRowSelected (row, column, record.name, record.bank);
        else
            listener->tableRowActivated (row, column, record.name, record.bank);

        if (self == nullptr)
            return;

        // Listeners may remove others during a callback, so the index is clamped. For example,
        // with 3 listeners, if the one at index 2 removes two, i becomes 1 and the next pass
        // visits 0.
        i = juce::jmin (i, listeners.size());
    }
}

void TableListBoxComp::sortRows()
{
    const auto& header = table.getHeader();
    const auto column = header.getSortColumnId();

    // Column 0 means no sort column; with fewer than two rows there is nothing to order.
    if (column == 0 || rows.size() < 2)
        return;

    // Direction 1 sorts forwards and -1 backwards. The false argument lets equal rows change
    // places.
    PresetDataColumnComparator comparator (getColumnName (column), header.isSortedForwards() ? 1 : -1,
                                           handler);
    rows.sort (comparator, false);
}

void TableListBoxComp::sortOrderChanged (int newSortColumnId, bool)
{
    // When the sort column is removed, the rows keep their current order.
    if (newSortColumnId == 0)
        return;

    sortRows();
    updateTable();
    // Sorting moves rows, so the handler's last selected preset is found again and selected
    // without reporting it.
    selectRowQuietly (findRow (handler.getLastSelectedName(), handler.getLastSelectedBank()));
}

int TableListBoxComp::getColumnAutoSizeWidth (int columnId)
{
    int widest = 0;

    for (int row = 0; row < rows.size(); ++row)
        widest = juce::jmax (
            widest, (int)std::ceil (measuringFont.getStringWidthFloat (getCellText (row, columnId))));

    return juce::jmax (widest, kAutoSizeMinimum) + kAutoSizeMargin;
}

//==============================================================================
void TableListBoxComp::resized()
{
    // The product is truncated, so a component under 16 px high gives 0.
    const auto rowHeight = (int)((float)getHeight() * kRowHeightRatio);

    table.setBounds (getLocalBounds().reduced (kTableInset));
    // The list box gives its header the table's width itself.
    table.setHeaderHeight (rowHeight);
    // The header may be 0 px high, but rows are kept at least 1 px high.
    table.setRowHeight (juce::jmax (1, rowHeight));
    updateTable();
}

void TableListBoxComp::updateTable()
{
    // The rows are copies of the handler's lists, which change on the message thread only.
    JUCE_ASSERT_MESSAGE_THREAD

    const ScopedFlag updating (isUpdatingContent, true);
    table.updateContent();
    table.repaint();
}
