/*
 * Tests the Oscillator's phase ramp, its naive and band-limited shapes, hard sync, glide, the
 * increment clamp, its handling of non-finite settings, its use as an LFO and the mapping from
 * parameter values to shapes. Each test builds oscillators with makeOscillator and drives them
 * through render, which calls process block by block. For hard sync, a sawtooth master is rendered
 * first over the full length, and its per-sample timing outputs are captured in a Timing. The
 * slave then reads those same buffers at the same offsets. Spectral tests measure power off a
 * harmonic grid, and one test compares output with a numerically B-spline-smoothed reference path.
 */
#include "engine/dsp/Oscillator.h"

#include "tests/support/AudioAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
using namespace quorlin::test;

// At this rate a frequency f gives an increment of f / 88200: 441 Hz gives 1/200, the 200-sample
// period that several tests count on.
constexpr float kVoiceRate = 88200.0f; // the voice's oscillator rate
// Default block size for makeOscillator and render; render rounds every requested length up to a
// whole number of these blocks.
constexpr int kVoiceBlock = 64;
// Used with a block size of 1, so each process call yields one control value.
constexpr float kControlRate = 1378.125f; // 44100 / 32

// Per-sample timing buffers in the layout process writes; a master fills one, and a synced slave
// reads the same one.
struct Timing
{
    // toWrap is samples until the next wrap and sinceWrap is samples since the last, both
    // fractional (0.25 means a quarter sample); wrapFlags holds 1 on a wrapping sample and 0
    // elsewhere, as the naive saw test checks.
    std::vector<float> toWrap, sinceWrap, wrapFlags;
};

// Order matters: prepare comes before the setters, and snapFrequency starts the increment at the
// target instead of gliding up from zero, as it does in the first-note test that skips it. reset
// comes last, so the ramp starts from a fresh phase at the snapped increment.
Oscillator makeOscillator (Oscillator::Shape shape, float hz, bool bandLimited, int blockSize = kVoiceBlock,
                           float rate = kVoiceRate)
{
    Oscillator osc;
    osc.prepare (rate, blockSize);
    osc.selectOnlyShape (shape);
    osc.setBandLimited (bandLimited);
    osc.setFrequency (hz);
    osc.snapFrequency();
    osc.reset();
    return osc;
}

/** Renders whole blocks, at least numSamples; `timing` (if given) collects the oscillator's own timing
   outputs and `master` (if given) feeds a slave. */
std::vector<float> render (Oscillator& osc, int numSamples, int blockSize = kVoiceBlock,
                           Timing* timing = nullptr, const Timing* master = nullptr)
{
    // Rounds up to whole blocks, so 1000 samples at block 64 give (1000 + 63) / 64 = 16 blocks =
    // 1024. Master and slave must be rendered with the same length and block size so their buffers
    // line up.
    numSamples = (numSamples + blockSize - 1) / blockSize * blockSize;
    std::vector<float> out (size_t (numSamples), 0.0f);
    if (timing != nullptr)
    {
        // Sized to match out before any block is written, so every block's pointer stays inside
        // the buffer.
        timing->toWrap.assign (out.size(), 0.0f);
        timing->sinceWrap.assign (out.size(), 0.0f);
        timing->wrapFlags.assign (out.size(), 0.0f);
    }
    for (int start = 0; start + blockSize <= numSamples; start += blockSize)
    {
        // Both lambdas return the address of this block's first sample in a buffer, one for
        // read-only master inputs and one for writable timing outputs.
        const auto at = [start] (const std::vector<float>& v) { return v.data() + start; };
        const auto atMutable = [start] (std::vector<float>& v) { return v.data() + start; };
        // Passes null for each absent master input or timing output; the audio goes into out at
        // the same block offset.
        osc.process (master ? at (master->toWrap) : nullptr, master ? at (master->sinceWrap) : nullptr,
                     master ? at (master->wrapFlags) : nullptr, out.data() + start,
                     timing ? atMutable (timing->toWrap) : nullptr,
                     timing ? atMutable (timing->sinceWrap) : nullptr,
                     timing ? atMutable (timing->wrapFlags) : nullptr);
    }
    return out;
}

/** A hard-synced pair: the master at masterHz, the slave at ratio times that. */
std::vector<float> renderSynced (Oscillator::Shape shape, float masterHz, float ratio, bool bandLimited,
                                 int numSamples)
{
    // The master is always a sawtooth; only its timing outputs are used, and its audio is thrown
    // away.
    auto master = makeOscillator (Oscillator::Shape::sawtooth, masterHz, bandLimited);
    auto slave = makeOscillator (shape, masterHz * ratio, bandLimited);
    slave.setSyncEnabled (true);

    Timing timing;
    // The master must be rendered over the whole length first, because the slave reads its timing
    // buffers at matching offsets.
    render (master, numSamples, kVoiceBlock, &timing);
    return render (slave, numSamples, kVoiceBlock, nullptr, &timing);
}

/** Power off the harmonics of f0 relative to the power on them, below maxHz. Bins within
    `guardBins` of a harmonic count as that harmonic (window leakage); DC is harmonic 0. */
double inharmonicToHarmonicDb (const std::vector<float>& signal, double rate, double f0, double maxHz,
                               int guardBins = 8)
{
    // The spectrum is taken as the N/2 + 1 bins of an N-point transform, so (size - 1) * 2
    // recovers N; 65536 samples at 88200 Hz give bins of about 1.35 Hz.
    const auto spectrum = magnitudeSpectrum (signal);
    const double binHz = rate / double ((spectrum.size() - 1) * 2);
    double harmonic = 0.0, inharmonic = 0.0;
    // Bin 0 is skipped, but low bins within the guard of 0 Hz round to harmonic 0 and count as
    // harmonic.
    for (size_t k = 1; k < spectrum.size(); ++k)
    {
        const double hz = double (k) * binHz;
        if (hz > maxHz)
            break;
        // Rounds to the nearest multiple of f0: with f0 = 2793.83 a bin at 3000 Hz maps to
        // 2793.83, which is 206 Hz away and so far outside 8 bins of about 10.8 Hz, making it
        // inharmonic.
        const double nearest = std::round (hz / f0) * f0;
        const double power = spectrum[k] * spectrum[k];
        if (std::abs (hz - nearest) <= guardBins * binHz)
            harmonic += power;
        else
            inharmonic += power;
    }
    // Negative results mean the off-grid power is weaker than the on-grid power; -55 dB means
    // about 3e-6 of it.
    return 10.0 * std::log10 (inharmonic / harmonic);
}

// -----------------------------------------------------------------------------------------
// Phase accumulator and the naive shapes

TEST (Oscillator, NaiveSawRisesAndWrapsEveryPeriod)
{
    // 441 Hz at 88200 Hz: an increment of 1/200, so the ramp climbs by 0.01 per sample.
    auto osc = makeOscillator (Oscillator::Shape::sawtooth, 441.0f, false);
    // The timing outputs are captured so wraps can be located exactly rather than inferred from
    // the waveform.
    Timing timing;
    const auto out = render (osc, 640, kVoiceBlock, &timing);

    // The first output is already one increment in: phase 1/200 gives 2 * 0.005 - 1 = -0.99.
    EXPECT_NEAR (out[0], -0.99f, 1e-5f);
    EXPECT_NEAR (out[1], -0.98f, 1e-5f);
    std::vector<size_t> wraps;
    // Starts at 1 so each sample can be compared with the one before it.
    for (size_t i = 1; i < out.size(); ++i)
    {
        // Flags must be exactly 0 or 1, with nothing in between.
        const bool isWrapped = timing.wrapFlags[i] == 1.0f;
        EXPECT_TRUE (isWrapped || timing.wrapFlags[i] == 0.0f);
        if (isWrapped)
        {
            wraps.push_back (i);
            // On a wrap, the naive saw drops back to within one step of -1.
            EXPECT_LT (out[i], -0.98f) << "sample " << i;
        }
        else
        {
            // Between wraps, the saw 2p - 1 rises by 2d = 2 / 200 = 0.01 per sample.
            EXPECT_NEAR (out[i] - out[i - 1], 0.01f, 1e-4f) << "sample " << i;
        }
    }
    // Every 200 samples (the first one lands a sample late on the float sum of 1/200).
    ASSERT_EQ (wraps.size(), 3u);
    // The first wrap is counted from the reset; the later ones must be exactly one 200-sample
    // period apart.
    EXPECT_NEAR (double (wraps[0]), 199.0, 1.0);
    EXPECT_EQ (wraps[1] - wraps[0], 200u);
    EXPECT_EQ (wraps[2] - wraps[1], 200u);
    // The timing outputs agree with the ramp: phase / d since, (1 - phase) / d until.
    EXPECT_NEAR (timing.sinceWrap[49], 50.0f, 1e-2f);
    EXPECT_NEAR (timing.toWrap[49], 150.0f, 1e-2f);
}

// Checks that band-limiting changes only samples next to a wrap, leaves every other sample bit for
// bit equal to the naive saw, and only ever shrinks the magnitude.
TEST (Oscillator, BandLimitingTouchesOnlyTheTwoSamplesAroundEachWrapAndPullsThemToZero)
{
    // 441 * 1.37 Hz: the wraps fall between samples.
    const float hz = 441.0f * 1.37f;
    // The naive run also supplies the wrap timing used to classify the samples of the smooth run.
    auto naiveOsc = makeOscillator (Oscillator::Shape::sawtooth, hz, false);
    auto smoothOsc = makeOscillator (Oscillator::Shape::sawtooth, hz, true);
    Timing timing;
    const auto naive = render (naiveOsc, 1024, kVoiceBlock, &timing);
    const auto smooth = render (smoothOsc, 1024);

    for (size_t i = 0; i < naive.size(); ++i)
    {
        // Counts a sample as near a wrap when it lies less than two samples from one on either
        // side; only these may differ from the naive output.
        const bool isNearWrap = timing.sinceWrap[i] < 2.0f || timing.toWrap[i] < 2.0f;
        if (!isNearWrap)
        {
            EXPECT_EQ (smooth[i], naive[i]) << "sample " << i;
        }
        else
        {
            // Near a wrap, the correction may only pull toward zero and never past the naive
            // magnitude (with 1e-6 of slack).
            EXPECT_LE (std::abs (smooth[i]), std::abs (naive[i]) + 1e-6f) << "sample " << i;
        }
        // Within one sample of a wrap, the pull toward zero must be more than 0.05.
        if (timing.sinceWrap[i] < 1.0f || timing.toWrap[i] < 1.0f)
        {
            EXPECT_LT (std::abs (smooth[i]), std::abs (naive[i]) - 0.05f) << "sample " << i;
        }
    }
}

// A ±1 square wave has only odd harmonics, with amplitude 4 / (pi * n); both the naive and
// band-limited pulse must match that.
TEST (Oscillator, SymmetricPulseHasNoEvenHarmonics)
{
    for (bool bandLimited : {false, true})
    {
        // The frequency 604.17 Hz is not a divisor of the rate, so wraps fall between samples.
        auto osc = makeOscillator (Oscillator::Shape::pulse, 441.0f * 1.37f, bandLimited);
        osc.setPulseWidth (0.5f);
        osc.reset(); // snaps the width
        // 32768 samples give long enough analysis windows to resolve the weak even harmonics.
        const auto out = render (osc, 32768);
        const double f0 = 441.0 * 1.37;
        const double fundamental = toneAmplitude (out, kVoiceRate, f0);
        // The fundamental of a unit square is 4 / pi, about 1.273.
        EXPECT_NEAR (fundamental, 4.0 / kPi, 0.02);
        for (int h : {2, 4, 6})
            EXPECT_LT (gainToDb (toneAmplitude (out, kVoiceRate, h * f0) / fundamental), -70.0)
                << "harmonic " << h << (bandLimited ? " band-limited" : " naive");
        // The third harmonic is one third of the fundamental, as the 4 / (pi * n) series requires.
        EXPECT_NEAR (toneAmplitude (out, kVoiceRate, 3 * f0) / fundamental, 1.0 / 3.0, 0.01);
    }
}

// A change of width glides, but a reset snaps it at once.
TEST (Oscillator, PulseWidthGlidesOverFiveMillisecondsButSnapsAfterReset)
{
    // At 441 Hz each 200-sample period can be measured on its own.
    auto osc = makeOscillator (Oscillator::Shape::pulse, 441.0f, false); // 200-sample periods
    osc.setPulseWidth (0.25f);
    osc.reset();
    // Gives the fraction of samples above zero in one 200-sample period, by period index.
    const auto dutyOfPeriod = [] (const std::vector<float>& v, size_t period)
    {
        int high = 0;
        for (size_t i = period * 200; i < (period + 1) * 200; ++i)
            high += v[i] > 0.0f ? 1 : 0;
        return high / 200.0;
    };

    auto out = render (osc, 200 * 4);
    EXPECT_NEAR (dutyOfPeriod (out, 0), 0.25, 0.006); // snapped at once

    // No reset follows, so the new width glides rather than snaps.
    osc.setPulseWidth (0.75f);
    out = render (osc, 200 * 20);
    EXPECT_LT (dutyOfPeriod (out, 0), 0.6);           // gliding in the first 2.3 ms
    EXPECT_NEAR (dutyOfPeriod (out, 19), 0.75, 0.01); // settled after 45 ms (9 time constants)
}

// Checks the peak and RMS of noise at level 0.5, with normalising on and then off.
TEST (Oscillator, NormalisedNoisePeaksAtTheSquareRootOfTwoAt88200Hz)
{
    auto osc = makeOscillator (Oscillator::Shape::noise, 1.0f, false);
    osc.setNoiseLevel (0.5f);
    osc.setNoiseNormalised (true);
    const auto normalised = render (osc, 88200);
    // Normalised noise at this rate peaks at the level times about 1.414.
    EXPECT_NEAR (peak (normalised), 0.5 * 1.414, 0.01);
    // Uniform noise with peak a has RMS a / sqrt(3).
    EXPECT_NEAR (rms (normalised), 0.5 * 1.414 / std::sqrt (3.0), 0.01); // uniform noise

    // Without normalising, the peak stays at or below the level but comes within 0.01 of it.
    osc.setNoiseNormalised (false);
    const auto plain = render (osc, 8820);
    EXPECT_LE (peak (plain), 0.5);
    EXPECT_GT (peak (plain), 0.49);
}

// -----------------------------------------------------------------------------------------
// Aliasing

struct AliasCase
{
    // Shape rendered naive and band-limited for comparison.
    Oscillator::Shape shape;
    // Label used for failure messages and as the test's name suffix.
    const char* name;
    // How far below the naive off-grid level the band-limited one must fall. The triangle is held
    // to 15 dB rather than 40, since its naive form is continuous, with corners only (see
    // naiveValue).
    double minImprovementDb;
};

// Parameterised fixture; it adds nothing beyond the AliasCase parameter.
class OscillatorAliasing : public ::testing::TestWithParam<AliasCase>
{
};

TEST_P (OscillatorAliasing, BandLimitedShapeAliasesFarLessThanTheNaiveOne)
{
    // A high note whose harmonics fold back between its own: everything off the harmonic
    // grid below 20 kHz is aliasing.
    const float f0 = 2793.83f;
    auto naiveOsc = makeOscillator (GetParam().shape, f0, false);
    auto smoothOsc = makeOscillator (GetParam().shape, f0, true);
    // 65536 samples give about 1.35 Hz bins, so the 8-bin guard stays far narrower than the
    // spacing between harmonics.
    const auto naive = render (naiveOsc, 65536);
    const auto smooth = render (smoothOsc, 65536);

    const double naiveDb = inharmonicToHarmonicDb (naive, kVoiceRate, f0, 20000.0);
    const double smoothDb = inharmonicToHarmonicDb (smooth, kVoiceRate, f0, 20000.0);
    // There is an absolute limit as well as the margin against naive, so a poor naive baseline
    // cannot make a weak result pass.
    EXPECT_LT (smoothDb, -55.0) << GetParam().name;
    EXPECT_LT (smoothDb, naiveDb - GetParam().minImprovementDb)
        << GetParam().name << ": naive " << naiveDb << " dB, band-limited " << smoothDb << " dB";
}

// The name generator turns each case's label into the test-name suffix.
INSTANTIATE_TEST_SUITE_P (Shapes, OscillatorAliasing,
                          ::testing::Values (AliasCase{Oscillator::Shape::sawtooth, "saw", 40.0},
                                             AliasCase{Oscillator::Shape::pulse, "pulse", 40.0},
                                             AliasCase{Oscillator::Shape::triangle, "triangle", 15.0}),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

// -----------------------------------------------------------------------------------------
// Hard sync

TEST (Oscillator, SlaveRestartsAtTheMastersSubSampleDelay)
{
    // A hand-made master that wraps a quarter sample before sample 5.
    constexpr int block = 8;
    // Values of 100 mark every sample as far from any wrap, apart from the ones set by hand below.
    Timing master;
    master.toWrap.assign (block, 100.0f);
    master.sinceWrap.assign (block, 100.0f);
    master.wrapFlags.assign (block, 0.0f);
    // The wrap is flagged at sample 5 and happened 0.25 sample before it, so sinceWrap then counts
    // on by 1 per sample.
    master.wrapFlags[5] = 1.0f;
    master.sinceWrap[5] = 0.25f;
    master.sinceWrap[6] = 1.25f;
    master.sinceWrap[7] = 2.25f;

    // 4410 Hz at 88200 Hz gives d = 0.05; the block size of 8 makes the whole run one process
    // call.
    auto slave = makeOscillator (Oscillator::Shape::sawtooth, 441.0f * 10.0f, false, block);
    slave.setSyncEnabled (true);
    // Sample n has phase 0.3 + (n + 1) * d before the sync, since the first output is one
    // increment in.
    slave.setPhase (0.3f);
    Timing own;
    const auto out = render (slave, block, block, &own, &master);

    const float d = 0.05f;
    // Sample 4 has phase 0.3 + 5 * 0.05 = 0.55, so the output is 0.1.
    EXPECT_NEAR (out[4], 2.0f * (0.3f + 5 * d) - 1.0f, 1e-5f);
    // Restarting at the sub-sample delay gives phase 0.25 * 0.05 = 0.0125, so the output is
    // -0.975.
    EXPECT_NEAR (out[5], 2.0f * (0.25f * d) - 1.0f, 1e-5f); // not -1: a quarter sample in
    // Two samples later the phase is 2.25 * 0.05 = 0.1125, so the output is -0.775.
    EXPECT_NEAR (out[7], 2.0f * (2.25f * d) - 1.0f, 1e-5f);
    // A sync is not a wrap of the slave's own phase.
    for (float flag : own.wrapFlags)
        EXPECT_EQ (flag, 0.0f);
}

// One hard-sync case: the slave's shape and its label.
struct SyncCase
{
    Oscillator::Shape shape;
    const char* name;
};

class OscillatorSync : public ::testing::TestWithParam<SyncCase>
{
};

// With hard sync, the spectrum must sit on the master's harmonics only, with aliasing kept lower
// than a naive restart gives.
TEST_P (OscillatorSync, EverySpectralLineSitsOnAHarmonicOfTheMaster)
{
    const float masterHz = 523.25f;
    // 2.37 is not a whole number, so the free slave at 1240.1 Hz would lie off the master's grid.
    const float ratio = 2.37f;
    const auto synced = renderSynced (GetParam().shape, masterHz, ratio, true, 65536);
    const auto naiveSynced = renderSynced (GetParam().shape, masterHz, ratio, false, 65536);

    // The slave's own frequency is gone; what remains off the master's grid is aliasing,
    // which the corrected sync steps keep well below the naive restart.
    const double syncedDb = inharmonicToHarmonicDb (synced, kVoiceRate, masterHz, 20000.0);
    const double naiveDb = inharmonicToHarmonicDb (naiveSynced, kVoiceRate, masterHz, 20000.0);
    EXPECT_LT (syncedDb, -50.0) << GetParam().name;
    EXPECT_LT (syncedDb, naiveDb - 10.0) << GetParam().name << ": naive " << naiveDb << " dB";
    // The pitch search between 100 and 2000 Hz must find the master's frequency, not the slave's.
    EXPECT_NEAR (estimatePitchHz (synced, kVoiceRate, 100.0, 2000.0), masterHz, 1.0);
}

INSTANTIATE_TEST_SUITE_P (Shapes, OscillatorSync,
                          ::testing::Values (SyncCase{Oscillator::Shape::sine, "sine"},
                                             SyncCase{Oscillator::Shape::sawtooth, "saw"},
                                             SyncCase{Oscillator::Shape::pulse, "pulse"},
                                             SyncCase{Oscillator::Shape::triangle, "triangle"}),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

/*  Reference for the corrections: the continuous waveform the oscillator follows (its phase
    path, restarted at the master's reported wrap times), smoothed by the cubic B-spline the
    residuals are made of, integrated numerically in double precision. A missed or misplaced
    step or corner on the path shows as an error of the order of its size. */
double bSpline (double t)
{
    // Cubic B-spline, with support of two samples each side and a value of 2/3 at 0; at t = 1 both
    // branches give 1/6, so the pieces join.
    t = std::abs (t);
    if (t < 1.0)
        return 2.0 / 3.0 - t * t + t * t * t / 2.0;
    return t < 2.0 ? (2.0 - t) * (2.0 - t) * (2.0 - t) / 6.0 : 0.0;
}

// The ideal naive waveform at phase p in [0, 1) with width w.
double naiveValue (Oscillator::Shape shape, double p, double w)
{
    switch (shape)
    {
        case Oscillator::Shape::sawtooth:
            return 2.0 * p - 1.0;
        case Oscillator::Shape::pulse:
            return p < w ? 1.0 : -1.0;
        default:
            // The default branch covers the triangle: it rises from -1 at p = 0 to +1 at p = w,
            // then falls to -1 at p = 1. With w = 0.3, p = 0.15 gives 0.
            return p < w ? 2.0 * p / w - 1.0 : (w + 1.0 - 2.0 * p) / (1.0 - w);
    }
}

struct PathCase
{
    // Shape whose corrections are checked against the reference.
    Oscillator::Shape shape;
    const char* name;
    float ratio; // slave to master; 0 = free-running
};

class OscillatorCorrections : public ::testing::TestWithParam<PathCase>
{
};

// Compares every output sample from 300 on with the continuous naive path smoothed by bSpline; a
// missing or misplaced correction shows as an error far above 2e-3.
TEST_P (OscillatorCorrections, MatchTheSplineSmoothedPath)
{
    const auto& c = GetParam();
    const float masterHz = 1234.5f, width = 0.3f;
    // Free-running cases use the aliasing test's note; synced cases use the master's frequency
    // times the ratio.
    const float slaveHz = c.ratio > 0.0f ? masterHz * c.ratio : 2793.83f;
    auto master = makeOscillator (Oscillator::Shape::sawtooth, masterHz, true);
    auto slave = makeOscillator (c.shape, slaveHz, true);
    slave.setPulseWidth (width);
    // reset snaps the width of 0.3 so no glide shows in the comparison.
    slave.reset();
    // In free cases the master's timing is still passed, but syncTimes stays empty, so the
    // reference path has no restarts.
    slave.setSyncEnabled (c.ratio > 0.0f);

    constexpr int numSamples = 1280;
    Timing timing;
    render (master, numSamples, kVoiceBlock, &timing);
    const auto out = render (slave, numSamples, kVoiceBlock, nullptr, &timing);

    std::vector<double> syncTimes;
    if (c.ratio > 0.0f)
        for (int n = 0; n < numSamples; ++n)
            if (timing.wrapFlags[size_t (n)] != 0.0f)
                syncTimes.push_back (n - double (timing.sinceWrap[size_t (n)]));

    // The increment is computed in float as slaveHz / rate and then widened, so the reference ramp
    // drifts the same way the oscillator's does.
    const double d = double (slaveHz / kVoiceRate); // the increment as the oscillator holds it
    // The phase restarts at the last sync at or before time; with none, the start of -1 gives
    // sample 0 phase d.
    const auto phaseAt = [&] (double time)
    {
        double start = -1.0; // the first sample after a reset is one increment in
        for (double sync : syncTimes)
            if (sync <= time)
                start = sync;
        const double p = (time - start) * d;
        return p - std::floor (p);
    };

    // Midpoint integration over tau in (-2, 2) with 1024 steps per sample, 4096 in all, across the
    // spline's full support.
    constexpr int stepsPerSample = 1024;
    double worst = 0.0;
    for (int n = 300; n < numSamples; ++n)
    {
        double smoothed = 0.0;
        for (int j = 0; j < 4 * stepsPerSample; ++j)
        {
            const double tau = -2.0 + (j + 0.5) / stepsPerSample;
            // Convolution of the naive path with the spline, sampled at n - tau; the weight of
            // 1/stepsPerSample makes it a Riemann sum.
            smoothed += naiveValue (c.shape, phaseAt (n - tau), width) * bSpline (tau) / stepsPerSample;
        }
        worst = std::max (worst, std::abs (smoothed - double (out[size_t (n)])));
    }
    EXPECT_LT (worst, 2.0e-3) << c.name;
}

INSTANTIATE_TEST_SUITE_P (
    Paths, OscillatorCorrections,
    ::testing::Values (PathCase{Oscillator::Shape::sawtooth, "saw_free", 0.0f},
                       PathCase{Oscillator::Shape::pulse, "pulse_free", 0.0f},
                       PathCase{Oscillator::Shape::triangle, "triangle_free", 0.0f},
                       // 2.005 and 4.01: the slave's own wrap comes less than a sample before
                       // the sync; 3.02: about a sample before; 1.01: just under two.
                       PathCase{Oscillator::Shape::sawtooth, "saw_sync_2_005", 2.005f},
                       PathCase{Oscillator::Shape::sawtooth, "saw_sync_3_02", 3.02f},
                       PathCase{Oscillator::Shape::sawtooth, "saw_sync_1_01", 1.01f},
                       PathCase{Oscillator::Shape::pulse, "pulse_sync_4_01", 4.01f},
                       PathCase{Oscillator::Shape::pulse, "pulse_sync_2_37", 2.37f},
                       PathCase{Oscillator::Shape::triangle, "triangle_sync_2_37", 2.37f},
                       PathCase{Oscillator::Shape::triangle, "triangle_sync_5_7", 5.7f},
                       // High ratios put the crossing of the width within two samples of the
                       // sync, on the old cycle and on the restarted one.
                       PathCase{Oscillator::Shape::pulse, "pulse_sync_12_28", 12.28f},
                       PathCase{Oscillator::Shape::pulse, "pulse_sync_17_65", 17.65f},
                       PathCase{Oscillator::Shape::triangle, "triangle_sync_12_28", 12.28f},
                       PathCase{Oscillator::Shape::triangle, "triangle_sync_17_65", 17.65f}),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// -----------------------------------------------------------------------------------------
// Frequency, glide and the increment clamp

// The naive saw rises by 2d per sample: its slope shows the current increment.
float incrementAt (const std::vector<float>& saw, size_t i)
{
    // Gives d from the rise between two samples; it is wrong across a wrap, so callers must step
    // off one.
    return (saw[i] - saw[i - 1]) * 0.5f;
}

TEST (Oscillator, WithoutGlideAFrequencyChangeTakesEffectAtTheNextSample)
{
    // 441 Hz for one block leaves the phase at 64/200 after sample 63.
    auto osc = makeOscillator (Oscillator::Shape::sawtooth, 441.0f, false);
    render (osc, 64);
    osc.setFrequency (882.0f);
    const auto out = render (osc, 64);
    // The first new sample adds the new increment of 1/100, which raises the output by 2/100 above
    // the old ramp's last value.
    EXPECT_NEAR (out[0] - (-1.0f + 2.0f * (64.0f / 200.0f)), 2.0f / 100.0f, 1e-4f);
    // From the very next step the increment is the full 1/100, with no glide.
    EXPECT_NEAR (incrementAt (out, 1), 0.01f, 1e-5f);
}

TEST (Oscillator, GlideFollowsAOnePoleWithTheGlideTimeAsTimeConstant)
{
    auto osc = makeOscillator (Oscillator::Shape::sawtooth, 100.0f, false);
    // With a glide time of 0.5 s, the frequency moves from 100 toward 1100 Hz along a one-pole
    // curve.
    osc.setGlideTime (0.5f);
    osc.setFrequency (1100.0f);
    // 44160 samples are 690 whole blocks, just past one time constant.
    const auto out = render (osc, 44160);

    // After one time constant (0.5 s = 44100 samples) 1 - 1/e of the way.
    const double expected = 100.0 + 1000.0 * (1.0 - std::exp (-1.0));
    // Sample 44099 lies about one time constant in.
    size_t i = 44099;
    while (out[i] < out[i - 1]) // step off a wrap
        ++i;
    // The increment times the rate gives Hz; the expected value is about 732.1 Hz.
    EXPECT_NEAR (incrementAt (out, i) * kVoiceRate, expected, 2.0);
}

TEST (Oscillator, FirstNoteAfterPrepareGlidesUpFromZeroAndResetKeepsTheIncrement)
{
    // Built by hand without snapFrequency, so the increment starts from zero and glides.
    Oscillator osc;
    osc.prepare (kVoiceRate, kVoiceBlock);
    osc.selectOnlyShape (Oscillator::Shape::sawtooth);
    osc.setGlideTime (0.01f);
    osc.setFrequency (441.0f);
    osc.reset();
    auto out = render (osc, 64);
    // After one sample, 441 Hz would give 0.005; near zero means the glide began at 0 Hz.
    EXPECT_LT (incrementAt (out, 1), 0.001f); // starts near 0 Hz

    // A 0.01 s time constant is 882 samples, so 8820 samples are 10 of them.
    render (osc, 8820); // 10 time constants: settled at 441 Hz
    osc.reset();
    osc.setFrequency (882.0f);
    out = render (osc, 64);
    // The increment stays near the old 0.005 after reset instead of dropping to zero; the target
    // of 882 Hz would be 0.01.
    EXPECT_NEAR (incrementAt (out, 1), 0.005f, 0.0005f); // glides on from 441 Hz, not from 0
}

TEST (Oscillator, IncrementIsClampedTo40kHzWhateverTheFrequency)
{
    // Includes an infinite frequency and one too large to be meaningful; both must end at the
    // clamp.
    for (float hz : {60000.0f, 1.0e30f, std::numeric_limits<float>::infinity()})
    {
        auto osc = makeOscillator (Oscillator::Shape::sawtooth, hz, false);
        osc.setPhase (0.0f);
        Timing timing;
        const auto out = render (osc, 64, kVoiceBlock, &timing);
        ASSERT_TRUE (allFinite (out)) << hz;
        // Since plus until the wrap is one period: 1 / d samples.
        EXPECT_NEAR (timing.sinceWrap[10] + timing.toWrap[10], kVoiceRate / 40000.0f, 1e-3f) << hz;
    }
}

// -----------------------------------------------------------------------------------------
// Hostile settings

TEST (Oscillator, NonFiniteSettingsNeverReachTheState)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    for (float bad : {nan, inf, -inf})
    {
        for (bool bandLimited : {false, true})
        {
            auto master = makeOscillator (Oscillator::Shape::sawtooth, 300.0f, bandLimited);
            auto slave = makeOscillator (Oscillator::Shape::sawtooth, 700.0f, bandLimited);
            slave.setSyncEnabled (true);
            // Non-zero levels on the triangle and pulse bring more outputs into play for the bad
            // settings.
            slave.setTriangleLevel (0.5f);
            slave.setPulseLevel (0.5f);
            // Every setter receives the same bad value, on both master and slave.
            for (auto* osc : {&master, &slave})
            {
                osc->setFrequency (bad);
                osc->setGlideTime (bad);
                osc->setPulseWidth (bad);
                osc->setPhase (bad);
                osc->setSineLevel (bad);
                osc->setSawLevel (bad);
                osc->setPulseLevel (bad);
                osc->setTriangleLevel (bad);
                osc->setNoiseLevel (bad);
                osc->setSampleHoldLevel (bad);
                osc->setRandomRampLevel (bad);
            }
            Timing timing;
            const auto masterOut = render (master, 4096, kVoiceBlock, &timing);
            const auto slaveOut = render (slave, 4096, kVoiceBlock, nullptr, &timing);
            EXPECT_TRUE (allFinite (masterOut)) << bad;
            EXPECT_TRUE (allFinite (slaveOut)) << bad;
            EXPECT_TRUE (allFinite (timing.toWrap) && allFinite (timing.sinceWrap)) << bad;
            EXPECT_TRUE (std::isfinite (slave.getPhase())) << bad;
            // The slave must still make sound, with RMS above 0.1, so a muted result would not
            // pass.
            EXPECT_GT (rms (slaveOut), 0.1) << bad;
        }
    }
}

TEST (Oscillator, ExtremePulseWidthsKeepTheTriangleFinite)
{
    // Widths of 0, 1, values outside [0, 1] and a tiny width cover the places where the ideal
    // triangle divides by w or 1 - w.
    for (float width : {0.0f, 1.0f, 1.0e-7f, -3.0f, 7.0f})
    {
        auto osc = makeOscillator (Oscillator::Shape::triangle, 3000.0f, true);
        osc.setPulseWidth (width);
        osc.reset();
        const auto out = render (osc, 4096);
        EXPECT_TRUE (allFinite (out)) << width;
        // Output stays under 2, about twice the ±1 range of the waveform.
        EXPECT_LT (peak (out), 2.0) << width;
    }
}

TEST (Oscillator, StoppedMasterReportsFiniteTimes)
{
    // With a zero increment, the time until the next wrap has no finite value from the ramp, yet
    // both timing outputs must stay finite.
    auto master = makeOscillator (Oscillator::Shape::sawtooth, 0.0f, true);
    master.setPhase (1.0f); // wraps at once, then stands still
    auto slave = makeOscillator (Oscillator::Shape::sawtooth, 500.0f, true);
    slave.setSyncEnabled (true);
    Timing timing;
    render (master, 256, kVoiceBlock, &timing);
    const auto out = render (slave, 256, kVoiceBlock, nullptr, &timing);
    EXPECT_TRUE (allFinite (timing.toWrap) && allFinite (timing.sinceWrap));
    EXPECT_TRUE (allFinite (out));
    EXPECT_TRUE (std::isfinite (slave.getPhase()));
}

// -----------------------------------------------------------------------------------------
// Use as an LFO

TEST (Oscillator, LfoAtControlRateFollowsThePhaseItIsGiven)
{
    // Block size 1 at the control rate: each process call yields a single value.
    auto lfo = makeOscillator (Oscillator::Shape::sine, 2.0f, false, 1, kControlRate);
    for (float p : {0.0f, 0.2f, 0.5f, 0.9f})
    {
        lfo.setPhase (p);
        float value = 0.0f;
        // Calls process directly with no master and no timing outputs, just one value out.
        lfo.process (nullptr, nullptr, nullptr, &value, nullptr, nullptr, nullptr);
        // The value is one increment past the set phase: p + 2 / 1378.125.
        const double expected = std::sin (2.0 * kPi * (p + 2.0 / kControlRate));
        EXPECT_NEAR (value, expected, 0.02) << p; // the engine's approximate sine
    }
}

TEST (Oscillator, SampleAndHoldChangesOnlyAtWrapsAndRandomRampIsContinuous)
{
    // 5 Hz at the control rate: a wrap every 275.6 values.
    auto hold = makeOscillator (Oscillator::Shape::sampleHold, 5.0f, false, 1, kControlRate);
    Timing holdTiming;
    // 3000 values cover about 10.9 periods of 275.6, so ten wraps.
    const auto held = render (hold, 3000, 1, &holdTiming);
    int changes = 0, wraps = 0;
    for (size_t i = 1; i < held.size(); ++i)
    {
        changes += held[i] != held[i - 1] ? 1 : 0;
        wraps += holdTiming.wrapFlags[i] != 0.0f ? 1 : 0;
        if (held[i] != held[i - 1])
        {
            // Every change of value must land on a flagged wrap.
            EXPECT_EQ (holdTiming.wrapFlags[i], 1.0f) << i;
        }
    }
    EXPECT_EQ (wraps, 10);
    // At least 9 of the 10 wraps must change the held value.
    EXPECT_GE (changes, 9);
    for (float v : held)
        EXPECT_TRUE (v >= -1.0f && v < 1.0f);

    // The random ramp at the same rate must move smoothly, with no jumps.
    auto ramp = makeOscillator (Oscillator::Shape::randomRamp, 5.0f, false, 1, kControlRate);
    const auto ramped = render (ramp, 3000, 1);
    double largestStep = 0.0;
    for (size_t i = 1; i < ramped.size(); ++i)
        largestStep = std::max (largestStep, double (std::abs (ramped[i] - ramped[i - 1])));
    EXPECT_LT (largestStep, 2.0 / 275.0 + 1e-3); // at most the full range over one period
    // RMS above 0.1 shows the ramp actually moves, not stuck at a constant.
    EXPECT_GT (rms (ramped), 0.1);
}

// -----------------------------------------------------------------------------------------
// Waveform selectors

TEST (Oscillator, WaveformParametersMapToShapesAndStayInRange)
{
    using S = Oscillator::Shape;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each entry maps one parameter value to its expected oscillator shape and LFO shape; 2 and 4
    // to 5 differ between the two.
    const struct
    {
        float value;
        S oscillator, lfo;
    } cases[] = {
        {1.0f, S::sine, S::sine},        {2.0f, S::sawtooth, S::triangle}, {3.0f, S::pulse, S::pulse},
        {4.0f, S::noise, S::sampleHold}, {5.0f, S::noise, S::randomRamp},  {2.6f, S::pulse, S::pulse},
        {0.0f, S::sine, S::sine},        {-1.0e9f, S::sine, S::sine},      {1.0e9f, S::noise, S::randomRamp},
        {nan, S::sine, S::sine},
    };
    for (const auto& c : cases)
    {
        // Both mappings are static and are called with no Oscillator instance.
        EXPECT_EQ (Oscillator::oscillatorShapeForParameter (c.value), c.oscillator) << c.value;
        EXPECT_EQ (Oscillator::lfoShapeForParameter (c.value), c.lfo) << c.value;
    }
}
} // namespace
