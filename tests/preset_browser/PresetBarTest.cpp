#include "tests/preset_browser/BrowserTestSupport.h"

#include "preset_browser/BrowserMessages.h"
#include "preset_browser/presetbar/PopupMenuLookAndFeel.h"
#include "tests/plugin_core/presets/ReadOnlyFolder.h"
#include "ui_kit/fonts/Typefaces.h"

namespace quorlin::test
{
namespace
{
/** The preset bar in a header row above the browser, on a real processor with two user presets
    in the bank "Mine" after the 27 factory presets. */
class PresetBarTest : public BrowserTest
{
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        writeUserPreset ("Mine", "Mine One");
        writeUserPreset ("Mine", "Mine Two");
    }

    KQPresetHeaderComp& openBar()
    {
        openEditor (1100, 640).setHeaderHeight (40);
        settle();
        return editor->presetBar;
    }

    /** Waits until a load's settling time is over, so edits count as edits. */
    void settle()
    {
        ASSERT_TRUE (pumpUntil ([this] { return !processor->isLoadInProgress(); }));
        pump (20);
    }

    juce::String shownName() { return editor->presetBar.getNameLabel().getText(); }

    juce::RangedAudioParameter& parameter (const char* id) { return *processor->getParametersById().at (id); }

    static bool isMenuOpen()
    {
        return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0;
    }
};

TEST_F (PresetBarTest, TheBarLaysOutFromItsSize)
{
    auto& bar = openBar();
    bar.setBounds (0, 0, 440, 40);

    EXPECT_EQ (bar.getPreviousButton().getX(), 0);
    EXPECT_EQ (bar.getNextButton().getX(), 38);
    EXPECT_EQ (bar.getNameBox().getBounds(), juce::Rectangle<int> (77, 0, 171, 40));
    EXPECT_EQ (bar.getNameLabel().getBounds(), juce::Rectangle<int> (85, 0, 143, 40));
    EXPECT_FLOAT_EQ (bar.getNameLabel().getFont().getHeight(), 19.2f);
    EXPECT_EQ (bar.getBrowserButton().getX(), 246);
    EXPECT_EQ (bar.getCaretDownIcon().getBounds(), juce::Rectangle<int> (231, 17, 8, 4));
    EXPECT_EQ (bar.getSaveButton().getX(), 284);
    EXPECT_EQ (bar.getFavouriteButton().getX(), 322);

    // The header row alone, the bar at its place.
    editor->setSize (1100, 40);
    snapshot (*editor, "preset-bar.png");
}

TEST_F (PresetBarTest, PreviousAndNextStopAtBothEndsAndLoadThePresetAgain)
{
    auto& bar = openBar();
    const auto last = processor->getNumFactoryPresets() + processor->getNumUserPresets() - 1;

    processor->selectPreset (0.0f, {}, {});
    settle();
    const auto first = processor->getCurrentPresetName();
    EXPECT_EQ (shownName(), first);

    // An edit, then "previous" on the first preset: the same preset, loaded again over the edit.
    auto& level = parameter ("Osc1 Level");
    const auto stored = level.getValue();
    level.setValueNotifyingHost (stored < 0.5f ? 0.9f : 0.1f);
    ASSERT_TRUE (pumpUntil ([&] { return shownName() == first + " *"; }));
    Gestures::clickCentre (bar.getPreviousButton());
    EXPECT_EQ (processor->getCurrentIndex(), 0);
    EXPECT_FLOAT_EQ (level.getValue(), stored);
    ASSERT_TRUE (pumpUntil ([&] { return shownName() == first; }));

    Gestures::clickCentre (bar.getNextButton());
    EXPECT_EQ (processor->getCurrentIndex(), 1);
    EXPECT_EQ (shownName(), processor->getFactoryPresetNames()[1]);

    // The last preset (a user preset, in the folder's listing order): "next" keeps it.
    const auto users = processor->getUserPresetNames();
    processor->selectPreset ((float)last, {}, {});
    settle();
    EXPECT_EQ (shownName(), users[1]);
    Gestures::clickCentre (bar.getNextButton());
    EXPECT_EQ (processor->getCurrentIndex(), last);
    EXPECT_EQ (processor->getLoadedPresetName(), users[1]);
    Gestures::clickCentre (bar.getPreviousButton());
    EXPECT_EQ (shownName(), users[0]);
    EXPECT_FALSE (bar.getBrowserButton().getToggleState());
}

TEST_F (PresetBarTest, TheNameIsMarkedAfterAnEditButNotAfterTheWheels)
{
    openBar();
    const auto name = processor->getCurrentPresetName();
    ASSERT_EQ (shownName(), name);

    parameter ("Mod-Wheel").setValueNotifyingHost (0.7f);
    parameter ("PitchBend").setValueNotifyingHost (0.2f);
    pump (200);
    EXPECT_EQ (shownName(), name) << "a wheel is not an edit of the preset";

    parameter ("Filter1 Env Attack").setValueNotifyingHost (0.4f);
    EXPECT_TRUE (pumpUntil ([&] { return shownName() == name + " *"; }));
}

TEST_F (PresetBarTest, SaveOpensTheFormForFactoryPresetsAndSavesUserPresetsAtOnce)
{
    auto& bar = openBar();
    ASSERT_LT (processor->getCurrentIndex(), processor->getNumFactoryPresets());

    Gestures::clickCentre (bar.getSaveButton());
    ASSERT_TRUE (pumpUntil ([this] { return editor->saveDialog.getWindow() != nullptr; }));
    EXPECT_TRUE (bar.getSaveButton().getToggleState()) << "on while the dialog is open";
    Gestures::clickCentre (editor->saveForm.getCancelButton());
    ASSERT_TRUE (pumpUntil ([this] { return editor->saveDialog.getWindow() == nullptr; }));
    EXPECT_FALSE (bar.getSaveButton().getToggleState());

    processor->selectPreset (-1.0f, "Mine One", "Mine");
    settle();
    const auto file = PresetPaths::getPresetsFolder().getChildFile ("Mine/Mine One.Quorlin");
    const auto before = file.loadFileAsString();
    parameter ("Osc1 Level").setValueNotifyingHost (0.05f);
    ASSERT_TRUE (pumpUntil ([&] { return shownName() == "Mine One *"; }));

    Gestures::clickCentre (bar.getSaveButton());
    EXPECT_EQ (editor->saveDialog.getWindow(), nullptr);
    EXPECT_FALSE (bar.getSaveButton().getToggleState());
    EXPECT_EQ (shownName(), "Mine One");
    EXPECT_NE (file.loadFileAsString(), before);
}

// The bar's save (and the menu's "Save") in a bank folder that cannot be written: the program's
// alert says so, as "Save As" does, and the file, the " *" mark and the sound stay.
TEST_F (PresetBarTest, ASaveThatCannotBeWrittenSaysSoAndChangesNothing)
{
    auto& bar = openBar();
    processor->selectPreset (-1.0f, "Mine One", "Mine");
    settle();
    const auto file = PresetPaths::getPresetsFolder().getChildFile ("Mine/Mine One.Quorlin");
    const auto before = file.loadFileAsString();
    parameter ("Osc1 Level").setValueNotifyingHost (0.05f);
    const auto edited = parameter ("Osc1 Level").getValue();
    ASSERT_TRUE (pumpUntil ([&] { return shownName() == "Mine One *"; }));

    ScopedReadOnlyFolder readOnly (file.getParentDirectory());
    if (!readOnly.isInForce())
        GTEST_SKIP() << "this system lets every write through a read-only folder";

    Gestures::clickCentre (bar.getSaveButton());
    ASSERT_TRUE (pumpUntil ([&] { return bar.getNoticeDialog() != nullptr; }));
    EXPECT_EQ (bar.getNoticeDialog()->getName(), BrowserMessages::saveTitle);
    expectMessage (
        *bar.getNoticePanel(), [&] { return bar.getNoticeDialog(); }, BrowserMessages::saveFailed,
        "preset-bar-save-failed-alert.png");
    EXPECT_FALSE (bar.getSaveButton().getToggleState());

    bar.performMenuChoice (KQPresetHandler::PresetMenuItems::save, processor->getNumFactoryPresets());
    expectMessage (
        *bar.getNoticePanel(), [&] { return bar.getNoticeDialog(); }, BrowserMessages::saveFailed);

    EXPECT_EQ (shownName(), "Mine One *");
    EXPECT_TRUE (processor->isPresetModified());
    EXPECT_EQ (parameter ("Osc1 Level").getValue(), edited);
    EXPECT_EQ (file.loadFileAsString(), before);
}

TEST_F (PresetBarTest, TheHeartFollowsTheCurrentPreset)
{
    auto& bar = openBar();
    const auto name = processor->getCurrentPresetName();

    Gestures::clickCentre (bar.getFavouriteButton());
    EXPECT_TRUE (processor->isFavourite (name, ""));
    EXPECT_TRUE (bar.getFavouriteButton().getToggleState());

    Gestures::clickCentre (bar.getNextButton());
    EXPECT_FALSE (bar.getFavouriteButton().getToggleState());
    Gestures::clickCentre (bar.getPreviousButton());
    EXPECT_TRUE (bar.getFavouriteButton().getToggleState());

    // Changed elsewhere (the browser's hearts), the bar follows.
    processor->removeFavourite (name, "");
    EXPECT_TRUE (pumpUntil ([&] { return !bar.getFavouriteButton().getToggleState(); }));
}

TEST_F (PresetBarTest, APressOnTheNameOpensThePresetMenuButNotOnTheButtons)
{
    auto& bar = openBar();

    for (auto* button : {&bar.getPreviousButton(), &bar.getNextButton()})
    {
        Gestures::clickCentre (*button);
        pump (20);
        EXPECT_FALSE (isMenuOpen());
    }

    Gestures::click (bar, bar.getNameLabel().getBounds().getCentre());
    EXPECT_TRUE (pumpUntil ([] { return isMenuOpen(); }));
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE (pumpUntil ([] { return !isMenuOpen(); }));

    Gestures::click (bar, bar.getCaretDownIcon().getBounds().getCentre());
    EXPECT_TRUE (pumpUntil ([] { return isMenuOpen(); }));
    juce::PopupMenu::dismissAllActiveMenus();
    pumpUntil ([] { return !isMenuOpen(); });
}

TEST_F (PresetBarTest, ThePresetMenuListsThePresetsAndTheLibrarysActions)
{
    using Items = KQPresetHandler::PresetMenuItems;
    auto& bar = openBar();

    struct Entry
    {
        juce::String text;
        int id;
        bool enabled, ticked;
        juce::StringArray subMenuTexts;
        juce::Array<int> subMenuIds;
    };
    const auto entries = [&bar]
    {
        std::vector<Entry> found;
        auto menu = bar.buildPresetMenu();
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            if (item.isSeparator)
                continue;
            Entry entry{item.text, item.itemID, item.isEnabled, item.isTicked, {}, {}};
            if (item.subMenu != nullptr)
                for (juce::PopupMenu::MenuItemIterator sub (*item.subMenu); sub.next();)
                {
                    entry.subMenuTexts.add (sub.getItem().text);
                    entry.subMenuIds.add (sub.getItem().itemID);
                }
            found.push_back (entry);
        }
        return found;
    };

    auto menu = entries();
    ASSERT_EQ (menu.size(), 6u);
    EXPECT_EQ (menu[0].text, "Factory Presets");
    EXPECT_EQ (menu[0].subMenuTexts, processor->getFactoryPresetNames());
    EXPECT_EQ (menu[0].subMenuIds.getFirst(), Items::factoryItemBase);
    EXPECT_EQ (menu[0].subMenuIds.getLast(), Items::factoryItemBase + 26);
    EXPECT_EQ (menu[1].text, "User Presets");
    EXPECT_EQ (menu[1].subMenuTexts, processor->getUserPresetNames());
    EXPECT_EQ (menu[1].subMenuIds, juce::Array<int> (Items::userItemBase, Items::userItemBase + 1));
    EXPECT_EQ (menu[2].text, "Save");
    EXPECT_FALSE (menu[2].enabled) << "a factory preset is current";
    EXPECT_EQ (menu[3].text, "Save as...");
    EXPECT_EQ (menu[4].text, "Browse Favorites Only");
    EXPECT_FALSE (menu[4].ticked);
    EXPECT_EQ (menu[5].text, "Reveal Preset Folder in Explorer");

    processor->selectPreset (-1.0f, "Mine One", "Mine");
    processor->handlePresetMenuResult (Items::favouritesOnly);
    menu = entries();
    EXPECT_TRUE (menu[2].enabled);
    EXPECT_TRUE (menu[4].ticked);

    // The menu's own look: the program's regular face at 18 on black.
    PopupMenuLookAndFeel look;
    EXPECT_EQ (look.getPopupMenuFont().getTypefacePtr(), getMyriadRegularTypeface().getTypefacePtr());
    EXPECT_FLOAT_EQ (look.getPopupMenuFont().getHeight(), 18.0f);
    EXPECT_EQ (look.findColour (juce::PopupMenu::backgroundColourId), juce::Colour (0xff000000));
    EXPECT_EQ (look.findColour (juce::PopupMenu::highlightedBackgroundColourId), juce::Colour (0xff17181b));
}

TEST_F (PresetBarTest, AChoiceInTheOpenMenuLoadsThePreset)
{
    auto& bar = openBar();
    processor->selectPreset (-1.0f, "Mine Two", "Mine");
    settle();

    // Through the real menu, with the keyboard: into "Factory Presets", its first entry.
    Gestures::click (bar, bar.getNameLabel().getBounds().getCentre());
    ASSERT_TRUE (pumpUntil ([] { return isMenuOpen(); }));
    auto& desktop = juce::Desktop::getInstance();
    const auto windows = desktop.getNumComponents();
    auto* menu = desktop.getComponent (windows - 1);
    Gestures::press (*menu, juce::KeyPress (juce::KeyPress::downKey));
    Gestures::press (*menu, juce::KeyPress (juce::KeyPress::rightKey));
    ASSERT_TRUE (pumpUntil ([&] { return desktop.getNumComponents() > windows; }));
    Gestures::press (*desktop.getComponent (desktop.getNumComponents() - 1),
                     juce::KeyPress (juce::KeyPress::returnKey));

    EXPECT_TRUE (pumpUntil ([this] { return processor->getCurrentIndex() == 0; }));
    EXPECT_EQ (processor->getLoadedPresetName(), processor->getFactoryPresetNames()[0]);
    EXPECT_TRUE (pumpUntil ([&] { return shownName() == processor->getFactoryPresetNames()[0]; }));
}

TEST_F (PresetBarTest, TheBrowserButtonShowsWhetherTheBrowserIsOpenAfterSaveAs)
{
    auto& bar = openBar();
    auto& browserButton = bar.getBrowserButton();

    // Save As from the browser, the dialog then closed by "CANCEL" or the escape key.
    for (const bool byEscape : {false, true})
    {
        Gestures::clickCentre (browserButton);
        ASSERT_TRUE (editor->presetBrowser.isVisible());
        Gestures::clickCentre (editor->presetBrowser.getDetailsPanel().getSaveAsButton());
        ASSERT_TRUE (pumpUntil ([this] { return editor->saveDialog.getWindow() != nullptr; }));

        if (byEscape)
            Gestures::press (*editor->saveDialog.getWindow(), juce::KeyPress (juce::KeyPress::escapeKey));
        else
            Gestures::clickCentre (editor->saveForm.getCancelButton());
        ASSERT_TRUE (pumpUntil ([this] { return editor->saveDialog.getWindow() == nullptr; }));

        EXPECT_TRUE (editor->presetBrowser.isVisible()) << byEscape;
        EXPECT_TRUE (browserButton.getToggleState()) << byEscape;
        EXPECT_FALSE (bar.getSaveButton().getToggleState()) << byEscape;

        // The next click closes the browser.
        Gestures::clickCentre (browserButton);
        EXPECT_FALSE (editor->presetBrowser.isVisible()) << byEscape;
        EXPECT_FALSE (browserButton.getToggleState()) << byEscape;
    }

    // Opened another way, the button shows it too.
    processor->setBrowserVisible (true);
    EXPECT_TRUE (browserButton.getToggleState());
}

TEST_F (PresetBarTest, TheBrowserButtonShowsAndHidesTheBrowser)
{
    auto& bar = openBar();

    Gestures::clickCentre (bar.getBrowserButton());
    EXPECT_TRUE (editor->presetBrowser.isVisible());
    EXPECT_TRUE (bar.getBrowserButton().getToggleState());

    // Loading with a double click hides the browser; the button follows.
    editor->presetBrowser.tableRowActivated (-1, -1, "Sub Bass", "");
    EXPECT_FALSE (editor->presetBrowser.isVisible());
    EXPECT_FALSE (bar.getBrowserButton().getToggleState());
    EXPECT_TRUE (pumpUntil ([&] { return shownName() == "Sub Bass"; }));
}
} // namespace
} // namespace quorlin::test
