#include "tests/editor/panel/SynthPanelTestSupport.h"
#include "ui_kit/description/SharedFrameCache.h"

#include <cmath>
#include <thread>

using namespace quorlin::test;

namespace
{
/** A control where its description record puts it: at scale 1, the record's position plus
    the panel's margins, with the size of the picture it shows. */
struct PanelPlacementCase
{
    const char* name;
    const char* kind;
};
} // namespace

// The first editor of a fresh process: every control is laid out before its frames exist, so
// each must be placed again when they arrive; none may stay at size 0 or at a stale place.
TEST_F (SynthPanelTest, ControlsStandWhereTheirRecordsPutThemOnceTheirFramesArrive)
{
    auto& p = openPanel();
    const auto& parser = ProcessorGuiResources::of (processor).getGuiXmlParser();

    for (const auto& c :
         {PanelPlacementCase{"KNOBS_MASTER-VOLUME", "knob"}, PanelPlacementCase{"KNOBS_VCO-2-DETUNE", "knob"},
          PanelPlacementCase{"WHEEL_Pitch", "fader"}, PanelPlacementCase{"Osc1 Waveform_Sine", "button"},
          PanelPlacementCase{"1group_Selection_Osc2", "section frame"}, PanelPlacementCase{"LFO1 Sync_Note", "button"}})
    {
        auto& shown = control (c.name);
        const auto record = parser.getData (c.name);
        ASSERT_TRUE (shown.getCurrentImage().isValid()) << c.name;
        const auto expected = juce::Rectangle<float> (kMarginX + record.x, kMarginY + record.y,
                                                      (float)shown.getCurrentImage().getWidth(),
                                                      (float)shown.getCurrentImage().getHeight())
                                  .getSmallestIntegerContainer();
        EXPECT_EQ (expected, shown.getBounds()) << c.name << " (" << c.kind << ")";
    }

    // Every control that shows a picture has its size; every knob's overlay lies over it.
    for (auto* shown : p.getControls())
    {
        if (dynamic_cast<ResizableImageOverlayComp*> (shown) != nullptr ||
            !shown->getCurrentImage().isValid())
            continue;
        EXPECT_FALSE (shown->getBounds().isEmpty()) << shown->getName();
        if (auto* overlay = shown->getOverlay())
        {
            EXPECT_TRUE (overlay->getBounds().contains (shown->getBounds())) << shown->getName();
        }
    }

    const auto snapshot = p.createComponentSnapshot (p.getLocalBounds());
    writeArtefact (snapshot, "synth-panel");
}

TEST_F (SynthPanelTest, KeyboardDrawsItsKeysOverTheBackPanel)
{
    auto& p = openPanel();
    auto& keyboard = p.getKeyboard();
    EXPECT_EQ (p.getKeyboardBackPanel()->getScaledBounds().getSmallestIntegerContainer(),
               keyboard.getBounds());
    EXPECT_EQ (36, keyboard.getRangeStart());
    EXPECT_EQ (96, keyboard.getRangeEnd());

    const auto snapshot = p.createComponentSnapshot (p.getLocalBounds());
    auto brightnessAt = [&] (int note, float fromTop)
    {
        const auto key = keyboard.getRectangleForKey (note);
        const auto point = keyboard.getBounds().getTopLeft().toFloat() +
                           juce::Point<float> (key.getCentreX(), key.getY() + fromTop * key.getHeight());
        return snapshot.getPixelAt ((int)point.x, (int)point.y).getBrightness();
    };
    // A white key (C) near its bottom, where no black key lies, and a black key (C#).
    EXPECT_GT (brightnessAt (36, 0.85f), 0.7f);
    EXPECT_GT (brightnessAt (96, 0.85f), 0.7f);
    EXPECT_LT (brightnessAt (37, 0.3f), 0.3f);

    // The computer keyboard plays no notes: the keyboard, which the panel asks, knows none of
    // the framework's default keys.
    for (const auto key : {'a', 'w', 's', 'k'})
        EXPECT_FALSE (p.keyPressed (juce::KeyPress (key), &p)) << key;
    EXPECT_FALSE (p.keyStateChanged (true, &p));
}

// Held and released keys are redrawn as they change, with no timer looking at the keyboard
// state: a note played on the message thread (as the mouse plays) at once, a note that comes
// with the audio (MIDI input, on the audio thread) once the processor reports MIDI activity.
TEST_F (SynthPanelTest, KeyboardRedrawsKeysAsNotesComeFromTheMouseOrWithTheAudio)
{
    auto& p = openPanel();
    auto& keyboard = p.getKeyboard();

    // Counts the paints of the screen where a key lies.
    struct PaintProbe : juce::Component
    {
        void paint (juce::Graphics&) override { ++paints; }
        int paints = 0;
    };
    auto probeOver = [&keyboard] (PaintProbe& probe, int note)
    {
        probe.setInterceptsMouseClicks (false, false);
        keyboard.addAndMakeVisible (probe);
        probe.setBounds (keyboard.getRectangleForKey (note).getSmallestIntegerContainer().reduced (2));
    };
    PaintProbe mouseKey, audioKey;
    probeOver (mouseKey, 48);
    probeOver (audioKey, 60);
    pump();
    const auto mousePaints = mouseKey.paints, audioPaints = audioKey.paints;

    processor.getKeyboardState().noteOn (1, 48, 1.0f);
    EXPECT_TRUE (pumpUntil ([&] { return mouseKey.paints > mousePaints; }, 5000)) << "a note from the mouse";
    processor.getKeyboardState().noteOff (1, 48, 0.0f);

    std::thread audio (
        [this]
        {
            juce::AudioBuffer<float> buffer (2, 512);
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8)100), 0);
            processor.processBlock (buffer, midi);
        });
    audio.join();
    EXPECT_TRUE (pumpUntil ([&] { return audioKey.paints > audioPaints; }, 5000)) << "a note with the audio";
    EXPECT_TRUE (processor.getKeyboardState().isNoteOn (1, 60));

    keyboard.removeChildComponent (&mouseKey);
    keyboard.removeChildComponent (&audioKey);
    processor.allNotesOff();
}

// Sections: each of the ten frames is bound to one value of "1group_Selection" and shows its
// page; the value chooses the page whatever set it.
struct SectionCase
{
    float value;
    const char* button;
    const char* page;
};

TEST_F (SynthPanelTest, SectionValueShowsItsPageAndSwitchesItsFrameOn)
{
    auto& p = openPanel();
    ASSERT_EQ (10u, p.getGroupButtons().size());
    EXPECT_EQ (p.getGroupButtons().front(), &control ("1group_Selection_Amp1")) << "bound in name order";
    EXPECT_EQ (p.getGroupButtons().back(), &control ("1group_Selection_Vibrato"));

    for (const auto& c :
         {SectionCase{1, "Amp1", "Amp1"}, SectionCase{4, "Filter2", "Filter2"},
          SectionCase{5, "LFO1", "LFO1"}, SectionCase{6, "LFO2", "LFO1"}, SectionCase{9, "Osc2", "Osc2"},
          SectionCase{10, "Vibrato", "Master"}, SectionCase{11, nullptr, "Master"}})
    {
        setHostValue ("1group_Selection", c.value);
        deliverParameterChanges();
        EXPECT_EQ (p.getPage (c.page), p.getVisiblePage()) << c.value;
        int pagesShown = 0;
        for (auto* child : p.getChildren())
            pagesShown += (dynamic_cast<LCDDisplayComp*> (child) != nullptr && child->isVisible()) ? 1 : 0;
        EXPECT_EQ (1, pagesShown) << c.value;

        for (auto* section : p.getGroupButtons())
        {
            const bool shouldBeOn = c.button != nullptr && section->getName().endsWith (c.button);
            EXPECT_EQ (shouldBeOn, buttonOf (section->getName()).getToggleState())
                << c.value << " " << section->getName();
        }
    }
}

TEST_F (SynthPanelTest, ClickInsideASectionFrameSelectsThatSection)
{
    auto& p = openPanel();
    auto m = mouse();

    // A knob inside the second oscillator's frame.
    auto& detune = control ("KNOBS_VCO-2-DETUNE");
    ASSERT_TRUE (control ("1group_Selection_Osc2").getBounds().contains (detune.getBounds()));
    m.click (detune);
    pump();
    EXPECT_EQ (9.0f, hostValue ("1group_Selection"));
    EXPECT_EQ (p.getPage ("Osc2"), p.getVisiblePage());
    for (auto* section : p.getGroupButtons())
        EXPECT_EQ (section == &control ("1group_Selection_Osc2"),
                   buttonOf (section->getName()).getToggleState())
            << section->getName();

    // The first LFO's frame itself, where no control lies on it; notes played afterwards keep
    // the page.
    auto& lfo1 = control ("1group_Selection_LFO1");
    m.click (lfo1, {12.0f, (float)lfo1.getHeight() - 6.0f});
    deliverParameterChanges();
    EXPECT_EQ (5.0f, hostValue ("1group_Selection"));
    EXPECT_EQ (p.getPage ("LFO1"), p.getVisiblePage());

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8)100), 0);
    processor.processBlock (buffer, midi);
    deliverParameterChanges();
    EXPECT_EQ (p.getPage ("LFO1"), p.getVisiblePage());
    processor.allNotesOff();
}

TEST_F (SynthPanelTest, ControlsOfOneParameterAreAllBoundInNameOrder)
{
    auto& p = openPanel();
    EXPECT_EQ (&control ("Osc1 Waveform_Rect"), p.findControl ("Osc1 Waveform"));

    std::vector<juce::String> names;
    const auto range = p.getControlsByParameter().equal_range ("Osc1 Waveform");
    for (auto it = range.first; it != range.second; ++it)
        names.push_back (it->second->getName());
    EXPECT_EQ (
        (std::vector<juce::String>{"Osc1 Waveform_Rect", "Osc1 Waveform_Sawtooth", "Osc1 Waveform_Sine"}),
        names);

    auto m = mouse();
    for (const auto& [name, value] :
         {std::pair{"Osc1 Waveform_Sine", 1.0f}, std::pair{"Osc1 Waveform_Rect", 3.0f},
          std::pair{"Osc1 Waveform_Sawtooth", 2.0f}})
    {
        m.click (control (name));
        pump();
        EXPECT_EQ (value, hostValue ("Osc1 Waveform")) << name;
        for (const auto* other : {"Osc1 Waveform_Sine", "Osc1 Waveform_Sawtooth", "Osc1 Waveform_Rect"})
            EXPECT_EQ (juce::String (other) == name, buttonOf (other).getToggleState())
                << name << " " << other;
    }
}

TEST_F (SynthPanelTest, PitchWheelSpringsBackToTheMiddleAndTheModWheelStays)
{
    openPanel();
    auto m = mouse();

    for (const auto& [name, id] :
         {std::pair{"WHEEL_Pitch", "PitchBend"}, std::pair{"WHEEL_Mod", "Mod-Wheel"}})
    {
        auto& wheel = control (name);
        const auto centre = wheel.getLocalBounds().getCentre().toFloat();
        const auto before = hostValue (id);
        m.moveTo (wheel, centre);
        m.press (wheel, centre);
        for (int step = 1; step <= 8; ++step)
            m.dragTo (wheel, centre - juce::Point<float> (0.0f, 4.0f * (float)step));
        const auto dragged = hostValue (id);
        EXPECT_NE (before, dragged) << name << ": the drag moves the wheel";
        m.release (wheel, centre - juce::Point<float> (0.0f, 32.0f));

        // At once, without waiting for the message loop.
        if (juce::String (id) == "PitchBend")
            EXPECT_EQ (512.0f, hostValue (id));
        else
            EXPECT_EQ (dragged, hostValue (id)) << "the modulation wheel stays where it was let go";
    }
}

// The rate knobs follow the LFO's sync switch after any change, not only a click on it.
TEST_F (SynthPanelTest, LfoRateKnobFollowsItsSyncSwitchWhateverChangesIt)
{
    openPanel();
    auto& freeRate = control ("KNOBS_LFO-2-RATE");
    auto& syncRate = control ("KNOBS_LFO-2-Sync");
    // The panel follows once the parameter state has delivered the change: waited for, since
    // a loaded machine delivers late.
    auto expectSynced = [&] (bool synced, const char* how)
    {
        pumpUntil ([&] { return syncRate.isVisible() == synced && freeRate.isVisible() != synced; }, 3000);
        EXPECT_EQ (synced, syncRate.isVisible()) << how;
        EXPECT_EQ (!synced, freeRate.isVisible()) << how;
    };
    setHostValue ("LFO2 Sync", 0.0f);
    expectSynced (false, "start");

    // Automation.
    setHostValue ("LFO2 Sync", 1.0f);
    expectSynced (true, "automation");

    // A host state restore.
    juce::MemoryBlock freeState;
    setHostValue ("LFO2 Sync", 0.0f);
    expectSynced (false, "automation back");
    deliverParameterChanges(); // into the tree the state is stored from
    processor.getStateInformation (freeState);
    setHostValue ("LFO2 Sync", 1.0f);
    expectSynced (true, "before the restore");
    processor.setStateInformation (freeState.getData(), (int)freeState.getSize());
    expectSynced (false, "restore");

    // A click on the switch's "Note" button.
    auto m = mouse();
    m.click (control ("LFO2 Sync_Note"));
    pump();
    EXPECT_EQ (1.0f, hostValue ("LFO2 Sync"));
    expectSynced (true, "click");
    EXPECT_FALSE (syncRate.getBounds().isEmpty()) << "shown and laid out";
}

TEST_F (SynthPanelTest, FilterModeShowsTheButtonPairOfItsFamily)
{
    openPanel();
    const char* families[] = {"LP", "BP", "HP", "Formant"};
    auto expectFamily = [&] (int filter, bool type2, float mode)
    {
        // The panel follows once the parameter state has delivered the change.
        const auto first = "Filter" + juce::String (filter) + " Mode_LP";
        pumpUntil ([&] { return control (first + "_type2").isVisible() == type2; }, 3000);
        for (const auto* family : families)
        {
            const auto plain = "Filter" + juce::String (filter) + " Mode_" + family;
            EXPECT_EQ (!type2, control (plain).isVisible()) << plain << " at mode " << mode;
            EXPECT_EQ (type2, control (plain + "_type2").isVisible()) << plain << "_type2 at mode " << mode;
        }
    };

    for (const auto mode : {8.0f, 3.0f, 10.0f, 1.0f})
    {
        setHostValue ("Filter2 Mode", mode);
        expectFamily (2, ((int)mode % 2) == 0, mode);
    }
    setHostValue ("Filter1 Mode", 4.0f);
    expectFamily (1, true, 4.0f);
    expectFamily (2, false, 1.0f);
}

TEST_F (SynthPanelTest, MacroAssignFlagsOutsideTheFourChangeNothing)
{
    auto& p = openPanel();
    p.setMacroAssignFlag (true, 2);
    for (const auto index : {4, -1, 100})
    {
        p.setMacroAssignFlag (true, index);
        EXPECT_FALSE (p.getMacroAssignFlag (index)) << index;
    }
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (i == 2, p.getMacroAssignFlag (i)) << i;
        EXPECT_EQ (i == 2, *p.getMacroAssignFlags()[(size_t)i]) << i;
    }
}

// The panel is built around these parameters; a processor without one is a programming error,
// reported by the standard exception, and the half-built panel is taken apart cleanly.
TEST_F (SynthPanelTest, ProcessorWithoutARequiredParameterIsRefused)
{
    auto& parameters = processor.getParametersById();
    for (const auto* id : {"Filter1 Mode", "Filter2 Mode", "1group_Selection"})
    {
        auto* parameter = parameters.at (id);
        parameters.erase (id);
        const auto overlaysBefore = ExtendedCompMappingManager::getNumLiveOverlaysInProcess();
        EXPECT_THROW (QuorlinMainComponent failed (processor), std::out_of_range) << id;
        EXPECT_EQ (overlaysBefore, ExtendedCompMappingManager::getNumLiveOverlaysInProcess()) << id;
        parameters.emplace (id, parameter);
    }

    openPanel(); // and with all of them back, it is built
    EXPECT_EQ (10u, panel->getGroupButtons().size());
}

// The processor's notifications only make the panel show what the parameters hold.
TEST_F (SynthPanelTest, RefreshesWriteNoParameter)
{
    auto& p = openPanel();
    p.setMappingMode (true, false, false);
    HostObserver host (processor);
    for (int i = 0; i < 3; ++i)
    {
        auto& refresh = processor.getRefreshValue();
        refresh.setValue (!(bool)refresh.getValue());
        auto& activity = processor.getMidiActivityValue();
        activity.setValue (!(bool)activity.getValue());
        pump();
    }
    EXPECT_EQ (0, host.totalChanges());
    p.setMappingMode (false, false, false);
}

// Closing the editor and opening it again: the new panel takes the frames the first one
// decoded and stands complete at its first layout.
TEST_F (SynthPanelTest, PanelOpenedAgainIsCompleteAtOnce)
{
    openPanel();
    window.reset();
    panel.reset();
    const auto decodes = SharedFrameCache::getNumDecodes();

    QuorlinMainComponent again (processor);
    again.setSize (kPanelWidth, kPanelHeight);
    EXPECT_EQ (decodes, SharedFrameCache::getNumDecodes()) << "no picture is read again";
    for (auto* shown : again.getControls())
    {
        EXPECT_FALSE (shown->isLoadingFrames()) << shown->getName();
        if (dynamic_cast<ResizableImageOverlayComp*> (shown) == nullptr && shown->getCurrentImage().isValid())
        {
            EXPECT_FALSE (shown->getBounds().isEmpty()) << shown->getName();
        }
    }
    EXPECT_EQ (&control ("KNOBS_MASTER-VOLUME"), again.findControl ("Master Volume"))
        << "the registry knows the new panel's controls";
}

// Two plug-in instances: the second panel, laid out at the first one's size, draws the panel
// picture the first one prepared and decodes no picture of its own, before or after its frames
// are laid out.
TEST_F (SynthPanelTest, SecondProcessorsPanelDecodesNothingTheFirstHolds)
{
    openPanel();
    ASSERT_TRUE (panel->getBackgroundPicture().isValid());
    const auto decodes = SharedFrameCache::getNumDecodes();

    AnalogPluginProcessor second;
    QuorlinMainComponent other (second);
    ASSERT_TRUE (panel->getPage ("Osc1")->getBackgroundPicture().isValid()) << "the display's glass";
    EXPECT_EQ (panel->getPage ("Osc1")->getBackgroundPicture(),
               other.getPage ("Filter2")->getBackgroundPicture());
    EXPECT_FALSE (other.isLoadingPictures());
    other.setSize (kPanelWidth, kPanelHeight);
    EXPECT_EQ (panel->getBackgroundPicture(), other.getBackgroundPicture()) << "one pixel store";
    EXPECT_TRUE (pumpUntil ([&] { return framesLoaded (other); }, 120000));
    EXPECT_EQ (decodes, SharedFrameCache::getNumDecodes());
}
