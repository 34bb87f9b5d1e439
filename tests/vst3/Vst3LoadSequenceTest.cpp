// Loads meeting the host's calls as DAWs make them: a program picked on the thread that bounces,
// a host's change right after its program pick, a restore followed at once by a MIDI program
// change, a host's edits while no audio runs, and a chord on the very sample of a program change.
// The built module is hosted through the framework's VST3 host with the repository's factory bank.
#include "tests/vst3/Vst3HostFixture.h"

#include "plugin_core/processor/MessageThreadLink.h"

#include "tests/support/AudioAnalysis.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

namespace quorlin::test
{
namespace
{
constexpr int kOrgan = 3; // "Analog Organ": it sounds as long as a key is down
constexpr int kSequenceBlockSize = 512;

juce::MidiBuffer chord (bool on, int position = 0)
{
    juce::MidiBuffer midi;
    for (const int note : {48, 55, 64})
        midi.addEvent (on ? juce::MidiMessage::noteOn (1, note, (juce::uint8)100) : juce::MidiMessage::noteOff (1, note),
                       position);
    return midi;
}

/** The quietest 10 ms of `out` between `from` and `to` (samples), in dB. */
double quietestDb (const std::vector<float>& out, size_t from, size_t to)
{
    const size_t window = 441;
    double quietest = 0.0;
    for (size_t start = from; start + window <= to && start + window <= out.size(); start += window)
        quietest = std::min (quietest, gainToDb (rms (out.data() + start, window)));
    return quietest;
}

/** Where blocks render: on a thread of the host's at the pace of real time while this (the host's
    message) thread pumps, as fast as they render on this thread with the message loop idle, or on
    a worker of the host's with the message loop idle. */
enum class Render
{
    playback,
    bounce,
    workerBounce
};

std::vector<float> render (juce::AudioPluginInstance& plugin, int numBlocks, Render mode, const BlockHook& hook)
{
    if (mode != Render::workerBounce)
        return renderBlocks (plugin, numBlocks, mode == Render::playback, hook, kSequenceBlockSize);
    std::vector<float> out;
    std::thread worker ([&] { out = renderBlocks (plugin, numBlocks, false, hook, kSequenceBlockSize); });
    worker.join();
    return out;
}

const char* nameOf (Render mode)
{
    return mode == Render::playback ? "Playback" : mode == Render::bounce ? "Bounce" : "WorkerBounce";
}

class Vst3LoadSequence : public HostedModuleTest
{
};

//==============================================================================
// A host bouncing on its main thread picks a program there and bounces at once: the bounce plays
// the program from its first block, the chord held from that block sounds to its end, and the
// host's automation written after the pick is what plays and is saved. (Not the start-up sound's
// level: until the module's message thread tells the host the program's values, the framework's
// wrapper still holds the start-up value for its controller, and a host change to that very value
// reaches nothing; the module's telling then replaces it in the host. A limit of the framework.)
TEST_F (Vst3LoadSequence, AProgramPickedOnTheBouncingThreadPlaysFromTheNextBlock)
{
    auto plugin = startedInstance (kSequenceBlockSize);
    ASSERT_NE (plugin, nullptr);
    render (*plugin, 4, Render::bounce, [] (int, juce::MidiBuffer&) {}); // this thread rendered last

    plugin->setCurrentProgram (kOrgan);
    const int level = engineIndexOf ("Osc1 Level");
    auto& osc1Level = *plugin->getParameters()[level];
    const float hostLevel = normalisedFor (level, -2.0f);
    constexpr int kBlocks = 60;
    const auto out = render (*plugin, kBlocks, Render::bounce,
                             [&] (int block, juce::MidiBuffer& midi)
                             {
                                 if (block == 0)
                                     midi = chord (true);
                                 if (block == 2)
                                     osc1Level.setValueNotifyingHost (hostLevel);
                             });

    EXPECT_NEAR (savedValueOf (*plugin, "Amp1 Level"), factoryValue ("Analog Organ", "Amp1 Level"), 0.01);
    EXPECT_GT (quietestDb (out, 4096, out.size()), -60.0) << "the chord held from the first block";
    EXPECT_NEAR (savedValueOf (*plugin, "Osc1 Level"), -2.0, 0.01) << "saved after the bounce";
    // Not a wait for anything: time for the host to pass on what it holds and for a late
    // telling of the program's values to arrive, neither of which may move the value.
    runDispatchLoopUntil (500);
    render (*plugin, 4, Render::bounce, [] (int, juce::MidiBuffer&) {});
    EXPECT_NEAR (savedValueOf (*plugin, "Osc1 Level"), -2.0, 0.01) << "saved once the message thread ran";
    EXPECT_NEAR (engineValueFor (level, osc1Level.getValue()), -2.0, 0.01) << "shown by the host";
    EXPECT_EQ (savedBy (*plugin).presetName, "Analog Organ");
    plugin->releaseResources();
}

// A host's change made shortly after its program pick, audio playing, stands: heard, saved and
// shown. Each pick's change sets a value the host's controller does not hold yet: one it holds
// already changes nothing there and reaches the module only with a block, which a loaded host
// may gather only after the module told it the program's value.
TEST_F (Vst3LoadSequence, AHostChangeRightAfterAPickStands)
{
    auto plugin = startedInstance (kSequenceBlockSize);
    ASSERT_NE (plugin, nullptr);
    RealTimeAudio audio (*plugin, 44100.0, kSequenceBlockSize);
    const int volume = engineIndexOf ("Master Volume");
    auto& parameter = *plugin->getParameters()[volume];

    const int delaysMs[] = {0, 20, 50, 100};
    for (size_t i = 0; i < std::size (delaysMs); ++i)
    {
        const int delayMs = delaysMs[i];
        const float db = -37.0f + 6.0f * (float)i;
        SCOPED_TRACE (juce::String (delayMs) + " ms after the pick");
        plugin->setCurrentProgram (i % 2 == 0 ? kOrgan : 7);
        if (delayMs > 0)
            runDispatchLoopUntil (delayMs);
        parameter.setValueNotifyingHost (normalisedFor (volume, db));
        const int blocks = audio.getNumBlocks();
        ASSERT_TRUE (pumpUntil ([&] { return audio.getNumBlocks() > blocks + 60; }));
        EXPECT_NEAR (savedValueOf (*plugin, "Master Volume"), db, 0.01);
        EXPECT_NEAR (engineValueFor (volume, parameter.getValue()), db, 0.01) << "shown by the host";
    }
    audio.stop();
    plugin->releaseResources();
}

//==============================================================================
// A host rendering on its main thread picks a program there; the module takes it on that thread
// and tells the host its values later, from its own message thread. The host then sets Osc1
// Waveform there and renders: its value is what plays, what is saved and what it shows, though
// the module told the host that very value before.
class Vst3HostChangeAfterAPickOnTheRenderingThread : public Vst3LoadSequence
{
protected:
    void SetUp() override
    {
        Vst3LoadSequence::SetUp();
        plugin = startedInstance (kSequenceBlockSize);
        ASSERT_NE (plugin, nullptr);
        waveform = engineIndexOf ("Osc1 Waveform");
        for (int i = 0; i < plugin->getNumPrograms(); ++i)
            waveforms.push_back (factoryValue (plugin->getProgramName (i), "Osc1 Waveform"));
        render (*plugin, 2, Render::bounce, [] (int, juce::MidiBuffer&) {}); // this thread renders
    }

    void TearDown() override
    {
        if (plugin != nullptr)
            plugin->releaseResources();
        plugin.reset();
        Vst3LoadSequence::TearDown();
    }

    juce::AudioProcessorParameter& parameter() { return *plugin->getParameters()[waveform]; }
    double shown() { return engineValueFor (waveform, parameter().getValue()); }

    /** A program other than those in `others`, the start-up program among them, whose waveform
        `matches` (or not) `value`; -1 when there is none. */
    int programWhere (double value, bool matches, std::initializer_list<int> others) const
    {
        for (int i = 0; i < (int)waveforms.size(); ++i)
            if ((waveforms[(size_t)i] == value) == matches && i != kStartupProgram &&
                std::find (others.begin(), others.end(), i) == others.end())
                return i;
        return -1;
    }

    /** Picks `program` and waits, without letting this thread pass anything on, until the host
        shows the program's waveform: the module told it. */
    void pickAndWaitForTheTelling (int program)
    {
        plugin->setCurrentProgram (program);
        const auto deadline = juce::Time::getMillisecondCounter() + 10000;
        while (shown() != waveforms[(size_t)program] && juce::Time::getMillisecondCounter() < deadline)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        ASSERT_EQ (shown(), waveforms[(size_t)program]);
    }

    /** The host sets the waveform and renders two blocks, all on this thread. */
    void setWithBlocks (double value)
    {
        render (*plugin, 2, Render::bounce,
                [&] (int block, juce::MidiBuffer&)
                {
                    if (block == 0)
                        parameter().setValueNotifyingHost (normalisedFor (waveform, (float)value));
                });
    }

    /** The waveform found where `what` says. Under the thread sanitizer, whose slowdown outlasts
        the windows the module gives the host's timer (a value it told may come back for 300 ms),
        it is printed, not asserted, as the model sessions' outcomes are there: that run is for the
        sanitizer's own reports. */
    static void expectWaveform (double found, double expected, const juce::String& what)
    {
#if defined(__SANITIZE_THREAD__)
        if (found != expected)
            std::printf ("%s: waveform %g, expected %g (not asserted under the thread sanitizer)\n",
                         what.toRawUTF8(), found, expected);
#else
        EXPECT_EQ (found, expected) << what;
#endif
    }

    void expectEverywhere (double value, int program)
    {
        const auto agrees = [&] (const juce::String& when)
        {
            const auto saved = savedBy (*plugin);
            expectWaveform (saved.values.at ("Osc1Waveform"), value, when);
            // The state's copy is the host parameter's plain value, linear over the engine's range.
            const auto& record = engineTable().getParameterRecord (waveform);
            const auto stored = (float)((saved.parameters.at ("Osc1 Waveform") - record.getMinimum()) /
                                        (record.getMaximum() - record.getMinimum()));
            expectWaveform (engineValueFor (waveform, stored), value, when + ": the state's copy");
            expectWaveform (shown(), value, when + ": shown by the host");
            EXPECT_EQ (saved.presetName, plugin->getProgramName (program)) << when;
        };
        ASSERT_TRUE (
            pumpUntil ([&] { return savedBy (*plugin).presetName == plugin->getProgramName (program); }));
        // Time for the host to pass on what it holds and for the module to tell the pick's values.
        runDispatchLoopUntil (400);
        agrees ("without audio");
        render (*plugin, 8, Render::bounce, [] (int, juce::MidiBuffer&) {});
        runDispatchLoopUntil (100);
        agrees ("after audio");
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    int waveform = 0;
    std::vector<double> waveforms; // by program
};

// The module told the host waveform `a` for a program, the host rendered and restores a state
// saved with it at once; the pick on the rendering thread puts `b` in place, which the module
// tells the host, and the host sets `a`. (A host setting `a` before that telling reached it ends
// with the plug-in's edit to `b` as its own last value, which it shows and sends: then `b` is
// what must play and be saved, and this case is not that one.)
TEST_F (Vst3HostChangeAfterAPickOnTheRenderingThread, BackToTheRestoredValueToldBefore)
{
    const int first = programWhere (waveforms[kStartupProgram], false, {});
    ASSERT_GE (first, 0);
    const double a = waveforms[(size_t)first];
    const int second = programWhere (a, false, {first});
    ASSERT_GE (second, 0);

    pickAndWaitForTheTelling (first);
    render (*plugin, 2, Render::bounce, [] (int, juce::MidiBuffer&) {}); // `a` sent with a block
    restore (*plugin, stateOf (*plugin));
    pickAndWaitForTheTelling (second);
    setWithBlocks (a);
    expectEverywhere (a, second);
}

// The module told the host waveform `a` for a program, which the host holds to pass on; the pick
// on the rendering thread puts `b` in place, and the host sets `b` before the module told it. The
// parameter holds `b` already, so the host's change reaches the module unseen; `a` passed on
// afterwards is the module's own value coming back, not the host's.
TEST_F (Vst3HostChangeAfterAPickOnTheRenderingThread, ToThePicksValueWhileAToldValueWaits)
{
    const int first = programWhere (waveforms[kStartupProgram], false, {});
    ASSERT_GE (first, 0);
    const int second = programWhere (waveforms[(size_t)first], false, {first});
    ASSERT_GE (second, 0);
    const double b = waveforms[(size_t)second];

    pickAndWaitForTheTelling (first);
    plugin->setCurrentProgram (second);
    setWithBlocks (b);
    expectEverywhere (b, second);
}

// The module told the host waveform `a` for a program; the host restores a state saved before
// the pick, at once, and sets `a` with its next blocks: through its controller first, then with
// the block itself.
TEST_F (Vst3HostChangeAfterAPickOnTheRenderingThread, BackToTheValueToldBeforeARestore)
{
    const int first = programWhere (waveforms[kStartupProgram], false, {});
    ASSERT_GE (first, 0);
    const double a = waveforms[(size_t)first];
    const auto state = stateOf (*plugin); // the start-up program's, without `a`

    pickAndWaitForTheTelling (first);
    restore (*plugin, state);
    setWithBlocks (a);
    expectEverywhere (a, kStartupProgram);
}

// The module told the host waveform `a` for a program, which the host keeps flagged for its next
// block; it restores a state saved before the pick (reading the state's waveform back into that
// copy, still flagged), picks another program and renders at once, before the module told it the
// pick's values. The block brings the restored waveform, the module's own value: the pick's
// stands.
TEST_F (Vst3HostChangeAfterAPickOnTheRenderingThread, ARestoredValueSentWithTheBlockAfterAPickLeavesThePick)
{
    const double restored = waveforms[kStartupProgram];
    const int first = programWhere (restored, false, {});
    ASSERT_GE (first, 0);
    const int second = programWhere (restored, false, {first});
    ASSERT_GE (second, 0);
    const auto state = stateOf (*plugin);

    pickAndWaitForTheTelling (first);
    restore (*plugin, state);
    plugin->setCurrentProgram (second);
    render (*plugin, 2, Render::bounce, [] (int, juce::MidiBuffer&) {});
    expectEverywhere (waveforms[(size_t)second], second);
}

// The module told the host waveform `a` for a program, which the host passes on at its next
// timer tick; the host sets the start-up program's waveform through its controller, then `a`
// again with its next blocks, all on the thread it renders on. The host had `a` before its own
// change, so it sends its blocks its change and then `a` as its own: `a` stands, though arriving
// through the controller first it may as well be the module's told value.
TEST_F (Vst3HostChangeAfterAPickOnTheRenderingThread, AwayThroughTheControllerAndBackWithABlock)
{
    const int first = programWhere (waveforms[kStartupProgram], false, {});
    ASSERT_GE (first, 0);
    const double a = waveforms[(size_t)first];

    pickAndWaitForTheTelling (first);
    runDispatchLoopUntil (50); // a tick of the host's timer: it passes `a` on, to no effect
    parameter().setValueNotifyingHost (normalisedFor (waveform, (float)waveforms[kStartupProgram]));
    setWithBlocks (a);
    expectEverywhere (a, first);
}

//==============================================================================
struct RestoreCase
{
    const char* name;
    Render render;
};

class Vst3RestoreThenProgramChange : public Vst3LoadSequence, public ::testing::WithParamInterface<RestoreCase>
{
};

// The host restores a project and the next block carries a MIDI program change: the program is
// what plays, what the module names and saves, and the host's program.
TEST_P (Vst3RestoreThenProgramChange, NamesAndSavesTheProgram)
{
    const auto c = GetParam();
    juce::MemoryBlock project;
    int piano = -1;
    {
        auto source = startedInstance (kSequenceBlockSize);
        ASSERT_NE (source, nullptr);
        for (int i = 0; i < source->getNumPrograms(); ++i)
            if (source->getProgramName (i) == "Electric Piano")
                piano = i;
        ASSERT_GE (piano, 0);
        source->setCurrentProgram (piano);
        ASSERT_TRUE (pumpUntil ([&] { return savedBy (*source).presetName == "Electric Piano"; }));
        project = stateOf (*source);
        source->releaseResources();
    }

    for (int run = 0; run < 3; ++run)
    {
        SCOPED_TRACE ("run " + juce::String (run));
        auto plugin = startedInstance (kSequenceBlockSize);
        ASSERT_NE (plugin, nullptr);
        render (*plugin, 2, c.render, [] (int, juce::MidiBuffer&) {});
        restore (*plugin, project);
        render (*plugin, 8, c.render,
                [] (int block, juce::MidiBuffer& midi)
                {
                    if (block == 0)
                        midi.addEvent (juce::MidiMessage::programChange (1, kOrgan), 0);
                });
        const double organ = factoryValue ("Analog Organ", "Amp1 Level");
        EXPECT_NEAR (savedValueOf (*plugin, "Amp1 Level"), organ, 0.01) << "saved at once";
        runDispatchLoopUntil (600);
        const auto saved = savedBy (*plugin);
        EXPECT_NEAR (saved.values.at ("Amp1Level"), organ, 0.01);
        EXPECT_EQ (saved.presetName, "Analog Organ");
        EXPECT_EQ (saved.presetIndex, kOrgan);
        EXPECT_EQ (plugin->getCurrentProgram(), kOrgan);
        plugin->releaseResources();
    }
}

INSTANTIATE_TEST_SUITE_P (Hosts, Vst3RestoreThenProgramChange,
                          ::testing::Values (RestoreCase{"Playback", Render::playback},
                                             RestoreCase{"Bounce", Render::bounce},
                                             RestoreCase{"WorkerBounce", Render::workerBounce}),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

// The other order: a block plays a MIDI program change and the host restores, at once, a project
// whose preset is the user's. The user's preset plays and is named; the host's program stays the
// program that played last, as after any user preset.
// The host bounces on after the restore, its message loop turning between blocks. When the module
// tells the program just before the restore (a loaded machine), the host may pass the program's
// values on to its controller after the restore, where they may as well be the host's own changes:
// only the host's next blocks show they are not, and with no audio at all the host's value wins.
TEST_F (Vst3LoadSequence, AProgramChangeThenARestoreOfAUserPresetLeavesTheHostOnTheProgram)
{
    writeUserPreset ("User", "Mine", {{"Filter1 Frequency", 205.0f}});
    juce::MemoryBlock project;
    {
        auto source = startedInstance (kSequenceBlockSize);
        ASSERT_NE (source, nullptr);
        render (*source, 1, Render::bounce,
                [] (int, juce::MidiBuffer& midi) { midi.addEvent (juce::MidiMessage::programChange (1, kFirstUserPosition), 0); });
        ASSERT_TRUE (pumpUntil ([&] { return savedBy (*source).presetName == "Mine"; }));
        project = stateOf (*source);
        source->releaseResources();
    }

    auto plugin = startedInstance (kSequenceBlockSize);
    ASSERT_NE (plugin, nullptr);
    render (*plugin, 2, Render::bounce, [] (int, juce::MidiBuffer&) {});
    render (*plugin, 1, Render::bounce,
            [] (int, juce::MidiBuffer& midi) { midi.addEvent (juce::MidiMessage::programChange (1, kOrgan), 0); });
    restore (*plugin, project);
    for (int turn = 0; turn < 30; ++turn)
    {
        runDispatchLoopUntil (20);
        render (*plugin, 1, Render::bounce, [] (int, juce::MidiBuffer&) {});
    }

    const auto saved = savedBy (*plugin);
    EXPECT_EQ (saved.presetName, "Mine");
    EXPECT_NEAR (saved.values.at ("Filter1Frequency"), 205.0, 0.01);
    EXPECT_EQ (plugin->getCurrentProgram(), kOrgan);
    plugin->releaseResources();
    PresetPaths::getPresetsFolder().getChildFile ("User").deleteRecursively();
}

//==============================================================================
// A block plays a MIDI program change; the module follows it on its own message thread and tells
// the host, which keeps a copy for its controller until its main thread's next turn. Another
// program change plays before that turn: the copy handed on then (first thing in a save, or at
// the turn) is the module's own and must not select the first program over the second. Whether
// the module's thread tells the second program first is its timing: a few rounds.
TEST_F (Vst3LoadSequence, AToldProgramHandedBackLateLeavesTheLaterProgramChange)
{
    const int programs[] = {kOrgan, 6, 10};
    auto plugin = startedInstance (kSequenceBlockSize);
    ASSERT_NE (plugin, nullptr);
    const auto programChange = [&] (int program)
    {
        render (*plugin, 1, Render::bounce,
                [program] (int, juce::MidiBuffer& midi) { midi.addEvent (juce::MidiMessage::programChange (1, program), 0); });
    };

    for (int round = 0; round < 4; ++round)
    {
        const int first = programs[(2 * round) % 3];
        const int second = programs[(2 * round + 1) % 3];
        programChange (first);
        // The host's program shows the told one at once; its controller gets it at the next turn.
        const auto deadline = juce::Time::getMillisecondCounter() + 10000;
        while (plugin->getCurrentProgram() != first && juce::Time::getMillisecondCounter() < deadline)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        ASSERT_EQ (plugin->getCurrentProgram(), first) << round;

        programChange (second);
        (void)stateOf (*plugin);
        runDispatchLoopUntil (400);
        EXPECT_EQ (savedBy (*plugin).presetName, plugin->getProgramName (second)) << round;
        EXPECT_EQ (plugin->getCurrentProgram(), second) << round;
    }
    plugin->releaseResources();
}

// A block plays a MIDI program change and the host picks another program at once on a worker; its
// main thread passes the pick on with its next save. The module's message thread follows the
// program change at its own pace: told to the host while the module still takes the pick in
// (reading the program's file), the older program reaches the host after the pick, comes back
// from it after the save and must not select the older program over the pick. Where the message
// thread's turn falls against the pick is its timing: rounds with the pick moved across the
// thread's 20 ms tick. (Told before the host passed its pick on, the older program replaces the
// pick in the host's one copy of its program parameter: the host never passes the pick on, and
// plays and shows the older program. Such a round shows nothing of the module.)
TEST_F (Vst3LoadSequence, AHostPickRightAfterAProgramChangeStands)
{
    auto plugin = startedInstance (kSequenceBlockSize);
    ASSERT_NE (plugin, nullptr);
    int passedOn = 0;
    for (int round = 0; round < 60; ++round)
    {
        const int played = (2 * round) % kNumFactoryPresets;
        const int picked = (2 * round + 5) % kNumFactoryPresets;
        const auto pickedName = plugin->getProgramName (picked);
        render (*plugin, 1, Render::bounce, [played] (int, juce::MidiBuffer& midi)
                { midi.addEvent (juce::MidiMessage::programChange (1, played), 0); });
        std::this_thread::sleep_for (std::chrono::microseconds (333 * round));
        std::thread ([&] { plugin->setCurrentProgram (picked); }).join();
        // The pick named once is enough: what comes back afterwards is checked below.
        bool named = false;
        if (!pumpUntil ([&] { return named = named || savedBy (*plugin).presetName == pickedName; }, 1000))
        {
            EXPECT_EQ (plugin->getCurrentProgram(), played) << "round " << round << ": the pick went nowhere";
            continue;
        }
        ++passedOn;
        // Not a wait for anything: what the host kept for its controller is handed on at its main
        // thread's next turns (60 a second), and nothing of it may select another program.
        pumpFor (100);
        EXPECT_EQ (savedBy (*plugin).presetName, pickedName) << "round " << round;
        EXPECT_EQ (plugin->getCurrentProgram(), picked) << "round " << round;
    }
    EXPECT_GT (passedOn, 50);
    plugin->releaseResources();
}

//==============================================================================
/** Whether the module has told the host back a change the host made through its controller: the
    host's copy it would pass on holds that change from then on. Told on the module's message
    thread, never on the host's own. */
class ToldBack : private juce::AudioProcessorParameter::Listener
{
public:
    ToldBack (juce::AudioProcessorParameter& parameterToWatch, float valueToWatch)
        : parameter (parameterToWatch), value (valueToWatch)
    {
        parameter.addListener (this);
    }
    ~ToldBack() override { parameter.removeListener (this); }

    bool reached() const { return told.load(); }

private:
    void parameterValueChanged (int, float newValue) override
    {
        if (std::this_thread::get_id() != hostThread && std::abs (newValue - value) < 1.0e-6f)
            told.store (true);
    }
    void parameterGestureChanged (int, bool) override {}

    juce::AudioProcessorParameter& parameter;
    const float value;
    const std::thread::id hostThread = std::this_thread::get_id();
    std::atomic<bool> told{false};
};

// A host that suspends processing while the user edits: blocks stop, the host picks a program and
// sets Filter1 Frequency through its controller, away and back to the program's value. The host's
// last value is what plays, what is saved and what the host shows, before audio resumes and
// after. Also once the module's message thread had nothing to do for a while, so that it looks for
// news only four times a second, with the value set back 50 ms later, between two of those looks:
// the value set back used to be taken for the program's value coming back late, and the host's
// own display was told the value it had left. While the program's value may still be in the
// host's copy it passes on, the module tells the host its change back at once; until then the
// program's value arriving through the controller may be that copy passed on late, and is put
// back. A machine that holds the module's message thread up for longer than the 50 ms has the
// host go back only once it was told.
TEST_F (Vst3LoadSequence, HostEditsWithoutAudioStand)
{
    struct Pace
    {
        const char* name;
        int afterThePickMs;
        int awayMs;
    };
    constexpr int kQuietMs = MessageThreadLink::kQuietTicksBeforeSlowing * MessageThreadLink::kFastPumpMs;
    const Pace paces[] = {
        {"100 ms apart", 100, 100},
        {"after a quiet while, back 50 ms later", kQuietMs + MessageThreadLink::kSlowPumpMs * 5 / 2, 50}};
    const int filter = engineIndexOf ("Filter1 Frequency");
    for (const auto& pace : paces)
    {
        SCOPED_TRACE (pace.name);
        auto plugin = startedInstance (kSequenceBlockSize);
        ASSERT_NE (plugin, nullptr);
        auto& frequency = *plugin->getParameters()[filter];
        {
            RealTimeAudio audio (*plugin, 44100.0, kSequenceBlockSize);
            ASSERT_TRUE (pumpUntil ([&] { return audio.getNumBlocks() > 20; }));
        }

        plugin->setCurrentProgram (kOrgan);
        const auto programValue = (float)factoryValue ("Analog Organ", "Filter1 Frequency");
        ASSERT_NEAR (savedValueOf (*plugin, "Filter1 Frequency"), programValue, 0.01 * programValue);
        runDispatchLoopUntil (pace.afterThePickMs);
        const auto away = normalisedFor (filter, 205.76f);
        ToldBack toldBack (frequency, away);
        frequency.setValueNotifyingHost (away);
        runDispatchLoopUntil (pace.awayMs);
        // Told back at once if due at all: not when the host had passed the program's value on
        // before its save, which the module then watches no more.
        if (!toldBack.reached() && pumpUntil ([&] { return toldBack.reached(); }, 500))
            runDispatchLoopUntil (10); // the module's telling returns just after the host has it
        frequency.setValueNotifyingHost (normalisedFor (filter, programValue));

        const auto agrees = [&] (const char* when)
        {
            const auto saved = savedBy (*plugin);
            EXPECT_NEAR (saved.values.at ("Filter1Frequency"), programValue, 0.01 * programValue) << when;
            // The parameter's copy in the state is the host parameter's plain value, linear over
            // the engine's range.
            const auto& record = engineTable().getParameterRecord (filter);
            const auto stored = (float)((saved.parameters.at ("Filter1 Frequency") - record.getMinimum()) /
                                        (record.getMaximum() - record.getMinimum()));
            EXPECT_NEAR (engineValueFor (filter, stored), programValue, 0.01 * programValue)
                << when << ": the state's copy";
            EXPECT_NEAR (engineValueFor (filter, frequency.getValue()), programValue, 0.01 * programValue)
                << when << ": shown by the host";
        };
        runDispatchLoopUntil (1000);
        agrees ("without audio");
        render (*plugin, 44, Render::playback, [] (int, juce::MidiBuffer&) {});
        runDispatchLoopUntil (500);
        agrees ("after half a second of audio");
        plugin->releaseResources();
    }
}

//==============================================================================
// Audio stopped, the host picks two programs one after the other on its main thread, each told
// to the host before the next, then sets Osc1 Level through its controller to the first one's
// value. The host's copies hold the second program's value by then, so the change is the host's
// own: it plays, is saved and is shown, whether the host rendered on its main thread (which then
// both renders and calls the module outside blocks) or on an audio thread.
TEST_F (Vst3LoadSequence, AHostChangeToTheProgramValueBeforeTheLastStands)
{
    const int level = engineIndexOf ("Osc1 Level");
    for (const auto mode : {Render::bounce, Render::playback})
    {
        SCOPED_TRACE (nameOf (mode));
        auto plugin = startedInstance (kSequenceBlockSize);
        ASSERT_NE (plugin, nullptr);
        auto& osc1Level = *plugin->getParameters()[level];
        const auto shown = [&] { return engineValueFor (level, osc1Level.getValue()); };
        render (*plugin, 2, mode, [] (int, juce::MidiBuffer&) {});

        const char* const names[] = {"Acid Line", "Analog Organ"}; // Osc1 Level 3 dB, then -4 dB
        for (const auto* name : names)
        {
            int program = -1;
            for (int i = 0; i < plugin->getNumPrograms(); ++i)
                if (plugin->getProgramName (i) == name)
                    program = i;
            ASSERT_GE (program, 0) << name;
            plugin->setCurrentProgram (program);
            const double value = factoryValue (name, "Osc1 Level");
            ASSERT_TRUE (pumpUntil ([&] { return std::abs (shown() - value) < 0.01; }))
                << name << " told the host";
        }

        const double firstValue = factoryValue (names[0], "Osc1 Level");
        osc1Level.setValueNotifyingHost (normalisedFor (level, (float)firstValue));
        const auto agrees = [&] (const char* when)
        {
            EXPECT_NEAR (savedValueOf (*plugin, "Osc1 Level"), firstValue, 0.01) << when;
            EXPECT_NEAR (shown(), firstValue, 0.01) << when << ": shown by the host";
        };
        (void)pumpUntil ([&] { return std::abs (savedValueOf (*plugin, "Osc1 Level") - firstValue) < 0.01; },
                         3000);
        agrees ("without audio");
        render (*plugin, 8, mode, [] (int, juce::MidiBuffer&) {});
        // Not a wait for anything: time for a late value to arrive, which may not move it.
        runDispatchLoopUntil (500);
        agrees ("after audio resumed");
        plugin->releaseResources();
    }
}

//==============================================================================
class Vst3ChordAtAProgramChange : public Vst3LoadSequence, public ::testing::WithParamInterface<Render>
{
};

// A chord on the very sample of a MIDI program change, ahead of it in the buffer, sounds with the
// program for as long as it is held, as it does behind it.
TEST_P (Vst3ChordAtAProgramChange, SoundsWhateverItsOrderInTheBuffer)
{
    constexpr int kChangeBlock = 10, kHeldBlocks = 64;
    for (const bool chordFirst : {true, false})
    {
        SCOPED_TRACE (chordFirst ? "chord ahead of the program change" : "chord behind it");
        auto plugin = startedInstance (kSequenceBlockSize);
        ASSERT_NE (plugin, nullptr);
        const auto out = render (*plugin, kChangeBlock + kHeldBlocks + 4, GetParam(),
                                 [&] (int block, juce::MidiBuffer& midi)
                                 {
                                     if (block == kChangeBlock)
                                     {
                                         const auto programChange = juce::MidiMessage::programChange (1, kOrgan);
                                         if (!chordFirst)
                                             midi.addEvent (programChange, 0);
                                         midi.addEvents (chord (true), 0, -1, 0);
                                         if (chordFirst)
                                             midi.addEvent (programChange, 0);
                                     }
                                     if (block == kChangeBlock + kHeldBlocks)
                                         midi = chord (false);
                                 });
        const size_t start = kChangeBlock * kSequenceBlockSize + 882; // 20 ms in
        const size_t release = (kChangeBlock + kHeldBlocks) * kSequenceBlockSize;
        EXPECT_GT (quietestDb (out, start, release), -40.0);
        plugin->releaseResources();
    }
}

INSTANTIATE_TEST_SUITE_P (Hosts, Vst3ChordAtAProgramChange,
                          ::testing::Values (Render::playback, Render::bounce, Render::workerBounce),
                          [] (const auto& testCase) { return std::string (nameOf (testCase.param)); });
} // namespace
} // namespace quorlin::test
