// The MIDI-learn panel with a real processor: a learn armed through the processor and completed
// by a controller in its block shows up in the panel and then drives the parameter; the range
// boxes edit, clamp, swap and remove; a refresh writes nothing.
#include "tests/editor/mapping/MappingPanelTestSupport.h"

#include "ui_kit/lookandfeel/Palette.h"

namespace quorlin::test
{
using MidiHeaderComponentTest = MappingPanelTest;

// The synth panel that arms a learn by a click is not built yet: the test arms through the
// processor's learn API and refreshes as the synth panel will.
TEST_F (MidiHeaderComponentTest, LearnedControllerAppearsInItsRowAndDrivesTheParameter)
{
    auto& frame = openEditor();
    learn().setLearnMode (true); // the editor base does this when it enters "MidiMapping"
    learn().armLearn (kVolume);
    frame.midiHeader.refresh();

    auto* row = frame.midiRow (0);
    ASSERT_NE (nullptr, row);
    EXPECT_EQ (juce::String ("-"), row->getChannelText());
    EXPECT_EQ (juce::String ("-"), row->getControllerText());
    EXPECT_EQ (kVolume, row->getParameterText());
    EXPECT_TRUE (frame.midiHeader.getListBox().isRowSelected (0));
    EXPECT_FALSE (frame.knob (kVolume).isMidiMapped()) << "a waiting row marks nothing";

    // Controller 74 on channel 3 completes the learn on the audio side; the activity value
    // reaches the panel on the message thread.
    sendController (3, 74, 64);
    ASSERT_TRUE (pumpUntil ([&] { return frame.midiRow (0)->getControllerText() == "74"; }));
    EXPECT_GT (frame.activityRefreshes, 0);
    EXPECT_EQ (juce::String ("3"), frame.midiRow (0)->getChannelText());
    EXPECT_TRUE (frame.knob (kVolume).isMidiMapped());
    EXPECT_EQ (4, frame.overlayMode (kVolume));
    EXPECT_EQ (1, frame.overlayMode (kResonance));
    learn().setLearnMode (false);

    // The controller now drives the host parameter over its full range...
    sendController (3, 74, 127);
    EXPECT_NEAR (6.0f, hostValue (kVolume), 0.01f);
    const auto loudDb = noteLevelDb();
    sendController (3, 74, 0);
    EXPECT_NEAR (-80.0f, hostValue (kVolume), 0.01f);
    const auto quietDb = noteLevelDb();
    EXPECT_GT (loudDb, quietDb + 40.0) << "the render follows the controller";

    // ...and within the range typed into the row: the top of the controller is now -20 dB.
    typeInto (frame.midiRow (0)->getMaximumBox(), "-20");
    EXPECT_FLOAT_EQ (-20.0f, record (kVolume).maximum);
    sendController (3, 74, 127);
    EXPECT_NEAR (-20.0f, hostValue (kVolume), 0.01f);
    EXPECT_NEAR (loudDb - 26.0, noteLevelDb(), 2.0);

    // Another channel or controller number does not reach it.
    sendController (4, 74, 0);
    sendController (3, 75, 0);
    EXPECT_NEAR (-20.0f, hostValue (kVolume), 0.01f);
}

TEST_F (MidiHeaderComponentTest, RearmingAMappedParameterSelectsItsRowAndKeepsItsController)
{
    auto& frame = openEditor();
    learn().setLearnMode (true);
    learn().armLearn (kVolume);
    sendController (1, 20, 0);
    learn().armLearn (kResonance);
    sendController (1, 21, 0);
    learn().armLearn (kVolume);
    pump (60);
    frame.midiHeader.refresh();

    ASSERT_EQ (2, frame.midiHeader.getModel().getNumRows());
    EXPECT_TRUE (frame.midiHeader.getListBox().isRowSelected (0));
    EXPECT_FALSE (frame.midiHeader.getListBox().isRowSelected (1));
    EXPECT_EQ (juce::String ("20"), frame.midiRow (0)->getControllerText());
    EXPECT_EQ (juce::String ("21"), frame.midiRow (1)->getControllerText());
    EXPECT_TRUE (frame.knob (kResonance).isMidiMapped());
}

//==============================================================================
// Range edits on the "Master Volume" row (bounds -80 .. 6), each starting from a stored range.

enum class Edit
{
    typeMinimum,
    typeMaximum,
    clickSwap
};

struct RangeCase
{
    const char* what;
    float storedMinimum, storedMaximum;
    Edit edit;
    const char* typed;
    float expectedMinimum, expectedMaximum;
};

inline void PrintTo (const RangeCase& c, std::ostream* os)
{
    *os << c.what;
}

class MidiRangeEdits : public MidiHeaderComponentTest, public ::testing::WithParamInterface<RangeCase>
{
};

TEST_P (MidiRangeEdits, StoreWhatTheBoxesShowWithinTheParametersBounds)
{
    const auto& c = GetParam();
    learn().setLearnMode (true);
    learn().armLearn (kVolume);
    sendController (1, 7, 0);
    record (kVolume).minimum = c.storedMinimum;
    record (kVolume).maximum = c.storedMaximum;

    auto& frame = openEditor();
    frame.midiHeader.refresh();
    auto* row = frame.midiRow (0);
    ASSERT_NE (nullptr, row);

    // Whatever was stored, the boxes span the parameter's own bounds.
    for (auto* box : {&row->getMinimumBox(), &row->getMaximumBox()})
    {
        EXPECT_DOUBLE_EQ (-80.0, box->getMinimum()) << c.what;
        EXPECT_DOUBLE_EQ (6.0, box->getMaximum()) << c.what;
    }
    EXPECT_FLOAT_EQ (c.storedMinimum, (float)row->getMinimumBox().getValue()) << c.what;
    EXPECT_FLOAT_EQ (c.storedMaximum, (float)row->getMaximumBox().getValue()) << c.what;

    if (c.edit == Edit::typeMinimum)
        typeInto (row->getMinimumBox(), c.typed);
    else if (c.edit == Edit::typeMaximum)
        typeInto (row->getMaximumBox(), c.typed);
    else
        Mouse (*window).click (row->getSwapButton());

    EXPECT_FLOAT_EQ (c.expectedMinimum, record (kVolume).minimum) << c.what;
    EXPECT_FLOAT_EQ (c.expectedMaximum, record (kVolume).maximum) << c.what;
    EXPECT_FLOAT_EQ (c.expectedMinimum, (float)row->getMinimumBox().getValue()) << c.what;
    EXPECT_FLOAT_EQ (c.expectedMaximum, (float)row->getMaximumBox().getValue()) << c.what;

    // A refresh shows what was stored and changes none of it.
    pump();
    frame.midiHeader.refresh();
    pump();
    EXPECT_FLOAT_EQ (c.expectedMinimum, record (kVolume).minimum) << c.what;
    EXPECT_FLOAT_EQ (c.expectedMaximum, record (kVolume).maximum) << c.what;
    EXPECT_NEAR (c.expectedMinimum, shownValue (frame.midiRow (0)->getMinimumBox()), 0.05) << c.what;
    EXPECT_NEAR (c.expectedMaximum, shownValue (frame.midiRow (0)->getMaximumBox()), 0.05) << c.what;
}

INSTANTIATE_TEST_SUITE_P (
    Table, MidiRangeEdits,
    ::testing::Values (
        RangeCase{"a minimum inside the bounds is stored", -80, 6, Edit::typeMinimum, "-40", -40, 6},
        RangeCase{"a maximum inside the bounds is stored", -80, 6, Edit::typeMaximum, "-20", -80, -20},
        RangeCase{"a minimum at the top falls back to the bottom", -80, -20, Edit::typeMinimum, "6", -80,
                  -20},
        RangeCase{"a minimum beyond the top falls back too", -80, -20, Edit::typeMinimum, "50", -80, -20},
        RangeCase{"a maximum at the bottom falls back to the top", -40, 6, Edit::typeMaximum, "-80", -40, 6},
        RangeCase{"a minimum at the bottom stays, the maximum too", -40, -20, Edit::typeMinimum, "-80", -80,
                  -20},
        RangeCase{"a narrowed range widens again", -40, -20, Edit::typeMinimum, "-70", -70, -20},
        RangeCase{"an empty range opens again", -30, -30, Edit::typeMaximum, "0", -30, 0},
        RangeCase{"swap reverses the controller", -40, -20, Edit::clickSwap, "", -20, -40},
        RangeCase{"swap of the full range is not clamped", -80, 6, Edit::clickSwap, "", 6, -80}));

//==============================================================================
// The boxes work in the units the knob, the display and the host's texts show. The cutoff's host
// parameter is linear from 30 to 22000 while the engine skews it: typed in Hz, the range is what
// the engine then plays, and a learned controller sweeps the cutoff between the typed values.
TEST_F (MidiHeaderComponentTest, CutoffRangeTypedInHertzIsWhatTheControllerSweeps)
{
    const juce::String cutoff ("Filter1 Frequency");
    learn().setLearnMode (true);
    learn().armLearn (cutoff);
    sendController (1, 74, 0);
    learn().setLearnMode (false);
    auto& frame = openEditor();
    frame.midiHeader.refresh();
    auto* row = frame.midiRow (0);
    ASSERT_NE (nullptr, row);
    EXPECT_DOUBLE_EQ (30.0, row->getMinimumBox().getMinimum());
    EXPECT_DOUBLE_EQ (22000.0, row->getMaximumBox().getMaximum());
    EXPECT_NEAR (22000.0, shownValue (row->getMaximumBox()), 0.01);

    typeInto (row->getMinimumBox(), "500");
    typeInto (row->getMaximumBox(), "1000");
    pump();
    frame.midiHeader.refresh();
    pump();
    EXPECT_EQ (juce::String ("500.00"), shownText (frame.midiRow (0)->getMinimumBox()));
    EXPECT_EQ (juce::String ("1000.00"), shownText (frame.midiRow (0)->getMaximumBox()));

    const auto engineIndex = record (cutoff).engineIndex;
    auto engineHz = [&] { return processor.getEngine()->getParameterRecord (engineIndex).getValue(); };
    // The engine takes parameter changes in the blocks after the parameter state delivered them.
    auto settlesAt = [&] (int controllerValue, std::function<bool (float)> isThere)
    {
        sendController (1, 74, controllerValue);
        return pumpUntil (
            [&]
            {
                sendBlock ({});
                return isThere (engineHz());
            },
            5000);
    };
    EXPECT_TRUE (settlesAt (0, [] (float hz) { return std::abs (hz - 500.0f) < 0.5f; })) << engineHz();
    EXPECT_TRUE (settlesAt (127, [] (float hz) { return std::abs (hz - 1000.0f) < 0.5f; })) << engineHz();
    EXPECT_TRUE (settlesAt (64, [] (float hz) { return hz > 600.0f && hz < 900.0f; })) << engineHz();
}

// A 0..1 parameter keeps two decimals (0.25 stays 0.25), and an arrow key stores the value the
// box then shows, as a finished drag does.
TEST_F (MidiHeaderComponentTest, FineStepsAndArrowKeysStoreWhatTheBoxesShow)
{
    const juce::String sustain ("Filter1 Env Sustain"); // 0 .. 1
    learn().setLearnMode (true);
    learn().armLearn (sustain);
    sendController (1, 75, 0);
    learn().setLearnMode (false);
    auto& frame = openEditor();
    frame.midiHeader.refresh();
    auto* row = frame.midiRow (0);
    ASSERT_NE (nullptr, row);

    typeInto (row->getMinimumBox(), "0.25");
    EXPECT_FLOAT_EQ (0.25f, record (sustain).minimum);
    EXPECT_EQ (juce::String ("0.25"), shownText (row->getMinimumBox()));

    // The mouse over a box gives it the keys; each step is a hundredth of the range.
    auto* peer = window->getPeer();
    ASSERT_NE (nullptr, peer);
    Mouse mouse (*window);
    mouse.moveTo (row->getMaximumBox(), row->getMaximumBox().getLocalBounds().getCentre().toFloat());
    ASSERT_TRUE (row->getMaximumBox().hasKeyboardFocus (true));
    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::downKey));
    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::downKey));
    pump();
    EXPECT_NEAR (0.98f, record (sustain).maximum, 1.0e-6f);
    EXPECT_EQ (juce::String ("0.98"), shownText (row->getMaximumBox()));

    mouse.moveTo (row->getMinimumBox(), row->getMinimumBox().getLocalBounds().getCentre().toFloat());
    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::upKey));
    pump();
    EXPECT_NEAR (0.26f, record (sustain).minimum, 1.0e-6f);

    // What was stored is what a new look at the row shows.
    frame.midiHeader.refresh();
    pump();
    EXPECT_EQ (juce::String ("0.26"), shownText (frame.midiRow (0)->getMinimumBox()));
    EXPECT_EQ (juce::String ("0.98"), shownText (frame.midiRow (0)->getMaximumBox()));
}

//==============================================================================
TEST_F (MidiHeaderComponentTest, RemoveTakesTheRowAndTheMarkAway)
{
    learn().setLearnMode (true);
    learn().armLearn (kVolume);
    sendController (1, 20, 0);
    learn().armLearn (kResonance);
    sendController (1, 21, 0);
    learn().armLearn ("Osc1 Pulse Width"); // an LCD field, waiting for a controller
    auto& frame = openEditor();
    frame.midiHeader.refresh();
    ASSERT_EQ (3, frame.midiHeader.getModel().getNumRows());
    EXPECT_TRUE (frame.midiHeader.getListBox().isRowSelected (2));
    EXPECT_FALSE (frame.lcdOverlay->isMidiMapped()) << "still waiting";

    Mouse (*window).click (frame.midiRow (0)->getRemoveButton());
    ASSERT_TRUE (pumpUntil ([&] { return frame.midiHeader.getModel().getNumRows() == 2; }));

    ASSERT_EQ (2u, learn().getEntries().size());
    EXPECT_EQ (kResonance, learn().getEntries()[0].parameterId);
    EXPECT_EQ (kResonance, frame.midiRow (0)->getParameterText());
    EXPECT_FALSE (frame.knob (kVolume).isMidiMapped());
    EXPECT_EQ (1, frame.overlayMode (kVolume));
    EXPECT_TRUE (frame.knob (kResonance).isMidiMapped());
    // The last learned row index (2) now lies past the end: nothing is selected.
    EXPECT_EQ (0, frame.midiHeader.getListBox().getNumSelectedRows());

    // Binding the LCD field marks its overlay.
    sendController (1, 22, 0);
    pumpUntil ([&] { return frame.lcdOverlay->isMidiMapped(); });
    EXPECT_TRUE (frame.lcdOverlay->isMidiMapped());
    EXPECT_EQ (4, frame.lcdOverlay->getMode());

    // The controller of a removed mapping no longer reaches its parameter.
    learn().setLearnMode (false);
    const auto before = hostValue (kVolume);
    sendController (1, 20, 127);
    EXPECT_EQ (before, hostValue (kVolume));
}

TEST_F (MidiHeaderComponentTest, EmptyTableShowsNothingAndSelectsNothing)
{
    auto& frame = openEditor();
    frame.midiHeader.refresh();
    EXPECT_EQ (0, frame.midiHeader.getModel().getNumRows());
    EXPECT_EQ (0, frame.midiHeader.getListBox().getNumSelectedRows());
    EXPECT_EQ (nullptr, frame.midiRow (0));
}

// A row whose parameter is not in the map (an old or damaged state) keeps its texts, says the
// parameter is missing instead of showing boxes, and its remove button takes the entry away; the
// same row component, reused for the next row, shows that row's bounds and values again.
TEST_F (MidiHeaderComponentTest, RowsForMissingParametersCanBeRemovedAndRowsAreReused)
{
    juce::ValueTree state ("enginewrapperstate");
    juce::ValueTree channels ("MidiChannels"), controllers ("MidiCCs"), parameters ("MidiParameters");
    channels.setProperty ("channel0", 2, nullptr);
    controllers.setProperty ("cc0", 30, nullptr);
    parameters.setProperty ("param0", "No Such Parameter", nullptr);
    channels.setProperty ("channel1", 1, nullptr);
    controllers.setProperty ("cc1", 20, nullptr);
    parameters.setProperty ("param1", kVolume, nullptr);
    for (auto& tree : {channels, controllers, parameters})
        state.appendChild (tree, nullptr);
    learn().loadFromState (state);
    record (kVolume).minimum = -75.0f;

    auto& frame = openEditor();
    frame.midiHeader.refresh();
    auto* row = frame.midiRow (0);
    ASSERT_NE (nullptr, row);
    EXPECT_EQ (juce::String ("2"), row->getChannelText());
    EXPECT_EQ (juce::String ("30"), row->getControllerText());
    EXPECT_EQ (juce::String ("No Such Parameter"), row->getParameterText());
    EXPECT_TRUE (row->isParameterMissing());
    EXPECT_TRUE (row->getParameterLabel().getText().contains ("missing"))
        << row->getParameterLabel().getText();
    EXPECT_FALSE (row->getMinimumBox().isVisible());
    EXPECT_FALSE (row->getMaximumBox().isVisible());
    EXPECT_FALSE (row->getSwapButton().isVisible());
    ASSERT_TRUE (row->getRemoveButton().isShowing());

    Mouse (*window).click (row->getRemoveButton());
    ASSERT_TRUE (pumpUntil ([&] { return frame.midiHeader.getModel().getNumRows() == 1; }));
    ASSERT_EQ (1u, learn().getEntries().size());
    EXPECT_EQ (kVolume, learn().getEntries()[0].parameterId);
    EXPECT_EQ (0, learn().getChannelsTree().getProperty ("channel0").toString().compare ("1"));

    // The component shows "Master Volume" now, with its boxes.
    ASSERT_EQ (row, frame.midiRow (0));
    EXPECT_FALSE (row->isParameterMissing());
    EXPECT_EQ (kVolume, row->getParameterLabel().getText());
    EXPECT_TRUE (row->getMinimumBox().isVisible());
    EXPECT_TRUE (row->getSwapButton().isVisible());
    EXPECT_DOUBLE_EQ (-80.0, row->getMinimumBox().getMinimum());
    EXPECT_FLOAT_EQ (-75.0f, (float)row->getMinimumBox().getValue());
}

//==============================================================================
TEST_F (MidiHeaderComponentTest, OpeningAndRefreshingWritesNoParameterAndNoTree)
{
    // A mapping, a macro assignment, a macro range changed without the engine being told, and
    // a saved state: anything a refresh wrongly wrote would show in the host state or reach the
    // host as automation.
    learn().setLearnMode (true);
    learn().armLearn (kVolume);
    sendController (2, 30, 0);
    learn().armLearn (kResonance); // waiting
    learn().setLearnMode (false);
    (void)macros().assignParameter ("Filter1 Resonance", {true, false, false, false});
    (void)macros().assignParameter ("Osc1 Pulse Width", {true, false, false, false});
    EXPECT_TRUE (waitForParameterTree (processor));   // the parameter state's flushes are done
    record ("Osc1 Pulse Width").macroMinimum = 0.75f; // stale: re-applying macros would move it

    const auto before = hostState();
    const bool wasModified = processor.isPresetModified();
    HostObserver host (processor);

    auto& frame = openEditor();
    frame.midiHeader.refresh();
    frame.openMasterView();
    frame.selectMacro (0);
    frame.midiHeader.refresh();
    frame.macroListModel().rebuildAllRows();
    frame.mappingHeader.refresh();
    pump (400); // past any asynchronous notification and the tree flush

    EXPECT_EQ (2, frame.midiHeader.getModel().getNumRows());
    EXPECT_EQ (2, frame.macroListModel().getNumRows());
    EXPECT_EQ (0, host.totalChanges());
    EXPECT_EQ (wasModified, processor.isPresetModified());
    EXPECT_TRUE (before == hostState()) << "the host state changed";
}

//==============================================================================
TEST_F (MidiHeaderComponentTest, PanelPictureShowsTheRows)
{
    learn().setLearnMode (true);
    learn().armLearn (kVolume);
    sendController (1, 74, 0);
    learn().armLearn (kResonance);
    sendController (16, 127, 0);
    learn().armLearn ("Osc1 Pulse Width");
    record (kVolume).maximum = -12.0f;
    auto& frame = openEditor();
    frame.midiHeader.refresh();
    pump (100);

    const auto image = frame.midiHeader.createComponentSnapshot (frame.midiHeader.getLocalBounds());
    writeArtefact (image, "midi_learn_panel");

    const auto w = frame.midiHeader.getWidth();
    // The panel box at its left end and the inner box inside it.
    EXPECT_EQ (juce::Colour (Palette::mappingPanelBackground),
               image.getPixelAt ((int)(0.231 * w), (int)(0.011 * w)));
    // The grip under the panel once there are rows.
    EXPECT_GT (image.getPixelAt ((int)(0.5 * w), (int)(0.95 * frame.midiHeader.getHeight())).getAlpha(), 0);
    EXPECT_EQ (juce::Colour (Palette::mappingListBackground),
               image.getPixelAt ((int)(0.238 * w), (int)(0.0107 * w)));
    // The selected (waiting) third row is tinted.
    auto& list = frame.midiHeader.getListBox();
    const auto selectedRow = list.getRowPosition (2, false).translated (list.getX(), list.getY());
    const auto tint = image.getPixelAt (selectedRow.getX() + 2, selectedRow.getY() + 1);
    EXPECT_GT (tint.getRed(), tint.getBlue()) << "accent tint on the selected row";
}
} // namespace quorlin::test
