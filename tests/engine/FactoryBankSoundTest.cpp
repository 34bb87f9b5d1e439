// Plays every factory preset through the engine with a phrase that suits it and checks what a
// listener would reject at once: broken output, clipping, a preset far too quiet or too loud
// next to the others, a DC offset that thumps at every note, and notes that never end.
#include "engine/Analog.h"
#include "engine/EngineParameterTable.h"
#include "engine/dsp/RateConverter.h"
#include "tests/support/AudioAnalysis.h"
#include "tools/preset_audition/PresetPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr double kSampleRate = 48000.0;
constexpr double kTailSeconds = 6.0;
// The longest factory release fades out within 5 s; the last second of the tail must be silent.
constexpr double kSilentAfterSeconds = 5.0;
constexpr double kSilence = 1.0e-4; // -80 dBFS

// A full chord of any preset at full velocity peaks below -1 dBFS (below), which sets each
// preset's level; over their phrases (velocities 90 to 120) the presets then lie between about
// -33 dBFS RMS (plucks and noise, whose peaks stand far above their average) and -15 (mono
// basses and leads). A preset outside this window would jump out of (or vanish under) the
// others when a user steps through them.
constexpr double kQuietestRmsDb = -34.0;
constexpr double kLoudestRmsDb = -10.0;
// Driven filters give asymmetric waves a small offset (a few thousandths); a narrow pulse
// straight to the output gives tens of thousandths, a thump at every note start and end.
constexpr double kMaxDcOffset = 0.01;

constexpr int kChordVelocity = 127;
constexpr double kChordSeconds = 2.0;
// A sound can still swell a little after its keys go up (a pad cut short in its attack, a filter
// on its way back): in this bank the loudest moment of a release comes within 0.17 s of it.
constexpr double kChordTailSeconds = 0.5;
constexpr double kChordCeilingDb = -1.0;
constexpr double kStrumSeconds = 0.02;
// When a chord starts after the engine did: free-running LFOs (the slowest of the bank turns in
// 10 s) move a pad's peak by more than a decibel from one moment to the next, and a strum's keys
// fall differently on the engine's 32-sample sub-blocks.
constexpr double kChordStartSeconds[] = {0.0, 0.37, 1.4, 3.6};
// The engine renders at 44.1 kHz whatever the host's rate and converts its sum to the host's
// rate: a chord is rendered once, at 44.1 kHz, and the engine's converter takes it to the other
// rates hosts run at most. (A host at another rate may hand the keys to the engine one 32-sample
// sub-block earlier or later, which moves a peak no more than another start time does.)
constexpr double kEngineRate = 44100.0;
constexpr double kConvertedHostRates[] = {48000.0, 96000.0};

juce::File factoryFolder()
{
    return juce::File (QUORLIN_SOURCE_DIR)
        .getChildFile ("resources")
        .getChildFile ("Presets")
        .getChildFile ("Factory");
}

std::vector<std::string> factoryPresetNames()
{
    std::vector<std::string> names;
    for (const auto& file : factoryFolder().findChildFiles (juce::File::findFiles, false, "*.Quorlin"))
        names.push_back (file.getFileNameWithoutExtension().toStdString());
    std::sort (names.begin(), names.end());
    return names;
}

std::vector<float> mono (const PresetPlayer::Stereo& audio, size_t begin, size_t end)
{
    std::vector<float> result;
    for (size_t i = begin; i < end && i < audio.left.size(); ++i)
        result.push_back (0.5f * (audio.left[i] + audio.right[i]));
    return result;
}

double peakOf (const PresetPlayer::Stereo& audio)
{
    return std::max (quorlin::test::peak (audio.left), quorlin::test::peak (audio.right));
}

/** The loudest sample once the engine's converter has taken both channels from the engine's rate
    to hostRate, from sample `from` on, a sub-block at a time into room for one sub-block's
    output, as the engine does. */
double peakAtHostRate (const PresetPlayer::Stereo& audio, size_t from, double hostRate)
{
    constexpr auto subBlock = static_cast<size_t> (Analog::kSubBlockSize);
    const auto ratio = static_cast<float> (hostRate) / static_cast<float> (kEngineRate);
    std::vector<float> converted (static_cast<size_t> (std::ceil (double (subBlock) * hostRate / kEngineRate)) + 1);
    double result = 0.0;
    for (const auto* channel : {&audio.left, &audio.right})
    {
        RateConverter converter;
        converter.design (ratio);
        for (auto position = from; position < channel->size(); position += subBlock)
        {
            auto inputCount = static_cast<int> (std::min (subBlock, channel->size() - position));
            auto outputCount = static_cast<int> (converted.size());
            converter.process (channel->data() + position, converted.data(), &inputCount, &outputCount);
            for (int i = 0; i < outputCount; ++i)
                result = std::max (result, std::abs (double (converted[static_cast<size_t> (i)])));
        }
    }
    return result;
}

/** Whether a voice's LFO follows one of the engine's free-running LFO clocks, as it does when
    it runs without retriggering. Otherwise nothing in the engine runs freely before the first
    key: keys struck together sound the same whenever they come. */
bool followsAnLfoClock (const Analog& engine)
{
    namespace Index = EngineParameterIndex;
    const auto isOn = [&engine] (int index) { return engine.getParameterValue (index) >= 0.5f; };
    return (isOn (Index::kLFO1Enabled) && !isOn (Index::kLFO1Retrig)) ||
           (isOn (Index::kLFO2Enabled) && !isOn (Index::kLFO2Retrig));
}

// "Sci-Fi Drone" runs as SciFiDrone: test names take letters and digits only.
std::string presetCaseName (const ::testing::TestParamInfo<std::string>& param)
{
    std::string name;
    for (const auto c : param.param)
        if (std::isalnum (static_cast<unsigned char> (c)))
            name += c;
    return name;
}

class FactoryPresetSound : public ::testing::TestWithParam<std::string>
{
};
} // namespace

TEST (FactoryBankSound, FindsTheWholeBank)
{
    const auto names = factoryPresetNames();
    EXPECT_GE (names.size(), 25u);
    EXPECT_NE (std::find (names.begin(), names.end(), "Quorlin Classic"), names.end());
}

TEST_P (FactoryPresetSound, PlaysCleanLevelMatchedAndFallsSilent)
{
    const auto file = factoryFolder().getChildFile (juce::String (GetParam()) + ".Quorlin");
    const auto root = juce::XmlDocument::parse (file);
    ASSERT_NE (nullptr, root);
    auto engine = PresetPlayer::makeEngine (*root);
    ASSERT_NE (nullptr, engine);

    const auto phrase =
        PresetPlayer::phraseFor (PresetPlayer::typeOf (*root), file.getFileNameWithoutExtension());
    const auto audio = PresetPlayer::play (*engine, phrase, kSampleRate, kTailSeconds);
    SCOPED_TRACE (phrase.name);

    ASSERT_TRUE (quorlin::test::allFinite (audio.left) && quorlin::test::allFinite (audio.right));
    EXPECT_LT (std::max (quorlin::test::peak (audio.left), quorlin::test::peak (audio.right)), 1.0);

    const auto releaseAt = static_cast<size_t> (phrase.lastReleaseSeconds * kSampleRate);
    const auto played = mono (audio, 0, releaseAt);
    const auto rmsDb = quorlin::test::gainToDb (quorlin::test::rms (played));
    EXPECT_GT (rmsDb, kQuietestRmsDb);
    EXPECT_LT (rmsDb, kLoudestRmsDb);

    double sum = 0.0;
    for (const auto s : played)
        sum += s;
    EXPECT_LT (std::abs (sum / double (played.size())), kMaxDcOffset);

    const auto silentFrom =
        static_cast<size_t> ((phrase.lastReleaseSeconds + kSilentAfterSeconds) * kSampleRate);
    const auto tail = mono (audio, silentFrom, audio.left.size());
    ASSERT_FALSE (tail.empty());
    EXPECT_LT (quorlin::test::peak (tail), kSilence)
        << "a voice still sounds " << kSilentAfterSeconds << " s after the last key went up";
}

// A user tries a preset with a full chord as hard as the keyboard goes: six keys at velocity 127
// (softer chords are quieter), in three registers, strummed, and the six white keys from C4 at
// once, which sum closer in pitch, at several moments and at the host rates met most. None may
// clip the host's bus or, in the standalone program, the sound card; -1 dBFS leaves room for
// the converters' overshoot.
TEST_P (FactoryPresetSound, FullChordPeaksAtMostMinusOneDecibel)
{
    const auto file = factoryFolder().getChildFile (juce::String (GetParam()) + ".Quorlin");
    const auto root = juce::XmlDocument::parse (file);
    ASSERT_NE (nullptr, root);

    using Intervals = std::array<int, 6>;
    constexpr Intervals chord{0, 7, 12, 16, 19, 24};
    constexpr Intervals whiteKeys{0, 2, 4, 5, 7, 9};
    struct Keys
    {
        const char* name;
        int lowest;
        Intervals intervals;
        double strumSeconds; // between one key and the next
    };
    const Keys shapes[] = {{"chord", 36, chord, 0.0},
                           {"chord", 48, chord, 0.0},
                           {"chord", 60, chord, 0.0},
                           {"chord", 48, chord, kStrumSeconds},
                           {"white keys", 60, whiteKeys, 0.0}};

    const auto preset = PresetPlayer::makeEngine (*root);
    ASSERT_NE (nullptr, preset);
    const auto clocked = followsAnLfoClock (*preset);
    for (const auto startSeconds : kChordStartSeconds)
        for (const auto& keys : shapes)
        {
            if (startSeconds != kChordStartSeconds[0] && keys.strumSeconds == 0.0 && !clocked)
                continue; // the same sound as at the first moment

            auto engine = PresetPlayer::makeEngine (*root);
            ASSERT_NE (nullptr, engine);
            PresetPlayer::Phrase phrase;
            phrase.lastReleaseSeconds = startSeconds + kChordSeconds;
            for (size_t i = 0; i < keys.intervals.size(); ++i)
                phrase.events.push_back ({startSeconds + double (i) * keys.strumSeconds,
                                          keys.lowest + keys.intervals[i], kChordVelocity});
            for (const int interval : keys.intervals)
                phrase.events.push_back ({phrase.lastReleaseSeconds, keys.lowest + interval, 0});

            const auto audio = PresetPlayer::play (*engine, phrase, kEngineRate, kChordTailSeconds);
            // Silence before the first key: the converters start there.
            const auto firstKey = static_cast<size_t> (startSeconds * kEngineRate);
            std::vector<std::pair<double, double>> peaks{{kEngineRate, peakOf (audio)}};
            for (const auto hostRate : kConvertedHostRates)
                peaks.emplace_back (hostRate, peakAtHostRate (audio, firstKey, hostRate));

            for (const auto& [hostRate, peak] : peaks)
                EXPECT_LE (quorlin::test::gainToDb (peak), kChordCeilingDb)
                    << keys.name << " from key " << keys.lowest << ", strum " << keys.strumSeconds << ", at "
                    << startSeconds << " s, " << hostRate << " Hz";
        }
}

INSTANTIATE_TEST_SUITE_P (Factory, FactoryPresetSound, ::testing::ValuesIn (factoryPresetNames()),
                          presetCaseName);
