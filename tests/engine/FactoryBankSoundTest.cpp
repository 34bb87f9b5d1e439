// Plays every factory preset through the engine with a phrase that suits it and checks what a
// listener would reject at once: broken output, clipping, a preset far too quiet or too loud
// next to the others, a DC offset that thumps at every note, and notes that never end.
#include "engine/Analog.h"
#include "tests/support/AudioAnalysis.h"
#include "tools/preset_audition/PresetPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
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
constexpr double kChordTailSeconds = 1.0;
constexpr double kChordCeilingDb = -1.0;
constexpr double kStrumSeconds = 0.02;
// When a chord starts after the engine did: free-running LFOs (the slowest of the bank turns in
// 10 s) and detuned oscillators drifting in and out of phase move a pad's peak by more than a
// decibel from one moment to the next.
constexpr double kChordStartSeconds[] = {0.0, 0.37, 1.4, 3.6};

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
// (softer chords are quieter), in three registers, and strummed, at several moments. None may
// clip the host's bus or, in the standalone program, the sound card; -1 dBFS leaves room for
// the converters' overshoot.
TEST_P (FactoryPresetSound, FullChordPeaksAtMostMinusOneDecibel)
{
    const auto file = factoryFolder().getChildFile (juce::String (GetParam()) + ".Quorlin");
    const auto root = juce::XmlDocument::parse (file);
    ASSERT_NE (nullptr, root);

    struct Chord
    {
        int lowest;
        double strumSeconds; // between one key and the next
    };
    for (const auto startSeconds : kChordStartSeconds)
        for (const auto& chord : {Chord{36, 0.0}, Chord{48, 0.0}, Chord{60, 0.0}, Chord{48, kStrumSeconds}})
        {
            auto engine = PresetPlayer::makeEngine (*root);
            ASSERT_NE (nullptr, engine);
            PresetPlayer::Phrase phrase;
            phrase.lastReleaseSeconds = startSeconds + kChordSeconds;
            const int intervals[] = {0, 7, 12, 16, 19, 24};
            for (int i = 0; i < 6; ++i)
                phrase.events.push_back (
                    {startSeconds + i * chord.strumSeconds, chord.lowest + intervals[i], kChordVelocity});
            for (const int interval : intervals)
                phrase.events.push_back ({phrase.lastReleaseSeconds, chord.lowest + interval, 0});

            const auto audio = PresetPlayer::play (*engine, phrase, kSampleRate, kChordTailSeconds);
            const auto peakDb = quorlin::test::gainToDb (
                std::max (quorlin::test::peak (audio.left), quorlin::test::peak (audio.right)));
            EXPECT_LE (peakDb, kChordCeilingDb) << "chord from key " << chord.lowest << ", strum "
                                                << chord.strumSeconds << ", at " << startSeconds << " s";
        }
}

INSTANTIATE_TEST_SUITE_P (Factory, FactoryPresetSound, ::testing::ValuesIn (factoryPresetNames()),
                          presetCaseName);
