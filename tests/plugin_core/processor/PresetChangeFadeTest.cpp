// A note held while the preset changes must not click, whatever changes it: the old sound fades
// out over a few milliseconds before the engine starts afresh. Measured in the rendered audio:
// the largest step between neighbouring samples around the change, against the largest step of
// the held sound itself.
#include "tests/plugin_core/processor/ProcessorTestSupport.h"
#include "tests/support/AudioAnalysis.h"

#include <cmath>
#include <functional>
#include <thread>

namespace quorlin::test
{
namespace
{
constexpr int kBlockSize = 256;

class PresetChangeFade : public ProcessorTest
{
protected:
    void SetUp() override
    {
        ProcessorTest::SetUp();
        // Two sounds of the default patch. The first plays a sine, so a jump to silence stands
        // far above its own steps (a bright wave's edges would hide it); the second keeps the
        // default bright wave, 6 dB louder, so nothing of the change itself is smooth.
        writePresetFile (factoryFolder(), "A Soft", {{engineIndexOf ("Osc1 Waveform"), 1.0f}});
        writePresetFile (factoryFolder(), "B Loud", {{engineIndexOf ("Osc1 Level"), 6.0f}});
    }

    /** A prepared processor playing "A Soft"; the start-up preset (not among these) has had its
        turn first. */
    AnalogPluginProcessor& prepareWithFirstPreset()
    {
        auto& p = makeProcessor();
        p.prepareToPlay (44100.0, kBlockSize);
        const auto until = juce::Time::getMillisecondCounter() + 10000;
        while (p.getPendingPresetName().isNotEmpty() && juce::Time::getMillisecondCounter() < until)
            pumpMessages (5);
        p.setCurrentProgram (0);
        EXPECT_EQ (p.getLoadedPresetName(), "A Soft");
        return p;
    }

public:
    /** Renders `numBlocks` blocks onto the end of `out`. */
    static void renderInto (juce::AudioProcessor& p, std::vector<float>& out, int numBlocks,
                            juce::MidiBuffer first = {})
    {
        const auto left = render (p, std::move (first), numBlocks, 2, kBlockSize);
        out.insert (out.end(), left.begin(), left.end());
    }

protected:
    /** The held sound's largest step over its last 4096 samples, then the largest step from the
        change on, as a ratio. `leadIn` samples before the change put it at another point of
        the held wave. `change` runs between two blocks, on the message thread; it may render
        blocks of its own into the output. */
    double jumpRatio (AnalogPluginProcessor& p, int leadIn,
                      const std::function<void (AnalogPluginProcessor&, std::vector<float>&)>& change)
    {
        std::vector<float> out;
        renderInto (p, out, 1, notesOn ({57}));
        renderInto (p, out, 40); // past the attack: a steady held sound
        if (leadIn > 0)
        {
            const auto lead = render (p, {}, 1, 2, leadIn);
            out.insert (out.end(), lead.begin(), lead.end());
        }
        const double held = largestStep (out, out.size() - 4096, out.size());
        EXPECT_GT (held, 1.0e-3) << "the held note must sound";

        const size_t changeAt = out.size();
        change (p, out);
        // Work a host thread handed over (the preset's name, its tables) lands meanwhile.
        const auto until = juce::Time::getMillisecondCounter() + 10000;
        while (p.getLoadedPresetName() != "B Loud" && juce::Time::getMillisecondCounter() < until)
            pumpMessages (5);
        renderInto (p, out, 4);
        return largestStep (out, changeAt - 1, out.size()) / held;
    }
};

struct Route
{
    const char* name;
    std::function<void (AnalogPluginProcessor&, std::vector<float>&)> change;
};

class PresetChangeRoutes : public PresetChangeFade, public ::testing::WithParamInterface<Route>
{
};

TEST_P (PresetChangeRoutes, AHeldNoteFadesInsteadOfJumping)
{
    // A click's size depends on where in the wave the change lands: try a few points spread
    // over one period of the held note (220 Hz, 200 samples).
    double worst = 0.0;
    for (const int leadIn : {0, 50, 100, 150})
    {
        auto& p = prepareWithFirstPreset();
        worst = std::max (worst, jumpRatio (p, leadIn, GetParam().change));
        EXPECT_EQ (p.getLoadedPresetName(), "B Loud") << GetParam().name;
    }
    RecordProperty ("jumpRatio", juce::String (worst, 3).toStdString());
    EXPECT_LT (worst, 1.25) << GetParam().name;
}

/** The state of "B Loud", saved by a processor of its own. */
juce::MemoryBlock loudState()
{
    AnalogPluginProcessor source;
    source.setCurrentProgram (1);
    juce::MemoryBlock block;
    source.getStateInformation (block);
    return block;
}

INSTANTIATE_TEST_SUITE_P (
    EveryRoute, PresetChangeRoutes,
    ::testing::Values (
        Route{"preset bar arrow", [] (AnalogPluginProcessor& p, std::vector<float>&) { p.selectAdjacentPreset (1); }},
        Route{"browser", [] (AnalogPluginProcessor& p, std::vector<float>&) { p.selectPreset (1.0f, "B Loud", {}); }},
        Route{"host program on the message thread",
              [] (AnalogPluginProcessor& p, std::vector<float>&) { p.setCurrentProgram (1); }},
        Route{"host program on a host thread",
              [] (AnalogPluginProcessor& p, std::vector<float>&) { std::thread ([&] { p.setCurrentProgram (1); }).join(); }},
        Route{"MIDI program change",
              [] (AnalogPluginProcessor& p, std::vector<float>& out)
              {
                  juce::MidiBuffer midi;
                  midi.addEvent (juce::MidiMessage::programChange (1, 1), 0);
                  PresetChangeFade::renderInto (p, out, 1, midi); // the message thread loads it
              }},
        Route{"host state restore on a host thread",
              [] (AnalogPluginProcessor& p, std::vector<float>&)
              {
                  const auto state = loudState();
                  std::thread ([&] { p.setStateInformation (state.getData(), (int)state.getSize()); }).join();
              }}),
    [] (const ::testing::TestParamInfo<Route>& routeInfo)
    {
        return juce::String (routeInfo.param.name).retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ")
            .toStdString();
    });

// The fade lasts its few milliseconds, then the new sound starts from silence, and a key
// played right at the change sounds with the new preset.
TEST_F (PresetChangeFade, TheNewSoundStartsFromSilenceAndKeysPlayedAtTheChangeSound)
{
    auto& p = prepareWithFirstPreset();

    std::vector<float> out;
    renderInto (p, out, 1, notesOn ({57}));
    renderInto (p, out, 40);
    const size_t changeAt = out.size();

    p.setCurrentProgram (1);
    renderInto (p, out, 1);
    const auto fadeSamples = (size_t)std::lround (44100.0 * Analog::kChangeFadeMs / 1000.0);
    // Silence right after the fade (the held note was released by the load).
    for (size_t i = changeAt + fadeSamples; i < changeAt + kBlockSize; ++i)
        ASSERT_EQ (out[i], 0.0f) << "sample " << i - changeAt << " after the change";

    // A key played while the next change fades sounds with the new preset once it is done.
    renderInto (p, out, 1, notesOn ({57}));
    renderInto (p, out, 20);
    p.setCurrentProgram (0);
    const size_t secondChange = out.size();
    renderInto (p, out, 20, notesOn ({64}));
    EXPECT_GT (p.getAnalogEngine().countSoundingVoices(), 0);
    EXPECT_GT (rms (out.data() + secondChange + 4 * kBlockSize, 8 * kBlockSize), 1.0e-3);
}

// A change made while no audio runs (a host that stopped) does not wait for the audio thread;
// the values are there at once, and the first block plays the new sound.
TEST_F (PresetChangeFade, AChangeWhileNoAudioRunsIsHeardWithTheNextBlock)
{
    auto& p = makeProcessor();
    p.prepareToPlay (44100.0, kBlockSize);
    p.setCurrentProgram (1);
    EXPECT_FLOAT_EQ (p.getAnalogEngine().getParameterValue (engineIndexOf ("Osc1 Level")), 6.0f);

    std::vector<float> out;
    renderInto (p, out, 10, notesOn ({57}));
    EXPECT_GT (rms (out), 1.0e-3);
    EXPECT_FALSE (p.getAnalogEngine().isPresetChangePending());
}
} // namespace
} // namespace quorlin::test
