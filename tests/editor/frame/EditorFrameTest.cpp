#include "tests/editor/frame/FrameTestSupport.h"

#include "editor/StandaloneSettingsSource.h"
#include "editor/frame/EditorBackdrop.h"
#include "editor/lcd/LCDDisplayComp.h"
#include "editor/lcd/LCDDisplayNumberBox.h"
#include "editor/panel/QuorlinMainComponent.h"
#include "preset_browser/table/TableListBoxComp.h"
#include "ui_kit/controls/ResizableImageComponent.h"

namespace quorlin::test
{
namespace
{
using Editor = QuorlinAudioProcessorEditor;
using Displays = KQPluginCore::PluginEditorBase::DisplayInfo;

struct SizeCase
{
    const char* name;
    Displays displays;
    juce::Point<float> stored; // 0 wide: no size kept
    juce::Rectangle<int> size;
    int maxWidth, maxHeight;
};

const std::vector<SizeCase> sizeCases{
    // 0.9 of an ordinary display, 0.445 of that high.
    {"full HD", {1920, 1920, 1080}, {}, {1728, 768}, 1920, 1080},
    // 0.4 of a wide one gives 1024 x 455: the minimum height wins.
    {"wide main display", {2560, 2560, 1440}, {}, {1024, 520}, 2560, 1312},
    // The largest display limits the height: 1100 + 2 x 129.6 + 40.
    {"4K second display", {1920, 3840, 2160}, {}, {1728, 768}, 2880, 1399},
    {"small display", {800, 800, 600}, {}, {900, 520}, 900, 600},
    {"kept size", {1920, 1920, 1080}, {1200, 700}, {1200, 700}, 1920, 1080},
    // A kept size outside the limits is brought inside them.
    {"kept size too wide and low", {1920, 1920, 1080}, {3000, 400}, {1920, 520}, 1920, 1080},
    // No display at all: the smallest size, resizable up to the design's largest.
    {"no display", {0, 0, 0}, {}, {900, 520}, 2880, 1100},
};
} // namespace

TEST_F (EditorFrameTest, SizeFollowsTheDisplaysAndTheKeptSizeWithinTheLimits)
{
    OpenEditor open (processor);
    auto& editor = *open.editor;

    for (const auto& c : sizeCases)
    {
        SCOPED_TRACE (c.name);
        processor.setEditorSize (c.stored.x, c.stored.y);
        editor.fitToDisplay (c.displays);

        EXPECT_EQ (editor.getWidth(), c.size.getWidth());
        EXPECT_EQ (editor.getHeight(), c.size.getHeight());
        auto* limits = editor.getConstrainer();
        ASSERT_NE (limits, nullptr);
        EXPECT_EQ (limits->getMinimumWidth(), 900);
        EXPECT_EQ (limits->getMinimumHeight(), 520);
        EXPECT_EQ (limits->getMaximumWidth(), c.maxWidth);
        EXPECT_EQ (limits->getMaximumHeight(), c.maxHeight);
        EXPECT_TRUE (editor.isResizable());
    }
}

// A host state saved before the first resize held windowWidth and windowHeight 0.0; it holds
// the size the editor opened at now, and each resize after.
TEST_F (EditorFrameTest, TheSizeItOpensAtIsStoredAResizeToAndTheNextEditorAndAHostKeepIt)
{
    {
        OpenEditor open (processor);
        EXPECT_EQ (processor.getEditorWidth(), (float)open.editor->getWidth());
        EXPECT_EQ (processor.getEditorHeight(), (float)open.editor->getHeight());
        juce::MemoryBlock opened;
        processor.getStateInformation (opened);
        const auto xml = juce::AudioProcessor::getXmlFromBinary (opened.getData(), (int)opened.getSize());
        ASSERT_NE (xml, nullptr);
        const auto* tree = xml->getChildByName (processor.getStateTreeType());
        ASSERT_NE (tree, nullptr);
        EXPECT_EQ (tree->getDoubleAttribute ("windowWidth"), (double)open.editor->getWidth());
        EXPECT_EQ (tree->getDoubleAttribute ("windowHeight"), (double)open.editor->getHeight());
        EXPECT_EQ (open.editor->getStatusBar().getVersionLabel().getText(), "V 1.0.1+128");

        open.editor->setSize (1300, 700);
        EXPECT_EQ (processor.getEditorWidth(), 1300.0f);
        EXPECT_EQ (processor.getEditorHeight(), 700.0f);
    }

    OpenEditor reopened (processor);
    EXPECT_EQ (reopened.editor->getBounds().getWidth(), 1300);
    EXPECT_EQ (reopened.editor->getBounds().getHeight(), 700);
    reopened.close();

    juce::MemoryBlock state;
    processor.getStateInformation (state);
    AnalogPluginProcessor restored;
    restored.setStateInformation (state.getData(), (int)state.getSize());
    OpenEditor inHost (restored);
    EXPECT_EQ (inHost.editor->getWidth(), 1300);
    EXPECT_EQ (inHost.editor->getHeight(), 700);
}

//==============================================================================
namespace
{
struct StateCase
{
    juce::Identifier from, to;
    // What the editor shows afterwards.
    bool macroPanelShown, midiPanelShown;
    bool midiLearnMode, macroAssignMode, macroHeaderMode;
    bool midiToggle, macroToggle;
    bool learnEnabled;
};

const std::vector<StateCase> stateCases{
    {"Default", "MidiMapping", false, true, true, false, false, true, false, true},
    {"Default", "MacroHeader", true, false, false, false, true, false, true, false},
    {"Default", "MacroMapping", true, false, false, true, false, false, true, false},
    // Through "Default" first: the macro-assign overlays go, then MIDI learn comes.
    {"MacroMapping", "MidiMapping", false, true, true, false, false, true, false, true},
    {"MidiMapping", "Default", false, false, false, false, false, false, false, false},
    {"MidiMapping", "MacroHeader", true, false, false, false, true, false, true, false},
    // The master view keeps what the macro view set; the learn flag goes off.
    {"MacroMapping", "MacroMasterMapping", true, false, false, true, false, false, true, false},
    {"MacroHeader", "MacroMasterMapping", true, false, false, false, true, false, true, false},
    {"MacroMasterMapping", "MacroHeader", true, false, false, false, true, false, true, false},
    // A name that is no view state is kept, and shown as "Default".
    {"MidiMapping", "Sequencer", false, false, false, false, false, false, false, false},
    {"MacroMapping", {}, false, false, false, false, false, false, false, false},
};

std::string name (const juce::Identifier& id)
{
    return id.isNull() ? "<empty>" : id.toString().toStdString();
}
} // namespace

TEST_F (EditorFrameTest, ViewStatesSwitchPanelsModesTogglesAndLearnWithoutNewMessages)
{
    OpenEditor open (processor);
    auto& editor = *open.editor;
    editor.setSize (1600, 800);
    const int panelHeight = (int)(0.18f * 800.0f);

    for (const auto& c : stateCases)
    {
        SCOPED_TRACE (name (c.from) + " -> " + name (c.to));
        open.setState (KQConstants::guiStateDefault);
        if (c.from == KQConstants::guiStateMacroMasterMapping)
            open.setState (KQConstants::guiStateMacroHeader); // the master view opens from the macro panel
        open.setState (c.from);
        pump (40);
        open.recorder.messages.clear();

        open.setState (c.to);
        pump (60);

        EXPECT_EQ (editor.getGuiState(), c.to);
        auto& mapping = open.panel().getMappingHeader();
        auto& midi = open.panel().getMidiHeader();
        EXPECT_EQ (mapping.getHeight() >= panelHeight, c.macroPanelShown) << mapping.getHeight();
        EXPECT_EQ (midi.getHeight() >= panelHeight, c.midiPanelShown) << midi.getHeight();
        EXPECT_EQ (open.panel().isMidiLearnMode(), c.midiLearnMode);
        EXPECT_EQ (open.panel().isMacroAssignMode(), c.macroAssignMode);
        EXPECT_EQ (open.panel().isMacroHeaderMode(), c.macroHeaderMode);
        EXPECT_EQ (editor.getHeader().getMidiLearnButton().getToggleState(), c.midiToggle);
        EXPECT_EQ (editor.getHeader().getMacroPanelButton().getToggleState(), c.macroToggle);
        EXPECT_EQ (processor.getMidiMappingManager().isLearnModeActive(), c.learnEnabled);
        EXPECT_TRUE (open.recorder.messages.isEmpty()) << open.recorder.messages.joinIntoString (", ");

        // The view starts in the middle of the shown panel and scrolls in 90 % of its height.
        auto& view = editor.getMainView();
        const auto* shown = c.macroPanelShown  ? static_cast<juce::Component*> (&mapping)
                            : c.midiPanelShown ? &midi
                                               : nullptr;
        EXPECT_EQ (view.getY(), shown == nullptr ? 0 : shown->getY() + shown->getHeight() / 2);
        EXPECT_EQ (view.getViewport().getHeight(), shown == nullptr ? 800 : 720);
    }
}

TEST_F (EditorFrameTest, OnlyViewStateMessagesSwitchAndTheHeaderButtonsReachTheEditor)
{
    OpenEditor open (processor);
    auto& editor = *open.editor;

    editor.actionListenerCallback ("MidiMapping");
    editor.actionListenerCallback ("gui_state_MidiMapping");
    EXPECT_EQ (editor.getGuiState(), KQConstants::guiStateDefault);

    editor.getHeader().getMidiLearnButton().triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return editor.getGuiState() == KQConstants::guiStateMidiMapping; }, 3000));
    EXPECT_TRUE (open.panel().isMidiLearnMode());

    editor.getHeader().getMacroPanelButton().triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return editor.getGuiState() == KQConstants::guiStateMacroHeader; }, 3000));
    EXPECT_FALSE (editor.getHeader().getMidiLearnButton().getToggleState());
    EXPECT_FALSE (processor.getMidiMappingManager().isLearnModeActive());
}

TEST_F (EditorFrameTest, MidiLearnAtAThousandBySixHundredScrollsTheFullHeightPanel)
{
    OpenEditor open (processor);
    auto& editor = *open.editor;
    editor.setSize (1000, 600);
    open.setState ("MidiMapping");

    auto& midi = open.panel().getMidiHeader();
    EXPECT_EQ (editor.getHeader().getBounds(), juce::Rectangle<int> (0, 0, 1000, 40));
    EXPECT_EQ (midi.getY(), 40);
    EXPECT_GE (midi.getHeight(), 108);
    EXPECT_EQ (midi.getWidth(), 1000);
    EXPECT_EQ (open.panel().getMappingHeader().getHeight(), 0);

    auto& view = editor.getMainView();
    EXPECT_EQ (view.getBounds(), juce::Rectangle<int> (0, 40 + midi.getHeight() / 2, 1000, 600));
    EXPECT_EQ (view.getViewport().getHeight(), 540);
    EXPECT_EQ (open.panel().getHeight(), 600);
    EXPECT_TRUE (view.getViewport().canScrollVertically());
    EXPECT_FALSE (view.getViewport().canScrollHorizontally());

    EXPECT_EQ (boundsOf (editor.getStatusBar()), "0 565 1000 35");

    open.setState ("Default");
    EXPECT_EQ (view.getBounds(), juce::Rectangle<int> (0, 0, 1000, 600));
    EXPECT_EQ (view.getViewport().getHeight(), 600);
    EXPECT_EQ (midi.getHeight(), 0);

    // Closing the editor in the MIDI-learn view ends learning: no view is left to show it.
    open.setState ("MidiMapping");
    ASSERT_TRUE (processor.getMidiMappingManager().isLearnModeActive());
    open.close();
    EXPECT_FALSE (processor.getMidiMappingManager().isLearnModeActive());
}

//==============================================================================
TEST_F (EditorFrameTest, SoundOffCoverDarkensAllBelowTheHeader)
{
    OpenEditor open (processor);
    auto& editor = *open.editor;
    open.resize (1200, 600);
    // The editor's own pictures at the new size arrive after the layout; compare finished ones.
    EXPECT_TRUE (pumpUntil ([&] { return !editor.isLoadingPictures(); }, 120000));
    auto& cover = editor.getSoundOffCover();
    EXPECT_EQ (cover.getBounds(), juce::Rectangle<int> (-1200, 0, 1200, 600));

    const auto before = editor.createComponentSnapshot (editor.getLocalBounds());
    click (editor.getHeader().getSoundOffButton());
    pump();
    EXPECT_TRUE (processor.isSoundOff());
    EXPECT_EQ (cover.getBounds(), juce::Rectangle<int> (0, 40, 1200, 600));

    const auto after = editor.createComponentSnapshot (editor.getLocalBounds());
    const auto brightness = [] (const juce::Image& image, int x, int y)
    { return image.getPixelAt (x, y).getPerceivedBrightness(); };
    // Below the header at half alpha; the header's logo area stays as it was.
    EXPECT_LT (brightness (after, 600, 300), brightness (before, 600, 300) * 0.7f + 0.01f);
    EXPECT_EQ (after.getPixelAt (600, 20), before.getPixelAt (600, 20));

    // An editor opened while the sound is off shows the cover from its first layout.
    open.close();
    OpenEditor reopened (processor);
    reopened.resize (1200, 600);
    EXPECT_FALSE (reopened.editor->getHeader().isSoundOn());
    EXPECT_EQ (reopened.editor->getSoundOffCover().getBounds(), juce::Rectangle<int> (0, 40, 1200, 600));

    click (reopened.editor->getHeader().getSoundOffButton());
    pump();
    EXPECT_FALSE (processor.isSoundOff());
    EXPECT_EQ (reopened.editor->getSoundOffCover().getX(), -1200);
}

TEST_F (EditorFrameTest, HelpOfTheControlUnderTheMouseShowsInTheEditorsStatusBar)
{
    OpenEditor open (processor);
    auto* knob = open.panel().findControl ("Master Volume");
    ASSERT_NE (knob, nullptr);
    auto& help = open.editor->getStatusBar().getHelperLabel();
    EXPECT_TRUE (open.editor->getStatusBar().isShowing());

    hover (*knob);
    EXPECT_TRUE (pumpUntil ([&] { return help.getText().startsWith ("Overall output volume"); }, 3000))
        << help.getText();
}

//==============================================================================
TEST_F (EditorFrameTest, BrowserSelectsTheCurrentPresetAndClosingItSwitchesTheBarsButtonsOff)
{
    OpenEditor open (processor);
    auto& editor = *open.editor;
    editor.setSize (1400, 800);
    auto& bar = editor.getHeader().getPresetBar();
    auto& browser = editor.getPresetBrowser();
    EXPECT_FALSE (browser.isVisible());

    bar.getBrowserButton().setToggleState (true, juce::dontSendNotification);
    bar.getSaveButton().setToggleState (true, juce::dontSendNotification);
    editor.showPresetBrowser (true);
    pump();
    EXPECT_TRUE (browser.isVisible());
    EXPECT_EQ (browser.getBounds(), juce::Rectangle<int> (0, 41, 1400, 520));
    auto& list = browser.getTable().getTableListBox();
    ASSERT_EQ (list.getNumSelectedRows(), 1);
    EXPECT_EQ (browser.getTable().getRow (list.getSelectedRow (0)).name, processor.getCurrentPresetName());
    EXPECT_TRUE (bar.getBrowserButton().getToggleState());

    editor.showPresetBrowser (false);
    EXPECT_FALSE (browser.isVisible());
    EXPECT_FALSE (bar.getBrowserButton().getToggleState());
    EXPECT_FALSE (bar.getSaveButton().getToggleState());
}

TEST_F (EditorFrameTest, SaveDialogClosedLeavesTheFormAndSwitchesTheBarOffAndReopensRefilled)
{
    OpenEditor open (processor);
    auto& editor = *open.editor;
    auto& bar = editor.getHeader().getPresetBar();
    auto& dialog = editor.getSaveDialog();

    bar.getSaveButton().setToggleState (true, juce::dontSendNotification);
    editor.showSavePresetDialog();
    ASSERT_TRUE (
        pumpUntil ([&] { return dialog.getWindow() != nullptr && dialog.getWindow()->isShowing(); }));
    EXPECT_EQ (dialog.getWindow()->getName(), "Save New Preset");
    EXPECT_EQ (editor.getSaveForm().getNameField().getText(), processor.getCurrentPresetName());

    editor.getSaveForm().getNameField().setText ("typed", juce::dontSendNotification);
    dialog.getWindow()->exitModalState (0);
    ASSERT_TRUE (pumpUntil ([&] { return dialog.getWindow() == nullptr; }));
    EXPECT_FALSE (bar.getSaveButton().getToggleState());
    EXPECT_EQ (editor.getSaveForm().getParentComponent(), nullptr);

    editor.showSavePresetDialog();
    ASSERT_TRUE (
        pumpUntil ([&] { return dialog.getWindow() != nullptr && dialog.getWindow()->isShowing(); }));
    EXPECT_EQ (editor.getSaveForm().getNameField().getText(), processor.getCurrentPresetName());
    dialog.getWindow()->exitModalState (0);
    pumpUntil ([&] { return dialog.getWindow() == nullptr; });
}

TEST_F (EditorFrameTest, ClosingTheEditorWithTheSaveDialogOpenTakesTheDialogAlong)
{
    const auto countSaveDialogs = []
    {
        int n = 0;
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            n += desktop.getComponent (i)->getName() == "Save New Preset" ? 1 : 0;
        return n;
    };

    OpenEditor open (processor);
    open.editor->showSavePresetDialog();
    ASSERT_TRUE (pumpUntil ([&] { return countSaveDialogs() == 1; }));

    open.close();
    pump (100);
    EXPECT_EQ (countSaveDialogs(), 0);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);

    // The processor goes on with a new editor, which can open its own dialog.
    OpenEditor again (processor);
    again.editor->showSavePresetDialog();
    ASSERT_TRUE (pumpUntil ([&] { return countSaveDialogs() == 1; }));
    again.close();
    pump (100);
    EXPECT_EQ (countSaveDialogs(), 0);
}

//==============================================================================
namespace
{
/** The program's main window, as far as the editor asks it for the settings page. It lies on
    the desktop, where the editor must not go looking for it: the window hands itself over. */
class SettingsWindow : public juce::Component, public KQPluginCore::StandaloneSettingsSource
{
public:
    SettingsWindow()
    {
        setSize (10, 10);
        addToDesktop (juce::ComponentPeer::windowIsTemporary);
    }
    ~SettingsWindow() override { removeFromDesktop(); }

    std::unique_ptr<juce::Component> createSettingsPage() override
    {
        ++pagesMade;
        auto page = std::make_unique<juce::Component>();
        page->setSize (500, 550);
        return page;
    }

    int pagesMade = 0;
};
} // namespace

TEST_F (EditorFrameTest, SettingsPageOnlyInTheProgramMadeOnceAndPlacedOnTheRight)
{
    SettingsWindow mainWindow;
    {
        OpenEditor plugin (processor);
        plugin.editor->setSettingsSource (&mainWindow);
        plugin.editor->showSettings (true);
        EXPECT_EQ (plugin.editor->getSettingsPage(), nullptr);
        EXPECT_EQ (mainWindow.pagesMade, 0);
    }

    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    AnalogPluginProcessor program;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

    OpenEditor open (program);
    auto& editor = *open.editor;
    editor.setSize (1500, 800);
    editor.showSettings (true);
    EXPECT_EQ (editor.getSettingsPage(), nullptr) << "made only by the window that shows the editor";
    editor.setSettingsSource (&mainWindow);
    editor.showSettings (true);
    auto* page = editor.getSettingsPage();
    ASSERT_NE (page, nullptr);
    EXPECT_TRUE (page->isVisible());
    EXPECT_EQ (page->getBounds(), juce::Rectangle<int> (900, 40, 600, 760));

    editor.showSettings (false);
    editor.showSettings (true);
    EXPECT_EQ (editor.getSettingsPage(), page);
    EXPECT_EQ (mainWindow.pagesMade, 1);
    editor.showSettings (false);
    EXPECT_FALSE (page->isVisible());
}

//==============================================================================
TEST_F (EditorFrameTest, TwoEditorsOfTwoProcessorsLiveSideBySide)
{
    AnalogPluginProcessor second;
    auto first = std::make_unique<OpenEditor> (processor);
    OpenEditor other (second);
    first->window->setTopLeftPosition (0, 0);
    other.window->setTopLeftPosition (200, 100);

    first->setState ("MidiMapping");
    other.setState ("MacroMapping");
    EXPECT_TRUE (processor.getMidiMappingManager().isLearnModeActive());
    EXPECT_FALSE (second.getMidiMappingManager().isLearnModeActive());
    EXPECT_TRUE (first->panel().isMidiLearnMode());
    EXPECT_FALSE (first->panel().isMacroAssignMode());
    EXPECT_TRUE (other.panel().isMacroAssignMode());
    EXPECT_FALSE (other.panel().isMidiLearnMode());
    EXPECT_NE (first->panel().getOverlayRegistry(), other.panel().getOverlayRegistry());

    // The compiled-in backdrop (kept only as prepared for an editor's size).
    const auto backdrop = EditorBackdrop::get();
    EXPECT_EQ (backdrop.getBounds(), juce::Rectangle<int> (0, 0, 1437, 619));
    EXPECT_TRUE (backdrop.hasAlphaChannel());

    first->editor->setSize (1100, 600);
    EXPECT_EQ (second.getEditorWidth(), other.editor->getWidth());

    // Closing one leaves the other working.
    first.reset();
    pump (50);
    other.setState ("Default");
    other.editor->setSize (1200, 700);
    pump (50);
    EXPECT_FALSE (other.panel().isMacroAssignMode());
    const auto image = other.editor->createComponentSnapshot (other.editor->getLocalBounds());
    EXPECT_EQ (image.getWidth(), 1200);
}

//==============================================================================
TEST_F (EditorFrameTest, PicturesOfTheDefaultMidiLearnAndMacroViews)
{
    OpenEditor open (processor);
    auto& editor = *open.editor;
    editor.setSize (1728, 768);
    // The knobs read their frames on threads of their own, and the new size asks for others.
    EXPECT_TRUE (pumpUntil ([&] { return open.picturesLoaded(); }, 120000));

    const auto snapshot = [&] (const char* fileName)
    {
        EXPECT_TRUE (pumpUntil ([&] { return open.picturesLoaded(); }, 120000));
        EXPECT_TRUE (deliverPostedMessages());
        const auto image = editor.createComponentSnapshot (editor.getLocalBounds());
        writeArtefact (image, fileName);
        return image;
    };

    const auto defaultView = snapshot ("editor-default");
    // The synth panel fills the view: its middle is not the backdrop alone.
    EXPECT_NE (defaultView.getPixelAt (864, 400), defaultView.getPixelAt (5, 400));

    open.setState ("MidiMapping");
    snapshot ("editor-midi-learn");
    open.setState ("MacroHeader");
    snapshot ("editor-macro");

    // The macro panel's master button opens the assignment list through the view state.
    click (open.macroPanel().getMasterButton());
    ASSERT_TRUE (pumpUntil ([&] { return editor.getGuiState() == KQConstants::guiStateMacroMasterMapping; }));
    snapshot ("editor-macro-master");
    open.setState ("Default");
}
} // namespace quorlin::test

namespace quorlin::test
{
// The editor at sizes across its range: at the smallest, below and at the panel's design width
// (1x pictures), and above it (2x pictures), each drawn whole once its pictures are prepared.
// The pictures are written for people to compare between builds.
TEST_F (EditorFrameTest, PicturesAtTheSizesAnEditorTakes)
{
    OpenEditor open (processor);
    auto& editor = *open.editor;
    for (const auto size : {juce::Point<int> (900, 520), juce::Point<int> (1200, 600), juce::Point<int> (1600, 700),
                            juce::Point<int> (1728, 768), juce::Point<int> (2400, 1000), juce::Point<int> (2880, 1100)})
    {
        editor.setSize (size.x, size.y);
        EXPECT_TRUE (pumpUntil ([&] { return open.picturesLoaded(); }, 120000));
        EXPECT_TRUE (deliverPostedMessages());
        const auto image = editor.createComponentSnapshot (editor.getLocalBounds());
        writeArtefact (image, "editor-size-" + juce::String (size.x) + "x" + juce::String (size.y));

        // The synth panel fills the view: its middle is not the backdrop alone.
        EXPECT_NE (image.getPixelAt (size.x / 2, size.y / 2), image.getPixelAt (3, size.y / 2)) << size.toString();
    }
}
} // namespace quorlin::test

namespace quorlin::test
{
namespace
{
juce::ResizableCornerComponent* findCorner (juce::Component& editor)
{
    for (auto* child : editor.getChildren())
        if (auto* corner = dynamic_cast<juce::ResizableCornerComponent*> (child))
            return corner;
    return nullptr;
}

/** Pixels that differ between two pictures outside `ignored`; -1 when their sizes differ. */
int countDifferentPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> ignored)
{
    if (a.getBounds() != b.getBounds())
        return -1;
    int different = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (!ignored.contains (x, y))
                different += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
    return different;
}
} // namespace

// Dragging the editor's corner: the editor takes every step of the pointer but keeps its layout,
// shown as a picture of itself; once the size has rested it is laid out for it (the pointer still
// held), and it stays so when the button goes up.
TEST_F (EditorFrameTest, CornerDragLaysTheEditorOutOnceTheSizeRests)
{
    OpenEditor open (processor);
    auto& editor = *open.editor;
    auto* corner = findCorner (editor);
    ASSERT_NE (corner, nullptr);
    auto& knob = *open.panel().findControl ("Master Volume");
    const auto knobBefore = knob.getBounds();
    const auto sizeBefore = editor.getBounds();

    // The moves go to the window at once, with no turn of the message loop in between.
    auto& window = *editor.getTopLevelComponent();
    const auto start = corner->getScreenBounds().getCentre().toFloat();
    PeerMouse::sendAtScreen (window, start, {}, PeerMouse::kGesturePauseMs);
    PeerMouse::sendAtScreen (window, start, juce::ModifierKeys::leftButtonModifier);
    constexpr int kSteps = 8;
    for (int step = 1; step <= kSteps; ++step)
        PeerMouse::sendAtScreen (window, start.translated (-30.0f * (float)step, -15.0f * (float)step),
                                 juce::ModifierKeys::leftButtonModifier);
    EXPECT_EQ (editor.getWidth(), sizeBefore.getWidth() - 30 * kSteps);
    EXPECT_EQ (editor.getHeight(), sizeBefore.getHeight() - 15 * kSteps);
    EXPECT_EQ (knob.getBounds(), knobBefore) << "the panel laid out during the drag";
    EXPECT_TRUE (editor.isLayoutPending());
    EXPECT_NE (editor.getCachedComponentImage(), nullptr);
    // What the window shows meanwhile: the editor as it was, cut to the new size.
    writeArtefact (window.createComponentSnapshot (window.getLocalBounds()), "editor-while-its-corner-is-dragged");

    EXPECT_TRUE (pumpUntil ([&] { return knob.getBounds() != knobBefore; }));
    EXPECT_LT (knob.getWidth(), knobBefore.getWidth());
    EXPECT_EQ (editor.getCachedComponentImage(), nullptr);
    const auto laidOut = knob.getBounds();

    PeerMouse::sendAtScreen (window, start.translated (-30.0f * kSteps, -15.0f * kSteps), {});
    EXPECT_TRUE (pumpUntil ([&] { return open.picturesLoaded(); }, 120000));
    EXPECT_EQ (knob.getBounds(), laidOut);
}

// A host resizing the editor's window from its own frame sets one size after another, with no
// drag the editor could see: the editor keeps its layout, shown as a picture of itself, and
// follows once the size has rested; what it then draws is what an editor opened at that size
// draws. A view state, which changes no size, is laid out at once.
TEST_F (EditorFrameTest, SizesSetStepAfterStepAreLaidOutOnceTheyRestAsIfOpenedThere)
{
    juce::Image afterSteps;
    juce::Rectangle<int> finalSize;
    {
        OpenEditor open (processor);
        auto& editor = *open.editor;
        auto& knob = *open.panel().findControl ("Master Volume");
        EXPECT_TRUE (pumpUntil ([&] { return open.picturesLoaded(); }, 120000));

        const auto before = knob.getBounds();
        // Every size set keeps the layout the editor had, shown as a picture of itself, and waits
        // for the size to rest. Checked at each step, so it holds however long the frame between
        // two steps took: under a sanitizer on a loaded machine the size may have rested in
        // between and been laid out then, which is right.
        for (int step = 1; step <= 6; ++step)
        {
            const auto laidOut = knob.getBounds();
            const auto headerWidth = editor.getHeader().getWidth();
            editor.setSize (editor.getWidth() - 40, editor.getHeight() - 20);
            EXPECT_EQ (knob.getBounds(), laidOut) << "step " << step << ": laid out while the size still changes";
            EXPECT_EQ (editor.getHeader().getWidth(), headerWidth) << "step " << step;
            EXPECT_NE (editor.getCachedComponentImage(), nullptr) << "step " << step;
            EXPECT_TRUE (editor.isLayoutPending()) << "step " << step;
            pumpFor (10); // the host's frame between two steps
        }

        // A layout at a size passed on the way is not the one awaited: wait for the last size's.
        EXPECT_TRUE (pumpUntil ([&] { return knob.getBounds() != before && !editor.isLayoutPending(); }));
        EXPECT_LT (knob.getWidth(), before.getWidth());
        EXPECT_EQ (editor.getHeader().getWidth(), editor.getWidth());
        EXPECT_EQ (editor.getCachedComponentImage(), nullptr);
        EXPECT_TRUE (pumpUntil ([&] { return open.picturesLoaded(); }, 120000));
        EXPECT_TRUE (deliverPostedMessages());
        afterSteps = editor.createComponentSnapshot (editor.getLocalBounds());
        finalSize = editor.getLocalBounds();

        // A view state changes no size: laid out at once, even while sizes still change.
        editor.setSize (editor.getWidth() - 8, editor.getHeight() - 4);
        editor.setSize (editor.getWidth() - 8, editor.getHeight() - 4);
        EXPECT_TRUE (editor.isLayoutPending());
        open.setState (KQConstants::guiStateMacroHeader);
        EXPECT_FALSE (editor.isLayoutPending());
        EXPECT_EQ (editor.getCachedComponentImage(), nullptr);
        EXPECT_EQ (editor.getHeader().getWidth(), editor.getWidth());
        open.setState ("Default");
        editor.setSize (finalSize.getWidth(), finalSize.getHeight());
        EXPECT_TRUE (pumpUntil ([&] { return open.picturesLoaded(); }, 120000));
    }

    // The next editor opens at the size the last one had.
    OpenEditor reopened (processor);
    ASSERT_EQ (reopened.editor->getLocalBounds(), finalSize);
    EXPECT_TRUE (pumpUntil ([&] { return reopened.picturesLoaded(); }, 120000));
    EXPECT_TRUE (deliverPostedMessages());
    const auto direct = reopened.editor->createComponentSnapshot (reopened.editor->getLocalBounds());
    writeArtefact (afterSteps, "editor-after-resize-steps");
    writeArtefact (direct, "editor-opened-at-that-size");
    // The CPU read-out is live.
    auto& cpu = reopened.editor->getHeader().getCpuValueLabel();
    const auto cpuArea = reopened.editor->getLocalArea (&cpu, cpu.getLocalBounds());
    EXPECT_EQ (countDifferentPixels (afterSteps, direct, cpuArea), 0) << "drawn after the steps, against drawn at the size";
}

// A size set while a field of the display holds the keyboard: the panel is laid out as always
// and the field keeps the keyboard (laying out hidden would take it away).
TEST_F (EditorFrameTest, LayoutLeavesTheKeyboardWithTheFieldThatHasIt)
{
    OpenEditor open (processor);
    auto& editor = *open.editor;
    auto& knob = *open.panel().findControl ("Master Volume");
    auto* page = dynamic_cast<QuorlinMainComponent&> (open.panel()).getVisiblePage();
    ASSERT_NE (page, nullptr);
    juce::Component* field = nullptr;
    for (auto* child : page->getChildren())
        if (auto* numberBox = dynamic_cast<LCDDisplayNumberBox*> (child); numberBox != nullptr && field == nullptr)
            field = &numberBox->getSlider();
    ASSERT_NE (field, nullptr);

    // Another test process's window may take the keyboard meanwhile: a few attempts.
    bool kept = false;
    for (int attempt = 0; attempt < 5 && !kept; ++attempt)
    {
        field->grabKeyboardFocus();
        if (!pumpUntil ([&] { return field->hasKeyboardFocus (true); }, 2000))
            continue;
        const auto knobBefore = knob.getBounds();
        editor.setSize (editor.getWidth() - 40 - 10 * attempt, editor.getHeight() - 20);
        // A size set soon after another is laid out once it rests.
        EXPECT_TRUE (pumpUntil ([&] { return knob.getBounds() != knobBefore; })) << "laid out";
        EXPECT_TRUE (open.panel().isVisible());
        kept = field->hasKeyboardFocus (true);
    }
    EXPECT_TRUE (kept);
}
} // namespace quorlin::test
