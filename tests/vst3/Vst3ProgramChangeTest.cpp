// Programs as a DAW changes them: a MIDI program change in the sequence, with notes right behind
// it, in playback and in a bounce, and the host's own program pick, before audio starts too. The
// built module is hosted through the framework's VST3 host with the repository's factory bank.
#include "tests/vst3/Vst3HostFixture.h"

#include "tests/support/AudioAnalysis.h"

#include <cmath>
#include <thread>
#include <vector>

namespace quorlin::test
{
namespace
{
constexpr int kProgram = 3;       // "Analog Organ": it sounds as long as a key is down
constexpr int kChangeBlock = 10;  // the block that carries the program change, at its start
constexpr int kChordOffset = 10;  // the chord, samples after the program change
constexpr int kBlockSize = 512;
constexpr int kHeldBlocks = 128;  // 1.49 s

class Vst3ProgramChange : public HostedModuleTest
{
protected:
    /** A fresh instance plays a program change at the start of block 10 and a chord 10 samples
        later, held 1.49 s; afterwards the message thread runs until the module shows the
        program. The left channel. */
    std::vector<float> renderChordAfterAProgramChange (bool inRealTime)
    {
        auto plugin = startedInstance (kBlockSize);
        if (plugin == nullptr)
            return {};
        EXPECT_TRUE (hostedModule::restartRandomSequence());
        const auto out = renderBlocks (*plugin, kChangeBlock + kHeldBlocks + 20, inRealTime,
                                       [] (int block, juce::MidiBuffer& midi)
                                       {
                                           if (block == kChangeBlock)
                                           {
                                               midi.addEvent (juce::MidiMessage::programChange (1, kProgram), 0);
                                               for (const int note : {48, 55, 64})
                                                   midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8)100),
                                                                  kChordOffset);
                                           }
                                           if (block == kChangeBlock + kHeldBlocks)
                                               for (const int note : {48, 55, 64})
                                                   midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);
                                       });
        EXPECT_TRUE (pumpUntil ([&] { return savedBy (*plugin).presetName == plugin->getProgramName (kProgram); }));
        EXPECT_EQ (plugin->getCurrentProgram(), kProgram);
        plugin->releaseResources();
        return out;
    }
};

// A program change acts in its block, in a bounce as in playback and the same every time, and
// the chord played right behind it sounds with the new program for as long as it is held.
TEST_F (Vst3ProgramChange, AChordRightAfterItHoldsAndABounceIsThePlayback)
{
    const auto bounced = renderChordAfterAProgramChange (false);
    const auto again = renderChordAfterAProgramChange (false);
    const auto played = renderChordAfterAProgramChange (true);
    ASSERT_EQ (bounced.size(), played.size());
    EXPECT_TRUE (bounced == again) << "bounced twice";
    EXPECT_TRUE (bounced == played) << "bounced and played back";

    // From 20 ms after the chord began to its release, no 10 ms go silent.
    const size_t chord = kChangeBlock * kBlockSize + kChordOffset;
    const size_t release = (kChangeBlock + kHeldBlocks) * kBlockSize;
    const size_t window = 441;
    double quietestDb = 0.0, quietestMs = 0.0;
    for (size_t start = chord + 2 * window; start + window <= release; start += window)
    {
        const double levelDb = gainToDb (rms (bounced.data() + start, window));
        if (levelDb < quietestDb)
        {
            quietestDb = levelDb;
            quietestMs = (double)(start - chord) / 44.1;
        }
    }
    EXPECT_GT (quietestDb, -40.0) << "the chord went quiet " << quietestMs << " ms after it began";
}

//==============================================================================
struct HostChangeCase
{
    const char* name;
    int block;             // the block whose host values carry the change (-1: the controller)
    bool inRealTime;
    const char* parameter = "Filter1 Frequency"; // an engine parameter, or a macro
    bool andBack = false;                        // then at once back to the value it had, which must stand
};

class Vst3ChangeAfterAProgramChange : public Vst3ProgramChange, public ::testing::WithParamInterface<HostChangeCase>
{
};

// What the host sets after a program change stands over the program: set with the very block
// that carries the change, with a later one, or through its controller while audio plays; a
// macro the host moves stands over the program's stored position too. The other parameters
// take the program's values. So does a value the host moves away and back to between two blocks,
// which the blocks alone never see change. (What the framework's host shows is not checked:
// when told of a program change it reads every value back from its controller, and may do so
// before its own latest change has reached the controller.)
TEST_P (Vst3ChangeAfterAProgramChange, IsHeardAndSaved)
{
    const auto c = GetParam();
    const bool isMacro = juce::String (c.parameter).startsWith ("Macro");
    const float value = isMacro ? 0.125f : 0.123f; // the macro's 8 of 64 (the program stores 32)
    auto plugin = startedInstance (kBlockSize);
    ASSERT_NE (plugin, nullptr);
    auto& parameter = isMacro ? ownParameter (*plugin, c.parameter) : *plugin->getParameters()[engineIndexOf (c.parameter)];
    const float hostValue = c.andBack ? parameter.getValue() : value;
    const auto change = [&parameter, value, hostValue]
    {
        parameter.setValueNotifyingHost (value);
        parameter.setValueNotifyingHost (hostValue);
    };

    renderBlocks (*plugin, kChangeBlock + 30, c.inRealTime,
                  [&] (int block, juce::MidiBuffer& midi)
                  {
                      if (block == kChangeBlock)
                          midi.addEvent (juce::MidiMessage::programChange (1, kProgram), 0);
                      if (block == c.block)
                          change();
                      if (c.block < 0 && block == kChangeBlock + 1)
                          juce::MessageManager::callAsync (change);
                  });
    ASSERT_TRUE (pumpUntil ([&] { return savedBy (*plugin).presetName == plugin->getProgramName (kProgram); }));
    // A save names the program the block played at once; the message thread follows later,
    // taking the program's values into the parameters the host left alone and telling the host.
    const int amp1Level = engineIndexOf ("Amp1 Level");
    const double programLevel = factoryValue ("Analog Organ", "Amp1 Level");
    EXPECT_TRUE (pumpUntil ([&]
                            {
                                const float shown = plugin->getParameters()[amp1Level]->getValue();
                                return std::abs (engineValueFor (amp1Level, shown) - programLevel) < 0.01;
                            }))
        << "the host shows Amp1 Level " << engineValueFor (amp1Level, plugin->getParameters()[amp1Level]->getValue());
    // Not a wait for anything: the program's values the host was told may come back through its
    // controller while the module still watches for them (300 ms of time), and none may overturn
    // the host's change. Checked once that time has passed.
    pumpFor (400);

    if (isMacro)
    {
        EXPECT_NEAR (savedBy (*plugin).parameters[c.parameter], hostValue * 64.0, 1.0e-3);
    }
    else
    {
        const double expected = engineValueFor (engineIndexOf (c.parameter), hostValue);
        EXPECT_NEAR (savedValueOf (*plugin, c.parameter), expected, 1.0e-3 * expected);
    }
    EXPECT_NEAR (savedValueOf (*plugin, "Amp1 Level"), programLevel, 0.01);
    plugin->releaseResources();
}

INSTANTIATE_TEST_SUITE_P (
    Hosts, Vst3ChangeAfterAProgramChange,
    ::testing::Values (HostChangeCase{"InItsBlockBounced", kChangeBlock, false},
                       HostChangeCase{"InItsBlockPlayedBack", kChangeBlock, true},
                       HostChangeCase{"ThreeBlocksLater", kChangeBlock + 3, true},
                       HostChangeCase{"ThroughTheController", -1, true},
                       HostChangeCase{"MacroThreeBlocksLaterBounced", kChangeBlock + 3, false, "Macro 1"},
                       HostChangeCase{"MacroThroughTheController", -1, true, "Macro 1"},
                       HostChangeCase{"AwayAndBackBetweenBlocksBounced", kChangeBlock + 1, false,
                                      "Filter1 Frequency", true}),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
struct PickCase
{
    const char* name;
    bool afterTheStartupPreset; // otherwise picked at once after prepareToPlay
    bool fromAWorker;           // otherwise from the host's message thread
    bool inRealTime;            // audio starts at once, played back or bounced
};

class Vst3ProgramPickedBeforeAudio : public Vst3ProgramChange, public ::testing::WithParamInterface<PickCase>
{
};

// A program the host picks before the first audio block is the one that plays, and the one the
// host shows, whether the start-up preset loaded before or would load after, and whatever thread
// the host picks it on.
TEST_P (Vst3ProgramPickedBeforeAudio, IsThePlayingProgram)
{
    const auto c = GetParam();
    auto plugin = c.afterTheStartupPreset ? startedInstance (kBlockSize) : playingInstance (kBlockSize);
    ASSERT_NE (plugin, nullptr);

    if (c.fromAWorker)
        std::thread ([&] { plugin->setCurrentProgram (0); }).join();
    else
        plugin->setCurrentProgram (0);
    renderBlocks (*plugin, 20, c.inRealTime, [] (int, juce::MidiBuffer&) {});

    const int amp1Level = engineIndexOf ("Amp1 Level");
    const double level = factoryValue ("Acid Line", "Amp1 Level");
    auto& shown = *plugin->getParameters()[amp1Level];
    const auto isAcidLine = [&]
    {
        auto saved = savedBy (*plugin);
        return saved.presetName == "Acid Line" && plugin->getCurrentProgram() == 0 &&
               std::abs (saved.values["Amp1Level"] - level) < 0.01 &&
               std::abs (engineValueFor (amp1Level, shown.getValue()) - level) < 0.01;
    };
    EXPECT_TRUE (pumpUntil (isAcidLine)) << "Amp1 Level " << savedValueOf (*plugin, "Amp1 Level");
    // Not a wait for anything: nothing else may come in afterwards (the start-up preset giving
    // way, the start-up preset's values the host sends with its first block, the program's values
    // handed back through the host's controller), so a while longer than the module watches for
    // values coming back (300 ms), then blocks, and the program still plays.
    pumpFor (1000);
    renderBlocks (*plugin, 4, c.inRealTime, [] (int, juce::MidiBuffer&) {});
    EXPECT_TRUE (isAcidLine()) << "Amp1 Level " << savedValueOf (*plugin, "Amp1 Level");
    plugin->releaseResources();
}

INSTANTIATE_TEST_SUITE_P (Hosts, Vst3ProgramPickedBeforeAudio,
                          ::testing::Values (PickCase{"AfterTheStartupPreset", true, false, true},
                                             PickCase{"BeforeTheStartupPreset", false, false, true},
                                             PickCase{"FromAWorkerThenBounced", true, true, false}),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });
} // namespace
} // namespace quorlin::test
