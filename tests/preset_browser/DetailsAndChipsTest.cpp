/*
 * Tests the preset browser's details panel, its chip groups, the search suggestion popup and the
 * type pane, on a processor whose user folder holds the presets that SetUp writes. Each test
 * either shows a whole browser through the fixture helpers or builds one chip group alone inside a
 * Shown window after makeProcessor. It then drives the component with Gestures clicks and key
 * presses and pumps the message loop until the expected state appears. Finally it checks texts,
 * layout numbers and files on disk, and several tests save snapshots of what is drawn.
 */
#include "tests/preset_browser/BrowserTestSupport.h"

#include "plugin_core/presets/PresetFileReader.h"
#include "preset_browser/filters/PopupMenuComponent.h"
#include "preset_browser/filters/TypesComp.h"

namespace quorlin::test
{
namespace
{
/** The details panel, the chip groups and the filter panes on a real processor, with the user
    presets "Zeta Pad" (tagged) and "alpha Pad" in the bank "Mine". */
class DetailsAndChipsTest : public BrowserTest
{
protected:
    void SetUp() override
    {
        // The base fixture's setup runs before this fixture writes its presets.
        BrowserTest::SetUp();
        const auto file = writeUserPreset ("Mine", "Zeta Pad", "Pad", "Tester");
        // The written file is read back as XML so that its Info element can take tag lists and a
        // description. Each list ends in "|", and the details test expects these lists to split
        // into separate chips.
        auto root = juce::parseXML (file);
        auto* info = root->getChildByName ("Info");
        info->setAttribute ("Genres", "Ambient|Cinematic|");
        info->setAttribute ("Styles", "Warm|Soft|");
        info->setAttribute ("Characteristics", "Analogue|Slow Attack|");
        info->setAttribute ("Description", "A slow, wide pad that breathes under a melody.");
        // A fatal failure in SetUp stops the test before its body runs, so no test sees a
        // half-written preset.
        ASSERT_TRUE (root->writeTo (file));
        writeUserPreset ("Mine", "alpha Pad");
    }

    /** A top-level window showing one component at a size. */
    struct Shown : public juce::Component
    {
        // The content fills the window from the origin. The window becomes its own desktop window,
        // and pump lets queued messages run so that layout and painting happen before a test reads
        // bounds.
        Shown (juce::Component& content, int width, int height)
        {
            addAndMakeVisible (content);
            content.setBounds (0, 0, width, height);
            setSize (width, height);
            addToDesktop (0);
            setVisible (true);
            pump (20);
        }
        // In each test the content is declared before the window, so it is still alive when the
        // window leaves the desktop.
        ~Shown() override { removeFromDesktop(); }
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff2d2d2d)); }
    };

    // Texts are collected in chip index order, so a joined string checks the order as well as the
    // words.
    static juce::StringArray chipTexts (SearchOptionHolderComp& group)
    {
        juce::StringArray texts;
        for (int i = 0; i < group.getNumChips(); ++i)
            texts.add (group.getChip (i)->getButtonText());
        return texts;
    }

    // Opens the word editor with the add button and types into it, which needs keyboard focus or
    // the keys go elsewhere. The finishing key is passed in so tests can end with return or
    // escape, and the helper waits until the editor hides.
    void addWord (SearchOptionHolderComp& group, const juce::String& word, const juce::KeyPress& finish)
    {
        Gestures::clickCentre (group.getAddButton());
        ASSERT_TRUE (group.getWordEditor().hasKeyboardFocus (false));
        Gestures::type (group.getWordEditor(), word);
        Gestures::press (group.getWordEditor(), finish);
        ASSERT_TRUE (pumpUntil ([&] { return !group.getWordEditor().isVisible(); }));
    }

    // Any modal component counts here, so an open dialog would also read as an open menu.
    static bool isMenuOpen()
    {
        return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0;
    }
};

TEST_F (DetailsAndChipsTest, TheDetailsShowThePresetAndOfferDeleteOnlyForUserPresets)
{
    auto& browser = showBrowser();
    auto& panel = browser.getDetailsPanel();

    // The processor selects the preset first, then the browser is asked to follow the current
    // preset, and that puts it in the details panel.
    processor->selectPreset (-1.0f, "Zeta Pad", "Mine");
    browser.selectCurrentPreset();
    EXPECT_EQ (panel.getNameLabel().getText(), "Zeta Pad");
    // The designer's name is shown after the prefix "Created by ".
    EXPECT_EQ (panel.getDesignerLabel().getText(), "Created by Tester");
    // The type chip comes first, then the genres, styles and characteristics in the order SetUp
    // wrote them. No chip is made for the empty item after each trailing "|".
    EXPECT_EQ (chipTexts (panel.getTagChips()).joinIntoString (","),
               "Pad,Ambient,Cinematic,Warm,Soft,Analogue,Slow Attack");
    // Delete is offered for this user preset, but not for the factory preset "Warm Pad" selected
    // with an empty bank below.
    EXPECT_TRUE (panel.getDeleteButton().isVisible());
    snapshot (panel, "details-panel.png");

    processor->selectPreset (-1.0f, "Warm Pad", "");
    browser.selectCurrentPreset();
    EXPECT_FALSE (panel.getDeleteButton().isVisible());

    // Three buttons on one line down to a text width of 205 pixels; below, a second line.
    panel.setSize (225, panel.getRequiredHeight (225));
    EXPECT_EQ (panel.getDeleteButton().getY(), panel.getLoadButton().getY());
    const auto oneLine = panel.getRequiredHeight (225);
    panel.setSize (224, panel.getRequiredHeight (224));
    EXPECT_EQ (panel.getDeleteButton().getY(), panel.getLoadButton().getY() + 32);
    EXPECT_EQ (panel.getDeleteButton().getX(), 10);
    EXPECT_EQ (panel.getRequiredHeight (224), oneLine + 32);
    // A width of zero asks for no height at all.
    EXPECT_EQ (panel.getRequiredHeight (0), 0);
}

/** Rows of the picture inside `area` that hold text: pixels much brighter than the ground. */
juce::Array<int> inkedRows (const juce::Image& image, juce::Rectangle<int> area)
{
    // A row is added once, at its first pixel brighter than 0.5, and the break then moves on to
    // the next row. The result is therefore ascending with no duplicates.
    juce::Array<int> rows;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getBrightness() > 0.5f)
            {
                rows.add (y);
                break;
            }
    return rows;
}

TEST_F (DetailsAndChipsTest, ADescriptionWrapsAtThePanelsWidthInFullSizeLetters)
{
    // The window is wider than the default so that the details column is wide enough for the text
    // to wrap in a known way.
    auto& browser = showBrowser (1400, 640);
    auto& panel = browser.getDetailsPanel();
    processor->selectPreset (-1.0f, "Hoover Lead", "");
    browser.selectCurrentPreset();
    pump (20);

    auto& description = panel.getDescription();
    const auto text = processor->getPreset ("Hoover Lead", "").description;
    ASSERT_GT (text.length(), 100);
    // A description of this length is shown whole, without being cut.
    EXPECT_EQ (description.getShownText(), text);
    // The description spans the panel's width less 20 pixels of margin.
    EXPECT_EQ (description.getWidth(), panel.getWidth() - 20);
    const auto lines = description.getNumLines (description.getWidth());
    EXPECT_GE (lines, 3) << "a 260-pixel column holds no more than about 45 letters a line";
    // Each line takes 20 pixels, so four lines make a block 80 pixels high.
    EXPECT_EQ (description.getHeight(), 20 * lines);
    EXPECT_FLOAT_EQ (description.getFont().getHeight(), 14.0f);
    // The panel is at least as tall as it says it needs at its own width, so nothing is clipped.
    EXPECT_GE (panel.getHeight(), panel.getRequiredHeight (panel.getWidth()));

    // Drawn: ink on every one of its lines, each line's letters as tall as a 14-pixel face makes
    // them (not squeezed into one line), and the chips start below the last line.
    const auto image = snapshot (panel, "details-panel-description.png");
    const auto area = description.getBounds();
    const auto ink = inkedRows (image, area);
    for (int line = 0; line < lines; ++line)
    {
        int inLine = 0;
        for (auto y : ink)
            inLine += (y >= area.getY() + 20 * line && y < area.getY() + 20 * (line + 1)) ? 1 : 0;
        EXPECT_GE (inLine, 9) << "line " << line;
    }
    // The chips may start up to 10 pixels above the description's bottom and still pass.
    EXPECT_GE (panel.getTagChips().getY() + 10, description.getBottom());
}

TEST_F (DetailsAndChipsTest, AHugeDescriptionIsCutWhereTheSaveFormWouldStop)
{
    // A megabyte of words, as a file written elsewhere may hold (within the size a preset file
    // may have at all).
    const auto file = PresetPaths::getPresetsFolder().getChildFile ("Mine/Zeta Pad.Quorlin");
    auto root = juce::parseXML (file);
    juce::MemoryOutputStream words;
    // 1000000 / 14 gives 71428 copies of the 14-character phrase, which is 999992 characters.
    for (int i = 0; i < 1000000 / 14; ++i)
        words << "endless words ";
    const auto huge = words.toString();
    root->getChildByName ("Info")->setAttribute ("Description", huge);
    ASSERT_TRUE (root->writeTo (file));
    // The test relies on the rewritten file staying within PresetFileReader::maxPresetFileBytes.
    ASSERT_LE (file.getSize(), PresetFileReader::maxPresetFileBytes);

    auto& browser = showBrowser();
    auto& panel = browser.getDetailsPanel();
    auto& table = browser.getTable();
    auto& list = table.getTableListBox();
    // The row is found, scrolled into view and clicked in its name cell the way a user would,
    // rather than being selected through the processor.
    const auto row = table.findRow ("Zeta Pad", "Mine");
    ASSERT_GE (row, 0);
    list.scrollToEnsureRowIsOnscreen (row);
    Gestures::click (list, list.getCellPosition (TableListBoxComp::nameColumn, row, true).getCentre());
    ASSERT_EQ (panel.getShownPreset().name, "Zeta Pad");

    const auto shown = panel.getDescription().getShownText();
    // 257 characters are 256 taken from the start of the text plus one ellipsis character. The
    // prefix check confirms those 256 match the text exactly.
    EXPECT_EQ (shown.length(), 257);
    EXPECT_TRUE (huge.startsWith (shown.dropLastCharacters (1)));
    EXPECT_EQ (shown.getLastCharacter(), (juce::juce_wchar)0x2026);
    // The cut text keeps the panel's required height below 640 pixels.
    EXPECT_LT (panel.getRequiredHeight (panel.getWidth()), 640);
    snapshot (panel, "details-panel-huge-description.png");
}

TEST_F (DetailsAndChipsTest, DeletingFromTheDetailsAsksAndThenLoadsTheFirstPreset)
{
    auto& browser = showBrowser();
    auto& panel = browser.getDetailsPanel();
    const auto file = PresetPaths::getPresetsFolder().getChildFile ("Mine/Zeta Pad.Quorlin");
    processor->selectPreset (-1.0f, "Zeta Pad", "Mine");
    browser.selectCurrentPreset();
    browser.getLibraryPanel(); // the "Explore" view: every preset

    // The first attempt is cancelled: the dialog must close, the file must remain and the current
    // preset must stay the same.
    Gestures::clickCentre (panel.getDeleteButton());
    ASSERT_TRUE (pumpUntil ([&] { return panel.getDialog() != nullptr; }));
    EXPECT_EQ (panel.getMessagePanel().getMessage(), "Are you sure you want to delete the preset?");
    Gestures::clickCentre (panel.getMessagePanel().getCancelButton());
    ASSERT_TRUE (pumpUntil ([&] { return panel.getDialog() == nullptr; }));
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_EQ (processor->getCurrentPresetName(), "Zeta Pad");

    // The second attempt answers Yes: the file goes, the processor moves to index 0 and the user
    // name list drops the preset.
    Gestures::clickCentre (panel.getDeleteButton());
    ASSERT_TRUE (pumpUntil ([&] { return panel.getDialog() != nullptr; }));
    Gestures::clickCentre (panel.getMessagePanel().getYesButton());
    ASSERT_TRUE (pumpUntil ([&] { return panel.getDialog() == nullptr; }));
    EXPECT_FALSE (file.exists());
    EXPECT_EQ (processor->getCurrentIndex(), 0);
    EXPECT_FALSE (processor->getUserPresetNames().contains ("Zeta Pad"));

    // The table loses the row and selects exactly one row, the new current preset, which the
    // details panel also shows.
    auto& table = browser.getTable();
    EXPECT_EQ (table.findRow ("Zeta Pad", "Mine"), -1);
    ASSERT_EQ (table.getTableListBox().getNumSelectedRows(), 1);
    EXPECT_EQ (table.getRow (table.getTableListBox().getSelectedRow (0)).name,
               processor->getCurrentPresetName());
    EXPECT_EQ (panel.getShownPreset().name, processor->getCurrentPresetName());
}

TEST_F (DetailsAndChipsTest, LoadAndSaveAsActOnTheShownPreset)
{
    auto& browser = showBrowser();
    auto& panel = browser.getDetailsPanel();
    // The panel is given a preset without selecting it, so Load and Save As must act on what is
    // shown rather than on the current preset.
    panel.showPresetDetails (processor->getPreset ("Sub Bass", ""));

    Gestures::clickCentre (panel.getLoadButton());
    EXPECT_EQ (processor->getLoadedPresetName(), "Sub Bass");
    // Loading hides the browser, so it is shown again before Save As is clicked.
    EXPECT_FALSE (browser.isVisible());

    showBrowser();
    Gestures::clickCentre (panel.getSaveAsButton());
    // The editor's save form opens with the name field filled from the shown preset. The last wait
    // only lets the dialog close; its result is not checked.
    ASSERT_TRUE (pumpUntil ([this] { return editor->saveDialog.getWindow() != nullptr; }));
    EXPECT_EQ (editor->saveForm.getNameField().getText(), "Sub Bass");
    Gestures::clickCentre (editor->saveForm.getCancelButton());
    pumpUntil ([this] { return editor->saveDialog.getWindow() == nullptr; });
}

TEST_F (DetailsAndChipsTest, ChipsFlowInRowsUnderTheTitle)
{
    // A chip group built alone needs a processor, so one is made before the group.
    makeProcessor();
    SearchOptionHolderComp genres (1, "GENRES", *processor, true, false);
    Shown window (genres, 300, genres.getRequiredHeight (300));

    // The first chip sits at 5,25. Every chip lies on a 25-pixel row grid starting at y = 25, is
    // 20 pixels high and fits inside the 300-pixel width.
    EXPECT_EQ (genres.getChip (0)->getBounds().getTopLeft(), juce::Point<int> (5, 25));
    int rows = 1;
    for (int i = 0; i < genres.getNumChips(); ++i)
    {
        const auto bounds = genres.getChip (i)->getBounds();
        EXPECT_EQ ((bounds.getY() - 25) % 25, 0);
        EXPECT_LE (bounds.getRight(), 300);
        EXPECT_EQ (bounds.getHeight(), 20);
        // The row number is (y - 25) / 25 + 1, so a chip at y = 100 is on row 4.
        rows = juce::jmax (rows, (bounds.getY() - 25) / 25 + 1);
    }
    EXPECT_GT (rows, 5);
    // With six rows this asks for at least 30 + 150 = 180 pixels.
    EXPECT_GE (genres.getRequiredHeight (300), 30 + 25 * rows);
    // The add button sits on the same row as the last chip.
    EXPECT_EQ (genres.getAddButton().getBounds().getY(), genres.getChip (genres.getNumChips() - 1)->getY());

    // One row: 55 high. An empty group with its icon: 70, its title as high as the icon.
    SearchOptionHolderComp single (8, "ONE", *processor, false, false);
    single.setOptionsText ("Pad|");
    single.setOptions (false, {});
    EXPECT_EQ (single.getRequiredHeight (300), 55);
    SearchOptionHolderComp empty (0, "No Such Category", *processor, false, true);
    empty.setSize (300, empty.getRequiredHeight (300));
    EXPECT_EQ (empty.getHeight(), 70);
    EXPECT_EQ (empty.getTitleLabel().getBounds(), juce::Rectangle<int> (60, 0, 100, 60));
    // Since no chip is selected, the selected string is empty.
    EXPECT_EQ (single.getSelectedString ("|"), "");
}

TEST_F (DetailsAndChipsTest, UserWordsAreAddedOnceAndDeletedFromTheirChip)
{
    makeProcessor();
    SearchOptionHolderComp genres (1, "GENRES", *processor, true, false);
    Shown window (genres, 600, 400);
    // The built-in chips are counted before any user word exists, so the count after adding can
    // check that exactly two chips were added.
    const auto builtInChips = genres.getNumChips();

    addWord (genres, "Lofi Chill", juce::KeyPress (juce::KeyPress::returnKey));
    // The user genres are kept as one string, and each new word adds "|" followed by the word.
    EXPECT_EQ (processor->getUserGenres(), "|Lofi Chill");
    auto* chip = genres.findChip ("Lofi Chill");
    ASSERT_NE (chip, nullptr);
    EXPECT_TRUE (chip->getToggleState()) << "a new word is selected";

    // A word the vocabulary offers, in any case, is not added again; escape also adds.
    addWord (genres, "funk", juce::KeyPress (juce::KeyPress::returnKey));
    addWord (genres, "lofi chill", juce::KeyPress (juce::KeyPress::returnKey));
    addWord (genres, "Tape", juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_EQ (processor->getUserGenres(), "|Lofi Chill|Tape");
    EXPECT_EQ (genres.getNumChips(), builtInChips + 2);

    // Clicking elsewhere discards the word being typed.
    Gestures::clickCentre (genres.getAddButton());
    Gestures::type (genres.getWordEditor(), "Gone");
    Gestures::clickCentre (*genres.getChip (0));
    ASSERT_TRUE (pumpUntil ([&] { return !genres.getWordEditor().isVisible(); }));
    EXPECT_EQ (processor->getUserGenres(), "|Lofi Chill|Tape");

    // The first click on a chip reacts on release and offers nothing; a right click afterwards
    // offers "Delete" for a user word.
    chip = genres.findChip ("Lofi Chill");
    // This first right click must open no menu.
    Gestures::clickCentre (*chip, juce::ModifierKeys::rightButtonModifier);
    pump (20);
    EXPECT_FALSE (isMenuOpen());
    Gestures::clickCentre (*chip, juce::ModifierKeys::rightButtonModifier);
    ASSERT_TRUE (pumpUntil ([] { return isMenuOpen(); }));
    // The first menu item is "Delete" for a user word.
    Gestures::chooseFirstMenuItem();
    ASSERT_TRUE (pumpUntil ([&] { return genres.findChip ("Lofi Chill") == nullptr; }));
    EXPECT_EQ (processor->getUserGenres(), "|Tape");
    pump (20);

    // A built-in word never offers it, also next to a user word that begins with it.
    SearchOptionHolderComp styles (3, "STYLES", *processor, true, false);
    // setOptions rebuilds the chips after the user word "Darker" is stored.
    processor->setUserStyles ("|Darker");
    styles.setOptions (true, {});
    Shown other (styles, 600, 300);
    auto* dark = styles.findChip ("Dark");
    ASSERT_NE (dark, nullptr);
    // A left click comes first so that the right click is not the first click. Even then no menu
    // opens, because "Dark" is built in.
    Gestures::clickCentre (*dark);
    Gestures::clickCentre (*dark, juce::ModifierKeys::rightButtonModifier);
    pump (50);
    EXPECT_FALSE (isMenuOpen());
    // isUserTag matches whole words: "Darker" is a user word and "Dark" is not, though "Darker"
    // begins with it.
    EXPECT_TRUE (styles.isUserTag ("Darker"));
    EXPECT_FALSE (styles.isUserTag ("Dark"));
}

TEST_F (DetailsAndChipsTest, TypingOffersMatchingTypesAndBuiltInWords)
{
    auto& browser = showBrowser();
    auto& box = browser.getSearchBox();
    auto& popup = browser.getSuggestionPopup().getPopup();

    Gestures::clickCentre (box);
    // "ba" matches the type "Bass" and, ignoring case, four styles in the order listed.
    Gestures::type (box, "ba");
    ASSERT_TRUE (pumpUntil ([&] { return browser.getSuggestionPopup().isVisible(); }));
    EXPECT_EQ (chipTexts (popup.getTypeSection()).joinIntoString (","), "Bass");
    EXPECT_EQ (chipTexts (popup.getStyleSection()).joinIntoString (","),
               "Bass Music,Drum'n'Bass,Future Bass,Sample Based");
    // The bank section, with no match, asks for only 10 pixels, and the designer section holds no
    // chip.
    EXPECT_EQ (popup.getBankSection().getRequiredHeight (200), 10);
    EXPECT_EQ (popup.getDesignerSection().getNumChips(), 0);

    // A chip picked becomes a search term and stays on while the text still matches it.
    Gestures::clickCentre (*popup.getTypeSection().findChip ("Bass"));
    EXPECT_EQ (browser.getSearchTerms().joinIntoString (","), "Bass");
    snapshot (browser, "filter-menu.png");
    Gestures::clickCentre (box);
    // Typing "s" makes the text "bas", which still matches the picked chip, so it stays on.
    Gestures::type (box, "s");
    ASSERT_TRUE (pumpUntil (
        [&] { return box.getText() == "bas" && !browser.getSuggestionPopup().getBounds().isEmpty(); }));
    EXPECT_TRUE (popup.getTypeSection().findChip ("Bass")->getToggleState());

    // showMatches is called directly. For "funk" it gives two style chips that read "Funk" and no
    // type chip.
    popup.showMatches ("funk");
    EXPECT_EQ (chipTexts (popup.getStyleSection()).joinIntoString (","), "Funk,Funk");
    EXPECT_EQ (popup.getTypeSection().getNumChips(), 0);
}

TEST_F (DetailsAndChipsTest, TheTypePaneShowsThreeCategoriesToARow)
{
    auto& browser = showBrowser();
    Gestures::clickCentre (browser.getTypeTab());
    auto& types = browser.getTypesPane().getTypes();
    // There are twelve type groups, and the first is "Bass" with a loaded icon image.
    ASSERT_EQ (types.getNumGroups(), 12);
    EXPECT_EQ (types.getGroup (0)->getTitleLabel().getText(), "Bass");
    EXPECT_GT (types.getGroup (0)->getIcon().getImage().getWidth(), 0);
    snapshot (browser, "preset-browser-types.png");

    // At width 600 the groups form three 200-pixel columns at x = (i % 3) * 200, so group 7 is at
    // x = 200. Each row starts 20 pixels below the tallest group of the row above.
    types.setSize (600, types.getRequiredHeight (600));
    int tallest = 0;
    for (int i = 0; i < 12; ++i)
    {
        const auto bounds = types.getGroup (i)->getBounds();
        EXPECT_EQ (bounds.getX(), (i % 3) * 200);
        EXPECT_EQ (bounds.getWidth(), 200);
        if (i < 3)
            tallest = juce::jmax (tallest, bounds.getHeight());
    }
    EXPECT_EQ (types.getGroup (3)->getY(), tallest + 20);
    EXPECT_EQ (types.getGroup (9)->getY(), types.getGroup (6)->getY() + types.getGroup (6)->getHeight() + 20);

    // A type chip is a search term.
    Gestures::clickCentre (browser.getTypeTab());
    Gestures::clickCentre (browser.getTypeTab());
    // The "Pad" chip belongs to group 11. Adding and removing the search term through the browser
    // toggles the chip on and off without a click.
    auto* pad = types.getGroup (11)->findChip ("Pad");
    ASSERT_NE (pad, nullptr);
    browser.getTypesPane().resized();
    browser.addSearchTerm ("Pad");
    EXPECT_TRUE (pad->getToggleState());
    browser.removeSearchTerm ("Pad");
    EXPECT_FALSE (pad->getToggleState());
}
} // namespace
} // namespace quorlin::test
