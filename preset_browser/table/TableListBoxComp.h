#pragma once

#include "plugin_core/presets/PresetData.h"
#include "preset_browser/table/KQTableListBoxLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class KQPresetHandler;
class KQImageButton;

/** The preset list in the centre of the preset browser: a four-column table (favourite heart,
    name, type, designer) of preset records, sortable by every column, filled from the preset
    handler by a table mode:

        0 all presets, 1 the user presets of all banks, 2 the favourites, 3 the factory presets,
        4 the presets of the handler's selected bank, 6 the last tag-search results; any other
        mode shows nothing.

    The rows are copies: the handler's changes reach them when a mode is applied again, through
    reloadFavourites or through the browser's refresh. Clicks, keyboard selection, double clicks
    and the return key are reported to the listeners by preset name and bank; a heart toggles the
    favourite through the handler at once and then shows what the handler holds. The rows always
    stand in the order the header shows (unstable, case-sensitive by code point; favourites first
    for the heart column), also right after a new mode filled them.

    Selecting the row of a preset for the browser (selectPresetRow, after a sort) is not reported
    to the listeners: only the user's own selection loads presets. Message thread.
*/
class TableListBoxComp : public juce::Component, public juce::TableListBoxModel
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** A row was clicked or selected (column 2 for a selection by keyboard). */
        virtual void tableRowSelected (int row, int column, const juce::String& presetName,
                                       const juce::String& bank) = 0;
        /** A row was double-clicked, or the return key pressed on it (column 2). */
        virtual void tableRowActivated (int row, int column, const juce::String& presetName,
                                        const juce::String& bank) = 0;
    };

    /** The heart in the favourite column's cells. */
    class FavouriteColumnCustomComponent : public juce::Component
    {
    public:
        explicit FavouriteColumnCustomComponent (TableListBoxComp& owner);
        ~FavouriteColumnCustomComponent() override;

        /** Stores the cell and shows the row's favourite state without notification. */
        void setRowAndColumn (int newRow, int newColumn);

        juce::Button& getHeart() noexcept;
        void resized() override;

    private:
        TableListBoxComp& table;
        std::unique_ptr<KQImageButton> heart;
        int row = -1;
        int columnId = 0;
    };

    enum ColumnIds
    {
        favouriteColumn = 1,
        nameColumn = 2,
        typeColumn = 3,
        designerColumn = 4
    };

    explicit TableListBoxComp (KQPresetHandler& handler);
    ~TableListBoxComp() override;

    /** Stores the mode, fills the rows from the handler and updates the table. */
    void setMode (int newMode);
    int getMode() const noexcept { return mode; }

    /** Rows = all presets; the mode is not changed. */
    void showAllPresets();

    /** In mode 2 only: the rows become the favourites again and the table is updated. */
    void reloadFavourites();

    /** Appends the record unless a row of the same name and bank (exact) exists. */
    void addRecordUnique (const PresetData& record);

    /** Replaces the rows (the table is updated). */
    void setRows (const PresetDataArray& newRows);

    /** The first row with exactly this name and bank; -1 when none. */
    int findRow (const juce::String& name, const juce::String& bank) const;

    /** Selects, alone and scrolled into view, the row of this name in the handler's selected
        preset bank; deselects all when there is none. Not reported to the listeners. */
    void selectPresetRow (const juce::String& name);

    /** Selects the row alone (or none for -1) without telling the listeners. */
    void selectRowQuietly (int row);

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** Adds (on) or removes (off) the row's preset as a favourite; a change that could not be
        written is reported through onFavouriteNotWritten. */
    void setFavourite (int row, bool on);
    bool isFavourite (int row) const;

    /** Runs when a heart's change could not be written (nothing changed; the heart shows what
        the file holds): the owner tells the user. */
    std::function<void()> onFavouriteNotWritten;

    /** The record of a row; a default record outside the rows. */
    PresetData getRow (int row) const { return rows[row]; }
    const PresetDataArray& getRows() const noexcept { return rows; }

    /** 1 "FAV", 2 "Name", 3 "Type", 4 "Designer"; empty for any other id. */
    static juce::String getColumnName (int columnId);
    juce::String getCellText (int row, int columnId) const;

    juce::TableListBox& getTableListBox() noexcept { return table; }

    // juce::TableListBoxModel
    int getNumRows() override { return rows.size(); }
    void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool isSelected) override;
    void paintCell (juce::Graphics& g, int row, int columnId, int width, int height,
                    bool isSelected) override;
    juce::Component* refreshComponentForCell (int row, int columnId, bool isSelected,
                                              juce::Component* existingComponentToUpdate) override;
    void cellClicked (int row, int columnId, const juce::MouseEvent& event) override;
    void cellDoubleClicked (int row, int columnId, const juce::MouseEvent& event) override;
    void selectedRowsChanged (int lastRowSelected) override;
    void returnKeyPressed (int lastRowSelected) override;
    void sortOrderChanged (int newSortColumnId, bool isForwards) override;
    int getColumnAutoSizeWidth (int columnId) override;

    void resized() override;

private:
    enum class Event
    {
        selected,
        activated
    };

    void notifyListeners (Event event, int row, int column);
    /** Puts the rows in the order the header shows (column and direction); unstable. */
    void sortRows();
    void updateTable();

    KQTableListBoxLookAndFeel lookAndFeel;
    juce::TableListBox table;
    juce::Font measuringFont{14.0f};
    KQPresetHandler& handler;
    PresetDataArray rows;
    int mode = 0;
    juce::Array<Listener*> listeners;
    juce::Font cellFont;
    /** Set while the table's content is refreshed: the framework then drops selected rows that no
        longer exist, which is not the user's selection. */
    bool isUpdatingContent = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TableListBoxComp)
};
