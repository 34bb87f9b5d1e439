#include "engine/dsp/Envelope.h"

#include "engine/Analog.h"
#include "engine/EngineParameterTable.h"
#include "tests/support/AudioAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
using namespace quorlin::test;

constexpr float kAudioRate = 44100.0f;
constexpr int kAudioBlock = 32;
constexpr float kControlRate = 1378.125f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct Settings
{
    float delay = 0.0f, attack = 0.0f, decay = 0.0f, sustainLevel = 1.0f, sustainTime = kInfinity,
          release = 0.0f;
    float slope = 0.5f;
    int loopMode = 0;
    bool freeRun = false, repeat = false;
};

/** An envelope prepared at a rate, reset, configured and gated on. */
Envelope makeEnvelope (const Settings& s, float rate = kAudioRate, int block = kAudioBlock)
{
    Envelope env;
    env.prepare (rate, block);
    env.setAttackFromStartLevel (false); // as the amplifier and filter envelopes run
    env.reset();
    env.setDelayTime (s.delay);
    env.setAttackTime (s.attack);
    env.setDecayTime (s.decay);
    env.setSustainLevel (s.sustainLevel);
    env.setSustainTime (s.sustainTime);
    env.setReleaseTime (s.release);
    env.setAttackSlope (s.slope);
    env.setDecaySlope (s.slope);
    env.setSustainSlope (s.slope);
    env.setReleaseSlope (s.slope);
    env.setLoopMode (s.loopMode);
    env.setFreeRun (s.freeRun);
    env.setRepeatAfterRelease (s.repeat);
    env.setGate (true);
    return env;
}

/** At least numValues values, whole blocks; the states seen after each block go to `states`. */
std::vector<float> run (Envelope& env, int numValues, int block = kAudioBlock,
                        std::vector<int>* states = nullptr)
{
    std::vector<float> out;
    std::vector<float> buffer (size_t (block), 0.0f);
    while (int (out.size()) < numValues)
    {
        env.process (buffer.data());
        out.insert (out.end(), buffer.begin(), buffer.end());
        if (states != nullptr)
            states->push_back (env.getState());
    }
    return out;
}

std::vector<float> runSeconds (Envelope& env, double seconds, float rate = kAudioRate,
                               int block = kAudioBlock, std::vector<int>* states = nullptr)
{
    return run (env, int (seconds * rate), block, states);
}

/** Index of the first value at or above `level` from `from`, or -1. */
int firstIndexAtLeast (const std::vector<float>& v, float level, size_t from = 0)
{
    for (size_t i = from; i < v.size(); ++i)
        if (v[i] >= level)
            return int (i);
    return -1;
}

int firstIndexAtMost (const std::vector<float>& v, float level, size_t from = 0)
{
    for (size_t i = from; i < v.size(); ++i)
        if (v[i] <= level)
            return int (i);
    return -1;
}

// -----------------------------------------------------------------------------------------
// Stages and curves

TEST (Envelope, StraightAttackRisesOneStepPerSampleAndHandsOverToTheDecay)
{
    Settings s;
    s.attack = 0.005f; // 220.5 samples
    s.decay = 1.0f;
    s.sustainLevel = 0.5f;
    auto env = makeEnvelope (s);
    const auto out = run (env, 256);

    EXPECT_EQ (out[0], 0.0f); // the zero delay ends at once
    for (int k = 1; k <= 220; ++k)
        EXPECT_NEAR (out[size_t (k)], k / 220.5f, 1e-5f) << k;
    EXPECT_EQ (out[221], 1.0f); // the decay starts from the peak
    EXPECT_LT (out[222], 1.0f);
    EXPECT_EQ (env.getState(), Envelope::kDecay);
}

struct StageTimingCase
{
    const char* name;
    float rate;
    int block;
    Settings settings;
    double gateSeconds;        // gate held this long, then released
    double expectedEndSeconds; // the envelope is finished (state 6) this long after the start
};

class EnvelopeStageTiming : public ::testing::TestWithParam<StageTimingCase>
{
};

TEST_P (EnvelopeStageTiming, StagesTakeTheirTimes)
{
    const auto& c = GetParam();
    auto env = makeEnvelope (c.settings, c.rate, c.block);
    std::vector<int> states;
    runSeconds (env, c.gateSeconds, c.rate, c.block, &states);
    env.setGate (false);
    runSeconds (env, c.expectedEndSeconds - c.gateSeconds + 0.1, c.rate, c.block, &states);

    int finishedAtBlock = -1;
    for (size_t b = 0; b < states.size(); ++b)
        if (states[b] == Envelope::kFinished)
        {
            finishedAtBlock = int (b);
            break;
        }
    ASSERT_GE (finishedAtBlock, 0) << c.name;
    const double finishedSeconds = double (finishedAtBlock + 1) * c.block / c.rate;
    EXPECT_NEAR (finishedSeconds, c.expectedEndSeconds, 2.0 * c.block / c.rate + 0.001) << c.name;
}

Settings timed (float delay, float attack, float decay, float sustain, float release, float slope = 0.5f)
{
    Settings s;
    s.delay = delay;
    s.attack = attack;
    s.decay = decay;
    s.sustainLevel = sustain;
    s.release = release;
    s.slope = slope;
    return s;
}

INSTANTIATE_TEST_SUITE_P (
    Cases, EnvelopeStageTiming,
    ::testing::Values (StageTimingCase{"audio_release", kAudioRate, kAudioBlock,
                                       timed (0, 0.01f, 0.02f, 0.5f, 0.3f), 0.2, 0.5},
                       StageTimingCase{"audio_curved", kAudioRate, kAudioBlock,
                                       timed (0, 0.01f, 0.02f, 0.5f, 0.3f, 0.2f), 0.2, 0.5},
                       StageTimingCase{"control_release", kControlRate, 1,
                                       timed (0.1f, 0.2f, 0.2f, 0.7f, 0.5f), 1.0, 1.5},
                       // Released during the delay: the release runs from 0 at once.
                       StageTimingCase{"released_in_delay", kControlRate, 1,
                                       timed (1.0f, 0.2f, 0.2f, 0.7f, 0.25f), 0.5, 0.75}),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (Envelope, DelayHoldsZeroThenAttackAndDecayReachTheirLevelsOnTime)
{
    Settings s = timed (0.1f, 0.2f, 0.3f, 0.4f, 0.1f);
    auto env = makeEnvelope (s, kControlRate, 1);
    const auto out = runSeconds (env, 1.0, kControlRate, 1);
    const auto at = [&] (double seconds) { return out[size_t (seconds * kControlRate)]; };

    EXPECT_EQ (at (0.09), 0.0f);
    EXPECT_NEAR (at (0.2), 0.5f, 0.01f);   // half way up the attack
    EXPECT_NEAR (at (0.299), 1.0f, 0.01f); // the peak
    EXPECT_NEAR (at (0.45), 0.7f, 0.01f);  // half way down to the sustain level
    EXPECT_NEAR (at (0.7), 0.4f, 1e-5f);   // sustaining
}

struct SlopeCase
{
    const char* name;
    float slope;
    double fractionAtHalfTime; // of the way from start to target
};

class EnvelopeSlope : public ::testing::TestWithParam<SlopeCase>
{
};

TEST_P (EnvelopeSlope, CurvedStagesCoverTheirShareOfTheWayAtHalfTime)
{
    // 1 s stages at the control rate: attack 0 -> 1, decay 1 -> 0.25, release 0.25 -> 0.
    Settings s = timed (0, 1.0f, 1.0f, 0.25f, 1.0f, GetParam().slope);
    auto env = makeEnvelope (s, kControlRate, 1);
    auto out = runSeconds (env, 2.5, kControlRate, 1);
    const auto at = [&] (double seconds)
    { return double (out[size_t (std::lround (seconds * kControlRate))]); };
    const double f = GetParam().fractionAtHalfTime;

    EXPECT_NEAR (at (0.5), f, 0.005) << "attack";
    EXPECT_NEAR (at (1.5), 1.0 - f * 0.75, 0.005) << "decay";

    env.setGate (false);
    out = runSeconds (env, 1.2, kControlRate, 1);
    EXPECT_NEAR (at (0.5), 0.25 * (1.0 - f), 0.005) << "release";
    EXPECT_EQ (env.getState(), Envelope::kFinished);
}

INSTANTIATE_TEST_SUITE_P (Slopes, EnvelopeSlope,
                          ::testing::Values (SlopeCase{"straight", 0.5f, 0.5},
                                             SlopeCase{"curved", 0.2f, 0.8}),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (Envelope, SustainLevelChangeGlidesThroughTheOutputSmoothing)
{
    Settings s = timed (0, 0.001f, 0.001f, 0.8f, 0.1f);
    auto env = makeEnvelope (s);
    auto out = runSeconds (env, 0.1);
    EXPECT_EQ (out.back(), 0.8f);

    env.setSustainLevel (0.3f);
    out = runSeconds (env, 0.5);
    EXPECT_GT (out[0], 0.79f); // no jump
    for (size_t i = 1; i < out.size(); ++i)
        ASSERT_LE (out[i], out[i - 1]);
    // One-pole, 50 ms: about 1 - 1/e of the way after 50 ms.
    EXPECT_NEAR (out[size_t (0.05 * kAudioRate)], 0.3f + 0.5f * std::exp (-1.0f), 0.01f);
    EXPECT_NEAR (out.back(), 0.3f, 1e-3f);
}

TEST (Envelope, FiniteSustainTimeFallsToTheEndLevelAndStopsEvenWithTheGateHeld)
{
    Settings s = timed (0, 0.001f, 0.001f, 0.5f, 0.1f);
    s.sustainTime = 2.0f;
    auto env = makeEnvelope (s, kControlRate, 1);
    std::vector<int> states;
    const auto out = runSeconds (env, 2.5, kControlRate, 1, &states);
    const auto at = [&] (double seconds) { return out[size_t (seconds * kControlRate)]; };

    EXPECT_NEAR (at (0.01), 0.5f, 0.01f);
    EXPECT_NEAR (at (1.002), 0.25f, 0.01f); // straight from 0.5 to 0 over 2 s
    EXPECT_EQ (at (2.2), 0.0f);
    EXPECT_EQ (env.getState(), Envelope::kIdle);
    EXPECT_TRUE (env.isActive()); // the gate is still held
}

TEST (Envelope, ChangingTheAttackTimeChangesOnlyTheSpeed)
{
    Settings s = timed (0, 1.0f, 1.0f, 0.5f, 1.0f, 0.2f);
    auto env = makeEnvelope (s, kControlRate, 1);
    const auto before = runSeconds (env, 0.25, kControlRate, 1);
    const float level = before.back();

    env.setAttackTime (3.0f); // the remaining 3/4 of the curve now take 2.25 s
    const auto after = runSeconds (env, 2.0, kControlRate, 1);
    EXPECT_NEAR (after[0], level, 0.01f);
    EXPECT_EQ (env.getState(), Envelope::kAttack);
    const float atHalfCurve = after[size_t (0.75 * kControlRate)]; // position 0.5 of the curve
    EXPECT_NEAR (atHalfCurve, 0.8f, 0.01f);
}

TEST (Envelope, ChangingTheSlopeRestartsTheRestOfTheStageFromTheCurrentLevel)
{
    Settings s = timed (0, 1.0f, 1.0f, 0.5f, 1.0f, 0.5f);
    auto env = makeEnvelope (s, kControlRate, 1);
    const auto before = runSeconds (env, 0.5, kControlRate, 1);
    const float level = before.back(); // about 0.5

    env.setAttackSlope (0.2f);
    const auto after = runSeconds (env, 1.2, kControlRate, 1);
    EXPECT_NEAR (after[0], level, 0.01f); // bent, not restarted from 0
    // The full stage time again, from `level` to 1: 80 % of that way at half time.
    EXPECT_NEAR (after[size_t (0.5 * kControlRate)], level + 0.8f * (1.0f - level), 0.01f);
    const int peakIndex = firstIndexAtLeast (after, 0.99999f);
    EXPECT_NEAR (peakIndex / kControlRate, 1.0, 0.01);
}

TEST (Envelope, SustainLevelChangeDuringTheDecayBendsItTowardTheNewLevel)
{
    Settings s = timed (0, 0.001f, 1.0f, 0.0f, 1.0f);
    auto env = makeEnvelope (s, kControlRate, 1);
    const auto before = runSeconds (env, 0.5, kControlRate, 1);
    const float level = before.back(); // about 0.5

    env.setSustainLevel (0.4f);
    const auto after = runSeconds (env, 1.5, kControlRate, 1);
    EXPECT_NEAR (after[size_t (0.5 * kControlRate)], (level + 0.4f) * 0.5f, 0.01f);
    EXPECT_NEAR (after.back(), 0.4f, 1e-4f);
}

// -----------------------------------------------------------------------------------------
// Loop modes and free run

int countRisesThrough (const std::vector<float>& v, float level)
{
    int count = 0;
    for (size_t i = 1; i < v.size(); ++i)
        count += v[i - 1] < level && v[i] >= level ? 1 : 0;
    return count;
}

TEST (Envelope, FreeRunGoesFromDecayToReleaseWithTheGateHeld)
{
    Settings s = timed (0, 0.05f, 0.05f, 0.6f, 0.1f);
    s.freeRun = true;
    auto env = makeEnvelope (s);
    const auto out = runSeconds (env, 0.5);
    EXPECT_EQ (env.getState(), Envelope::kFinished);
    EXPECT_EQ (out.back(), 0.0f);
    // It never holds at the sustain level.
    const int atSustain = firstIndexAtMost (out, 0.6f, size_t (0.06 * kAudioRate));
    EXPECT_LT (out[size_t (atSustain) + 100], 0.6f);
}

TEST (Envelope, LoopModeOneRepeatsAttackAndDecayWhileHeld)
{
    Settings s = timed (0, 0.1f, 0.1f, 0.3f, 0.1f);
    s.loopMode = 1;
    auto env = makeEnvelope (s);
    const auto out = runSeconds (env, 1.0);
    EXPECT_EQ (countRisesThrough (out, 0.9f), 5);                         // one attack and decay every 0.2 s
    EXPECT_GT (*std::min_element (out.begin() + 4410, out.end()), 0.29f); // never below the sustain level

    env.setGate (false);
    runSeconds (env, 0.2);
    EXPECT_EQ (env.getState(), Envelope::kFinished);
}

TEST (Envelope, LoopModeTwoCyclesWhileHeldAndReleasedDuringTheDecayEnds)
{
    Settings s = timed (0, 0.1f, 0.1f, 0.3f, 0.1f);
    s.loopMode = 2;
    auto env = makeEnvelope (s);
    auto out = runSeconds (env, 0.9);
    EXPECT_EQ (countRisesThrough (out, 0.9f), 3); // attack, decay, release every 0.3 s
    EXPECT_LT (*std::min_element (out.begin() + 4410, out.end()), 0.01f); // each release reaches 0

    // Now 0.15 s into the next cycle: in the decay.
    out = runSeconds (env, 0.15);
    ASSERT_EQ (env.getState(), Envelope::kDecay);
    const float level = out.back();
    env.setGate (false);
    out = runSeconds (env, 0.2);
    EXPECT_NEAR (out[0], level, 0.01f); // the release starts from where the decay was
    EXPECT_EQ (env.getState(), Envelope::kFinished);
    EXPECT_EQ (countRisesThrough (out, 0.9f), 0);
}

TEST (Envelope, LoopModeThreePlaysOneMoreAttackAndReleaseAfterTheGateCloses)
{
    for (bool repeat : {false, true})
    {
        Settings s = timed (0, 0.05f, 0.05f, 0.5f, 0.1f);
        s.loopMode = 3;
        s.repeat = repeat;
        auto env = makeEnvelope (s);
        auto out = runSeconds (env, 0.3);
        EXPECT_NEAR (out.back(), 0.5f, 1e-5f); // sustaining
        env.setGate (false);
        out = runSeconds (env, 0.95);

        // Release (0.1 s), one attack to 1.0 (0.05 s), release; with repeat, a peak every 0.15 s.
        EXPECT_NEAR (out[size_t (0.05 * kAudioRate)], 0.25f, 0.01f);
        EXPECT_EQ (countRisesThrough (out, 0.999f), repeat ? 6 : 1);
        EXPECT_EQ (env.getState(), repeat ? Envelope::kRelease : Envelope::kFinished) << repeat;
    }
}

// -----------------------------------------------------------------------------------------
// Legato retrigger and the stuck stage

class EnvelopeLegato : public ::testing::TestWithParam<int>
{
};

TEST_P (EnvelopeLegato, NewGateDuringTheReleaseAttacksAgainInEveryLoopMode)
{
    // A mono legato voice keeps its amplifier envelope running: the new key's gate arrives
    // while the old note releases. The new note must sound and keep sounding while held.
    Settings s = timed (0, 0.02f, 0.05f, 0.7f, 0.5f);
    s.loopMode = GetParam();
    auto env = makeEnvelope (s);
    runSeconds (env, 0.3);
    env.setGate (false);
    const auto released = runSeconds (env, 0.1);
    ASSERT_EQ (env.getState(), Envelope::kRelease);

    env.setGate (true);
    const auto next = runSeconds (env, 2.0);
    EXPECT_NEAR (next[0], released.back(), 0.02f); // from the current level, no jump
    EXPECT_GT (*std::max_element (next.begin(), next.begin() + 2205), 0.99f) << "attack within 50 ms";
    EXPECT_GT (rms (std::vector<float> (next.end() - 4410, next.end())), 0.25) << "still sounding at 2 s";
    EXPECT_TRUE (env.isActive());
}

INSTANTIATE_TEST_SUITE_P (LoopModes, EnvelopeLegato, ::testing::Values (0, 1, 2, 3));

TEST (Envelope, LoopModeThreeNewGateAfterTheFirstPassSustainsAgain)
{
    // Past its first release the third loop mode no longer sustains; a new legato gate then
    // starts a fresh pass, so the new note holds its sustain instead of fading out.
    for (double afterRelease : { 0.12, 0.17 }) // in the extra attack, in the extra release
    {
        Settings s = timed (0, 0.05f, 0.05f, 0.7f, 0.1f);
        s.loopMode = 3;
        auto env = makeEnvelope (s);
        runSeconds (env, 0.3);
        env.setGate (false);
        runSeconds (env, afterRelease);
        env.setGate (true);
        const auto out = runSeconds (env, 1.0);
        EXPECT_NEAR (out.back(), 0.7f, 1e-4f) << afterRelease;
        EXPECT_EQ (env.getState(), Envelope::kSustain) << afterRelease;
    }
}

class EnvelopeLegatoInEngine : public ::testing::TestWithParam<int>
{
};

TEST_P (EnvelopeLegatoInEngine, MonoLegatoNoteDuringTheReleaseKeepsSounding)
{
    // The same through the whole engine: one voice, amplifier legato on, the amplifier loop
    // parameter 1..4; the second key comes while the first note releases.
    namespace Index = EngineParameterIndex;
    Analog engine;
    engine.prepare (kAudioRate);
    engine.setParameterValue (Index::kVoices, 1.0f);
    engine.setParameterValue (Index::kAmp1Legato, 1.0f);
    engine.setParameterValue (Index::kAmp1Loop, float (GetParam()));
    engine.setParameterValue (Index::kAmp1Release, 800.0f);
    engine.reset();

    const auto renderRms = [&engine] (double seconds)
    {
        std::vector<float> left (512), right (512), all;
        while (double (all.size()) < seconds * kAudioRate)
        {
            engine.render (left.data(), right.data(), 512, 120.0, 0.0);
            all.insert (all.end(), left.begin(), left.end());
        }
        return rms (all);
    };

    engine.noteOn (0, 60, 100);
    const double held = renderRms (0.5);
    engine.noteOff (0, 60);
    renderRms (0.05);
    engine.noteOn (0, 64, 100);
    renderRms (1.0);
    ASSERT_GT (held, 0.01);
    EXPECT_GT (renderRms (1.0), 0.5 * held) << "loop " << GetParam();
}

INSTANTIATE_TEST_SUITE_P (LoopParameters, EnvelopeLegatoInEngine, ::testing::Values (1, 2, 3, 4));

TEST (Envelope, BendingAStageThatAlreadySitsOnItsTargetStillEndsIt)
{
    // Sustain 0: the release runs from 0 to 0. Bending it then divides 0 by 0 for the new
    // position; the stage must still end after its time.
    for (float newSlope : {0.2f, 0.5f})
    {
        Settings s = timed (0, 0.001f, 0.001f, 0.0f, 0.2f, newSlope == 0.5f ? 0.2f : 0.5f);
        auto env = makeEnvelope (s, kControlRate, 1);
        runSeconds (env, 0.1, kControlRate, 1);
        env.setGate (false);
        runSeconds (env, 0.05, kControlRate, 1);
        ASSERT_EQ (env.getState(), Envelope::kRelease);

        env.setReleaseSlope (newSlope);
        const auto out = runSeconds (env, 0.3, kControlRate, 1);
        EXPECT_EQ (env.getState(), Envelope::kFinished) << newSlope;
        EXPECT_FALSE (env.isActive());
        EXPECT_TRUE (allFinite (out));
    }
}

// -----------------------------------------------------------------------------------------
// Hostile settings and the loop parameter

TEST (Envelope, NonFiniteSettingsAreIgnoredAndNegativeTimesCountAsZero)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Settings s = timed (0, 0.1f, 0.1f, 0.5f, 0.1f, 0.2f);
    auto env = makeEnvelope (s, kControlRate, 1);
    runSeconds (env, 0.05, kControlRate, 1); // in the attack

    for (float bad : {nan, kInfinity, -kInfinity})
    {
        env.setSustainLevel (bad);
        env.setAttackSlope (bad);
        env.setDecaySlope (bad);
        env.setSustainSlope (bad);
        env.setReleaseSlope (bad);
        env.setPeakLevel (bad);
        env.setAttackStartLevel (bad);
        env.setSustainEndLevel (bad);
        env.setReleaseEndLevel (bad);
    }
    env.setAttackTime (nan);
    env.setDecayTime (nan);
    auto out = runSeconds (env, 0.5, kControlRate, 1);
    EXPECT_TRUE (allFinite (out));
    EXPECT_NEAR (out.back(), 0.5f, 1e-5f); // the stored settings still rule

    env.setReleaseTime (-1.0f); // instantaneous
    env.setGate (false);
    out = runSeconds (env, 0.01, kControlRate, 1);
    EXPECT_EQ (env.getState(), Envelope::kFinished);
    EXPECT_TRUE (allFinite (out));
}

TEST (Envelope, LoopParameterMapsToAModeInRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        float parameter;
        int mode;
    } cases[] = {{1.0f, 0}, {2.0f, 1},  {3.0f, 2}, {4.0f, 3},      {2.4f, 1},
                 {0.0f, 0}, {-7.0f, 0}, {9.0f, 3}, {kInfinity, 3}, {nan, 0}};
    for (const auto& c : cases)
        EXPECT_EQ (Envelope::loopModeForParameter (c.parameter), c.mode) << c.parameter;
}
} // namespace
