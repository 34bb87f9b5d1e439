/*
 * Builds and runs the preset browser panel: three columns (library, centre, details), with the
 * centre holding a search bar, three toggle tabs, their panes and the preset table. Tab clicks
 * come to buttonClicked, which keeps at most one tab on and calls updateView; that shows exactly
 * one of the types pane, tag pane, bank pane or table. Search terms live in `terms` and are
 * mirrored three ways: as owned chip buttons, in the handler's search model, and as selected chips
 * in the panes. Row selections load presets through the handler; a refused load is reported, and
 * the table is corrected later through an asynchronous call. The handler's refresh and favourites
 * values call valueChanged, which reloads favourites and re-follows the current preset.
 */
#include "preset_browser/PresetBrowser.h"

#include "plugin_core/presets/KQPresetHandler.h"
#include "preset_browser/BrowserMessages.h"
#include "preset_browser/BrowserPictures.h"
#include "ui_kit/fonts/Typefaces.h"
#include "ui_kit/lookandfeel/Palette.h"

namespace
{
// Prefix for every browser picture path; tab names are lower-cased into file stems, so "Type"
// gives "Images/PresetBrowser/btn-type-default.png".
const juce::String kBrowserPictures{"Images/PresetBrowser/"};

// Layout, in pixels unless a ratio.
constexpr float kSideRatio = 0.2f; // each side column, of the browser's width
// With the browser 1000 wide, kSideRatio gives 200-pixel side columns and a 600-pixel centre.
constexpr int kBarTop = 10;        // the search bar's top
constexpr int kBarHeight = 24;     // the search frame, box and "Clear"
constexpr int kChipRowHeight = 34; // the chip viewport
constexpr int kChipHeight = 20;
constexpr int kSearchChipGap = 5;
constexpr int kClearWidth = 40;
constexpr int kTabWidth = 56;
constexpr int kTabHeight = 26;
// Added to the search frame's top, so the panes start at y 50.
constexpr int kContentTop = 40; // below the search bar's top
constexpr int kSuggestionMinWidth = 150;
// A 24-pixel box gives 19.2, which resized() clamps to 16.
constexpr float kSearchFontRatio = 0.8f; // of the box height, limited to 12..16

// Appended to the table's row count, e.g. "42 Presets".
const juce::String kPresetsSuffix{" Presets"};
} // namespace

// The table is created on the heap and every pane gets the same handler; the tag groups get their
// own numeric arguments.
PresetBrowser::PresetBrowser (const juce::String& name, KQPresetHandler& presetHandler)
    : handler (presetHandler), detailsPane (presetHandler, *this), searchFont (getMyriadRegularTypeface()),
      typesPane (presetHandler), bankPane (presetHandler),
      genresGroup (1, "GENRES", presetHandler, false, false),
      stylesGroup (3, "STYLES", presetHandler, false, false),
      characteristicsGroup (2, "CHARACTERISTICS", presetHandler, false, false),
      table (std::make_unique<TableListBoxComp> (presetHandler)), suggestionPopup (presetHandler, *this)
{
    setName (name);

    centreBackground.setColour (juce::Label::backgroundColourId,
                                juce::Colour (Palette::browserCentreBackground));
    // The centre background is added below the table and panes, and it takes no clicks, so clicks
    // on its empty area reach the browser itself.
    centreBackground.setInterceptsMouseClicks (false, false);

    searchFrame.setColour (juce::Label::backgroundColourId, juce::Colour (Palette::browserSearchBackground));
    searchFrame.setColour (juce::Label::outlineColourId, juce::Colour (Palette::browserSearchOutline));

    searchBox.setColour (juce::TextEditor::backgroundColourId,
                         juce::Colour (Palette::browserSearchBackground));
    searchBox.setColour (juce::TextEditor::outlineColourId, juce::Colour (Palette::browserSearchOutline));
    searchBox.setPopupMenuEnabled (false);
    searchBox.setTextToShowWhenEmpty ("Search", juce::Colour (Palette::browserSearchHint));
    searchBox.addListener (this);

    searchIcon.setImage (BrowserPictures::cached (kBrowserPictures + "search-icon.png"));

    // Each tab toggles itself when clicked, so buttonClicked reads the state after the click.
    for (auto* tab : {&typeTab, &styleTab, &bankTab})
    {
        const auto stem = kBrowserPictures + "btn-" + tab->getName().toLowerCase() + "-";
        tab->setButtonImages (BrowserPictures::cached (stem + "default.png"),
                              BrowserPictures::cached (stem + "hover.png"),
                              BrowserPictures::cached (stem + "active.png"));
        tab->setClickingTogglesState (true);
        tab->addListener (this);
    }

    typesPane.setBrowser (this);
    bankPane.getGrid().setBrowser (this);

    // The viewport does not own tagHolder; both are members, so neither is deleted twice.
    tagPane.setViewedComponent (&tagHolder, false);
    for (auto* group : tagGroups())
    {
        group->setBrowser (this);
        // The group passes its kind, which picks the tag file named in the notice.
        group->onTagsNotWritten = [this] (int kind)
        {
            notice.show (BrowserMessages::tagsTitle,
                         BrowserMessages::userDataNotWritten ("tags", handler.getTagFile (kind)));
        };
        tagHolder.addAndMakeVisible (group);
    }

    table->addListener (this);
    table->onFavouriteNotWritten = [this]
    {
        notice.show (BrowserMessages::favouritesTitle,
                     BrowserMessages::userDataNotWritten ("favourites", handler.getFavouritesFile()));
    };

    const auto clearPicture = BrowserPictures::cached (kBrowserPictures + "btn-clear-default.png");
    clearButton.setButtonImages (clearPicture, clearPicture, clearPicture);
    clearButton.addListener (this);

    chipViewport.setViewedComponent (&chipHolder, false);
    // Only the horizontal scroll bar is shown, because chips lie in a single row.
    chipViewport.setScrollBarsShown (false, true);

    // Drawn in its "on" colours, always.
    showResultsButton.setToggleState (true, juce::dontSendNotification);
    showResultsButton.setClickingTogglesState (false);
    showResultsButton.addListener (this);

    for (auto* child : std::initializer_list<juce::Component*>{
             &libraryPanel, &centreBackground, &detailsPane, table.get(), &searchFrame, &searchBox,
             &searchIcon, &typeTab, &styleTab, &bankTab, &typesPane, &bankPane, &tagPane, &clearButton,
             &chipViewport, &countLabel})
        addAndMakeVisible (child);

    // Added but hidden; updateResultCount shows it in place of the count label.
    addChildComponent (showResultsButton);
    // Last, so the suggestions lie over the table and the panes.
    addChildComponent (suggestionPopup);

    countLabel.setText (juce::String (table->getNumRows()) + kPresetsSuffix, juce::dontSendNotification);

    // All tabs start off, so updateView shows the table before the current preset is selected in
    // it.
    updateView();
    selectCurrentPreset();
    viewMode = exploreView;

    // Registered last, after the children are set up; the destructor removes these listeners
    // before anything else.
    handler.getRefreshValue().addListener (this);
    handler.getFavouritesChangedValue().addListener (this);
}

PresetBrowser::~PresetBrowser()
{
    handler.getRefreshValue().removeListener (this);
    handler.getFavouritesChangedValue().removeListener (this);
    // Chips stop reporting to the browser before the owned array deletes them.
    deleteSearchItems();
    table->removeListener (this);
}

// The order here (genres, styles, characteristics) matches the top-to-bottom stacking in
// resized().
juce::Array<SearchOptionHolderComp*> PresetBrowser::tagGroups()
{
    return {&genresGroup, &stylesGroup, &characteristicsGroup};
}

//==============================================================================
void PresetBrowser::selectCurrentPreset()
{
    // What other programs changed meanwhile (the favourites of a standalone beside the host).
    handler.refreshUserData();

    // The last-selected name and bank are written first, so findRow below reads the bank that was
    // just stored.
    const auto name = handler.getCurrentPresetName();
    const auto bank = handler.getCurrentBank();
    handler.setLastSelectedName (name);
    handler.setLastSelectedBank (bank);

    // Following the current preset is not the user choosing a row: nothing is loaded again, so
    // a sound restored from the host keeps its edits when the browser opens.
    table->selectRowQuietly (table->findRow (name, handler.getLastSelectedBank()));
    showDetails (handler.getPreset (name, bank));
}

void PresetBrowser::showDetails (const PresetData& preset)
{
    auto& panel = detailsPane.getPanel();
    panel.showPresetDetails (preset);
    // The panel takes the height its content needs at its current width, so the details viewport
    // can scroll it.
    panel.setSize (panel.getWidth(), panel.getRequiredHeight (panel.getWidth()));
}

void PresetBrowser::setViewMode (int mode)
{
    viewMode = mode;

    // For the banks view with the tab off, turning the tab on with notification runs
    // buttonClicked, which switches the other tabs off and updates the view.
    if (mode == myBanksView)
    {
        if (bankTab.getToggleState())
            updateView();
        else
            bankTab.setToggleState (true, juce::sendNotification);
        return;
    }

    // Every other mode is a table mode; showPresetList then turns all tabs off so the table shows.
    table->setMode (mode);
    showPresetList();
}

void PresetBrowser::reapplyViewMode()
{
    // The banks view is shown by the still-on bank tab, so redrawing is enough; other modes reset
    // the table's mode so its rows are rebuilt.
    if (viewMode == myBanksView)
        updateView();
    else
        setViewMode (viewMode);
}

void PresetBrowser::showPresetList()
{
    countLabel.setText (juce::String (table->getNumRows()) + kPresetsSuffix, juce::dontSendNotification);
    showResultsButton.setVisible (false);
    countLabel.setVisible (true);

    for (auto* tab : {&typeTab, &styleTab, &bankTab})
        tab->setToggleState (false, juce::dontSendNotification);

    updateView();
}

void PresetBrowser::updateView()
{
    typesPane.setVisible (false);
    bankPane.setVisible (false);
    tagPane.setVisible (false);
    for (auto* group : tagGroups())
        group->setVisible (false);
    table->setVisible (false);

    // Only one pane shows, checked in this order: type, then style, then bank; with no tab on, the
    // table shows and selects the last-chosen preset.
    if (typeTab.getToggleState())
    {
        typesPane.setVisible (true);
        typesPane.refresh();
    }
    else if (styleTab.getToggleState())
    {
        tagPane.setVisible (true);
        for (auto* group : tagGroups())
        {
            group->setVisible (true);
            group->setOptions (true, {});
        }
    }
    else if (bankTab.getToggleState())
    {
        bankPane.setVisible (true);
        bankPane.getGrid().refresh();
    }
    else
    {
        table->setVisible (true);
        table->selectPresetRow (handler.getLastSelectedName());
    }

    // The panes' sizes depend on what is visible and on the chips, so layout runs again.
    resized();
}

//==============================================================================
void PresetBrowser::addSearchTerm (const juce::String& termToAdd)
{
    const auto term = termToAdd;
    // The order is terms, then chips, then the model, the count and the pane marks, so the chips
    // exist before resized() measures them.
    terms.add (term);
    rebuildSearchItems();
    handler.getSearchModel().addTerm (term);
    updateResultCount();
    setTermSelected (term, true);
}

void PresetBrowser::removeSearchTerm (const juce::String& termToRemove)
{
    // A copy: the caller's text may belong to a chip that the rebuild below deletes.
    const auto term = termToRemove;
    terms.removeString (term);
    rebuildSearchItems();
    handler.getSearchModel().removeTerm (term);
    updateResultCount();
    setTermSelected (term, false);
}

void PresetBrowser::deleteSearchItems()
{
    // Listeners are removed and the chips are detached from chipHolder before the owned array
    // deletes them.
    for (auto* chip : searchItems)
        chip->removeListener (this);

    chipHolder.removeAllChildren();
    searchItems.clear();
}

void PresetBrowser::rebuildSearchItems()
{
    deleteSearchItems();

    for (const auto& term : terms)
    {
        // One chip per term, in term order, which resized() lays out left to right.
        auto* chip = searchItems.add (new SearchItem (term, {}));
        chip->setFontHeight (12.0f); // 14.4 high
        chipHolder.addAndMakeVisible (chip);
        chip->addListener (this);
    }

    resized();
}

void PresetBrowser::updateResultCount()
{
    auto& model = handler.getSearchModel();
    model.search();

    // With three matches the button reads "Show Results(3)"; showPresetList swaps the count label
    // back.
    showResultsButton.setButtonText ("Show Results(" + juce::String (model.getNumResults()) + ")");
    showResultsButton.setVisible (true);
    countLabel.setVisible (false);
}

void PresetBrowser::setTermSelected (const juce::String& term, bool selected)
{
    typesPane.setChipSelected (term, selected);
    for (auto* group : tagGroups())
        group->setChipSelected (term, selected);
}

//==============================================================================
void PresetBrowser::switchOffOtherTabs (juce::Button& keptOn)
{
    // Without notification, so switching a tab off does not call buttonClicked again.
    for (auto* tab : {&typeTab, &styleTab, &bankTab})
        if (tab != &keptOn)
            tab->setToggleState (false, juce::dontSendNotification);
}

void PresetBrowser::buttonClicked (juce::Button* button)
{
    if (button == &typeTab || button == &styleTab || button == &bankTab)
    {
        if (button->getToggleState())
        {
            switchOffOtherTabs (*button);
            updateView();
        }
        else
        {
            // The active tab clicked again: back to the list.
            showPresetList();
        }
        return;
    }

    if (button == &clearButton)
    {
        // Captured before deleteSearchItems empties the array; a relayout is needed only when
        // chips were shown, to collapse the chip row and the Clear button.
        const auto hadChips = !searchItems.isEmpty();

        for (const auto& term : terms)
            setTermSelected (term, false);

        deleteSearchItems();
        terms.clear();
        searchBox.setText ("Search", juce::dontSendNotification);
        handler.getSearchModel().clearTerms();
        updateResultCount();

        if (hadChips)
            resized();
        return;
    }

    if (button == &showResultsButton)
    {
        // The table switches to its search results before the tabs are turned off and it is shown.
        table->setMode (searchResultsMode);
        showPresetList();
        return;
    }

    // Only chips this browser owns are handled, so other buttons reaching this listener are
    // ignored.
    if (auto* chip = dynamic_cast<SearchItem*> (button); chip != nullptr && searchItems.contains (chip))
    {
        // The chip itself goes with the rebuild (the framework's button survives being deleted
        // by its own click); its text is copied first.
        const auto term = chip->getButtonText();
        removeSearchTerm (term);
    }
}

//==============================================================================
void PresetBrowser::textEditorTextChanged (juce::TextEditor& editor)
{
    if (editor.isEmpty())
    {
        suggestionPopup.setVisible (false);
        return;
    }

    const auto box = searchBox.getBounds();
    // The popup sits under the box and is at least 150 wide: a 100-wide box gives a 150-wide
    // popup, a 300-wide box a 300-wide one; its height is the browser's height.
    suggestionPopup.setBounds (box.getX(), box.getBottom(), juce::jmax (box.getWidth(), kSuggestionMinWidth),
                               getHeight());
    suggestionPopup.showMatches (editor.getText());
    suggestionPopup.setVisible (true);
}

void PresetBrowser::hideSuggestions()
{
    suggestionPopup.setVisible (false);
    suggestionPopup.setBounds ({});
    // Cleared without notification, so textEditorTextChanged is not re-entered.
    searchBox.setText ({}, juce::dontSendNotification);
}

void PresetBrowser::textEditorReturnKeyPressed (juce::TextEditor&)
{
    hideSuggestions();
}

void PresetBrowser::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    hideSuggestions();
}

void PresetBrowser::textEditorFocusLost (juce::TextEditor&)
{
    // Only the bounds are zeroed; the popup keeps its visibility, and the next text change sets
    // its bounds again.
    suggestionPopup.setBounds ({});
}

//==============================================================================
void PresetBrowser::tableRowSelected (int, int, const juce::String& presetName, const juce::String& bank)
{
    // Selections reported while the browser is hidden neither show details nor load anything.
    if (!isVisible())
        return;

    const auto record = handler.getPreset (presetName, bank);
    showDetails (record);

    // A click on the preset already loaded only shows its details.
    if (record.filePath != handler.getLastSelectedPath())
        (void)loadChosenPreset (presetName, bank);
}

void PresetBrowser::tableRowActivated (int, int, const juce::String& presetName, const juce::String& bank)
{
    activatePreset (presetName, bank);
}

void PresetBrowser::activatePreset (const juce::String& presetName, const juce::String& bank)
{
    // The browser closes only after a successful load; a refused preset leaves it open.
    if (!loadChosenPreset (presetName, bank))
        return;

    handler.setBrowserVisible (false);
}

void PresetBrowser::libraryChanged()
{
    reapplyViewMode();
    selectCurrentPreset();
}

bool PresetBrowser::loadChosenPreset (const juce::String& presetName, const juce::String& bank)
{
    // The same refused preset reported again before the async correction runs is ignored, so one
    // click gives one notice.
    if (isRefusalPending && presetName == refusedName && bank == refusedBank)
        return false;

    // As the arrows and the menu: a preset that cannot be loaded changes nothing. One whose file
    // is gone leaves the lists, unless it is the current one (its sound plays on, and saving
    // writes it again).
    const auto problem = handler.selectPreset (-1.0f, presetName, bank);
    if (problem == KQPresetHandler::LoadProblem::none)
        return true;

    // The preset counts as dropped only when its file is missing, it has a bank, and the handler
    // no longer lists it as a user preset; otherwise the handler's refusal reason is shown.
    const bool isDropped = problem == KQPresetHandler::LoadProblem::missing && bank.isNotEmpty() &&
                           handler.indexOfUserPreset (presetName, bank) < 0;
    refuseChosenPreset (presetName, bank,
                        isDropped ? BrowserMessages::presetGone : BrowserMessages::presetRefused (problem),
                        isDropped);
    return false;
}

void PresetBrowser::refuseChosenPreset (const juce::String& presetName, const juce::String& bank,
                                        const juce::String& message, bool isDropped)
{
    notice.show (BrowserMessages::loadTitle, message);

    // The rows are rebuilt, or the current preset's row chosen again, once the table has finished
    // the click or key that chose this one: doing it inside its handling would let the rest of
    // that handling act on other rows.
    isRefusalPending = true;
    refusedName = presetName;
    refusedBank = bank;
    // The SafePointer makes the call do nothing if the browser was deleted before it runs; a
    // dropped preset rebuilds the views, otherwise the current preset's row is selected again.
    juce::MessageManager::callAsync (
        [self = juce::Component::SafePointer<PresetBrowser> (this), isDropped]
        {
            if (self == nullptr)
                return;

            self->isRefusalPending = false;
            if (isDropped)
                self->libraryChanged();
            else
                self->selectCurrentPreset();
        });
}

// The browser listens to both the refresh value and the favourites value, and both lead here.
void PresetBrowser::valueChanged (juce::Value&)
{
    // Rows first, so the current preset is then found among the new ones.
    table->reloadFavourites();

    if (isVisible())
        selectCurrentPreset();
}

//==============================================================================
void PresetBrowser::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (Palette::browserBackground));

    const auto library = libraryPanel.getBounds();
    g.setColour (juce::Colour (Palette::browserPanelDivider));
    // The library column is filled with the divider colour under the library panel; the two
    // one-pixel lines at x = side and at the centre's right edge fill the gaps resized() leaves.
    g.fillRect (library);
    g.fillRect (library.getRight(), 0, 1, getHeight());
    g.fillRect (centreBackground.getRight(), 0, 1, getHeight());
}

void PresetBrowser::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    // Width 1000 gives side 200 and centreW 600; the centre starts at 201, leaving x 200 for the
    // divider.
    const auto side = (int)((float)w * kSideRatio);
    const auto centreW = w - 2 * side;
    libraryPanel.setBounds (0, 0, side, h);
    centreBackground.setBounds (side + 1, 0, centreW, h);
    detailsPane.setBounds (centreBackground.getRight() + 1, 0, side, h);

    // With centreW 600, half is 300 (the search frame's width) and tenth is 60 (the search box's
    // minimum width).
    const auto half = (int)((float)centreW * 0.5f);
    const auto tenth = (int)((float)centreW * 0.1f);
    searchFrame.setBounds (side + 10, kBarTop, half, kBarHeight);

    const auto clearW = searchItems.isEmpty() ? 0 : kClearWidth;
    clearButton.setBounds (searchFrame.getRight() - clearW - 2, kBarTop, clearW, kBarHeight);

    int chipsWidth = 0;
    for (auto* chip : searchItems)
    {
        const auto chipW = chip->getRequiredWidth();
        chip->setBounds (kSearchChipGap + chipsWidth, 2, chipW, kChipHeight);
        chipsWidth += chipW + kSearchChipGap;
    }
    chipHolder.setSize (chipsWidth, kChipRowHeight);

    int boxX = side + 10;
    int boxW = half - clearW;
    if (chipsWidth > 0)
    {
        // The chip row is capped so the box keeps room: with half 300 and Clear shown (40), the
        // cap is 300-40-15-60 = 185; 120 pixels of chips give a box at 210+120+5 = 335, 300-120-40
        // = 140 wide.
        const auto chipViewW = juce::jmin (chipsWidth, half - clearW - 15 - tenth);
        chipViewport.setBounds (side + 10, kBarTop, chipViewW, kChipRowHeight);
        boxX = chipViewport.getRight() + 5;
        boxW = half - chipViewW - 40;
    }
    else
    {
        chipViewport.setBounds (side + 10, kBarTop, 0, kChipRowHeight);
    }
    searchBox.setBounds (boxX, kBarTop, juce::jmax (boxW, tenth), kBarHeight);

    // The box is 24 high, so 24*0.8 = 19.2 is clamped to 16.
    searchFont.setHeight (juce::jlimit (12.0f, 16.0f, (float)searchBox.getHeight() * kSearchFontRatio));
    searchBox.setFont (searchFont);
    searchBox.applyFontToAllText (searchFont);
    searchBox.setJustification (juce::Justification::topLeft);

    searchIcon.setBounds (searchFrame.getRight() - 20, searchBox.getY(), 20, 22);

    typeTab.setBounds (searchFrame.getRight() + 5, searchFrame.getY(), kTabWidth, kTabHeight);
    styleTab.setBounds (typeTab.getRight(), searchFrame.getY(), kTabWidth, kTabHeight);
    bankTab.setBounds (styleTab.getRight(), searchFrame.getY(), kTabWidth, kTabHeight);

    // With the bar at y 10 and a 600-high browser, the content rectangle is x side+5, y 50, width
    // centreW-10 and height 550.
    const juce::Rectangle<int> content (side + 5, searchFrame.getY() + kContentTop, centreW - 10,
                                        h - (searchFrame.getY() + kContentTop));
    typesPane.setBounds (content);
    bankPane.setBounds (content);
    tagPane.setBounds (content);

    const auto groupWidth = centreW - 10;
    const auto hG = genresGroup.getRequiredHeight (groupWidth);
    const auto hS = stylesGroup.getRequiredHeight (groupWidth);
    const auto hC = characteristicsGroup.getRequiredHeight (groupWidth);
    // The groups are stacked with 10-pixel gaps, and the holder is 30 pixels taller than their
    // sum, so the last group is not clipped when scrolled.
    const auto holderW = tagPane.getMaximumVisibleWidth() - 10;
    tagHolder.setSize (holderW, hG + hS + hC + 30);
    genresGroup.setBounds (0, 0, holderW, hG);
    stylesGroup.setBounds (0, hG + 10, holderW, hS);
    characteristicsGroup.setBounds (0, hG + hS + 20, holderW, hC);

    // The table runs 6 pixels left of the centre and 14 wider, starting 5 below the search frame
    // (y 39), over both divider lines.
    table->setBounds (side - 6, searchFrame.getBottom() + 5, centreW + 14,
                      h - (searchFrame.getY() + kContentTop) + 5);

    showResultsButton.setBounds (bankTab.getRight() + 2, typeTab.getY() + 1, 85, 21);
    // The label's x is 1.01 times the bank tab's right edge, e.g. 700 gives 707.
    countLabel.setBounds ((int)((float)bankTab.getRight() * 1.01f), showResultsButton.getY() - 2, 60, 24);
    countLabel.setFontHeight (12.0f);
}
