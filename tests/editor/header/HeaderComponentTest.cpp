/*
 * Checks the header bar of the synth editor, built by the shared TestEditor harness over a real
 * AnalogPluginProcessor. A parameterised table compares each header child's bounds for the plug-in
 * and standalone deliverables at two editor widths. A second table checks how formatCpuLoad rounds
 * and clamps the CPU figure. The remaining tests check the button picture types and the logo, that
 * settings requests reach the editor host the header was given, and that the sound-off button
 * silences audio rendered through processBlock. SoundOffTest prepares the processor in its
 * constructor and releases it in its destructor, so every render happens between the two.
 */
#include "tests/editor/header/PanelTestSupport.h"

#include "plugin_core/processor/DummySynth.h"
#include "tests/support/AudioAnalysis.h"

#include <juce_audio_devices/juce_audio_devices.h>

using namespace quorlin::test;

namespace
{
using Bounds = juce::Rectangle<int>;
// A default rectangle has zero position and size, which is the bounds a child left unplaced by the
// deliverable is expected to report.
const Bounds kHidden{};

// One row of the layout table: the deliverable, the editor width and the expected bounds of each
// header child in header coordinates.
struct HeaderLayoutCase
{
    bool isStandalone;
    int width;
    Bounds soundOff, macroPanel, midiLearn, settings, cpuMeter, cpuValue, cpuCaption, presetBar, donate;
};

std::ostream& operator<< (std::ostream& out, const HeaderLayoutCase& c)
{
    // Lets gtest name each instantiation readably, for example "plug-in 1728", when a case fails.
    return out << (c.isStandalone ? "standalone " : "plug-in ") << c.width;
}

class HeaderLayout : public PanelTest, public ::testing::WithParamInterface<HeaderLayoutCase>
{
};
} // namespace

// A 40-pixel header: buttons 30 square at y 6; the right group ends one button (plus a little)
// before the right edge; the CPU meter only in the plug-in, the settings button only standalone.
TEST_P (HeaderLayout, PlacesEveryChildForItsDeliverable)
{
    const auto c = GetParam();
    // The wrapper type applies to the next processor constructed, so it is set immediately before
    // building the deliverable.
    juce::AudioProcessor::setTypeOfNextNewPlugin (c.isStandalone
                                                      ? juce::AudioProcessor::wrapperType_Standalone
                                                      : juce::AudioProcessor::wrapperType_Undefined);
    AnalogPluginProcessor deliverable;
    // Restored at once so any processor built later in the run is not created as standalone.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

    TestEditor editor (deliverable);
    // Only the width drives the header layout; TestEditor::resized always gives the header a
    // height of 40, whatever the editor height.
    editor.setSize (c.width, 600);
    auto& header = editor.header;
    // Every expected row assumes y 6 and height 30 inside a 40-pixel header, so the test stops
    // here if the height differs.
    ASSERT_EQ (header.getHeight(), 40);

    // Each entry pairs the expected bounds with the actual ones under a name, so a failing row
    // says which child moved.
    const std::vector<std::pair<const char*, std::pair<Bounds, Bounds>>> table{
        {"sound-off", {c.soundOff, header.getSoundOffButton().getBounds()}},
        {"macro panel", {c.macroPanel, header.getMacroPanelButton().getBounds()}},
        {"MIDI learn", {c.midiLearn, header.getMidiLearnButton().getBounds()}},
        {"settings", {c.settings, header.getSettingsButton().getBounds()}},
        {"CPU meter", {c.cpuMeter, header.getCpuMeterBackground().getBounds()}},
        {"CPU value", {c.cpuValue, header.getCpuValueLabel().getBounds()}},
        {"CPU caption", {c.cpuCaption, header.getCpuCaptionLabel().getBounds()}},
        {"preset bar", {c.presetBar, header.getPresetBar().getBounds()}},
        {"donate", {c.donate, header.getDonateButton().getBounds()}}};
    // Comparing the text forms shows both rectangles in full when a child is misplaced.
    for (const auto& [name, bounds] : table)
        EXPECT_EQ (boundsText (bounds.first), boundsText (bounds.second)) << name;

    // Only the wider editor writes a picture, giving one snapshot per deliverable.
    if (c.width == 1728)
        writeArtefact (editor.createComponentSnapshot (header.getBounds()),
                       c.isStandalone ? "header-standalone" : "header-plugin");
}

// Narrowing 1728 to 1100 shifts the whole right group left by one fixed amount per deliverable. In
// the plug-in that amount is 617 (macro 1566 to 949, donate 1468 to 851, CPU caption 1630 to
// 1013), and the preset bar keeps x 46 while shrinking from 691 to 440. In standalone the shift is
// 627 (settings 1693 to 1066), and the preset bar starts at 6 because the sound-off button is
// hidden.
INSTANTIATE_TEST_SUITE_P (TwoWidths, HeaderLayout,
                          ::testing::Values (HeaderLayoutCase{false,
                                                              1728,
                                                              {6, 6, 30, 30},
                                                              {1566, 6, 30, 30},
                                                              {1596, 6, 30, 30},
                                                              kHidden,
                                                              {1666, 6, 60, 30},
                                                              {1666, 6, 60, 30},
                                                              {1630, 6, 42, 30},
                                                              {46, 6, 691, 30},
                                                              {1468, 6, 76, 30}},
                                             HeaderLayoutCase{false,
                                                              1100,
                                                              {6, 6, 30, 30},
                                                              {949, 6, 30, 30},
                                                              {979, 6, 30, 30},
                                                              kHidden,
                                                              {1049, 6, 60, 30},
                                                              {1049, 6, 60, 30},
                                                              {1013, 6, 42, 30},
                                                              {46, 6, 440, 30},
                                                              {851, 6, 76, 30}},
                                             HeaderLayoutCase{true,
                                                              1728,
                                                              kHidden,
                                                              {1633, 6, 30, 30},
                                                              {1663, 6, 30, 30},
                                                              {1693, 6, 30, 30},
                                                              kHidden,
                                                              kHidden,
                                                              kHidden,
                                                              {6, 6, 691, 30},
                                                              {1535, 6, 76, 30}},
                                             HeaderLayoutCase{true,
                                                              1100,
                                                              kHidden,
                                                              {1006, 6, 30, 30},
                                                              {1036, 6, 30, 30},
                                                              {1066, 6, 30, 30},
                                                              kHidden,
                                                              kHidden,
                                                              kHidden,
                                                              {6, 6, 440, 30},
                                                              {908, 6, 76, 30}}));

// Rows cover rounding half away from zero (12.5 gives 13, 99.5 gives 100), clamping to 0 to 100
// (250 gives 100, -3 gives 0) and NaN, which gives 0.
TEST (HeaderCpuText, RoundsHalfAwayFromZeroWithinTheMeter)
{
    const std::vector<std::pair<float, const char*>> table{{12.5f, "13 %"},
                                                           {0.0f, "0 %"},
                                                           {7.4f, "7 %"},
                                                           {99.5f, "100 %"},
                                                           {250.0f, "100 %"},
                                                           {-3.0f, "0 %"},
                                                           {std::numeric_limits<float>::quiet_NaN(), "0 %"}};
    // Streaming the input labels whichever row fails.
    for (const auto& [percent, text] : table)
        EXPECT_EQ (HeaderComponent::formatCpuLoad (percent), text) << percent;
}

TEST_F (PanelTest, HeaderButtonsCarryTheirPictureSetsAndTheLogo)
{
    TestEditor editor (processor);
    auto& header = editor.header;
    EXPECT_EQ (header.getName(), "Header");
    EXPECT_EQ (header.getLogo().getWidth(), 100);
    EXPECT_EQ (header.getLogo().getHeight(), 20);

    // The cast relies on the header's macro and MIDI buttons being HeaderButtonComp instances.
    const auto& macro = static_cast<HeaderButtonComp&> (header.getMacroPanelButton());
    EXPECT_EQ (macro.getType(), HeaderButtonComp::kMacroPanel);
    EXPECT_TRUE (macro.getNormalImage().isValid());
    // The machine running the tests has no MIDI input: the "midinolight" set, for good.
    const auto& midi = static_cast<HeaderButtonComp&> (header.getMidiLearnButton());
    // The expected type follows the device list at run time, so the check holds whether or not
    // MIDI inputs are present.
    EXPECT_EQ (midi.getType(), juce::MidiInput::getAvailableDevices().isEmpty()
                                   ? HeaderButtonComp::kMidiNoDevice
                                   : HeaderButtonComp::kMidiWithDevice);

    // A default-constructed button has the settings type and toggles its state on each click.
    HeaderButtonComp button;
    EXPECT_EQ (button.getType(), HeaderButtonComp::kSettings);
    EXPECT_TRUE (button.getClickingTogglesState());
    // The assertion after this call requires that setType leaves the type at settings when given
    // this value.
    button.setType (7);
    EXPECT_EQ (button.getType(), HeaderButtonComp::kSettings) << "an unknown type changes nothing";
}

// The settings button asks the editor it was handed (whatever the processor's active editor
// is) to show its settings page, and to hide it again.
TEST_F (PanelTest, SettingsButtonAsksTheEditorItWasGiven)
{
    TestEditor editor (processor);
    auto& settings = editor.header.getSettingsButton();
    // Two clicks toggle the button on and then off, so the host should see a show request followed
    // by a hide request.
    settings.triggerClick();
    settings.triggerClick();
    // The requests may arrive through the message loop, so the test pumps until two are recorded
    // or the 3000 limit passes.
    EXPECT_TRUE (pumpUntil ([&] { return editor.settingsRequests.size() == 2; }, 3000));
    EXPECT_EQ ((juce::Array<bool>{true, false}), editor.settingsRequests);
    // The processor has no active editor, because TestEditor is not created by the processor, so
    // the requests can only have gone to the host passed to the header.
    EXPECT_EQ (nullptr, processor.getActiveEditor());
}

/** A held note, rendered block by block at 44.1 kHz. */
class SoundOffTest : public PanelTest
{
protected:
    // The same block size is passed to prepareToPlay and used for every buffer rendered.
    static constexpr int kBlock = 512;

    SoundOffTest() { processor.prepareToPlay (44100.0, kBlock); }
    ~SoundOffTest() override { processor.releaseResources(); }

    // Renders one cleared stereo block with the given MIDI and returns the RMS of the left channel
    // only; the default MIDI buffer is empty.
    double renderBlock (juce::MidiBuffer midi = {})
    {
        juce::AudioBuffer<float> buffer (2, kBlock);
        buffer.clear();
        processor.processBlock (buffer, midi);
        return rms (buffer.getReadPointer (0), (size_t)kBlock);
    }

    // Builds a single event at sample 0 on channel 1, with velocity 100 for a note-on.
    static juce::MidiBuffer note (bool isOn, int number = 60)
    {
        juce::MidiBuffer midi;
        midi.addEvent (isOn ? juce::MidiMessage::noteOn (1, number, (juce::uint8)100)
                            : juce::MidiMessage::noteOff (1, number),
                       0);
        return midi;
    }
};

TEST_F (SoundOffTest, SilencesFromTheNextBlockReleasesHeldNotesAndANewHeaderShowsIt)
{
    // Held on the heap so the editor can be destroyed partway through, while the processor keeps
    // its sound-off state.
    auto editor = std::make_unique<TestEditor> (processor);
    // A real desktop window and mouse send the click through the normal event path rather than
    // calling the button directly.
    DesktopWindow window (*editor, editor->getWidth(), editor->getHeight());
    Mouse mouse (window);
    auto& soundButton = editor->header.getSoundOffButton();
    ASSERT_TRUE (editor->header.isSoundOn());

    // The note-on block itself is not checked; only the four blocks after it must each exceed 1e-3
    // RMS.
    renderBlock (note (true));
    for (int i = 0; i < 4; ++i)
        ASSERT_GT (renderBlock(), 1.0e-3) << "the held note sounds";

    // The layout count is captured so the test can prove that sound-off made the editor call
    // resized again.
    const int layoutsBefore = editor->layouts;
    mouse.click (soundButton);
    EXPECT_FALSE (editor->header.isSoundOn());
    EXPECT_TRUE (processor.isSoundOff());
    EXPECT_GT (editor->layouts, layoutsBefore) << "the editor lays itself out again to show its cover";
    EXPECT_EQ (processor.getDummySynth().countHeldNotes(), 0) << "held notes are released";

    // An exact 0.0 means the whole block is silent, not just decaying.
    EXPECT_EQ (renderBlock(), 0.0) << "silent from the very next block";
    EXPECT_EQ (renderBlock (note (true, 64)), 0.0) << "notes played meanwhile are ignored";

    // Closed and opened again meanwhile: the new header shows the sound still off.
    editor.reset();
    // A fresh editor must read the sound-off state from the processor rather than from any earlier
    // header.
    TestEditor reopened (processor);
    EXPECT_FALSE (reopened.header.isSoundOn());

    // Sending the notification runs the same path as a click and turns the sound back on in the
    // processor.
    reopened.header.getSoundOffButton().setToggleState (true, juce::sendNotification);
    EXPECT_FALSE (processor.isSoundOff());
    double afterwards = 0.0;
    // Takes the loudest of four blocks, so any brief return of the old note fails the 1e-4 bound.
    for (int i = 0; i < 4; ++i)
        afterwards = juce::jmax (afterwards, renderBlock());
    EXPECT_LT (afterwards, 1.0e-4) << "the note held before the sound went off does not come back";
    // A new note-on proves audio rendering works again once sound is back on.
    renderBlock (note (true, 67));
    EXPECT_GT (renderBlock(), 1.0e-3) << "a new note sounds again";
}
