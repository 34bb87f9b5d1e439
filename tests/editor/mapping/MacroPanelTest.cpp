#include "tests/editor/header/PanelTestSupport.h"

#include "tests/support/AudioAnalysis.h"

using namespace quorlin::test;

namespace
{
/** The panels in a real window, clicked with the real mouse. */
class MacroPanelTest : public PanelTest
{
protected:
    MacroPanelTest() : window (editor, editor.getWidth(), editor.getHeight()), mouse (window) {}

    MacroComponent& macroPanel() { return editor.macroPanel(); }
    MappingHeaderComponent& mappingHeader() { return editor.synthPanel.mappingHeader; }

    void click (juce::Component& component)
    {
        ASSERT_TRUE (component.isShowing()) << component.getName();
        mouse.click (component);
        editor.deliverMessages();
    }

    /** The messages received since the last call. */
    juce::StringArray takeMessages()
    {
        editor.deliverMessages();
        auto result = editor.messages;
        editor.messages.clear();
        return result;
    }

    /** Opens the macro panel and its master view. */
    void openMasterView()
    {
        click (editor.header.getMacroPanelButton());
        click (macroPanel().getMasterButton());
        takeMessages();
    }

    const juce::String header = stateMessage (KQConstants::guiStateMacroHeader);
    const juce::String mapping = stateMessage (KQConstants::guiStateMacroMapping);
    const juce::String master = stateMessage (KQConstants::guiStateMacroMasterMapping);
    const juce::String midi = stateMessage (KQConstants::guiStateMidiMapping);
    const juce::String none = stateMessage (KQConstants::guiStateDefault);

    TestEditor editor{processor};
    DesktopWindow window;
    Mouse mouse;
};

juce::StringArray valuesOf (const juce::ValueTree& tree)
{
    juce::StringArray values;
    for (int i = 0; i < tree.getNumProperties(); ++i)
        values.add (tree.getProperty (tree.getPropertyName (i)).toString());
    return values;
}
} // namespace

TEST_F (MacroPanelTest, EachButtonSendsItsViewMessages)
{
    struct Step
    {
        const char* what;
        std::function<juce::Component&()> button;
        juce::StringArray expected;
    };
    auto assign = [this] (int k)
    {
        return std::function<juce::Component&()> ([this, k]() -> juce::Component&
                                                  { return macroPanel().getAssignButton (k); });
    };
    const std::vector<Step> steps{
        {"MIDI learn on",
         [this]() -> juce::Component& { return editor.header.getMidiLearnButton(); },
         {midi}},
        {"MIDI learn off",
         [this]() -> juce::Component& { return editor.header.getMidiLearnButton(); },
         {none}},
        {"macro panel on",
         [this]() -> juce::Component& { return editor.header.getMacroPanelButton(); },
         {header}},
        {"master on", [this]() -> juce::Component& { return macroPanel().getMasterButton(); }, {master}},
        {"arm macro 2", assign (1), {mapping}},
        // Arming another disarms the first: its message comes first.
        {"arm macro 3", assign (2), {header, mapping}},
        {"disarm macro 3", assign (2), {header}},
        {"arm macro 1", assign (0), {mapping}},
        // The master view closes: the armed macro is disarmed first.
        {"master off",
         [this]() -> juce::Component& { return macroPanel().getMasterButton(); },
         {header, header}},
        {"macro panel off",
         [this]() -> juce::Component& { return editor.header.getMacroPanelButton(); },
         {none}}};

    for (const auto& step : steps)
    {
        click (step.button());
        EXPECT_EQ (takeMessages(), step.expected) << step.what;
    }
    EXPECT_EQ (editor.guiState, "Default");
    for (int k = 0; k < 4; ++k)
        EXPECT_FALSE (editor.synthPanel.getMacroAssignFlag (k)) << k;
    EXPECT_FALSE (macroPanel().getAssignButton (0).isVisible()) << "assign buttons hide with the master view";
}

// Outside the master view the names cannot be edited: a click on one and Return (with some
// text typed first, as a user expecting to rename does) change nothing, whichever button was
// clicked before, also when that click brings the window back from another (the window's focus
// returns as the click is handled).
TEST_F (MacroPanelTest, ReturnOnANameOutsideTheMasterViewDoesNothing)
{
    auto& name = macroPanel().getLabel (1);
    const auto before = name.getText();
    auto* peer = window.getPeer();
    ASSERT_NE (nullptr, peer);
    auto clickNameTypeAndReturn = [&] (const char* after, bool fromAnotherWindow = false)
    {
        if (fromAnotherWindow)
            peer->handleFocusLoss();
        click (name);
        if (fromAnotherWindow)
            peer->handleFocusGain();
        EXPECT_EQ (nullptr, name.getCurrentTextEditor()) << after;
        for (const auto key : {juce::KeyPress ('x', {}, 'x'), juce::KeyPress (juce::KeyPress::returnKey)})
            peer->handleKeyPress (key);
        editor.deliverMessages();

        EXPECT_TRUE (takeMessages().isEmpty()) << after;
        EXPECT_EQ (editor.guiState, "MacroHeader") << after;
        EXPECT_TRUE (editor.header.getMacroPanelButton().getToggleState()) << after;
        EXPECT_FALSE (macroPanel().getMasterButton().getToggleState()) << after;
        EXPECT_FALSE (macroPanel().getAssignButton (0).isVisible()) << after;
        EXPECT_EQ (before, name.getText()) << after;
        EXPECT_EQ (macros().getLabel (2), "Timbre") << after;
    };

    click (editor.header.getMacroPanelButton());
    takeMessages();
    ASSERT_EQ (editor.guiState, "MacroHeader");
    clickNameTypeAndReturn ("the panel opened");
    click (editor.header.getMacroPanelButton()); // off, and on again: the last button clicked
    click (editor.header.getMacroPanelButton());
    takeMessages();
    clickNameTypeAndReturn ("the panel opened, from another window", true);

    click (macroPanel().getMasterButton()); // on, and off again: the last button clicked
    click (macroPanel().getMasterButton());
    takeMessages();
    clickNameTypeAndReturn ("the master view closed");
}

TEST_F (MacroPanelTest, ClosingThePanelInTheMasterViewEndsInTheMacroHeader)
{
    openMasterView();
    click (macroPanel().getAssignButton (1));
    takeMessages();

    click (editor.header.getMacroPanelButton());
    EXPECT_EQ (takeMessages(), juce::StringArray (none, header, header));
    EXPECT_EQ (editor.guiState, "MacroHeader");
    EXPECT_TRUE (editor.header.getMacroPanelButton().getToggleState());
    EXPECT_FALSE (macroPanel().getMasterButton().getToggleState());
    EXPECT_FALSE (editor.synthPanel.getMacroAssignFlag (1));
}

TEST_F (MacroPanelTest, APresetBarClickClosesAnOpenMacroPanelOnly)
{
    auto& bar = editor.header.getPresetBar().getBrowserButton();
    click (bar);
    EXPECT_TRUE (takeMessages().isEmpty());

    click (editor.header.getMacroPanelButton());
    takeMessages();
    click (bar);
    pumpUntil ([this] { return !editor.messages.isEmpty(); }, 2000);
    EXPECT_EQ (takeMessages(), juce::StringArray (none));
    EXPECT_FALSE (editor.header.getMacroPanelButton().getToggleState());
}

TEST_F (MacroPanelTest, ArmedMacroTakesAClickedKnobThenTheViewReturnsToTheMacroHeader)
{
    auto& knob = editor.synthPanel.addKnob ("Filter1 Frequency");
    auto& other = editor.synthPanel.addKnob ("Osc1 Level");
    macros().assignParameter ("Osc1 Level", {false, true, false, false});
    openMasterView(); // the panel refreshes its names as it opens
    EXPECT_EQ (macroPanel().getLabel (0).getText(), "Brightness(NA)");
    EXPECT_EQ (macroPanel().getLabel (1).getText(), "Timbre");

    click (macroPanel().getAssignButton (0));
    EXPECT_EQ (takeMessages(), juce::StringArray (mapping));
    EXPECT_TRUE (editor.synthPanel.getMacroAssignFlag (0));
    EXPECT_EQ (mappingHeader().getSelectedMacro(), 0);

    click (knob);
    EXPECT_EQ (macros().getAssignedParameters (1), juce::StringArray ("Filter1 Frequency"));
    EXPECT_TRUE (knob.isMacroMapped());
    for (auto* button : macroPanel().getAssignButtonList())
        EXPECT_FALSE (button->getToggleState());
    EXPECT_EQ (takeMessages(), juce::StringArray (header));
    EXPECT_EQ (editor.guiState, "MacroHeader");
    EXPECT_FALSE (editor.synthPanel.getMacroAssignFlag (0));

    // The panel follows: the name replaces "(NA)", the new target is highlighted, the other
    // macro's is not; the grip shows now that the model lists assignments.
    EXPECT_EQ (macroPanel().getLabel (0).getText(), "Brightness");
    EXPECT_TRUE (mappingHeader().isMacroTarget (&knob));
    EXPECT_FALSE (mappingHeader().isMacroTarget (&other));
    EXPECT_TRUE (knob.getOverlay()->isGlowing());
    EXPECT_EQ (valuesOf (macros().getMacrosParamsTree()),
               juce::StringArray ("Filter1 Frequency", "Osc1 Level"));
}

TEST_F (MacroPanelTest, RenamingAMacroRenamesItsAssignments)
{
    macros().assignParameter ("Filter1 Frequency", {true, false, false, false});
    macros().assignParameter ("Osc1 Level", {true, false, false, false});
    macros().assignParameter ("Osc2 Level", {false, false, true, false});
    macroPanel().updateMacroLabels();

    auto& label = macroPanel().getLabel (0);
    EXPECT_FALSE (label.isEditableOnSingleClick()) << "names are fixed outside the master view";
    EXPECT_TRUE (label.findColour (juce::Label::outlineColourId).isTransparent());

    openMasterView();
    EXPECT_TRUE (label.isEditableOnSingleClick());
    EXPECT_FALSE (label.findColour (juce::Label::outlineColourId).isTransparent());

    // A single click opens the editor. No messages are pumped before it is used: on an X server
    // shared with other test processes a window of theirs may take the focus, which closes it.
    mouse.click (label);
    auto* textEditor = label.getCurrentTextEditor();
    ASSERT_NE (textEditor, nullptr);
    textEditor->setText ("Bright", false);
    label.hideEditor (false);

    EXPECT_EQ (valuesOf (macros().getMacrosTree()), juce::StringArray ("Bright", "Bright", "Time"));
    EXPECT_EQ (macros().getLabel (1), "Bright");

    // The model keeps the new name for later assignments.
    macros().assignParameter ("Amp1 Level", {true, false, false, false});
    EXPECT_EQ (valuesOf (macros().getMacrosTree()), juce::StringArray ("Bright", "Bright", "Bright", "Time"));
}

TEST_F (MacroPanelTest, MappingHeaderFollowsTheMasterButton)
{
    editor.setSize (1728, 768);
    auto& strip = mappingHeader();
    ASSERT_EQ (strip.getWidth(), 1728);
    ASSERT_EQ (strip.getHeight(), 138);

    // Master off: the dials in the middle, the list and its headings beyond the right edge.
    EXPECT_EQ (boundsText (macroPanel().getBounds()), boundsText ({639, 17, 432, 120}));
    EXPECT_GE (strip.getAssignmentList().getX(), 1728);
    EXPECT_GE (strip.getHeading (0).getX(), 1728);

    click (editor.header.getMacroPanelButton());
    click (macroPanel().getMasterButton());
    EXPECT_EQ (boundsText (macroPanel().getBounds()), boundsText ({207, 17, 432, 120}));
    const auto area = strip.getListArea();
    EXPECT_FLOAT_EQ (area.getX(), 207.0f + 1.05f * 432.0f);
    EXPECT_FLOAT_EQ (area.getWidth(), 864.0f);
    EXPECT_EQ (strip.getHeading (0).getText(), "MACRO NAME");
    EXPECT_LT (strip.getHeading (3).getRight(), 1728);
    EXPECT_TRUE (strip.getAssignmentList().isShowing());

    // Dials, names and buttons inside the macro panel.
    const std::vector<std::pair<juce::Component*, juce::Rectangle<int>>> table{
        {&macroPanel().getDial (0), {21, 6, 72, 72}},
        {&macroPanel().getDial (3), {321, 6, 72, 72}},
        {&macroPanel().getLabel (1), {121, 74, 72, 23}},
        {&macroPanel().getMasterButton(), {388, 6, 43, 21}},
        {&macroPanel().getAssignButton (2), {236, 99, 43, 21}}};
    for (const auto& [child, bounds] : table)
        EXPECT_EQ (boundsText (bounds), boundsText (child->getBounds()));
}

TEST_F (PanelTest, GripShowsOnlyWhileAnyMacroHasATarget)
{
    TestSynthPanel panel (processor);
    auto& strip = panel.mappingHeader;
    strip.setSize (1000, 200); // tall enough that the dials leave the grip uncovered
    auto gripPixel = [&]
    { return strip.createComponentSnapshot (strip.getLocalBounds()).getPixelAt (500, 184); };

    EXPECT_EQ (gripPixel().getAlpha(), 0);
    macros().assignParameter ("Osc1 Level", {false, true, false, false});
    EXPECT_GT (gripPixel().getBrightness(), 0.4f);
    macros().removeFromAnyMacro ("Osc1 Level");
    EXPECT_EQ (gripPixel().getAlpha(), 0);
}

TEST_F (MacroPanelTest, SelectionFollowsTheArmedMacroAndStaysWhenDisarmed)
{
    macros().assignParameter ("Osc1 Level", {false, false, false, true});
    mappingHeader().refresh();
    EXPECT_EQ (mappingHeader().getSelectedMacro(), -1) << "nothing armed yet";
    EXPECT_EQ (mappingHeader().getAssignmentListModel().getNumRows(), 0) << "macro 1 has no targets";

    openMasterView();
    click (macroPanel().getAssignButton (3));
    click (macroPanel().getAssignButton (3)); // disarmed again: the selection stays
    mappingHeader().refresh();
    EXPECT_EQ (mappingHeader().getSelectedMacro(), 3);
    ASSERT_EQ (mappingHeader().getAssignmentListModel().getNumRows(), 1);
    EXPECT_EQ (mappingHeader().getAssignmentListModel().getRows()[0].parameterId, "Osc1 Level");
    // No state has named the macros yet: the row carries the macro's default name.
    EXPECT_EQ (mappingHeader().getAssignmentListModel().getRows()[0].macroName, "Movement");
}

TEST_F (PanelTest, AssignButtonOutsideAnEditorChangesOnlyItself)
{
    TestSynthPanel panel (processor);
    auto& macroPanel = panel.mappingHeader.getMacroComponent();
    macroPanel.getMasterButton().setToggleState (true, juce::sendNotification);
    macroPanel.getAssignButton (0).setToggleState (true, juce::sendNotification);
    EXPECT_TRUE (macroPanel.getAssignButton (0).getToggleState());
    EXPECT_FALSE (panel.getMacroAssignFlag (0));
}

TEST_F (PanelTest, MacroDialDrivesItsTargetInTheNextBlock)
{
    constexpr int kBlock = 512;
    // Playing starts with the start-up preset, which brings its own macros: assign after it.
    processor.prepareToPlay (44100.0, kBlock);
    ASSERT_TRUE (pumpUntil (
        [&] { return processor.getPendingPresetName().isEmpty() && !processor.isLoadInProgress(); }));
    macros().assignParameter ("Amp1 Level", {true, false, false, false});
    TestEditor editor (processor);
    DesktopWindow window (editor, editor.getWidth(), editor.getHeight());
    Mouse mouse (window);
    editor.header.getMacroPanelButton().setToggleState (true, juce::sendNotification);
    pump (50);
    auto& dial = editor.macroPanel().getDial (0);
    ASSERT_TRUE (dial.isShowing());

    auto renderBlock = [&] (juce::MidiBuffer midi = {})
    {
        juce::AudioBuffer<float> buffer (2, kBlock);
        buffer.clear();
        processor.processBlock (buffer, midi);
        return rms (buffer.getReadPointer (0), (size_t)kBlock);
    };

    // Macro 1 at 0 holds the level at its bottom; the note is quiet.
    dial.setValue (10.0, juce::sendNotificationSync);
    pump (50);
    dial.setValue (0.0, juce::sendNotificationSync);
    ASSERT_TRUE (pumpUntil ([&] { return processor.getParameterValue ("Amp1 Level") < -40.0f; }, 3000));
    juce::MidiBuffer note;
    note.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8)100), 0);
    renderBlock (note);
    double quiet = 0.0;
    for (int i = 0; i < 8; ++i)
        quiet = renderBlock();

    // Dragging the dial up (100 pixels) turns the macro, and with it the level, to the top.
    const auto centre = dial.getLocalBounds().getCentre().toFloat();
    mouse.drag (dial, centre, centre.translated (0.0f, -400.0f), 20);
    ASSERT_TRUE (pumpUntil ([&] { return processor.getParameterValue ("Amp1 Level") > 5.0f; }, 3000));
    EXPECT_NEAR (processor.getParameterValue ("Macro 1"), 64.0f, 1.0e-3f);

    const double loud = renderBlock();
    EXPECT_GT (gainToDb (loud) - gainToDb (quiet), 20.0) << "the next block already carries the new level";
    processor.releaseResources();
}
