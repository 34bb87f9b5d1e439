// Favourites and tags that cannot be written, tried as a user meets them: the heart in the preset
// bar and in the browser's table, a tag deleted in the browser and one added in the save form.
#include "tests/preset_browser/BrowserTestSupport.h"

#include "preset_browser/BrowserMessages.h"
#include "tests/plugin_core/presets/FullDisk.h"
#include "tests/plugin_core/presets/ReadOnlyFolder.h"

namespace quorlin::test
{
namespace
{
/** What keeps the user data files from being written, for as long as it lives. */
struct Blocker
{
    virtual ~Blocker() = default;
    /** False when this system lets the write through all the same (the case is skipped). */
    virtual bool isInForce() const { return true; }
};

struct UnwritableCase
{
    const char* what;
    /** Lays out the user data folder ("Mine One" a favourite, the genre "Tape", unless the case
        has no room for them) and blocks it. */
    std::function<std::unique_ptr<Blocker> (const juce::File& userData)> block;
    /** The favourites file held "Mine One" and the genres "Tape", so there is something to remove. */
    bool hasUserData;
    /** The tag files cannot be written either. */
    bool blocksTags;
};

// Each file keeps an entry after a removal: an empty file still fits on a full disk.
const juce::String kFavourites{"Mine One|Mine;Gone|Elsewhere;"}, kGenres{"|Tape|Vinyl"};

void writeUserData (const juce::File& userData)
{
    ASSERT_TRUE (userData.getChildFile ("Presets/UserStyles").createDirectory());
    ASSERT_TRUE (userData.getChildFile ("Presets/Favorites").replaceWithText (kFavourites));
    ASSERT_TRUE (userData.getChildFile ("Presets/UserStyles/presetStylesGenres").replaceWithText (kGenres));
}

class UnwritableUserData : public BrowserTest, public ::testing::WithParamInterface<UnwritableCase>
{
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        writeUserPreset ("Mine", "Mine One");
        writeUserPreset ("Mine", "Mine Two");
    }

    juce::File userData() const { return ResourceLocator::getInstance().getUserDataFolder(); }

    /** The heart of a row of the browser's table, the row scrolled into view. */
    static juce::Button& heartOf (TableListBoxComp& table, const juce::String& name, const juce::String& bank)
    {
        const auto row = table.findRow (name, bank);
        EXPECT_GE (row, 0) << name;
        table.getTableListBox().scrollToEnsureRowIsOnscreen (row);
        auto* cell = dynamic_cast<TableListBoxComp::FavouriteColumnCustomComponent*> (
            table.getTableListBox().getCellComponent (TableListBoxComp::favouriteColumn, row));
        EXPECT_NE (cell, nullptr) << name;
        return cell->getHeart();
    }

    /** The browser's genres group in its "Style" pane. */
    static SearchOptionHolderComp* genresOf (PresetBrowser& browser)
    {
        for (auto* child : browser.getTagPane().getViewedComponent()->getChildren())
            if (auto* group = dynamic_cast<SearchOptionHolderComp*> (child); group != nullptr && group->getType() == 1)
                return group;
        return nullptr;
    }

    static bool isMenuOpen()
    {
        return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0;
    }
};

// Before: the heart lit, nothing was written or said, and the favourite was gone at the next
// start; tags likewise. Now each change that is not written says so where it was made, naming
// the place, and the screen shows what the files hold.
TEST_P (UnwritableUserData, EveryChangeNotWrittenIsSaidAndNotShown)
{
    const auto& c = GetParam();
    const auto blocker = c.block (userData());
    if (!blocker->isInForce())
        GTEST_SKIP() << "this system lets every write through a read-only folder";

    openEditor (1400, 680).setHeaderHeight (40);
    auto& bar = editor->presetBar;
    auto& browser = showBrowser();
    const auto favourites = processor->getFavouriteNames();
    const auto genres = processor->getUserGenres();
    ASSERT_EQ (favourites, c.hasUserData ? juce::StringArray ("Mine One") : juce::StringArray());
    const auto favouritesMessage = BrowserMessages::userDataNotWritten ("favourites", processor->getFavouritesFile());
    const auto tagsMessage = BrowserMessages::userDataNotWritten ("tags", processor->getTagFile (1));
    const auto artefact = juce::String (c.what).toLowerCase().retainCharacters ("abcdefghijklmnopqrstuvwxyz") + "-";

    // The preset bar's heart on the current (factory) preset.
    const auto current = processor->getCurrentPresetName();
    Gestures::clickCentre (bar.getFavouriteButton());
    ASSERT_TRUE (pumpUntil ([&] { return bar.getNoticeDialog() != nullptr; }));
    EXPECT_EQ (bar.getNoticeDialog()->getName(), BrowserMessages::favouritesTitle);
    expectMessage (
        *bar.getNoticePanel(), [&] { return bar.getNoticeDialog(); }, favouritesMessage,
        "favourite-not-written-" + artefact + "bar.png");
    EXPECT_FALSE (bar.getFavouriteButton().getToggleState());
    EXPECT_FALSE (processor->isFavourite (current, ""));

    // The table's hearts: one added, one removed.
    auto& table = browser.getTable();
    Gestures::clickCentre (heartOf (table, "Mine Two", "Mine"));
    expectMessage (
        *browser.getNoticePanel(), [&] { return browser.getNoticeDialog(); }, favouritesMessage);
    EXPECT_FALSE (heartOf (table, "Mine Two", "Mine").getToggleState());
    EXPECT_FALSE (processor->isFavourite ("Mine Two", "Mine"));

    if (c.hasUserData)
    {
        Gestures::clickCentre (heartOf (table, "Mine One", "Mine"));
        expectMessage (
            *browser.getNoticePanel(), [&] { return browser.getNoticeDialog(); }, favouritesMessage);
        EXPECT_TRUE (heartOf (table, "Mine One", "Mine").getToggleState());
        EXPECT_TRUE (processor->isFavourite ("Mine One", "Mine"));
    }
    EXPECT_EQ (processor->getFavouriteNames(), favourites);

    if (c.blocksTags)
    {
        // "Delete" on the user's genre in the browser's "Style" pane.
        Gestures::clickCentre (browser.getStyleTab());
        auto* group = genresOf (browser);
        ASSERT_NE (group, nullptr);
        auto* chip = group->findChip ("Tape");
        ASSERT_NE (chip, nullptr);
        browser.getTagPane().setViewPosition (0, group->getY() + chip->getY());
        Gestures::clickCentre (*chip);
        Gestures::clickCentre (*chip, juce::ModifierKeys::rightButtonModifier);
        ASSERT_TRUE (pumpUntil ([] { return isMenuOpen(); }));
        Gestures::chooseFirstMenuItem();
        ASSERT_TRUE (pumpUntil ([&] { return browser.getNoticeDialog() != nullptr; }));
        EXPECT_EQ (browser.getNoticeDialog()->getName(), BrowserMessages::tagsTitle);
        expectMessage (
            *browser.getNoticePanel(), [&] { return browser.getNoticeDialog(); }, tagsMessage,
            "tag-not-written-" + artefact + "browser.png");
        EXPECT_NE (group->findChip ("Tape"), nullptr);

        // A genre added in the save form.
        auto& form = editor->saveForm;
        processor->requestSavePresetDialog();
        ASSERT_TRUE (pumpUntil ([this] { return editor->saveDialog.getWindow() != nullptr; }));
        auto& formGenres = form.getGenresGroup().getGroup();
        form.getGenresGroup().getViewport().setViewPosition (0, formGenres.getAddButton().getY());
        Gestures::clickCentre (formGenres.getAddButton());
        ASSERT_TRUE (formGenres.getWordEditor().hasKeyboardFocus (false));
        Gestures::type (formGenres.getWordEditor(), "Dust");
        Gestures::press (formGenres.getWordEditor(), juce::KeyPress (juce::KeyPress::returnKey));
        ASSERT_TRUE (pumpUntil ([&] { return form.getAlertWindow() != nullptr; }));
        EXPECT_EQ (form.getAlertWindow()->getName(), BrowserMessages::tagsTitle);
        expectMessage (
            form.getMessagePanel(), [&] { return form.getAlertWindow(); }, tagsMessage);
        EXPECT_EQ (formGenres.findChip ("Dust"), nullptr);
        Gestures::clickCentre (form.getCancelButton());
        ASSERT_TRUE (pumpUntil ([this] { return editor->saveDialog.getWindow() == nullptr; }));
    }
    EXPECT_EQ (processor->getUserGenres(), genres);

    // What the next start finds is what was shown.
    closeEditor();
    processor.reset();
    if (c.hasUserData)
    {
        EXPECT_EQ (userData().getChildFile ("Presets/Favorites").loadFileAsString(), kFavourites);
        EXPECT_EQ (userData().getChildFile ("Presets/UserStyles/presetStylesGenres").loadFileAsString(), kGenres);
    }
}

struct FolderInThePlace : Blocker
{
};

struct ReadOnly : Blocker
{
    explicit ReadOnly (const juce::File& userData)
        : folder (userData), presets (userData.getChildFile ("Presets")),
          tags (userData.getChildFile ("Presets/UserStyles"))
    {
    }
    bool isInForce() const override { return folder.isInForce() && presets.isInForce() && tags.isInForce(); }
    ScopedReadOnlyFolder folder, presets, tags;
};

struct FullDisk : Blocker
{
    explicit FullDisk (const juce::File& userData) : disk (userData)
    {
        writeUserData (userData);
        disk.fill();
    }
    ScopedFullDisk disk;
};

INSTANTIATE_TEST_SUITE_P (
    Cases, UnwritableUserData,
    ::testing::Values (
        UnwritableCase{"Favorites is a folder",
                       [] (const juce::File& userData) -> std::unique_ptr<Blocker>
                       {
                           EXPECT_TRUE (userData.getChildFile ("Presets/Favorites/kept").create().wasOk());
                           return std::make_unique<FolderInThePlace>();
                       },
                       false, false},
        UnwritableCase{"user data folder read-only",
                       [] (const juce::File& userData) -> std::unique_ptr<Blocker>
                       {
                           writeUserData (userData);
                           return std::make_unique<ReadOnly> (userData);
                       },
                       true, true},
        UnwritableCase{"full disk",
                       [] (const juce::File& userData) -> std::unique_ptr<Blocker>
                       { return std::make_unique<FullDisk> (userData); },
                       true, true}),
    [] (const ::testing::TestParamInfo<UnwritableCase>& testCase)
    {
        return juce::String (testCase.param.what)
            .retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ")
            .toStdString();
    });
} // namespace
} // namespace quorlin::test
