#include "engine/Analog.h"

#include "engine/dsp/EngineRandom.h"
#include "engine/dsp/FastMath.h"
#include "tests/support/AudioAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <thread>
#include <utility>
#include <vector>

namespace
{
namespace Index = EngineParameterIndex;
using quorlin::test::centsBetween;
using quorlin::test::estimatePitchHz;
using quorlin::test::largestStep;
using quorlin::test::rms;
using quorlin::test::toneAmplitude;

// Test cases that carry a name print it, and name their instances after it.
template <typename Case, typename = decltype (std::declval<const Case&>().name)>
std::ostream& operator<< (std::ostream& os, const Case& c)
{
    return os << c.name;
}

const auto caseName = [] (const auto& info) { return std::string (info.param.name); };

// A key going down (velocity > 0) or up (velocity 0) at a sample position of the host stream.
struct KeyEvent
{
    int sample;
    int note;
    int velocity;
};

struct Stereo
{
    std::vector<float> left, right;
};

struct Setting
{
    int index;
    float value;
};

std::unique_ptr<Analog> makeEngine (double sampleRate, const std::vector<Setting>& settings = {})
{
    auto engine = std::make_unique<Analog>();
    for (const auto& s : settings)
        engine->setParameterValue (s.index, s.value);
    EngineRandom::resetTo();
    engine->prepare (static_cast<float> (sampleRate));
    return engine;
}

// Renders numSamples in host blocks of blockSize, sending each event before the block that
// starts at or after its position (events should sit on block boundaries to be exact).
Stereo renderEvents (Analog& engine, std::vector<KeyEvent> events, int numSamples, int blockSize = 512)
{
    Stereo out{std::vector<float> ((size_t)numSamples), std::vector<float> ((size_t)numSamples)};
    size_t next = 0;

    for (int start = 0; start < numSamples; start += blockSize)
    {
        for (; next < events.size() && events[next].sample <= start; ++next)
        {
            const auto& e = events[next];
            if (e.velocity > 0)
                engine.noteOn (1, (std::uint8_t)e.note, (std::uint8_t)e.velocity);
            else
                engine.noteOff (1, (std::uint8_t)e.note);
        }

        const int count = std::min (blockSize, numSamples - start);
        engine.render (out.left.data() + start, out.right.data() + start, count, 120.0, 0.0);
    }

    return out;
}

std::vector<float> slice (const std::vector<float>& v, double sampleRate, double fromSeconds,
                          double toSeconds)
{
    const auto from = (size_t)(fromSeconds * sampleRate);
    const auto to = std::min (v.size(), (size_t)(toSeconds * sampleRate));
    return {v.begin() + (std::ptrdiff_t)from, v.begin() + (std::ptrdiff_t)to};
}

int samplesFor (double sampleRate, double seconds)
{
    return (int)(sampleRate * seconds);
}

bool isFiniteAndBounded (const Stereo& s, float limit)
{
    for (const auto* channel : {&s.left, &s.right})
        for (float x : *channel)
            if (!std::isfinite (x) || std::abs (x) > limit)
                return false;
    return true;
}

// Mean frequency of a clean tone between the first and last rising zero crossing within
// centre +- halfWindow seconds, and the time halfway between those crossings: for a smooth
// glide, the frequency at that time.
struct Reading
{
    double hz = 0.0;
    double seconds = 0.0;
};

Reading frequencyAround (const std::vector<float>& v, double sampleRate, double centreSeconds,
                         double halfWindowSeconds)
{
    const auto from = (size_t)((centreSeconds - halfWindowSeconds) * sampleRate);
    const auto to = std::min (v.size() - 1, (size_t)((centreSeconds + halfWindowSeconds) * sampleRate));
    double first = -1.0, last = -1.0;
    int crossings = 0;

    for (size_t i = from; i < to; ++i)
    {
        if (v[i] < 0.0f && v[i + 1] >= 0.0f)
        {
            const double t = (double)i + (double)v[i] / ((double)v[i] - (double)v[i + 1]);
            if (first < 0.0)
                first = t;
            last = t;
            ++crossings;
        }
    }

    if (crossings < 2)
        return {};
    return {(crossings - 1) * sampleRate / (last - first), 0.5 * (first + last) / sampleRate};
}

// A plain sine on oscillator 1 with the filter wide open: clean spectra and pitch reads.
const std::vector<Setting> kSinePatch{{Index::kOsc1Waveform, 1.0f}, {Index::kFilter1Enabled, 0.0f}};

//==============================================================================
TEST (Analog, SilentBeforePrepareAndWithNoNotes)
{
    Analog engine;
    std::vector<float> left (100, 1.0f), right (100, 1.0f);
    engine.noteOn (1, 60, 100);
    engine.render (left.data(), right.data(), 100, 120.0, 0.0);
    EXPECT_EQ (rms (left), 0.0);
    EXPECT_EQ (rms (right), 0.0);

    auto prepared = makeEngine (48000.0);
    const auto out = renderEvents (*prepared, {}, 4800);
    EXPECT_EQ (rms (out.left), 0.0);
}

struct PitchCase
{
    double sampleRate;
    int note;
    double expectedHz;
};

std::ostream& operator<< (std::ostream& os, const PitchCase& c)
{
    return os << c.sampleRate << " Hz, note " << c.note;
}

class AnalogPitch : public ::testing::TestWithParam<PitchCase>
{
};

TEST_P (AnalogPitch, DefaultPatchPlaysTheKeyAndIsCentred)
{
    const auto& c = GetParam();
    auto engine = makeEngine (c.sampleRate);
    const auto out = renderEvents (*engine, {{0, c.note, 100}}, samplesFor (c.sampleRate, 0.6));

    const auto held = slice (out.left, c.sampleRate, 0.3, 0.6);
    EXPECT_NEAR (centsBetween (estimatePitchHz (held, c.sampleRate), c.expectedHz), 0.0, 3.0);
    EXPECT_GT (rms (held), 0.01);

    // The default patch pans to the middle: both sides carry the same signal.
    for (size_t i = 0; i < out.left.size(); ++i)
        ASSERT_NEAR (out.left[i], out.right[i], 1.0e-6f * (1.0f + std::abs (out.left[i]))) << "sample " << i;
}

INSTANTIATE_TEST_SUITE_P (Rates, AnalogPitch,
                          ::testing::Values (PitchCase{44100.0, 69, 440.0}, PitchCase{44100.0, 60, 261.6256},
                                             PitchCase{48000.0, 69, 440.0}, PitchCase{48000.0, 60, 261.6256},
                                             PitchCase{96000.0, 69, 440.0},
                                             PitchCase{96000.0, 60, 261.6256}));

//==============================================================================
struct BlockCase
{
    const char* name;
    double sampleRate;
    std::vector<Setting> patch;
};

class AnalogBlockSizes : public ::testing::TestWithParam<BlockCase>
{
};

TEST_P (AnalogBlockSizes, SameEventsRenderBitIdenticallyForAnyHostBlockSize)
{
    const auto& c = GetParam();
    // 12800 is a multiple of every block size below, so each event starts a host block.
    const std::vector<KeyEvent> events{{0, 60, 100},   {0, 64, 90},      {12800, 67, 110}, {12800, 60, 0},
                                       {25600, 64, 0}, {25600, 72, 127}, {38400, 67, 0},   {38400, 72, 0}};
    const int length = 51200;

    auto reference = makeEngine (c.sampleRate, c.patch);
    const auto expected = renderEvents (*reference, events, length, 32);
    ASSERT_GT (rms (expected.left), 0.001);

    for (int blockSize : {1, 100, 512})
    {
        auto engine = makeEngine (c.sampleRate, c.patch);
        const auto out = renderEvents (*engine, events, length, blockSize);
        EXPECT_EQ (out.left, expected.left) << "block size " << blockSize;
        EXPECT_EQ (out.right, expected.right) << "block size " << blockSize;
    }
}

INSTANTIATE_TEST_SUITE_P (Patches, AnalogBlockSizes,
                          ::testing::Values (BlockCase{"default44k", 44100.0, {}},
                                             BlockCase{"noiseAndLfo48k",
                                                       48000.0,
                                                       {{Index::kNoiseEnabled, 1.0f},
                                                        {Index::kLFO1Enabled, 1.0f},
                                                        {Index::kLFO1Waveform, 4.0f},
                                                        {Index::kFilter1FreqModLFO1, 2.0f},
                                                        {Index::kAmp1PanModLFO1, 1.0f}}},
                                             BlockCase{"syncFormant22k",
                                                       22050.0,
                                                       {{Index::kOsc1SubSync, 2.0f},
                                                        {Index::kOsc1SyncRatio, 30.0f},
                                                        {Index::kOsc2Enabled, 1.0f},
                                                        {Index::kOsc2SubLevel, 80.0f},
                                                        {Index::kFilter1Mode, 9.0f},
                                                        {Index::kFilter1Resonance, 40.0f}}}),
                          caseName);

//==============================================================================
TEST (Analog, ReleaseEndsInExactSilence)
{
    auto engine = makeEngine (44100.0, {{Index::kAmp1Release, 50.0f}});
    const auto out = renderEvents (*engine, {{0, 60, 100}, {8192, 60, 0}}, 44100);

    EXPECT_GT (rms (slice (out.left, 44100.0, 0.1, 0.18)), 0.01);
    const auto tail = slice (out.left, 44100.0, 0.5, 1.0);
    EXPECT_TRUE (std::all_of (tail.begin(), tail.end(), [] (float x) { return x == 0.0f; }));
}

TEST (Analog, MasterVolumeScalesByItsExactGain)
{
    const std::vector<KeyEvent> events{{0, 60, 100}};
    auto unity = makeEngine (44100.0);
    const auto atUnity = renderEvents (*unity, events, 4410);

    // At 0 dB the gain is exactly 1, so a louder setting is that same signal times its gain.
    auto louder = makeEngine (44100.0, {{Index::kMasterVolume, 6.0f}});
    const auto atSix = renderEvents (*louder, events, 4410);
    const float gain = FastMath::exp2 (6.0f / 20.0f * 2.3049333f * 1.442695f);
    for (size_t i = 0; i < atUnity.left.size(); ++i)
        ASSERT_EQ (atSix.left[i], atUnity.left[i] * gain) << "sample " << i;

    auto silent = makeEngine (44100.0, {{Index::kMasterVolume, -80.0f}});
    const auto atMinimum = renderEvents (*silent, events, 4410);
    EXPECT_EQ (rms (atMinimum.left), 0.0);
}

TEST (Analog, ThirtyThreeHeldKeysKeepThirtyTwoSounding)
{
    auto engine = makeEngine (44100.0);
    std::vector<KeyEvent> events;
    for (int k = 0; k < 33; ++k)
        events.push_back ({k * 512, 40 + k, 100});

    renderEvents (*engine, events, 33 * 512 + 4096);
    EXPECT_EQ (engine->countSoundingVoices(), 32);
}

//==============================================================================
struct PriorityCase
{
    const char* name;
    float priority; // "Voice Priority": 1 high, 2 low, 3 last
    int first, second;
    int heardWithBoth, heardAfterSecondUp;
};

class AnalogMono : public ::testing::TestWithParam<PriorityCase>
{
};

TEST_P (AnalogMono, PriorityPicksTheKeyAndReturnsToHeldOnes)
{
    const auto& c = GetParam();
    const double rate = 44100.0;
    auto patch = kSinePatch;
    patch.push_back ({Index::kVoices, 1.0f});
    patch.push_back ({Index::kVoicePriority, c.priority});
    auto engine = makeEngine (rate, patch);

    const auto out =
        renderEvents (*engine, {{0, c.first, 100}, {11264, c.second, 100}, {22528, c.second, 0}}, 33792);

    const auto pitchOf = [&] (double from)
    { return estimatePitchHz (slice (out.left, rate, from, from + 0.15), rate); };
    const auto hz = [] (int note) { return 440.0 * std::pow (2.0, (note - 69) / 12.0); };

    EXPECT_NEAR (centsBetween (pitchOf (0.05), hz (c.first)), 0.0, 5.0);
    EXPECT_NEAR (centsBetween (pitchOf (0.3), hz (c.heardWithBoth)), 0.0, 5.0);
    EXPECT_NEAR (centsBetween (pitchOf (0.56), hz (c.heardAfterSecondUp)), 0.0, 5.0);
}

INSTANTIATE_TEST_SUITE_P (Priorities, AnalogMono,
                          ::testing::Values (PriorityCase{"lastTakesOver", 3.0f, 60, 64, 64, 60},
                                             PriorityCase{"highKeepsHigher", 1.0f, 64, 60, 64, 64},
                                             PriorityCase{"highTakesHigher", 1.0f, 60, 64, 64, 60},
                                             PriorityCase{"lowKeepsLower", 2.0f, 60, 64, 60, 60},
                                             PriorityCase{"lowTakesLower", 2.0f, 64, 60, 60, 64}),
                          caseName);

TEST (Analog, UnisonSpreadsItsVoicesAcrossTheDetune)
{
    const double rate = 44100.0;
    auto patch = kSinePatch;
    patch.push_back ({Index::kUnisonEnabled, 1.0f});
    patch.push_back ({Index::kUnisonVoices, 4.0f});
    patch.push_back ({Index::kUnisonDetune, 0.1f});
    auto engine = makeEngine (rate, patch);

    const auto out = renderEvents (*engine, {{0, 69, 100}}, samplesFor (rate, 1.0));
    const auto held = slice (out.left, rate, 0.2, 1.0);

    // Positions -3, -1, +1, +3 at 0.1 octave each: four equal partials, none at the key.
    std::vector<double> levels;
    for (double octaves : {-0.3, -0.1, 0.1, 0.3})
        levels.push_back (toneAmplitude (held, rate, 440.0 * std::pow (2.0, octaves)));
    for (double level : levels)
        EXPECT_NEAR (level, levels[0], 0.1 * levels[0]);
    EXPECT_LT (toneAmplitude (held, rate, 440.0), 0.05 * levels[0]);
}

TEST (Analog, UnisonDelayStaggersTheAmplifierStarts)
{
    const double rate = 44100.0;
    auto patch = kSinePatch;
    patch.push_back ({Index::kUnisonEnabled, 1.0f});
    patch.push_back ({Index::kUnisonVoices, 4.0f});
    patch.push_back ({Index::kUnisonDetune, 0.3f}); // partials 0.6 octave apart
    patch.push_back ({Index::kUnisonDelay, 50.0f});
    auto engine = makeEngine (rate, patch);
    const auto out = renderEvents (*engine, {{0, 69, 100}}, samplesFor (rate, 0.4));

    // Positions -3, -1, +1, +3 start after 2, 0, 1 and 3 units of 50 ms.
    const std::pair<double, double> partials[]{{-0.9, 0.1}, {-0.3, 0.0}, {0.3, 0.05}, {0.9, 0.15}};
    for (const auto& [octaves, delay] : partials)
    {
        const double hz = 440.0 * std::pow (2.0, octaves);
        const auto level = [&] (double from)
        { return toneAmplitude (slice (out.left, rate, from, from + 0.04), rate, hz); };
        const double after = level (delay + 0.01);
        EXPECT_GT (after, 0.01) << hz << " Hz";
        if (delay > 0.0)
        {
            EXPECT_LT (level (delay - 0.045), 0.02 * after) << hz << " Hz";
        }
    }
}

struct GlideCase
{
    const char* name;
    bool timePerOctave;
    int from, to;
    double timeConstantSeconds;
};

class AnalogGlide : public ::testing::TestWithParam<GlideCase>
{
};

TEST_P (AnalogGlide, LegatoKeyGlidesOnTheOnePoleCurve)
{
    const auto& c = GetParam();
    const double rate = 44100.0;
    auto patch = kSinePatch;
    patch.push_back ({Index::kVoices, 1.0f});
    patch.push_back ({Index::kGlissandoEnabled, 1.0f});
    patch.push_back ({Index::kGlissandoTime, 50.0f}); // 0.5 s
    patch.push_back ({Index::kGlissandoLegato, 1.0f});
    patch.push_back ({Index::kGlissandoMode, c.timePerOctave ? 1.0f : 0.0f});
    auto engine = makeEngine (rate, patch);

    const int change = 8192;
    const auto out =
        renderEvents (*engine, {{0, c.from, 100}, {change, c.to, 100}}, change + samplesFor (rate, 1.5));

    const auto hz = [] (int note) { return 440.0 * std::pow (2.0, (note - 69) / 12.0); };
    // A key started on a free voice jumps to its pitch when glides are for legato only.
    EXPECT_NEAR (centsBetween (frequencyAround (out.left, rate, 0.05, 0.04).hz, hz (c.from)), 0.0, 1.0);

    // The oscillator's increment moves as a one-pole, so the frequency runs exponentially
    // from the old to the new key. The new key starts after the 1 ms hand-over: two sub-blocks.
    const double start = (change + 64) / rate;
    for (double t : {0.05, 0.2, 0.5, 1.0})
    {
        const auto reading = frequencyAround (out.left, rate, start + t, 0.01);
        const double elapsed = reading.seconds - start;
        const double expected =
            hz (c.to) + (hz (c.from) - hz (c.to)) * std::exp (-elapsed / c.timeConstantSeconds);
        EXPECT_NEAR (centsBetween (reading.hz, expected), 0.0, 1.0) << "at " << t << " s";
    }
}

INSTANTIATE_TEST_SUITE_P (Modes, AnalogGlide,
                          ::testing::Values (GlideCase{"fixedTime", false, 57, 69, 0.5},
                                             GlideCase{"fixedTimeDown", false, 69, 57, 0.5},
                                             GlideCase{"timePerOctave", true, 45, 69, 1.0}),
                          caseName);

struct VibratoCase
{
    const char* name;
    int wheel;
    float wheelAmount; // "Vibrato MW_Amt"
    double swingSemitones;
};

class AnalogVibrato : public ::testing::TestWithParam<VibratoCase>
{
};

TEST_P (AnalogVibrato, DepthFollowsTheModulationWheel)
{
    const auto& c = GetParam();
    const double rate = 44100.0;
    auto patch = kSinePatch;
    patch.push_back ({Index::kVibratoEnabled, 1.0f});
    patch.push_back ({Index::kVibratoAmount, 100.0f});
    patch.push_back ({Index::kVibratoMWAmt, c.wheelAmount});
    auto engine = makeEngine (rate, patch);
    engine->setModWheel (0, (std::uint8_t)c.wheel);

    const auto out = renderEvents (*engine, {{0, 69, 100}}, samplesFor (rate, 1.2));

    double lowest = 1.0e9, highest = 0.0;
    for (double t = 0.2; t < 1.15; t += 0.005)
    {
        const double hz = frequencyAround (out.left, rate, t, 0.003).hz;
        lowest = std::min (lowest, hz);
        highest = std::max (highest, hz);
    }

    // The swing is read over 6 ms windows, which round its peaks off by well under a cent.
    EXPECT_NEAR (centsBetween (highest, 440.0), 100.0 * c.swingSemitones, 3.0 + 2.0 * c.swingSemitones);
    EXPECT_NEAR (centsBetween (lowest, 440.0), -100.0 * c.swingSemitones, 3.0 + 2.0 * c.swingSemitones);
}

INSTANTIATE_TEST_SUITE_P (Wheel, AnalogVibrato,
                          ::testing::Values (VibratoCase{"wheelDown", 0, 0.0f, 0.0},
                                             VibratoCase{"wheelUp", 127, 0.0f, 2.0 * 127.0 / 128.0},
                                             VibratoCase{"wheelUpWithWheelAmount", 127, 100.0f,
                                                         4.0 * 127.0 / 128.0}),
                          caseName);

TEST (Analog, SilentOrDisabledAmplifiers)
{
    // Both amplifiers off: the voice is free at once and never rendered.
    auto disabled = makeEngine (44100.0, {{Index::kAmp1Enabled, 0.0f}});
    auto out = renderEvents (*disabled, {{0, 60, 100}}, 4096);
    EXPECT_EQ (disabled->countSoundingVoices(), 0);
    EXPECT_EQ (rms (out.left), 0.0);

    // The lowest level silences an enabled amplifier; the voice still runs its envelope.
    auto lowest = makeEngine (44100.0, {{Index::kAmp1Level, -41.0f}});
    out = renderEvents (*lowest, {{0, 60, 100}}, 4096);
    EXPECT_EQ (lowest->countSoundingVoices(), 1);
    EXPECT_EQ (rms (out.left), 0.0);
}

struct LfoRateCase
{
    const char* name;
    float sync;
    float syncRate; // "LFO1 Rate Sync", 1..24
    double tempoBpm;
    double expectedHz;
};

class AnalogLfoRate : public ::testing::TestWithParam<LfoRateCase>
{
};

TEST_P (AnalogLfoRate, PulseLfoGatesTheAmplifierAtItsRate)
{
    const auto& c = GetParam();
    const double rate = 44100.0;
    auto patch = kSinePatch;
    patch.push_back ({Index::kLFO1Enabled, 1.0f});
    patch.push_back ({Index::kLFO1Waveform, 3.0f}); // pulse: the level switches between 0 and twice
    patch.push_back ({Index::kLFO1Sync, c.sync});
    patch.push_back ({Index::kLFO1RateSync, c.syncRate});
    patch.push_back ({Index::kLFO1RateFree, 3.0f});
    patch.push_back ({Index::kAmp1LevelModLFO1, 1.0f});
    auto engine = makeEngine (rate, patch);

    const int length = samplesFor (rate, 3.0);
    engine->noteOn (1, 69, 100);
    Stereo out{std::vector<float> ((size_t)length), std::vector<float> ((size_t)length)};
    for (int start = 0; start < length; start += 441)
        engine->render (out.left.data() + start, out.right.data() + start, std::min (441, length - start),
                        c.tempoBpm, 0.0);

    // Rising edges of the level, read in 5 ms windows.
    const auto envelope = quorlin::test::rmsEnvelope (out.left, 220);
    const double half = 0.5 * *std::max_element (envelope.begin(), envelope.end());
    std::vector<double> rises;
    for (size_t i = 1; i < envelope.size(); ++i)
        if (envelope[i - 1] < half && envelope[i] >= half)
            rises.push_back ((double)i * 220.0 / rate);

    ASSERT_GE (rises.size(), 3u);
    const double period = (rises.back() - rises.front()) / (double)(rises.size() - 1);
    EXPECT_NEAR (1.0 / period, c.expectedHz, 0.02 * c.expectedHz);
}

INSTANTIATE_TEST_SUITE_P (Rates, AnalogLfoRate,
                          ::testing::Values (LfoRateCase{"free", 0.0f, 14.0f, 120.0, 3.0},
                                             LfoRateCase{"quarterAt120", 1.0f, 14.0f, 120.0, 2.0},
                                             LfoRateCase{"eighthAt120", 1.0f, 17.0f, 120.0, 4.0},
                                             LfoRateCase{"dottedQuarterAt90", 1.0f, 13.0f, 90.0, 1.0}),
                          caseName);

//==============================================================================
// Faults the engine must not have.

TEST (AnalogFaults, VoiceCountsBelowOneStillServeEveryKey)
{
    // Stored data can carry "Voices" or a unison count below 1 (normalised values outside
    // 0..1 are not clamped); a key must still get a voice and the render must return.
    auto engine = makeEngine (44100.0, {{Index::kUnisonEnabled, 1.0f}});
    engine->setParameter (Index::kVoices, -1.0f);
    engine->setParameter (Index::kUnisonVoices, -1.0f);
    ASSERT_LT (engine->getParameterValue (Index::kVoices), 1.0f);
    ASSERT_LT (engine->getParameterValue (Index::kUnisonVoices), 1.0f);

    const auto out = renderEvents (*engine, {{0, 60, 100}, {512, 64, 100}, {1024, 64, 0}}, 8192);
    EXPECT_GT (rms (slice (out.left, 44100.0, 0.1, 0.18)), 0.001);
}

TEST (AnalogFaults, SteppedValuesFarBeyondTheirRangeReadAsTheNearestSetting)
{
    // A normalised value far outside 0..1 puts "Voices" beyond what an int holds; it must read
    // as the most voices (a chord keeps every key), not wrap round to the fewest. NaN reads as
    // the lowest setting and still renders.
    auto huge = makeEngine (44100.0);
    huge->setParameter (Index::kVoices, 1.0e9f);
    ASSERT_GT (huge->getParameterValue (Index::kVoices), 3.0e9f);
    renderEvents (*huge, {{0, 60, 100}, {0, 64, 100}, {0, 67, 100}, {0, 72, 100}}, 2048);
    EXPECT_EQ (huge->countSoundingVoices(), 4);

    auto notANumber = makeEngine (44100.0, {{Index::kLFO1Enabled, 1.0f}, {Index::kLFO1Sync, 1.0f}});
    for (int index : {Index::kVoices, Index::kUnisonVoices, Index::kVoicePriority, Index::kLFO1RateSync,
                      Index::kFilter1EnvLoop, Index::kAmp1Loop})
        notANumber->setParameter (index, std::numeric_limits<float>::quiet_NaN());
    const auto out = renderEvents (*notANumber, {{0, 60, 100}}, 4096);
    EXPECT_TRUE (isFiniteAndBounded (out, 10.0f));
    EXPECT_GT (rms (out.left), 0.001);
}

struct ExtremeCase
{
    const char* name;
    int note;
    std::vector<Setting> patch;
};

class AnalogExtremes : public ::testing::TestWithParam<ExtremeCase>
{
};

TEST_P (AnalogExtremes, OutputStaysFinite)
{
    const auto& c = GetParam();
    for (double rate : {44100.0, 48000.0})
    {
        auto engine = makeEngine (rate, c.patch);
        engine->setPitchBend (1024);
        engine->setModWheel (0, 127);
        const auto out = renderEvents (*engine, {{0, c.note, 127}, {16384, c.note, 0}}, 32768);
        EXPECT_TRUE (isFiniteAndBounded (out, 100.0f)) << rate << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P (Patches, AnalogExtremes,
                          ::testing::Values (ExtremeCase{"filterEnvelopeUp",
                                                         127,
                                                         {{Index::kFilter1FreqModEnv, 16.0f},
                                                          {Index::kFilter1EnvVelEnv, 8.0f},
                                                          {Index::kFilter1FreqModKeyboard, 4.0f},
                                                          {Index::kFilter1Resonance, 100.0f},
                                                          {Index::kFilter2Enabled, 1.0f},
                                                          {Index::kFilter2Follow, 1.0f},
                                                          {Index::kFilter2FreqModEnv, 16.0f},
                                                          {Index::kFilter2EnvVelEnv, 8.0f}}},
                                             ExtremeCase{"filterEnvelopeDownFormant",
                                                         0,
                                                         {{Index::kFilter1Mode, 10.0f},
                                                          {Index::kFilter1FreqModEnv, -16.0f},
                                                          {Index::kFilter1EnvVelEnv, 8.0f},
                                                          {Index::kFilter1FreqModKeyboard, 4.0f}}},
                                             ExtremeCase{"pitchAsHighAsItGoes",
                                                         127,
                                                         {{Index::kKeyboardOctave, 3.0f},
                                                          {Index::kOsc1Octave, 3.0f},
                                                          {Index::kOsc1Semi, 12.0f},
                                                          {Index::kOsc1PitchModKeyboard, 200.0f},
                                                          {Index::kOsc1PitchEnvInitial, 100.0f},
                                                          {Index::kOsc1PitchModLFO1, 1.0f},
                                                          {Index::kOsc1SubSync, 2.0f},
                                                          {Index::kOsc1SyncRatio, 100.0f},
                                                          {Index::kLFO1Enabled, 1.0f},
                                                          {Index::kKeyboardPitchBendRange, 12.0f},
                                                          {Index::kVibratoEnabled, 1.0f},
                                                          {Index::kVibratoAmount, 100.0f},
                                                          {Index::kVibratoMWAmt, 100.0f}}},
                                             ExtremeCase{
                                                 "syncRateFromDamagedData",
                                                 60,
                                                 {{Index::kLFO1Enabled, 1.0f}, {Index::kLFO1Sync, 1.0f}}}),
                          caseName);

TEST (AnalogFaults, RandomPatchesAndPlayingStayFinite)
{
    // Every parameter anywhere in its host range, notes, wheels and knob moves while playing.
    std::mt19937 random (1234);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    const auto draw = [&random] (int count) { return (int)(random() % (unsigned)count); };

    for (int trial = 0; trial < 60; ++trial)
    {
        Analog engine;
        for (int i = 1; i < engine.getNumParameters(); ++i)
            engine.setParameter (i, unit (random));
        engine.prepare (trial % 3 == 0 ? 48000.0f : 44100.0f);
        engine.setModWheel (0, (std::uint8_t)draw (128));
        engine.setPitchBend (draw (1025));

        Stereo out{std::vector<float> (256), std::vector<float> (256)};
        for (int block = 0; block < 120; ++block)
        {
            if (block % 10 == 0)
                engine.noteOn (1, (std::uint8_t)draw (128), (std::uint8_t) (1 + draw (127)));
            if (block % 10 == 7)
                engine.noteOff (1, (std::uint8_t)draw (128));
            if (block % 13 == 0)
                engine.setParameter (1 + draw (engine.getNumParameters() - 1), unit (random));

            engine.render (out.left.data(), out.right.data(), 256, 120.0, 0.0);
            ASSERT_TRUE (isFiniteAndBounded (out, 50.0f)) << "trial " << trial << ", block " << block;
        }
    }
}

// A 48 kHz host used to hear the converter's images of every component f at 44.1 kHz - f
// folded back to f + 3.9 kHz: note 127 on a sine left a spur at 16.44 kHz, -48 dB below it.
TEST (Analog, HighKeysLeaveNoImageFoldedIntoTheBandAt48Kilohertz)
{
    constexpr double rate = 48000.0;
    for (int note : {120, 124, 127})
    {
        auto engine = makeEngine (rate, kSinePatch);
        const auto out = renderEvents (*engine, {{0, note, 100}}, samplesFor (rate, 1.2));
        const auto spectrum = quorlin::test::magnitudeSpectrum (slice (out.left, rate, 0.2, 1.2));
        const double binHz = rate / double ((spectrum.size() - 1) * 2);

        // The tone is the strongest component; where its image would fold, nothing remains.
        const auto peak = std::max_element (spectrum.begin(), spectrum.end()) - spectrum.begin();
        const double toneHz = double (peak) * binHz;
        const auto image = (std::size_t)std::lround ((rate - (44100.0 - toneHz)) / binHz);
        double imageLevel = 0.0;
        for (auto k = image - 3; k <= image + 3; ++k)
            imageLevel = std::max (imageLevel, spectrum[k]);
        EXPECT_NEAR (toneHz, 440.0 * std::pow (2.0, (note - 69) / 12.0), 20.0) << note;
        EXPECT_LT (quorlin::test::gainToDb (imageLevel / spectrum[(std::size_t)peak]), -110.0)
            << "note " << note << ", image near " << double (image) * binHz << " Hz";
    }
}

// NaN passes the framework's clamp of host values. Through any parameter, NaN or an infinity
// is ignored: the parameter keeps its value, so the render stays finite (also through the rate
// converter) and sounds as if the value had never come, the next note included.
TEST (AnalogFaults, NonFiniteNormalisedValuesAreIgnored)
{
    // Both sources of every kind, both filter sections, both amplifiers, LFOs and vibrato:
    // every route a parameter can reach is heard.
    const std::vector<Setting> everythingOn{
        {Index::kOsc2Enabled, 1.0f},    {Index::kNoiseEnabled, 1.0f},  {Index::kFilter2Enabled, 1.0f},
        {Index::kAmp2Enabled, 1.0f},    {Index::kLFO1Enabled, 1.0f},   {Index::kLFO2Enabled, 1.0f},
        {Index::kVibratoEnabled, 1.0f}, {Index::kUnisonEnabled, 1.0f}, {Index::kKeyboardError, 30.0f}};
    constexpr int kBlock = 256;
    constexpr int kBlocks = 16;
    const auto play = [&] (double rate, int index, float hostile)
    {
        auto engine = makeEngine (rate, everythingOn);
        engine->setModWheel (0, 100);
        Stereo out{std::vector<float> (kBlock * kBlocks), std::vector<float> (kBlock * kBlocks)};
        for (int block = 0; block < kBlocks; ++block)
        {
            if (block == 0)
                engine->noteOn (1, 60, 100);
            if (block == 4 && index >= 0)
                engine->setParameter (index, hostile);
            if (block == 8)
                engine->noteOff (1, 60);
            if (block == 12)
                engine->noteOn (1, 64, 90);
            engine->render (out.left.data() + block * kBlock, out.right.data() + block * kBlock, kBlock,
                            120.0, 0.0);
        }
        return out;
    };

    for (double rate : {44100.0, 48000.0})
    {
        const auto expected = play (rate, -1, 0.0f);
        ASSERT_GT (rms (expected.left), 0.001);
        for (int index = 0; index < Analog::kNumParameters; ++index)
            for (float hostile :
                 {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                  -std::numeric_limits<float>::infinity()})
            {
                const auto out = play (rate, index, hostile);
                ASSERT_TRUE (out.left == expected.left && out.right == expected.right)
                    << EngineParameterTable::create()[(size_t)index].getName() << " = " << hostile << " at "
                    << rate << " Hz";
            }
    }
}

TEST (AnalogFaults, FinishedFreeRunningEnvelopeFreesItsVoice)
{
    // A free-running amplifier envelope (loop 1) runs attack, decay and release while the key
    // is held. Once it has finished, the key's release must free the voice instead of
    // keeping a silent one rendering for ever.
    auto engine = makeEngine (44100.0, {{Index::kAmp1Free, 1.0f},
                                        {Index::kAmp1Loop, 1.0f},
                                        {Index::kAmp1Decay, 50.0f},
                                        {Index::kAmp1Release, 50.0f}});
    renderEvents (*engine, {{0, 60, 100}}, 22050);
    engine->noteOff (1, 60);
    const auto out = renderEvents (*engine, {}, 4096);
    EXPECT_EQ (engine->countSoundingVoices(), 0);
    // the sub-block that sees the release still renders the envelope's last smoothed trace
    EXPECT_EQ (rms (out.left.data() + 64, out.left.size() - 64), 0.0);
}

TEST (AnalogFaults, HostRateThatIsNotPositiveGivesSilence)
{
    for (float rate : {0.0f, -48000.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        Analog engine;
        engine.prepare (rate);
        engine.noteOn (1, 60, 100);
        std::vector<float> left (256, 1.0f), right (256, 1.0f);
        engine.render (left.data(), right.data(), 256, 120.0, 0.0);
        EXPECT_EQ (rms (left), 0.0) << rate;
        EXPECT_EQ (rms (right), 0.0) << rate;
    }
}

TEST (AnalogFaults, SyncedLfoRateOutsideTheBeatTableIsBounded)
{
    // Normalised values outside 0..1 reach the table unclamped; the sync rate then indexes
    // the 24 note lengths only within their range.
    for (float normalised : {-5.0f, 5.0f})
    {
        auto engine = makeEngine (
            44100.0,
            {{Index::kLFO1Enabled, 1.0f}, {Index::kLFO1Sync, 1.0f}, {Index::kAmp1LevelModLFO1, 1.0f}});
        engine->setParameter (Index::kLFO1RateSync, normalised);
        const auto out = renderEvents (*engine, {{0, 60, 100}}, 22050);
        EXPECT_TRUE (isFiniteAndBounded (out, 10.0f));
        EXPECT_GT (rms (out.left), 0.001);
    }
}

TEST (AnalogFaults, VoiceTakenWhileReleasingStillPlaysTheNewKey)
{
    // One voice, a 5 ms release: whenever the new key arrives during the release, the 1 ms
    // hand-over may outlast the release; the new key must sound all the same.
    const double rate = 44100.0;
    for (int delay = 32; delay <= 320; delay += 32)
    {
        auto patch = kSinePatch;
        patch.push_back ({Index::kVoices, 1.0f});
        patch.push_back ({Index::kAmp1Release, 5.0f});
        patch.push_back ({Index::kAmp1Slope, 0.0f});
        auto engine = makeEngine (rate, patch);

        const int off = 4096;
        const auto out =
            renderEvents (*engine, {{0, 60, 100}, {off, 60, 0}, {off + delay, 72, 100}}, 16384, 32);
        const auto later = slice (out.left, rate, 0.2, 0.37);
        EXPECT_GT (rms (later), 0.01) << "new key " << delay << " samples after the release";
        EXPECT_NEAR (centsBetween (estimatePitchHz (later, rate), 523.2511), 0.0, 5.0) << delay;
    }
}

TEST (AnalogFaults, NoteShorterThanOneHostBlockIsHeard)
{
    auto engine = makeEngine (44100.0);
    engine->noteOn (1, 60, 100);
    engine->noteOff (1, 60);
    const auto out = renderEvents (*engine, {}, 8192);
    EXPECT_GT (rms (out.left), 0.001);
}

//==============================================================================
// All sound off: the largest step between neighbouring samples while the voices ramp out,
// against the largest step of the held sound itself. A cut without a ramp jumps from the
// sound's level to zero in one sample, many times the sine's own step.
struct CutCase
{
    const char* name;
    double sampleRate;
    int note; // low keys: a sine's own steps are small, so a cut without a ramp stands out
};

class AnalogCut : public ::testing::TestWithParam<CutCase>
{
};

TEST_P (AnalogCut, SilencesEveryVoiceWithinMillisecondsWithoutAClick)
{
    const auto& c = GetParam();
    auto patch = kSinePatch;
    patch.push_back ({Index::kAmp1Release, 3000.0f}); // released voices would ring for seconds
    auto engine = makeEngine (c.sampleRate, patch);

    const int cutAt = samplesFor (c.sampleRate, 0.3) / 64 * 64;
    auto out =
        renderEvents (*engine, {{0, c.note, 110}, {0, c.note + 7, 110}, {0, c.note + 12, 110}}, cutAt, 64);
    // a released key and its voice are cut as well
    renderEvents (*engine, {{0, c.note + 12, 0}}, 64, 64);
    engine->cutAllVoices();
    const auto after = renderEvents (*engine, {}, samplesFor (c.sampleRate, 0.1), 64);
    out.left.insert (out.left.end(), after.left.begin(), after.left.end());

    const auto ownStep = largestStep (out.left, (size_t)cutAt / 2, (size_t)cutAt);
    const auto cutStep = largestStep (out.left, (size_t)cutAt, out.left.size());
    ASSERT_GT (ownStep, 0.0);
    EXPECT_LE (cutStep, 1.2 * ownStep);

    // silent, exactly, 10 ms after the cut: 5 ms of ramp plus a sub-block and the converter
    const auto tail = slice (after.left, c.sampleRate, 0.01, 0.1);
    EXPECT_TRUE (std::all_of (tail.begin(), tail.end(), [] (float x) { return x == 0.0f; }));
    EXPECT_EQ (engine->countSoundingVoices(), 0);
}

INSTANTIATE_TEST_SUITE_P (Rates, AnalogCut,
                          ::testing::Values (CutCase{"At44100", 44100.0, 36}, CutCase{"At48000", 48000.0, 38},
                                             CutCase{"At96000", 96000.0, 36}),
                          caseName);

TEST (Analog, KeysQueuedBeforeACutStaySilentAndLaterKeysPlay)
{
    auto patch = kSinePatch;
    patch.push_back ({Index::kVoices, 1.0f});
    auto engine = makeEngine (44100.0, patch);
    renderEvents (*engine, {{0, 60, 100}}, 4096);

    // queued in the same block as the cut, before it: never heard
    engine->noteOn (1, 64, 100);
    engine->cutAllVoices();
    auto out = renderEvents (*engine, {}, 8192);
    EXPECT_EQ (rms (slice (out.left, 44100.0, 0.05, 0.18)), 0.0);
    EXPECT_EQ (engine->countSoundingVoices(), 0);

    // a key right after the cut takes the fading voice and sounds once the ramp ends
    renderEvents (*engine, {{0, 60, 100}}, 4096);
    engine->cutAllVoices();
    engine->noteOn (1, 72, 100);
    out = renderEvents (*engine, {}, 8192);
    const auto later = slice (out.left, 44100.0, 0.05, 0.18);
    EXPECT_GT (rms (later), 0.01);
    EXPECT_NEAR (centsBetween (estimatePitchHz (later, 44100.0), 523.2511), 0.0, 5.0);

    // and its note-off still releases it: the cut left no stale key behind
    engine->noteOff (1, 72);
    renderEvents (*engine, {}, 44100);
    EXPECT_EQ (engine->countSoundingVoices(), 0);
}

//==============================================================================
TEST (AnalogThreads, RequestsFromOtherThreadsTakeEffectAtTheNextRender)
{
    auto engine = makeEngine (44100.0, {{Index::kAmp1Release, 20.0f}});
    renderEvents (*engine, {{0, 60, 100}, {0, 64, 100}}, 4096);
    ASSERT_EQ (engine->countSoundingVoices(), 2);

    std::thread ([&] { engine->requestAllNotesOff(); }).join();
    auto out = renderEvents (*engine, {}, 8192);
    EXPECT_EQ (engine->countSoundingVoices(), 0);
    EXPECT_GT (rms (slice (out.left, 44100.0, 0.0, 0.01)), 0.0); // released, not cut

    renderEvents (*engine, {{0, 67, 100}}, 4096);
    std::thread ([&] { engine->requestCutAllVoices(); }).join();
    out = renderEvents (*engine, {}, 4096);
    EXPECT_EQ (engine->countSoundingVoices(), 0);
    EXPECT_GT (rms (slice (out.left, 44100.0, 0.0, 0.002)), 0.0); // ramped, not dropped
    EXPECT_EQ (rms (slice (out.left, 44100.0, 0.01, 0.09)), 0.0);

    renderEvents (*engine, {{0, 67, 100}}, 4096);
    std::thread ([&] { engine->requestReset(); }).join();
    out = renderEvents (*engine, {}, 512);
    EXPECT_EQ (rms (out.left), 0.0);
    EXPECT_EQ (engine->countSoundingVoices(), 0);
}

// A preset load asks for a reset and a release from the message thread; a key played in the
// very next block comes after them and must sound, not be swept away with the old notes.
TEST (AnalogThreads, KeyPlayedRightAfterARequestIsKept)
{
    for (const bool reset : {true, false})
    {
        auto engine = makeEngine (44100.0, {{Index::kAmp1Release, 5.0f}}); // old keys die at once
        renderEvents (*engine, {{0, 60, 100}}, 4096);

        std::thread ([&] { reset ? engine->requestReset() : engine->requestAllNotesOff(); }).join();
        engine->noteOn (1, 67, 100);
        const auto out = renderEvents (*engine, {}, 8192);
        EXPECT_EQ (engine->countSoundingVoices(), 1) << (reset ? "reset" : "release all");
        EXPECT_GT (rms (slice (out.left, 44100.0, 0.1, 0.18)), 0.001);
    }
}

// A preset change from another thread: its values are the engine's at once for every reader,
// but the sounding notes never hear them. The output fades to silence over the fade's length,
// then the engine starts afresh with the new values; a key played during the fade sounds after
// it. At every host rate the fade takes the same time.
TEST (AnalogThreads, PresetChangeFadesTheOldSoundOutThenStartsAfresh)
{
    for (const double rate : {44100.0, 96000.0})
    {
        SCOPED_TRACE (rate);
        auto engine = makeEngine (rate);
        renderEvents (*engine, {{0, 60, 100}}, 8192);
        const auto before = renderEvents (*engine, {}, 512);
        ASSERT_GT (rms (before.left), 0.01);

        std::thread (
            [&]
            {
                engine->beginPresetChange();
                engine->setParameterValue (Index::kMasterVolume, -6.0f);
                engine->commitPresetChange();
            })
            .join();
        EXPECT_FLOAT_EQ (engine->getParameterValue (Index::kMasterVolume), -6.0f);
        EXPECT_TRUE (engine->isPresetChangePending());

        const int fade = (int)std::lround (rate * Analog::kChangeFadeMs / 1000.0);
        engine->noteOn (1, 64, 100); // during the fade: kept for the new sound
        const auto out = renderEvents (*engine, {}, fade + 64, 32);
        EXPECT_FALSE (engine->isPresetChangePending());

        // Each sample of the fade stays within the held sound's reach, scaled down to nothing.
        double largestStep = 0.0, heldStep = 0.0;
        for (size_t i = 1; i < before.left.size(); ++i)
            heldStep = std::max (heldStep, std::abs ((double)before.left[i] - before.left[i - 1]));
        largestStep = std::abs ((double)out.left[0] - before.left.back());
        for (int i = 1; i < fade; ++i)
            largestStep = std::max (largestStep, std::abs ((double)out.left[(size_t)i] - out.left[(size_t)i - 1]));
        EXPECT_LT (largestStep, heldStep * 1.25);
        EXPECT_EQ (out.left[(size_t)fade - 1], 0.0f);

        const auto after = renderEvents (*engine, {}, 8192);
        EXPECT_EQ (engine->countSoundingVoices(), 1); // only the key played during the fade
        EXPECT_GT (rms (after.left), 0.001);
    }
}

// Nothing sounding: nothing to fade, and a change made while no render runs is simply there
// when one does.
TEST (AnalogThreads, PresetChangeWithNothingSoundingIsTakenAtTheNextRender)
{
    auto engine = makeEngine (44100.0);
    engine->beginPresetChange();
    engine->setParameterValue (Index::kMasterVolume, -12.0f);
    engine->commitPresetChange();
    engine->noteOn (1, 60, 100);
    const auto out = renderEvents (*engine, {}, 4096);
    EXPECT_FALSE (engine->isPresetChangePending());
    EXPECT_EQ (engine->countSoundingVoices(), 1);
    EXPECT_GT (rms (slice (out.left, 44100.0, 0.0, 0.02)), 0.0);
}

TEST (AnalogThreads, ParameterChangesRacingTheRenderAreNeverLeftPending)
{
    auto engine = makeEngine (44100.0);
    std::atomic<bool> running{true};
    std::thread writer (
        [&]
        {
            for (int i = 0; running.load(); ++i)
            {
                engine->setParameter (Index::kFilter1Mode, (i % 10) / 9.0f);
                if (i % 3 == 0)
                    engine->setParameter (Index::kFilter2Enabled, (float)(i % 2));
            }
        });

    renderEvents (*engine, {{0, 60, 100}}, 44100, 64);
    running = false;
    writer.join();

    renderEvents (*engine, {}, 64);
    EXPECT_EQ (engine->getLastChangedParameter(), -1);
    for (int i = 0; i < engine->getNumParameters(); ++i)
        EXPECT_FALSE (engine->hasParameterChanged (i)) << i;
}

TEST (Analog, PitchBendAndModWheelScale)
{
    Analog engine;
    engine.setPitchBend (512);
    EXPECT_EQ (engine.getPitchBend(), 0.0f);
    engine.setPitchBend (1024);
    EXPECT_EQ (engine.getPitchBend(), 2.0f);
    engine.setPitchBend (0);
    EXPECT_EQ (engine.getPitchBend(), -2.0f);
    engine.setModWheel (0, 127);
    EXPECT_EQ (engine.getModWheel(), 0.9921875f);
}
} // namespace
