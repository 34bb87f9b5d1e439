#include "tests/plugin_core/processor/ProcessorTestSupport.h"

#include "plugin_core/Constants.h"
#include "tests/support/AudioAnalysis.h"
#include "tests/support/ProcessorWaits.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace quorlin::test
{
namespace
{
using SynthProcessor = ProcessorTest;

TEST_F (SynthProcessor, HoldsTheEngineParametersThenTheWheelsAndMacros)
{
    auto& p = makeProcessor();
    const Analog table;
    const auto& hosted = p.getParameters();
    ASSERT_EQ (hosted.size(), 171);
    ASSERT_EQ (p.getParameterMap().size(), 171);

    for (int i = 0; i < table.getNumParameters(); ++i)
    {
        EXPECT_EQ (p.getParameterMap()[i].id, table.getParameterName (i));
        EXPECT_EQ (hosted[i]->getName (64), table.getParameterName (i));
    }

    const char* own[] = {"Mod-Wheel", "PitchBend", "Macro 1", "Macro 2", "Macro 3", "Macro 4"};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ (p.getParameterMap()[165 + i].id, own[i]);
        EXPECT_EQ (hosted[165 + i]->getName (64), own[i]);
    }

    EXPECT_EQ (p.getParameterValue ("PitchBend"), 512.0f);
    EXPECT_EQ (p.getParameterValue ("Mod-Wheel"), 0.0f);
    EXPECT_EQ (p.getParameterValue ("Macro 3"), 32.0f);
    EXPECT_THROW (p.getParameterValue ("No Such Parameter"), std::out_of_range);

    EXPECT_EQ (p.getTotalNumInputChannels(), 0);
    EXPECT_EQ (p.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
}

TEST_F (SynthProcessor, MacroRuleRefusesTheWheelsAndTheSectionSelector)
{
    auto& p = makeProcessor();
    for (const char* id : {"PitchBend", "Mod-Wheel", "1group_Selection"})
        EXPECT_FALSE (p.canBeMacroMapped (id)) << id;
    for (const char* id : {"Macro 1", "Master Volume", "Osc1 Level"})
        EXPECT_TRUE (p.canBeMacroMapped (id)) << id;
}

// Host automation and MIDI-learned controllers must not wait for the tree's timer.
TEST_F (SynthProcessor, HostParameterChangesReachTheEngineInTheSameBlock)
{
    auto& p = makeProcessor();
    p.prepareToPlay (44100.0, 256);

    parameter ("Osc1 Level").setValueNotifyingHost (0.25f);
    render (p, {}, 1);
    EXPECT_NEAR (engineValueOf ("Osc1 Level"), 0.25f, 1.0e-6f);

    // The same road carries a learned controller.
    auto& learn = p.getMidiMappingManager();
    learn.setLearnMode (true);
    learn.armLearn ("Osc1 Level");
    juce::MidiBuffer cc;
    cc.addEvent (juce::MidiMessage::controllerEvent (3, 20, 127), 0);
    render (p, cc, 1);
    EXPECT_NEAR (engineValueOf ("Osc1 Level"), 1.0f, 1.0e-6f);
}

// A macro moves its targets in the block that receives its movement, whether or not the message
// thread runs; a target set directly returns to its macro's value there too, and the message
// thread bringing the host parameter in line changes nothing in the engine.
TEST_F (SynthProcessor, MacrosMoveTheirTargetsInTheBlock)
{
    auto& p = makeProcessor();
    p.prepareToPlay (44100.0, 256);
    const std::array<bool, 4> macro1{true, false, false, false};
    p.getMacroMappingManager().assignParameter ("Master Volume", macro1); // -80..6 dB, no steps
    auto& macro = parameter ("Macro 1");

    struct Case
    {
        float macroValue; // 0..64, even
        float expected;   // "Master Volume", normalised
    };
    for (const auto& c : {Case{64.0f, 1.0f}, Case{16.0f, 0.25f}, Case{0.0f, 0.0f}, Case{40.0f, 0.625f}})
    {
        macro.setValueNotifyingHost (macro.convertTo0to1 (c.macroValue));
        render (p, {}, 1);
        EXPECT_FLOAT_EQ (engineValueOf ("Master Volume"), c.expected) << c.macroValue;
    }

    parameter ("Master Volume").setValueNotifyingHost (0.1f);
    render (p, {}, 1);
    EXPECT_FLOAT_EQ (engineValueOf ("Master Volume"), 0.625f);

    // The host parameter follows on the message thread, once the start-up preset's loading
    // phase is over.
    ASSERT_TRUE (waitForParameterTree (p));
    ASSERT_TRUE (waitForLoadToEnd (p));
    EXPECT_FLOAT_EQ (parameter ("Master Volume").getValue(), 0.625f);
    render (p, {}, 1);
    EXPECT_FLOAT_EQ (engineValueOf ("Master Volume"), 0.625f);
}

TEST_F (SynthProcessor, WheelsActWithinOneBlock)
{
    auto& p = makeProcessor();
    p.prepareToPlay (44100.0, 256);
    auto& engine = p.getAnalogEngine();
    const float range = engine.getParameterValue (engineIndexOf ("Keyboard Pitch Bend Range"));

    struct Case
    {
        int wheel;
        float bendInRanges;
        float plainValue;
    };
    for (const auto& c : {Case{16383, 1.0f, 1024.0f}, Case{0, -1.0f, 0.0f}, Case{8192, 0.0f, 512.0f}})
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::pitchWheel (1, c.wheel), 0);
        render (p, midi, 1);
        EXPECT_NEAR (p.getParameterValue ("PitchBend"), c.plainValue, 0.1f) << c.wheel;
        EXPECT_NEAR (engine.getPitchBend(), c.bendInRanges * range, 1.0e-5f) << c.wheel;
    }

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 64), 0);
    render (p, midi, 1);
    EXPECT_NEAR (p.getParameterValue ("Mod-Wheel"), 64.0f, 1.0e-3f);
    EXPECT_FLOAT_EQ (engine.getModWheel(), 64.0f / 128.0f);

    // Just below the top counts as 1023.
    parameter ("PitchBend").setValueNotifyingHost (1023.9f / 1024.0f);
    render (p, {}, 1);
    EXPECT_NEAR (engine.getPitchBend(), range * (1023.0f - 512.0f) / 512.0f, 1.0e-5f);
}

TEST_F (SynthProcessor, NotesReachTheEngineAndAllNotesOffReleasesThem)
{
    auto& p = makeProcessor();
    p.prepareToPlay (44100.0, 256);
    const auto playing = render (p, notesOn ({60, 64}, 16), 40);
    EXPECT_GT (rms (playing), 1.0e-3);
    EXPECT_TRUE (p.getDummySynth().isNoteHeld (60));
    EXPECT_EQ (p.getDummySynth().countHeldNotes(), 2);

    p.allNotesOff();
    EXPECT_EQ (p.getDummySynth().countHeldNotes(), 0);
    const auto released = render (p, {}, 1000);
    const std::vector<float> tail (released.end() - 2048, released.end());
    EXPECT_LT (rms (tail), 1.0e-4);
}

TEST_F (SynthProcessor, ControllersOtherThanTheWheelAndPanicLeaveNotesSounding)
{
    auto& p = makeProcessor();
    p.prepareToPlay (44100.0, 256);
    render (p, notesOn ({60}), 20);

    juce::MidiBuffer controllers;
    for (const int number : {7, 64, 74, 121})
        controllers.addEvent (juce::MidiMessage::controllerEvent (1, number, 127), 0);
    const auto after = render (p, controllers, 200);
    const std::vector<float> tail (after.end() - 2048, after.end());
    EXPECT_GT (rms (tail), 1.0e-3);
    EXPECT_TRUE (p.getDummySynth().isNoteHeld (60));
}

/** A plain sine on oscillator 1, filter open, set as a host would; each key reads as one tone. */
void playSines (AnalogPluginProcessor& p, float releaseMs)
{
    for (const auto& [id, value] : std::initializer_list<std::pair<const char*, float>>{
             {"Osc1 Waveform", 1.0f}, {"Filter1 Enabled", 0.0f}, {"Amp1 Release", releaseMs}})
    {
        auto& parameter = *p.getParametersById().at (id);
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
    }
}

constexpr double kC3Hz = 130.8128, kC5Hz = 523.2511;

// Hosts send controller 123 to clear hung notes (a stop button, a panic command).
TEST_F (SynthProcessor, AllNotesOffReleasesTheChannelsNotesAsTheirNoteOffsWould)
{
    std::vector<float> outputs[2];
    for (const bool panic : {false, true})
    {
        SCOPED_TRACE (panic ? "controller 123" : "note-offs");
        processor.reset();
        EngineRandom::resetTo();
        auto& p = makeProcessor();
        p.prepareToPlay (44100.0, 256);
        playSines (p, 500.0f);

        auto chord = notesOn ({48, 52, 55});
        chord.addEvent (juce::MidiMessage::noteOn (2, 72, (juce::uint8)100), 0);
        auto out = render (p, chord, 40);

        juce::MidiBuffer release;
        if (panic)
            release.addEvent (juce::MidiMessage::allNotesOff (1), 100);
        else
            for (const int note : {48, 52, 55})
                release.addEvent (juce::MidiMessage::noteOff (1, note), 100);
        const auto after = render (p, release, 260); // 1.5 s
        out.insert (out.end(), after.begin(), after.end());

        const std::vector<float> tail (after.end() - 8192, after.end());
        EXPECT_LT (toneAmplitude (tail, 44100.0, kC3Hz), 1.0e-4);
        EXPECT_GT (toneAmplitude (tail, 44100.0, kC5Hz), 0.01); // channel 2 plays on
        EXPECT_FALSE (p.getDummySynth().isNoteHeld (48));
        EXPECT_TRUE (p.getDummySynth().isNoteHeld (72));
        outputs[panic ? 1 : 0] = std::move (out);
    }
    EXPECT_EQ (outputs[0], outputs[1]);
}

// Controller 120 silences at once: the voices ramp out over a few milliseconds, so the step
// between neighbouring samples never exceeds the held sound's own, even for a low sine.
TEST_F (SynthProcessor, AllSoundOffSilencesEveryVoiceAtOnceWithoutAClick)
{
    auto& p = makeProcessor();
    p.prepareToPlay (48000.0, 256);
    playSines (p, 5000.0f);

    auto chord = notesOn ({36, 43, 48});
    chord.addEvent (juce::MidiMessage::noteOn (2, 72, (juce::uint8)110), 0);
    auto out = render (p, chord, 60);
    const auto held = out.size();
    juce::MidiBuffer soundOff;
    soundOff.addEvent (juce::MidiMessage::allSoundOff (1), 77);
    const auto after = render (p, soundOff, 20);
    out.insert (out.end(), after.begin(), after.end());

    const auto ownStep = largestStep (out, held / 2, held);
    ASSERT_GT (ownStep, 0.0);
    EXPECT_LE (largestStep (out, held, out.size()), 1.2 * ownStep);

    // Silent 10 ms after the message, on every channel: the engine's voices have no channel.
    const auto silentFrom = held + 77 + 480;
    EXPECT_TRUE (std::all_of (out.begin() + (std::ptrdiff_t)silentFrom, out.end(),
                              [] (float x) { return x == 0.0f; }));
    EXPECT_EQ (p.getDummySynth().countHeldNotes(), 0);

    // The next note plays, and its note-off releases it.
    const auto next = render (p, notesOn ({60}), 20);
    EXPECT_GT (rms (next), 1.0e-3);
    EXPECT_TRUE (p.getDummySynth().isNoteHeld (60));
}

TEST_F (SynthProcessor, SoundOffGivesSilenceAndLeavesTheMidiAlone)
{
    auto& p = makeProcessor();
    p.prepareToPlay (44100.0, 256);
    render (p, notesOn ({60}), 10);

    p.setSoundOff (true);
    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    buffer.setSample (0, 3, 1.0f);
    auto midi = notesOn ({67});
    p.processBlock (buffer, midi);
    EXPECT_EQ (buffer.getMagnitude (0, 256), 0.0f);
    EXPECT_EQ (midi.getNumEvents(), 1);
    EXPECT_FALSE (p.getDummySynth().isNoteHeld (67));

    p.setSoundOff (false);
    const auto after = render (p, {}, 4);
    EXPECT_EQ (peak (after), 0.0); // the reset dropped the note that was sounding
}

// One output channel carries the average of the engine's two, once through the master gain.
TEST_F (SynthProcessor, MonoOutputIsTheAverageOfTheStereoPair)
{
    auto renderWith = [this] (int numChannels, std::vector<float>* right)
    {
        auto& p = makeProcessor();
        p.prepareToPlay (48000.0, 70); // not a multiple of the 32-sample chunk
        EngineRandom::resetTo();
        return render (p, notesOn ({48, 55, 62}), 30, numChannels, 70, right);
    };

    std::vector<float> right;
    const auto left = renderWith (2, &right);
    const auto mono = renderWith (1, nullptr);

    ASSERT_EQ (mono.size(), left.size());
    EXPECT_GT (rms (mono), 1.0e-3);
    for (size_t i = 0; i < mono.size(); ++i)
        ASSERT_FLOAT_EQ (mono[i], 0.5f * (left[i] + right[i])) << i;
}

TEST_F (SynthProcessor, MidiActivityTogglesOnlyForBlocksWithMidi)
{
    auto& p = makeProcessor();
    p.prepareToPlay (44100.0, 256);
    const auto initial = p.getMidiActivityValue().getValue();

    render (p, {}, 3);
    pumpMessages (60);
    EXPECT_TRUE (p.getMidiActivityValue().getValue().equalsWithSameType (initial));

    render (p, notesOn ({60}), 1);
    pumpMessages (60);
    EXPECT_NE ((bool)p.getMidiActivityValue().getValue(), (bool)initial);
}

TEST_F (SynthProcessor, LoadStaysFiniteAndStartsAtZero)
{
    auto& p = makeProcessor();
    p.prepareToPlay (44100.0, 256);
    render (p, {}, 1);
    EXPECT_EQ (p.getCpuLoadPercent(), 0.0f);

    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    p.processBlock (empty, midi);
    render (p, notesOn ({60}), 10);
    EXPECT_TRUE (std::isfinite (p.getCpuLoadPercent()));
    EXPECT_GE (p.getCpuLoadPercent(), 0.0f);
    EXPECT_LE (p.getCpuLoadPercent(), 100.0f);
}

TEST_F (SynthProcessor, TurningAKnobMarksTheSoundModifiedButTheWheelsDoNot)
{
    auto& p = makeProcessor();
    int refreshes = 0;
    struct Counter : juce::Value::Listener
    {
        int& count;
        explicit Counter (int& c) : count (c) {}
        void valueChanged (juce::Value&) override { ++count; }
    } counter (refreshes);
    p.getRefreshValue().addListener (&counter);

    parameter ("PitchBend").setValueNotifyingHost (0.75f);
    p.getParameterState().copyState(); // what the tree's timer does
    pumpMessages (20);
    EXPECT_FALSE (p.isPresetModified());

    parameter ("Osc1 Level").setValueNotifyingHost (0.3f);
    p.getParameterState().copyState();
    pumpMessages (20);
    EXPECT_TRUE (p.isPresetModified());
    EXPECT_EQ (refreshes, 2);
    // The block alone writes the engine: the tree's change waits for it.
    EXPECT_NE (engineValueOf ("Osc1 Level"), 0.3f);
    render (p, {}, 1);
    EXPECT_NEAR (engineValueOf ("Osc1 Level"), 0.3f, 1.0e-6f);

    parameter ("Mod-Wheel").setValueNotifyingHost (0.5f);
    p.getParameterState().copyState();
    EXPECT_TRUE (p.isPresetModified());
    p.getRefreshValue().removeListener (&counter);
}

// What the host or the editor changes while a load settles is an edit like any other: the next
// block hands it to the engine, and every save from then on holds it (one made before that block
// too); only the modified mark waits for the phase to end. The wheels act at once.
TEST_F (SynthProcessor, ChangesWhileALoadSettlesReachTheEngineAndEverySave)
{
    auto& p = makeProcessor();
    const int level = engineIndexOf ("Osc1 Level");
    const auto savedLevel = [&p]
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int)block.getSize());
        return xml->getChildByName ("EngineData")->getChildByName ("CommonData")->getDoubleAttribute ("Osc1Level");
    };

    p.loadPreset ({}); // starts the loading phase even without a file
    ASSERT_TRUE (p.isLoadInProgress());

    parameter ("Osc1 Level").setValueNotifyingHost (0.6f);
    parameter ("PitchBend").setValueNotifyingHost (1.0f);
    p.getParameterState().copyState();
    const double savedAtOnce = savedLevel();

    render (p, {}, 1);
    EXPECT_NEAR (engineValueOf ("Osc1 Level"), 0.6f, 1.0e-6f);
    EXPECT_DOUBLE_EQ (savedAtOnce, p.getAnalogEngine().getParameterValue (level));
    EXPECT_GT (p.getAnalogEngine().getPitchBend(), 0.0f);
    EXPECT_FALSE (p.isPresetModified());

    ASSERT_TRUE (pumpUntil ([&] { return !p.isLoadInProgress(); })); // the loading phase ends
    render (p, {}, 1);
    EXPECT_NEAR (engineValueOf ("Osc1 Level"), 0.6f, 1.0e-6f);
    EXPECT_DOUBLE_EQ (savedLevel(), p.getAnalogEngine().getParameterValue (level));
}

// Lower layers have no editor of their own: without a factory every editor is the generic one.
TEST_F (SynthProcessor, WithoutAnEditorFactoryEveryEditorIsTheGenericOne)
{
    auto& p = makeProcessor();
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getEditorFactory(), nullptr);
    for (int i = 0; i < 2; ++i)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditor());
        EXPECT_NE (dynamic_cast<juce::GenericAudioProcessorEditor*> (editor.get()), nullptr);
    }
}

/** Records what the processor asks of its factory. */
class RecordingEditorFactory : public KQPluginCore::EditorFactory
{
public:
    struct Log
    {
        int editors = 0;
        juce::Array<juce::File> pictureFiles;
        juce::StringArray versionTexts;
    };

    explicit RecordingEditorFactory (Log& logToUse) : log (logToUse) {}

    juce::AudioProcessorEditor* createEditor (KQPluginCore::AudioProcessorBase& processor) override
    {
        ++log.editors;
        return new juce::GenericAudioProcessorEditor (processor);
    }

    void showSplashScreen (const juce::File& pictureFile, const juce::String& versionText) override
    {
        log.pictureFiles.add (pictureFile);
        log.versionTexts.add (versionText);
    }

private:
    Log& log;
};

// The splash comes with a processor's first editor only, with the resources folder's picture;
// a second processor shows it again.
TEST_F (SynthProcessor, EditorsComeFromTheFactoryAndOnlyTheFirstBringsTheSplash)
{
    const auto splashFile =
        home.getFolder().getChildFile ("opt/Kestrovan/Quorlin/Resources/Images/Splash.png");
    ASSERT_TRUE (splashFile.getParentDirectory().createDirectory());
    {
        juce::Image picture (juce::Image::ARGB, 30, 20, true);
        juce::FileOutputStream out (splashFile);
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, out));
    }

    RecordingEditorFactory::Log log;
    for (int processorNumber = 1; processorNumber <= 2; ++processorNumber)
    {
        auto& p = makeProcessor();
        p.setEditorFactory (std::make_unique<RecordingEditorFactory> (log));
        for (int i = 0; i < 2; ++i)
        {
            std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditor());
            EXPECT_NE (editor, nullptr);
        }

        EXPECT_EQ (log.editors, 2 * processorNumber);
        ASSERT_EQ (log.pictureFiles.size(), processorNumber);
        EXPECT_EQ (log.pictureFiles.getLast(), splashFile);
        EXPECT_EQ (log.versionTexts[processorNumber - 1], "Version 1.0.1+128");
    }
}

// NaN from a host passes the framework's clamp: the wheels keep their place instead of turning
// it into a whole number, which it has none of.
TEST_F (SynthProcessor, WheelsIgnoreAHostsNaN)
{
    auto& p = makeProcessor();
    p.prepareToPlay (44100.0, 256);
    auto& engine = p.getAnalogEngine();
    parameter ("PitchBend").setValueNotifyingHost (0.75f);
    parameter ("Mod-Wheel").setValueNotifyingHost (0.5f);
    render (p, {}, 1);
    const float bend = engine.getPitchBend(), wheel = engine.getModWheel();
    ASSERT_GT (bend, 0.0f);

    parameter ("PitchBend").setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
    parameter ("Mod-Wheel").setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
    const auto out = render (p, notesOn ({60}), 20);
    EXPECT_EQ (engine.getPitchBend(), bend);
    EXPECT_EQ (engine.getModWheel(), wheel);
    EXPECT_TRUE (allFinite (out));
    EXPECT_GT (rms (out), 1.0e-3);
}

// Some hosts create plug-ins on threads with small stacks: building the processor must not put
// an engine (about 250 KB) on the stack. With it there, 192 KB were not enough.
TEST_F (SynthProcessor, BuildsOnAThreadWithASmallStack)
{
    struct Builder final : juce::Thread
    {
        Builder() : juce::Thread ("Small stack", 128 * 1024) {}

        void run() override
        {
            const juce::MessageManagerLock lock (this);
            if (lock.lockWasGained())
                built = std::make_unique<AnalogPluginProcessor>() != nullptr;
        }

        std::atomic<bool> built{false};
    } builder;

    ASSERT_TRUE (builder.startThread());
    for (int waited = 0; builder.isThreadRunning() && waited < 10000; waited += 10)
        pumpMessages (10);
    EXPECT_TRUE (builder.built);
}
} // namespace
} // namespace quorlin::test
