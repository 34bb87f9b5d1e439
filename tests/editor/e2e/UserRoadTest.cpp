/*
 * End-to-end tests that take the user's road through the editor: each test gets a processor made
 * and loaded by the shells' factory, opens its editor through the processor in a real window, and
 * drives it with mouse events sent through that window's peer. After each click the test pumps the
 * message loop until the processor or the editor reaches the expected state, because requests from
 * the bar and header reach the editor through the processor. Several tests go past the mouse,
 * sending controllers through processBlock and saving or restoring host state with the editor
 * open.
 */
#include "tests/editor/e2e/UserRoadSupport.h"

#include "editor/lcd/LCDDisplayNumberBox.h"
#include "editor/mapping/MidiListComp.h"
#include "preset_browser/table/TableListBoxComp.h"
#include "ui_kit/overlays/ExtendedUIOverlayComp.h"

namespace quorlin::test
{
namespace
{
class UserRoadTest : public ::testing::Test
{
protected:
    // Declared before `processor` on purpose: members are initialised in declaration order, so
    // this is in place when makeShellProcessor runs.
    ResourcesRoot resourcesRoot;
    // A fresh processor for each test, prepared at 44100 Hz with 512-sample blocks, and with its
    // start-up preset loaded before the test body runs.
    std::unique_ptr<AnalogPluginProcessor> processor = makeShellProcessor();

    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        // The id must name a host parameter; the map's entry is dereferenced without a null check.
        return *processor->getParametersById().at (id);
    }
};

/** The first number field shown on `page` that stands for a host parameter. */
LCDDisplayNumberBox* shownParameterField (LCDDisplayComp& page, AnalogPluginProcessor& processor)
{
    // Hidden fields are skipped, and so are fields whose mapping name is not a host parameter id;
    // only a field that both shows and maps to a parameter can be moved from the host side.
    for (const auto& widget : page.getWidgets())
        if (auto* box = dynamic_cast<LCDDisplayNumberBox*> (widget.get()))
            if (box->isShowing() && box->getMappingOverlay() != nullptr &&
                processor.getParametersById().count (box->getMappingOverlay()->getMappingName()) > 0)
                return box;
    // No such field on this page; the caller then skips the page.
    return nullptr;
}

MidiListComp* midiRow (MidiHeaderComponent& panel, int row)
{
    // Null while the row has no component yet, or if the component is not a MidiListComp, so
    // callers poll until it is non-null before reading its texts.
    return dynamic_cast<MidiListComp*> (panel.getListBox().getComponentForRowNumber (row));
}
} // namespace

//==============================================================================
TEST_F (UserRoadTest, PresetBarOpensTheBrowserADoubleClickLoadsAndTheSaveDialogOutlivesNoEditor)
{
    HostedEditor open (*processor);
    auto& editor = *open.editor;
    auto& bar = editor.getHeader().getPresetBar();
    auto& browser = editor.getPresetBrowser();
    auto& table = browser.getTable();
    auto& list = table.getTableListBox();

    // The bar's button reaches the editor through the processor.
    UserMouse::click (bar.getBrowserButton());
    // The click only asks the processor, and the browser shows later, so this waits for it rather
    // than checking at once.
    ASSERT_TRUE (pumpUntil ([&] { return browser.isVisible(); }, 3000));
    EXPECT_TRUE (bar.getBrowserButton().getToggleState());
    // The browser opens with exactly one row selected, the preset now loaded.
    ASSERT_EQ (list.getNumSelectedRows(), 1);
    EXPECT_EQ (table.getRow (list.getSelectedRow (0)).name, processor->getCurrentPresetName());

    // Another preset, double-clicked: its sound is loaded and the browser goes.
    ASSERT_NE (processor->getCurrentPresetName(), "Warm Pad");
    // findRow gives a negative index when the preset is missing; the assertion below stops the
    // test then.
    const auto row = table.findRow ("Warm Pad", "");
    ASSERT_GE (row, 0);
    // UserMouse fails on a cell scrolled out of view, so the row is scrolled in first and the
    // scroll is laid out by pumping.
    list.scrollToEnsureRowIsOnscreen (row);
    pump();
    // With the last argument true the cell is in the list's own coordinates, which is what
    // UserMouse expects for `list`.
    const auto cell = list.getCellPosition (TableListBoxComp::nameColumn, row, true);
    // The second click follows the first after 100 ms instead of the default 1000, so the pair
    // counts as a double-click.
    UserMouse::doubleClick (list, cell.getCentre().toFloat());
    ASSERT_TRUE (pumpUntil ([&] { return !browser.isVisible(); }, 3000));
    EXPECT_EQ (processor->getCurrentPresetName(), "Warm Pad");
    EXPECT_FALSE (bar.getBrowserButton().getToggleState());
    EXPECT_TRUE (waitForLoadToEnd (*processor));
    EXPECT_NEAR (processor->getParameterValue ("Amp1 Attack"), 900.0f, 1.0f);
    EXPECT_NEAR (processor->getParameterValue ("Amp1 Release"), 2200.0f, 1.0f);
    EXPECT_EQ (bar.getNameLabel().getText(), "Warm Pad");

    // The save button opens the dialog in a window of its own; the host then closes the editor.
    UserMouse::click (bar.getSaveButton());
    ASSERT_TRUE (pumpUntil ([] { return countWindowsNamed ("Save New Preset") == 1; }, 3000));
    ASSERT_NE (editor.getSaveDialog().getWindow(), nullptr);
    EXPECT_TRUE (editor.getSaveDialog().getWindow()->isOnDesktop()) << "a top-level window";
    // Deletes the window, then the editor, as a host does; the save dialog's own window must not
    // outlive them.
    open.close();
    pump (100);
    EXPECT_EQ (countWindowsNamed ("Save New Preset"), 0);
    // The dialog ran modally, and closing the editor must not leave that modal state behind.
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_EQ (processor->getActiveEditor(), nullptr);

    // The bar's requests with no editor open reach nothing, and the next editor works.
    processor->setBrowserVisible (true);
    processor->requestSavePresetDialog();
    HostedEditor again (*processor);
    EXPECT_FALSE (again.editor->getPresetBrowser().isVisible());
    EXPECT_EQ (again.editor->getHeader().getPresetBar().getNameLabel().getText(), "Warm Pad");
    UserMouse::click (again.editor->getHeader().getPresetBar().getBrowserButton());
    EXPECT_TRUE (pumpUntil ([&] { return again.editor->getPresetBrowser().isVisible(); }, 3000));
}

//==============================================================================
TEST_F (UserRoadTest, EverySectionClickedShowsItsPageWhoseFieldsFollowTheirParameters)
{
    HostedEditor open (*processor);
    auto& panel = open.panel();
    const auto& sections = panel.getGroupButtons();
    // Ten section buttons; the check below maps button index i to selection value i + 1.
    ASSERT_EQ (sections.size(), 10u);

    // In an order where every click changes the section.
    int fieldsChecked = 0;
    // Counts down from index 9 to 0. Worked case: index 9 sets the parameter to 10, then index 8
    // to 9, and so on.
    for (size_t i = sections.size(); i-- > 0;)
    {
        auto& section = *sections[i];
        // The part of the button's name after "1group_Selection_" is the key that getPage looks
        // up.
        const auto key = section.getName().fromFirstOccurrenceOf ("1group_Selection_", false, false);
        SCOPED_TRACE (key.toStdString());

        UserMouse::click (section);
        ASSERT_TRUE (pumpUntil (
            [&] { return processor->getParameterValue ("1group_Selection") == (float)(i + 1); }, 3000))
            << processor->getParameterValue ("1group_Selection");
        // The result is not asserted; if the page never switched, the EXPECT_EQ below reports it.
        pumpUntil ([&] { return panel.getVisiblePage() == panel.getPage (key); }, 2000);
        auto* page = panel.getVisiblePage();
        ASSERT_NE (page, nullptr);
        EXPECT_EQ (page, panel.getPage (key));

        // A field of the page shown follows its parameter there and back.
        auto* field = shownParameterField (*page, *processor);
        if (field == nullptr)
            continue;
        ++fieldsChecked;
        auto& shownParameter = parameter (field->getMappingOverlay()->getMappingName());
        const auto before = shownParameter.getValue();
        const auto shownBefore = field->getSlider().getValue();
        // The new value lies on the far side of 0.5, so the move is large: from 0.3 it goes to
        // 0.8, from 0.6 to 0.2.
        shownParameter.setValueNotifyingHost (before < 0.5f ? 0.8f : 0.2f);
        EXPECT_TRUE (pumpUntil ([&] { return field->getSlider().getValue() != shownBefore; }, 2000))
            << field->getMappingOverlay()->getMappingName();
        shownParameter.setValueNotifyingHost (before);
        // Setting the old value back must bring the slider back to the exact number it showed
        // before.
        EXPECT_TRUE (pumpUntil ([&] { return field->getSlider().getValue() == shownBefore; }, 2000))
            << field->getMappingOverlay()->getMappingName();
    }
    // Pages without a parameter field are skipped, but at least 8 of the 10 must have one.
    EXPECT_GE (fieldsChecked, 8);
}

//==============================================================================
TEST_F (UserRoadTest, MidiLearnFromTheHeaderAKnobAndAControllerThenTheControllerDrivesIt)
{
    HostedEditor open (*processor);
    auto& editor = *open.editor;
    auto& learnButton = editor.getHeader().getMidiLearnButton();
    auto& learn = processor->getMidiMappingManager();
    auto& midiPanel = open.panel().getMidiHeader();

    UserMouse::click (learnButton);
    ASSERT_TRUE (pumpUntil ([&] { return editor.getGuiState() == KQConstants::guiStateMidiMapping; }, 3000));
    EXPECT_TRUE (learn.isLearnModeActive());
    // Gives the learn view time to finish its layout before the knob is clicked.
    pump (100);

    auto& cutoff = open.control ("KNOBS_VCF-1-CUTOFF");
    // The knob's overlay covers it in this view and takes the click, so the click goes to the
    // overlay, 6 px below and right of the centre.
    UserMouse::clickUnderOverlay (cutoff);
    ASSERT_TRUE (pumpUntil ([&] { return learn.getLearnTarget() == "Filter1 Frequency"; }, 3000));
    ASSERT_TRUE (pumpUntil ([&] { return midiRow (midiPanel, 0) != nullptr; }, 3000));
    // "-" is what the row shows before any controller has arrived.
    EXPECT_EQ (midiRow (midiPanel, 0)->getControllerText(), "-");

    // The controller arrives in the audio block; the row shows it.
    sendController (*processor, 2, 21, 64);
    ASSERT_TRUE (pumpUntil ([&] { return midiRow (midiPanel, 0)->getControllerText() == "21"; }, 3000));
    EXPECT_EQ (midiRow (midiPanel, 0)->getChannelText(), "2");
    EXPECT_EQ (midiRow (midiPanel, 0)->getParameterText(), "Filter1 Frequency");

    // Out of the learn view, the controller moves the knob's parameter.
    UserMouse::click (learnButton);
    ASSERT_TRUE (pumpUntil ([&] { return editor.getGuiState() == KQConstants::guiStateDefault; }, 3000));
    EXPECT_FALSE (learn.isLearnModeActive());
    auto& frequency = parameter ("Filter1 Frequency");
    for (const auto value : {0, 127, 32})
    {
        sendController (*processor, 2, 21, value);
        // Checked straight after the block with no pumping, so the mapping sets the parameter
        // within processBlock. Worked case: 32 / 127 gives 0.252, within 0.01.
        EXPECT_NEAR (frequency.getValue(), (float)value / 127.0f, 0.01f) << value;
    }
    // Another channel's controller 21 is not this mapping.
    const auto mapped = frequency.getValue();
    // Same controller number on channel 3: the value must stay exactly as it was.
    sendController (*processor, 3, 21, 127);
    EXPECT_EQ (frequency.getValue(), mapped);
    ASSERT_NE (cutoff.getSlider(), nullptr);
    EXPECT_TRUE (pumpUntil (
        [&]
        {
            // The slider and getParameterValue both use the parameter's own units, not 0 to 1,
            // hence a tolerance of 1.
            return std::abs (cutoff.getSlider()->getValue() -
                             processor->getParameterValue ("Filter1 Frequency")) < 1.0;
        },
        3000))
        << "the knob follows";
}

//==============================================================================
TEST_F (UserRoadTest, MacroAssignedFromThePanelToAKnobThenTheDialMovesIt)
{
    HostedEditor open (*processor);
    auto& editor = *open.editor;
    auto& macroPanel = open.panel().getMappingHeader().getMacroComponent();
    auto& macros = processor->getMacroMappingManager();

    UserMouse::click (editor.getHeader().getMacroPanelButton());
    ASSERT_TRUE (pumpUntil ([&] { return editor.getGuiState() == KQConstants::guiStateMacroHeader; }, 3000));
    // Lets the opened macro panel finish its layout before its buttons are clicked.
    pump (100);

    // The master button shows the assign buttons.
    UserMouse::click (macroPanel.getMasterButton());
    ASSERT_TRUE (
        pumpUntil ([&] { return editor.getGuiState() == KQConstants::guiStateMacroMasterMapping; }, 3000));
    // The assign buttons show only in the master view; without it the click below would fail as
    // covered.
    ASSERT_TRUE (macroPanel.getAssignButton (1).isShowing());

    UserMouse::click (macroPanel.getAssignButton (1));
    ASSERT_TRUE (pumpUntil ([&] { return editor.getGuiState() == KQConstants::guiStateMacroMapping; }, 3000));
    EXPECT_TRUE (macroPanel.getAssignButton (1).getToggleState());
    EXPECT_TRUE (open.panel().isMacroAssignMode());

    auto& level = open.control ("KNOBS_VCO-1-LEVEL");
    UserMouse::clickUnderOverlay (level);
    ASSERT_TRUE (pumpUntil ([&] { return editor.getGuiState() == KQConstants::guiStateMacroHeader; }, 3000))
        << editor.getGuiState().toString();
    // As the test expects, assign button 1 fills getAssignedParameters (2) and leaves
    // getAssignedParameters (1) without the target.
    EXPECT_TRUE (macros.getAssignedParameters (2).contains ("Osc1 Level"));
    EXPECT_FALSE (macros.getAssignedParameters (1).contains ("Osc1 Level"));
    EXPECT_TRUE (level.isMacroMapped());
    // Once assigned, every assign button is switched off again and the assign mode ends.
    for (auto* button : macroPanel.getAssignButtonList())
        EXPECT_FALSE (button->getToggleState());
    EXPECT_FALSE (open.panel().isMacroAssignMode());

    // The second dial, turned by the mouse, moves its target.
    auto& target = parameter ("Osc1 Level");
    const auto before = target.getValue();
    const auto dialBefore = macroPanel.getDial (1).getValue();
    // The drag moves the target away from its nearer end: 80 px up when it is below 0.5, 80 px
    // down otherwise, so a change of more than 0.05 can show.
    UserMouse::dragUp (macroPanel.getDial (1), before < 0.5f ? 80.0f : -80.0f);
    EXPECT_NE (macroPanel.getDial (1).getValue(), dialBefore);
    EXPECT_TRUE (pumpUntil ([&] { return std::abs (target.getValue() - before) > 0.05f; }, 3000))
        << before << " -> " << target.getValue();
    // The other macros' targets stay.
    EXPECT_FALSE (macros.getAssignedParameters (1).contains ("Osc1 Level"));
}

//==============================================================================
TEST_F (UserRoadTest, SettingsButtonInThePluginChangesNothing)
{
    HostedEditor open (*processor);
    auto& editor = *open.editor;
    const auto viewBefore = editor.getMainView().getBounds();

    // Pressed twice, so that a second press which did something would also fail the test.
    for (int i = 0; i < 2; ++i)
    {
        // triggerClick instead of the mouse: no settings page is expected, and none should appear.
        editor.getHeader().getSettingsButton().triggerClick();
        pump (50);
        EXPECT_EQ (editor.getSettingsPage(), nullptr);
        EXPECT_EQ (editor.getGuiState(), KQConstants::guiStateDefault);
        EXPECT_EQ (editor.getMainView().getBounds(), viewBefore);
    }
}

//==============================================================================
TEST_F (UserRoadTest, TwoProcessorsEditorsCloseAndReopenAndAHostRoundTripKeepsTheOpenEditorTrue)
{
    auto second = makeShellProcessor();
    // Read before anything happens to the first processor, to show at the end that the second
    // one's sound was left alone.
    const auto otherVolume = second->getParametersById().at ("Master Volume")->getValue();
    // Side by side: where windows overlap, the one in front takes the mouse.
    auto first = std::make_unique<HostedEditor> (*processor, 900, 520);
    HostedEditor other (*second, 900, 520);
    first->window->setTopLeftPosition (0, 0);
    // 960 is more than the 900-pixel width, so the two windows do not overlap and each takes its
    // own clicks.
    other.window->setTopLeftPosition (960, 0);

    // Each editor reaches its own processor only.
    UserMouse::click (first->editor->getHeader().getMidiLearnButton());
    UserMouse::click (other.editor->getHeader().getPresetBar().getBrowserButton());
    ASSERT_TRUE (pumpUntil ([&] { return other.editor->getPresetBrowser().isVisible(); }, 3000));
    EXPECT_TRUE (processor->getMidiMappingManager().isLearnModeActive());
    EXPECT_FALSE (second->getMidiMappingManager().isLearnModeActive());
    EXPECT_FALSE (first->editor->getPresetBrowser().isVisible());
    EXPECT_EQ (other.editor->getGuiState(), KQConstants::guiStateDefault);

    // The first closed (ending its learning) and opened again; the other goes on.
    first->close();
    EXPECT_FALSE (processor->getMidiMappingManager().isLearnModeActive());
    // Rebuilt at the same size and position; it must open in the default view, not the learn view
    // it was closed in.
    first = std::make_unique<HostedEditor> (*processor, 900, 520);
    first->window->setTopLeftPosition (0, 0);
    EXPECT_EQ (first->editor->getGuiState(), KQConstants::guiStateDefault);
    EXPECT_TRUE (other.editor->getPresetBrowser().isVisible());
    UserMouse::click (other.editor->getHeader().getPresetBar().getBrowserButton());
    EXPECT_TRUE (pumpUntil ([&] { return !other.editor->getPresetBrowser().isVisible(); }, 3000));

    // A host state round trip with the editor open: the editor shows the restored sound.
    auto& volume = *processor->getParametersById().at ("Master Volume");
    // Waiting on the parameter tree before saving makes sure the 0.25 is in the saved state.
    volume.setValueNotifyingHost (0.25f);
    EXPECT_TRUE (waitForParameterTree (*processor));
    juce::MemoryBlock state;
    processor->getStateInformation (state);
    const auto presetName = processor->getCurrentPresetName();

    // Another preset and another volume move the processor away from the saved state, and the bar
    // must show the new preset first.
    processor->selectPreset (-1.0f, "Sub Bass", "");
    volume.setValueNotifyingHost (0.75f);
    EXPECT_TRUE (waitForLoadToEnd (*processor));
    EXPECT_TRUE (waitForParameterTree (*processor));
    ASSERT_EQ (first->editor->getHeader().getPresetBar().getNameLabel().getText(), "Sub Bass");

    // Restoring must give back 0.25 within 1e-4, the saved preset name, and the default view.
    processor->setStateInformation (state.getData(), (int)state.getSize());
    EXPECT_TRUE (waitForLoadToEnd (*processor));
    EXPECT_NEAR (volume.getValue(), 0.25f, 1.0e-4f);
    auto& knob = first->control ("KNOBS_MASTER-VOLUME");
    ASSERT_NE (knob.getSlider(), nullptr);
    // Plain units on both sides, as for the cutoff knob above.
    EXPECT_NEAR (knob.getSlider()->getValue(), processor->getParameterValue ("Master Volume"), 1.0e-3);
    EXPECT_EQ (first->editor->getHeader().getPresetBar().getNameLabel().getText(), presetName);
    EXPECT_EQ (first->editor->getGuiState(), KQConstants::guiStateDefault);
    EXPECT_EQ (second->getParametersById().at ("Master Volume")->getValue(), otherVolume)
        << "the other processor's sound is its own";
}

//==============================================================================
// A host restores its state while the user looks at the mapping panels: they show the restored
// tables, not the ones they held before.
TEST_F (UserRoadTest, HostRestoreWithTheMappingPanelsOpenShowsTheRestoredTables)
{
    HostedEditor open (*processor);
    auto& editor = *open.editor;
    auto& midiPanel = open.panel().getMidiHeader();
    auto& macroPanel = open.panel().getMappingHeader().getMacroComponent();
    // Reads the model's row count, not the row components, so a stale list shows even while its
    // rows are not laid out.
    const auto rowsShown = [&] { return midiPanel.getModel().getNumRows(); };

    // Saved before any mapping exists, so restoring it later takes the mappings away.
    juce::MemoryBlock withoutMappings;
    processor->getStateInformation (withoutMappings);

    UserMouse::click (editor.getHeader().getMidiLearnButton());
    ASSERT_TRUE (pumpUntil ([&] { return editor.getGuiState() == KQConstants::guiStateMidiMapping; }, 3000));
    UserMouse::clickUnderOverlay (open.control ("KNOBS_VCF-1-CUTOFF"));
    // Channel 1, controller 22: the learn target is still the cutoff knob clicked just before.
    sendController (*processor, 1, 22, 64);
    ASSERT_TRUE (pumpUntil (
        [&]
        { return midiRow (midiPanel, 0) != nullptr && midiRow (midiPanel, 0)->getControllerText() == "22"; },
        3000));
    // The second of the four flags is set, the macro that the label at index 1 shows below.
    processor->getMacroMappingManager().assignParameter ("Osc1 Level", {false, true, false, false});
    juce::MemoryBlock withMappings;
    processor->getStateInformation (withMappings);

    processor->setStateInformation (withoutMappings.getData(), (int)withoutMappings.getSize());
    EXPECT_TRUE (waitForLoadToEnd (*processor));
    EXPECT_TRUE (processor->getMidiMappingManager().getEntries().empty());
    EXPECT_EQ (rowsShown(), 0) << "the learn panel still lists the mapping the host took away";
    // A host restore does not change the view; the learn panel stays open and must follow the
    // restored table.
    EXPECT_EQ (editor.getGuiState(), KQConstants::guiStateMidiMapping);

    processor->setStateInformation (withMappings.getData(), (int)withMappings.getSize());
    EXPECT_TRUE (waitForLoadToEnd (*processor));
    ASSERT_EQ (rowsShown(), 1);
    ASSERT_NE (midiRow (midiPanel, 0), nullptr);
    EXPECT_EQ (midiRow (midiPanel, 0)->getControllerText(), "22");
    EXPECT_EQ (midiRow (midiPanel, 0)->getParameterText(), "Filter1 Frequency");

    // The macro panel, opened after the restore, names the restored macro's target.
    UserMouse::click (editor.getHeader().getMacroPanelButton());
    ASSERT_TRUE (pumpUntil ([&] { return editor.getGuiState() == KQConstants::guiStateMacroHeader; }, 3000));
    // A label ending in "(NA)" means the macro has no target, so the restored assignment must not
    // show it.
    EXPECT_FALSE (macroPanel.getLabel (1).getText().endsWith ("(NA)")) << macroPanel.getLabel (1).getText();
    processor->setStateInformation (withoutMappings.getData(), (int)withoutMappings.getSize());
    EXPECT_TRUE (waitForLoadToEnd (*processor));
    EXPECT_TRUE (macroPanel.getLabel (1).getText().endsWith ("(NA)")) << macroPanel.getLabel (1).getText();
}
} // namespace quorlin::test
