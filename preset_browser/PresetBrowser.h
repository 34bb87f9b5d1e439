#pragma once

/*  The preset library's user interface inside the editor.

    PresetBrowser is the panel the editor shows over its synth panel: the library entries on the
    left (LeftPanel), the centre with the search bar, the "Type", "Style" and "Bank" tabs, their
    panes (type chips, tag chip groups, the bank grid BanksComp) and the preset table
    (TableListBoxComp), and the details of the chosen preset on the right (RightPanel).

    The panels talk to the browser only through PresetBrowserHost, which it implements and hands
    down: choose a view, pick or drop search terms, load a preset, tell that the library changed.
    No panel includes this header.

    Beside the browser this layer holds the preset bar of the editor's header (KQPresetHeaderComp,
    which also builds the preset menu) and the save form (SaveComponent, in the dialog
    SavePresetDialog); the editor frame owns them and refreshes the browser when the form reports
    a save.

    Everything it stores goes through the preset handler (KQPresetHandler): selecting, loading,
    saving and deleting presets, favourites, tags, banks. It writes only the handler's selected
    preset name and bank, and reaches the editor only through the handler's setBrowserVisible.
    The tag search model is the handler's, so picked terms outlive the editor.

    The handler's refresh and favourites values tell the browser, asynchronously, when the current
    preset or the favourites changed; the lists it shows change only on the message thread.
    Dialogs (AlertComponent lent to a modal window by AlertDialog) are asynchronous; their answers
    reach only owners that still exist. Thread: message thread only.
*/

#include "preset_browser/PresetBrowserHost.h"
#include "preset_browser/alerts/AlertComponent.h"
#include "preset_browser/alerts/AlertDialog.h"
#include "preset_browser/alerts/NoticeDialog.h"
#include "preset_browser/banks/BanksCompViewport.h"
#include "preset_browser/chips/SearchItem.h"
#include "preset_browser/chips/SearchOptionHolderComp.h"
#include "preset_browser/details/RightPanelViewport.h"
#include "preset_browser/filters/PopupMenuComponentViewport.h"
#include "preset_browser/filters/TypesCompViewport.h"
#include "preset_browser/library/LeftPanel.h"
#include "preset_browser/table/TableListBoxComp.h"
#include "ui_kit/widgets/KQImageButton.h"
#include "ui_kit/widgets/KQLabel.h"
#include "ui_kit/widgets/KQTextButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class KQPresetHandler;

class PresetBrowser : public juce::Component,
                      public PresetBrowserHost,
                      public juce::Button::Listener,
                      public juce::TextEditor::Listener,
                      public TableListBoxComp::Listener,
                      public juce::Value::Listener
{
public:
    PresetBrowser (const juce::String& name, KQPresetHandler& handler);
    ~PresetBrowser() override;

    /** Makes the table and the details follow the handler's current preset. The editor calls it
        whenever it shows the browser. */
    void selectCurrentPreset();

    /** Shows a library view (ViewMode); stored for reapplyViewMode. */
    void setViewMode (int mode) override;
    int getViewMode() const noexcept { return viewMode; }
    /** Shows the stored view again, after a preset was saved or deleted. */
    void reapplyViewMode();

    /** Loads the preset and hides the browser; a preset whose file is gone is reported and
        dropped instead, one whose file is no preset is reported and not loaded (the current
        preset stays, and the browser stays open). */
    void activatePreset (const juce::String& name, const juce::String& bank) override;

    /** Shows the stored view again and follows the current preset. */
    void libraryChanged() override;

    /** Shows the table (tabs off), with its row count. */
    void showPresetList();
    /** Shows what the tabs select: a pane, or the table. */
    void updateView();

    /** Picks or drops a search term (the chip groups and the suggestions call these). */
    void addSearchTerm (const juce::String& term) override;
    void removeSearchTerm (const juce::String& term) override;
    void rebuildSearchItems();
    /** Runs the search and shows the number of results on "Show Results". */
    void updateResultCount();
    /** Marks the term's chip in the type pane and the tag groups. */
    void setTermSelected (const juce::String& term, bool selected);
    juce::StringArray getSearchTerms() const { return terms; }

    // Parts the panels and tests reach.
    TableListBoxComp& getTable() noexcept { return *table; }
    LeftPanel& getLibraryPanel() noexcept { return libraryPanel; }
    RightPanel& getDetailsPanel() noexcept { return detailsPane.getPanel(); }
    BanksCompViewport& getBankPane() noexcept { return bankPane; }
    TypesCompViewport& getTypesPane() noexcept { return typesPane; }
    juce::Viewport& getTagPane() noexcept { return tagPane; }
    juce::TextEditor& getSearchBox() noexcept { return searchBox; }
    juce::Button& getTypeTab() noexcept { return typeTab; }
    juce::Button& getStyleTab() noexcept { return styleTab; }
    juce::Button& getBankTab() noexcept { return bankTab; }
    juce::Button& getClearButton() noexcept { return clearButton; }
    KQTextButton& getShowResultsButton() noexcept { return showResultsButton; }
    juce::Label& getCountLabel() noexcept { return countLabel; }
    PopupMenuComponentViewport& getSuggestionPopup() noexcept { return suggestionPopup; }
    juce::Viewport& getChipViewport() noexcept { return chipViewport; }
    int getNumSearchItems() const noexcept { return searchItems.size(); }
    /** The browser's own message panel and its open dialog (null while none is open). */
    AlertComponent* getNoticePanel() const noexcept { return notice.getPanel(); }
    juce::DialogWindow* getNoticeDialog() const noexcept { return notice.getWindow(); }
    SearchItem* getSearchItem (int index) const noexcept { return searchItems[index]; }

    // Listener callbacks.
    void buttonClicked (juce::Button* button) override;
    void textEditorTextChanged (juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;
    void textEditorFocusLost (juce::TextEditor& editor) override;
    void tableRowSelected (int row, int column, const juce::String& presetName,
                           const juce::String& bank) override;
    void tableRowActivated (int row, int column, const juce::String& presetName,
                            const juce::String& bank) override;
    void valueChanged (juce::Value& value) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void showDetails (const PresetData& preset);
    void hideSuggestions();
    void switchOffOtherTabs (juce::Button& keptOn);
    void deleteSearchItems();
    juce::Array<SearchOptionHolderComp*> tagGroups();
    /** Selects and loads the preset the user chose; false when it was not loaded. A preset that
        cannot be loaded is reported and changes nothing, as through the arrows and the menu: one
        whose file is gone has left the lists (the current preset's own stays, so Save writes it
        again) and the rows are rebuilt, otherwise the current preset's row is chosen again; both
        soon after, never inside the table's own mouse and key handling. */
    bool loadChosenPreset (const juce::String& name, const juce::String& bank);
    void refuseChosenPreset (const juce::String& name, const juce::String& bank, const juce::String& message,
                             bool isDropped);

    KQPresetHandler& handler;
    LeftPanel libraryPanel{*this};
    RightPanelViewport detailsPane;
    juce::Label centreBackground;
    KQLabel searchFrame{"Search", "Search"};
    juce::TextEditor searchBox;
    juce::Font searchFont;
    juce::ImageComponent searchIcon;
    KQImageButton typeTab{"Type"}, styleTab{"Style"}, bankTab{"Bank"};
    TypesCompViewport typesPane;
    BanksCompViewport bankPane;
    juce::Viewport tagPane;
    juce::Component tagHolder;
    SearchOptionHolderComp genresGroup, stylesGroup, characteristicsGroup;
    std::unique_ptr<TableListBoxComp> table;
    juce::OwnedArray<SearchItem> searchItems;
    juce::StringArray terms;
    KQImageButton clearButton{"Clear"};
    juce::Component chipHolder;
    juce::Viewport chipViewport;
    KQTextButton showResultsButton{"Show Results"};
    KQLabel countLabel;
    PopupMenuComponentViewport suggestionPopup;
    int viewMode = exploreView;
    NoticeDialog notice;
    /** The refused preset (gone, or no preset) whose handling is under way, so that the second
        report of one click (selection, then the click itself) says it once. */
    juce::String refusedName, refusedBank;
    bool isRefusalPending = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowser)
};
