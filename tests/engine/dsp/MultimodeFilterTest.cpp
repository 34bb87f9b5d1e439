#include "engine/dsp/FilterSection.h"
#include "engine/dsp/MultimodeFilter.h"

#include "tests/support/AudioAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{
using quorlin::test::gainToDb;
using quorlin::test::kPi;
using quorlin::test::toneAmplitude;

constexpr double kRate = 88200.0;
constexpr int kBlock = MultimodeFilter::kBlockSize;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

std::vector<float> sine (double hz, int numSamples, double amplitude = 1.0)
{
    std::vector<float> out (static_cast<std::size_t> (numSamples));
    for (std::size_t n = 0; n < out.size(); ++n)
        out[n] = static_cast<float> (amplitude * std::sin (2.0 * kPi * hz * double (n) / kRate));
    return out;
}

std::vector<float> noise (int numSamples, double amplitude, unsigned seed = 1)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
    std::vector<float> out (static_cast<std::size_t> (numSamples));
    for (auto& s : out)
        s = static_cast<float> (amplitude) * uniform (random);
    return out;
}

/** Runs a whole signal through `processBlock` in 64-sample blocks; a last partial block is
    padded with silence and the padding dropped again. */
std::vector<float> renderBlocks (std::vector<float> signal, const std::function<void (float*)>& processBlock)
{
    const auto length = signal.size();
    signal.resize ((length + kBlock - 1) / kBlock * kBlock, 0.0f);
    for (std::size_t start = 0; start < signal.size(); start += kBlock)
        processBlock (signal.data() + start);
    signal.resize (length);
    return signal;
}

std::vector<float> render (MultimodeFilter& filter, const std::vector<float>& signal)
{
    return renderBlocks (signal, [&] (float* block) { filter.process (block, block); });
}

std::vector<float> render (FilterSection& section, const FilterSection::Settings& settings,
                           const std::vector<float>& signal)
{
    return renderBlocks (signal, [&] (float* block) { section.process (block, settings); });
}

std::vector<float> tail (const std::vector<float>& signal, std::size_t count)
{
    return {signal.end() - static_cast<std::ptrdiff_t> (count), signal.end()};
}

/** Steady-state gain in dB of a sine at `hz`, measured after the filter settled. */
double gainDbAt (const std::function<std::vector<float> (const std::vector<float>&)>& run, double hz,
                 double amplitude = 0.1)
{
    const auto out = run (sine (hz, int (kRate * 0.5), amplitude));
    return gainToDb (toneAmplitude (tail (out, std::size_t (kRate * 0.25)), kRate, hz) / amplitude);
}

/** A clean (unsaturated, no feedback) filter with response `mode`, prepared at 88200 Hz. */
MultimodeFilter linearFilter (int mode, float cutoffHz, float resonance = 0.0f)
{
    MultimodeFilter filter;
    filter.prepare (float (kRate));
    filter.setMode (mode);
    filter.setCutoff (cutoffHz);
    filter.setResonance (resonance);
    filter.setInputDrive (0.0f);
    filter.reset();
    return filter;
}

/** Highest stage a mix reads. */
int orderOf (int mode)
{
    const auto& weights = MultimodeFilter::kMixTable[std::size_t (mode - 1)];
    int order = 0;
    for (int k = 1; k < 5; ++k)
        if (weights[std::size_t (k)] != 0.0f)
            order = k;
    return order;
}

/** The analogue prototype of a mix: sum of weight_k L^k with L = 1 / (1 + j f / fc). */
double prototypeGainDb (int mode, double hz, double cutoffHz)
{
    const auto& weights = MultimodeFilter::kMixTable[std::size_t (mode - 1)];
    const std::complex<double> lowPass = 1.0 / std::complex<double> (1.0, hz / cutoffHz);
    std::complex<double> power (1.0, 0.0), sum (0.0, 0.0);
    for (float w : weights)
    {
        sum += double (w) * power;
        power *= lowPass;
    }
    return gainToDb (std::abs (sum));
}

bool allFinite (const std::vector<float>& s)
{
    return quorlin::test::allFinite (s);
}

// --- Responses of the ladder ---------------------------------------------------------------

struct SlopeCase
{
    int mode;
    const char* name;
    double nominalSlopeDb; // octave-to-octave drop between one and two octaves into the stop band
    bool stopBandAbove;
};

class LadderSlopes : public ::testing::TestWithParam<SlopeCase>
{
};

// Probes one and two octaves either side of a 1 kHz cutoff: the measured gains follow the
// analogue prototype of each mix (within 0.2 dB per stage: the stages are digital one-poles
// with their zero at -0.265), and the stop band falls by the response's nominal slope.
TEST_P (LadderSlopes, FollowPrototypeOneAndTwoOctavesFromCutoff)
{
    const auto c = GetParam();
    constexpr double cutoffHz = 1000.0;
    std::vector<double> gains;
    for (double probe : {cutoffHz / 4, cutoffHz / 2, cutoffHz * 2, cutoffHz * 4})
    {
        auto filter = linearFilter (c.mode, float (cutoffHz));
        const double measured = gainDbAt ([&] (const auto& in) { return render (filter, in); }, probe);
        EXPECT_NEAR (measured, prototypeGainDb (c.mode, probe, cutoffHz), 0.2 * orderOf (c.mode))
            << c.name << " at " << probe << " Hz";
        gains.push_back (measured);
    }
    const double drop = c.stopBandAbove ? gains[2] - gains[3] : gains[1] - gains[0];
    EXPECT_NEAR (drop, c.nominalSlopeDb, 1.0) << c.name;
}

// An ideal n-stage roll-off between 1 and 2 octaves from the corner is 10 log10 (17 / 5) per
// stage (5.3 dB); the band-passes lose a little to the opposite skirt.
INSTANTIATE_TEST_SUITE_P (Responses, LadderSlopes,
                          ::testing::Values (SlopeCase{1, "LP6", 5.3, true}, SlopeCase{2, "LP12", 10.6, true},
                                             SlopeCase{4, "LP24", 21.3, true},
                                             SlopeCase{6, "HP12", 10.6, false},
                                             SlopeCase{8, "HP24", 21.3, false},
                                             SlopeCase{9, "BP6+6 high side", 4.6, true},
                                             SlopeCase{9, "BP6+6 low side", 4.6, false},
                                             SlopeCase{10, "BP12+12 high side", 9.2, true},
                                             SlopeCase{10, "BP12+12 low side", 9.2, false}));

TEST (MultimodeFilter, NotchesCancelAtTheCutoff)
{
    for (int mode : {11, 12})
    {
        const auto run = [&] (double hz)
        {
            auto filter = linearFilter (mode, 1000.0f);
            return gainDbAt ([&] (const auto& in) { return render (filter, in); }, hz);
        };
        EXPECT_LT (run (1000.0), -25.0) << "mode " << mode;
        EXPECT_GT (run (1000.0 / 16), -1.0) << "mode " << mode;
        EXPECT_GT (run (1000.0 * 16), -1.5) << "mode " << mode;
    }
}

// DC through the 24 dB low-pass: unity without feedback; feedback r divides it by (1 + r)
// unless the gain compensation (c = 0) makes the loss up.
TEST (MultimodeFilter, DcGainFollowsFeedbackAndCompensation)
{
    struct Case
    {
        float resonance, compensation;
        double expectedGain;
    };
    for (const auto& c : {Case{0.0f, 1.0f, 1.0}, Case{2.0f, 1.0f, 1.0 / 3.0}, Case{2.0f, 0.0f, 1.0},
                          Case{3.0f, 0.5f, 1.0 / 4.0 * 4.0 / 1.75}})
    {
        auto filter = linearFilter (4, 5000.0f, c.resonance);
        filter.setGainCompensation (c.compensation);
        const auto out = render (filter, std::vector<float> (8192, 1.0f));
        EXPECT_NEAR (out.back(), c.expectedGain, 1e-4) << "r " << c.resonance << " c " << c.compensation;
    }
}

TEST (MultimodeFilter, CutoffOutsideRangeActsAsNearestBound)
{
    const auto input = noise (4096, 0.5);
    const auto run = [&] (float hz)
    {
        auto filter = linearFilter (2, hz);
        return render (filter, input);
    };
    EXPECT_EQ (run (1.0e6f), run (40000.0f));
    EXPECT_EQ (run (3.0e38f), run (40000.0f));
    EXPECT_EQ (run (-50.0f), run (1.0f));
    EXPECT_EQ (run (0.0f), run (1.0f));
}

// Near four the ladder rings at its cutoff for a hundred periods and more; with gain
// compensation 1 the output is not scaled by the feedback, and the soft-clipped loop stays
// bounded even when driven hard at the edge.
TEST (MultimodeFilter, FullResonanceRingsAtCutoffAndStaysBounded)
{
    for (float cutoffHz : {220.0f, 1000.0f, 4000.0f})
    {
        MultimodeFilter filter;
        filter.prepare (float (kRate));
        filter.setCutoff (cutoffHz);
        filter.setResonance (4.0f);
        filter.reset();

        std::vector<float> click (std::size_t (kRate), 0.0f);
        click[0] = 1.0f;
        const auto out = render (filter, click);
        ASSERT_TRUE (allFinite (out));

        const auto period = std::size_t (kRate / cutoffHz);
        const auto window = [&] (std::size_t fromPeriod, std::size_t periods)
        {
            return std::vector<float> (out.begin() + std::ptrdiff_t (fromPeriod * period),
                                       out.begin() + std::ptrdiff_t ((fromPeriod + periods) * period));
        };
        const double early = quorlin::test::rms (window (2, 20)),
                     later = quorlin::test::rms (window (22, 20));
        EXPECT_GT (gainToDb (later / early), -20.0) << cutoffHz << " Hz: the ring dies too fast";

        const double pitch = quorlin::test::estimatePitchHz (window (2, 100), kRate, 100.0, 10000.0);
        EXPECT_NEAR (quorlin::test::centsBetween (pitch, cutoffHz), 0.0, 25.0) << cutoffHz << " Hz";
    }

    for (float cutoffHz : {30.0f, 1000.0f, 22000.0f, 40000.0f})
    {
        MultimodeFilter filter;
        filter.setCutoff (cutoffHz);
        filter.setResonance (4.0f);
        filter.reset();
        const auto out = render (filter, noise (int (kRate / 2), 10.0));
        ASSERT_TRUE (allFinite (out));
        EXPECT_LT (quorlin::test::peak (out), 8.0) << cutoffHz << " Hz";
    }
}

// Three filters run side by side give exactly what three separate runs give, also when their
// saturators differ (which takes the separate road) and when a setting changes between calls.
TEST (MultimodeFilter, ThreeSideBySideEqualThreeAlone)
{
    const auto input = noise (4096, 2.0);
    for (bool sameKinds : {true, false})
    {
        std::array<MultimodeFilter, 3> together, alone;
        for (auto* filters : {&together, &alone})
        {
            auto& f = *filters;
            f[0].setMode (10);
            f[0].setCutoff (300.0f);
            f[0].setResonance (3.8f);
            f[1].setMode (4);
            f[1].setCutoff (5000.0f);
            f[1].setResonance (4.0f);
            f[1].setInputOffset (0.25f);
            f[2].setMode (8);
            f[2].setCutoff (800.0f);
            f[2].setInputDrive (3.0f);
            if (!sameKinds)
                f[2].setStageDrive (2.0f);
        }

        std::array<std::vector<float>, 3> expected, actual;
        for (std::size_t n = 0; n < 3; ++n)
        {
            expected[n].resize (input.size());
            actual[n].resize (input.size());
        }
        for (std::size_t start = 0; start < input.size(); start += kBlock)
        {
            if (start == 2048)
                for (auto* filters : {&together, &alone})
                    (*filters)[1].setCutoff (200.0f);
            for (std::size_t n = 0; n < 3; ++n)
                alone[n].process (input.data() + start, expected[n].data() + start);
            MultimodeFilter::processThree (together[0], together[1], together[2], input.data() + start,
                                           actual[0].data() + start, actual[1].data() + start,
                                           actual[2].data() + start);
        }
        for (std::size_t n = 0; n < 3; ++n)
            EXPECT_EQ (actual[n], expected[n]) << "filter " << n << (sameKinds ? "" : ", kinds differ");
    }
}

// --- Smoothing ----------------------------------------------------------------------------

// After reset the first sample already uses the targets: a used filter given new settings
// and reset plays exactly like a fresh one (the glide itself is measured below).
TEST (MultimodeFilter, ResetSnapsToTargets)
{
    const auto input = noise (2048, 0.5);

    auto fresh = linearFilter (8, 5000.0f, 1.0f);
    const auto expected = render (fresh, input);

    auto used = linearFilter (2, 100.0f, 0.0f);
    render (used, noise (8192, 0.5, 7));
    used.setMode (8);
    used.setCutoff (5000.0f);
    used.setResonance (1.0f);
    used.reset();
    EXPECT_EQ (render (used, input), expected);
}

TEST (MultimodeFilter, MixAndResonanceGlideWithFiftyMillisecondTimeConstant)
{
    const double k = 0.05 * kRate / (0.05 * kRate + 1.0);
    const int n = int (0.05 * kRate); // one time constant
    const double decayed = std::pow (k, double (n + 1));
    const std::vector<float> dc (std::size_t (kRate), 1.0f);

    // Low-pass 24 to high-pass 24: the DC output is the sum of the gliding weights, 1 -> 0.
    auto modeFilter = linearFilter (4, 5000.0f);
    render (modeFilter, dc);
    modeFilter.setMode (8);
    const auto modeOut = render (modeFilter, dc);
    EXPECT_NEAR (modeOut[std::size_t (n)], decayed, 2e-3);

    // Feedback 0 -> 3: the DC gain follows 1 / (1 + r (t)) as r glides.
    auto resonanceFilter = linearFilter (4, 10000.0f);
    render (resonanceFilter, dc);
    resonanceFilter.setResonance (3.0f);
    const auto resonanceOut = render (resonanceFilter, dc);
    const double r = 3.0 * (1.0 - decayed);
    EXPECT_NEAR (resonanceOut[std::size_t (n)], 1.0 / (1.0 + r), 5e-3);
    EXPECT_NEAR (resonanceOut.back(), 0.25, 1e-3);
}

// --- Saturators ---------------------------------------------------------------------------

// Every saturator subtracts its rest value: silence stays exactly silent whatever the drive,
// offset or shape; without an offset the division by the drive keeps small signals at unity.
TEST (MultimodeFilter, SaturatorsKeepSilenceSilentAndSmallSignalsUnchanged)
{
    for (int shape : {2, 1})
        for (float offset : {0.0f, 0.25f, -0.6f})
        {
            const auto configure = [&] (MultimodeFilter& f)
            {
                f.setInputDrive (1.0f);
                f.setInputOffset (offset);
                f.setInputShape (shape);
                f.setStageDrive (0.5f);
                f.setStageOffset (offset);
                f.setStageShape (shape);
                f.setFeedbackDrive (1.0f);
                f.setFeedbackOffset (offset);
                f.setFeedbackShape (shape);
            };
            auto filter = linearFilter (4, 2000.0f, 1.0f);
            configure (filter);
            const auto silent = render (filter, std::vector<float> (4096, 0.0f));
            EXPECT_EQ (quorlin::test::peak (silent), 0.0) << "shape " << shape << " offset " << offset;

            if (offset == 0.0f)
            {
                auto quiet = linearFilter (4, 20000.0f);
                configure (quiet);
                EXPECT_NEAR (gainDbAt ([&] (const auto& in) { return render (quiet, in); }, 200.0, 1e-3), 0.0,
                             0.01)
                    << "shape " << shape;
            }
        }
}

TEST (MultimodeFilter, HardClipFlattensWhereSoftClipRounds)
{
    const auto thirdHarmonicDb = [] (int shape)
    {
        auto filter = linearFilter (4, 40000.0f);
        filter.setInputDrive (4.0f);
        filter.setInputShape (shape);
        const auto out = tail (render (filter, sine (441.0, 44100, 1.0)), 22050);
        return gainToDb (toneAmplitude (out, kRate, 1323.0) / toneAmplitude (out, kRate, 441.0));
    };
    // Driven four times into the clipper, both shapes distort strongly but differently.
    const double soft = thirdHarmonicDb (2), hard = thirdHarmonicDb (0);
    EXPECT_GT (soft, -20.0);
    EXPECT_GT (hard, -20.0);
    EXPECT_GT (std::abs (soft - hard), 0.5);
}

// The mix takes its input term before the input saturator: a high-pass well below a loud
// tone passes the tone clean, while the same drive on a wide-open low-pass clips it.
TEST (MultimodeFilter, HighPassCarriesTheInputBeforeItsSaturator)
{
    const auto thirdHarmonicDb = [] (int mode, float cutoffHz)
    {
        auto filter = linearFilter (mode, cutoffHz);
        filter.setInputDrive (3.0f);
        const auto out = tail (render (filter, sine (2000.0, 22050, 1.0)), 11025);
        return gainToDb (toneAmplitude (out, kRate, 6000.0) / toneAmplitude (out, kRate, 2000.0));
    };
    EXPECT_LT (thirdHarmonicDb (8, 50.0f), -40.0);
    EXPECT_GT (thirdHarmonicDb (2, 40000.0f), -25.0);
}

// --- Robustness ---------------------------------------------------------------------------

// A non-finite input sample is taken as silence: the state stays finite and the filter goes
// on exactly as if the sample had been 0.
TEST (MultimodeFilter, NonFiniteInputSamplesLeaveStateFinite)
{
    auto input = noise (4096, 0.5);
    auto cleaned = input;
    for (std::size_t i : {3u, 64u, 65u, 700u, 2047u})
    {
        input[i] = i % 2 == 0 ? kNaN : (i == 65u ? -kInf : kInf);
        cleaned[i] = 0.0f;
    }
    for (int mode : {4, 8, 10, 12})
    {
        auto dirty = linearFilter (mode, 3000.0f, 3.5f);
        dirty.setInputDrive (1.0f);
        auto reference = linearFilter (mode, 3000.0f, 3.5f);
        reference.setInputDrive (1.0f);
        const auto out = render (dirty, input);
        EXPECT_TRUE (allFinite (out)) << "mode " << mode;
        EXPECT_EQ (out, render (reference, cleaned)) << "mode " << mode;
    }
}

// A non-finite setting never reaches the filter: it keeps its previous value.
TEST (MultimodeFilter, NonFiniteSettingsAreIgnored)
{
    using Setter = std::function<void (MultimodeFilter&, float)>;
    const std::vector<std::pair<const char*, Setter>> setters{
        {"cutoff", [] (MultimodeFilter& f, float v) { f.setCutoff (v); }},
        {"resonance", [] (MultimodeFilter& f, float v) { f.setResonance (v); }},
        {"input drive", [] (MultimodeFilter& f, float v) { f.setInputDrive (v); }},
        {"input offset", [] (MultimodeFilter& f, float v) { f.setInputOffset (v); }},
        {"stage drive", [] (MultimodeFilter& f, float v) { f.setStageDrive (v); }},
        {"stage offset", [] (MultimodeFilter& f, float v) { f.setStageOffset (v); }},
        {"feedback drive", [] (MultimodeFilter& f, float v) { f.setFeedbackDrive (v); }},
        {"feedback offset", [] (MultimodeFilter& f, float v) { f.setFeedbackOffset (v); }},
        {"gain compensation", [] (MultimodeFilter& f, float v) { f.setGainCompensation (v); }},
    };
    const auto input = noise (2048, 0.8);
    for (const auto& [name, set] : setters)
        for (float bad : {kNaN, kInf, -kInf})
        {
            MultimodeFilter reference, poked;
            const auto warmUp = noise (256, 0.8, 3);
            render (reference, warmUp);
            render (poked, warmUp);
            set (poked, bad);
            const auto out = render (poked, input);
            EXPECT_TRUE (allFinite (out)) << name << " = " << bad;
            EXPECT_EQ (out, render (reference, input)) << name << " = " << bad;
        }
}

TEST (MultimodeFilter, ModeOutsideTableLeavesMixUnchanged)
{
    const auto input = noise (2048, 0.5);
    auto reference = linearFilter (6, 1500.0f);
    const auto expected = render (reference, input);
    for (int bad : {0, -1, 18, 1000})
    {
        auto filter = linearFilter (6, 1500.0f);
        filter.setMode (bad);
        EXPECT_EQ (render (filter, input), expected) << "mode " << bad;
    }
}

// Every response with every saturator choice at the extremes of cutoff and feedback, fed a
// loud signal, gives finite output; a linear loop driven unstable starts again from silence
// and plays normally once the feedback is back in range.
TEST (MultimodeFilter, EveryModeStaysFiniteAtExtremes)
{
    auto loud = noise (2048, 50.0);
    for (std::size_t i = 0; i < loud.size(); i += 300)
        loud[i] = i % 600 == 0 ? 1.0e30f : -1.0e30f;

    for (int mode = 1; mode <= MultimodeFilter::kNumModes; ++mode)
        for (float resonance : {0.0f, 4.0f, 40.0f})
            for (float cutoffHz : {1.0f, 40000.0f})
                for (float drive : {0.0f, 0.001f, 100.0f})
                    for (int shape : {2, 0})
                    {
                        MultimodeFilter filter;
                        filter.setMode (mode);
                        filter.setCutoff (cutoffHz);
                        filter.setResonance (resonance);
                        filter.setInputDrive (drive);
                        filter.setInputOffset (0.25f);
                        filter.setInputShape (shape);
                        filter.setStageDrive (drive);
                        filter.setStageShape (shape);
                        filter.setFeedbackDrive (drive);
                        filter.setFeedbackShape (shape);
                        filter.reset();
                        ASSERT_TRUE (allFinite (render (filter, loud)))
                            << "mode " << mode << " r " << resonance << " fc " << cutoffHz << " drive "
                            << drive << " shape " << shape;
                    }

    auto unstable = linearFilter (4, 1000.0f, 1000.0f);
    EXPECT_TRUE (allFinite (render (unstable, noise (8192, 1.0))));
    unstable.setResonance (0.0f);
    unstable.reset();
    EXPECT_NEAR (gainDbAt ([&] (const auto& in) { return render (unstable, in); }, 100.0),
                 prototypeGainDb (4, 100.0, 1000.0), 0.1);
}

// --- Filter section -----------------------------------------------------------------------

FilterSection preparedSection()
{
    FilterSection section;
    section.prepare (float (kRate));
    section.reset();
    return section;
}

FilterSection::Settings sectionSettings (float mode, float cutoffHz, float q = 0.0f, float drive = 1.0f)
{
    FilterSection::Settings s;
    s.modeValue = mode;
    s.driveValue = drive;
    s.cutoffHz = cutoffHz;
    s.resonance = q;
    s.frequencyNorm = 0.0f;
    return s;
}

enum class Shape
{
    lowPass,
    bandPass,
    notch,
    highPass
};

struct SectionModeCase
{
    int mode;
    Shape shape;
    double stopSlopeDb; // drop between one and two octaves into the stop band (0: not checked)
};

class SectionModes : public ::testing::TestWithParam<SectionModeCase>
{
};

// Mode values 1..8 give low-pass 12/24, band-pass at 3/4, the notches at 5/6 and high-pass
// at 7/8, whatever names the editor's buttons carry.
TEST_P (SectionModes, ModeValuePlaysItsResponse)
{
    const auto c = GetParam();
    constexpr double cutoffHz = 1000.0;
    const auto gainAt = [&] (double hz)
    {
        auto section = preparedSection();
        const auto settings = sectionSettings (float (c.mode), float (cutoffHz));
        return gainDbAt ([&] (const auto& in) { return render (section, settings, in); }, hz);
    };
    const double low = gainAt (cutoffHz / 16), mid = gainAt (cutoffHz), high = gainAt (cutoffHz * 16);
    switch (c.shape)
    {
        case Shape::lowPass:
            EXPECT_NEAR (low, 0.0, 1.0);
            EXPECT_LT (high, -40.0);
            EXPECT_NEAR (gainAt (cutoffHz * 2) - gainAt (cutoffHz * 4), c.stopSlopeDb, 1.0);
            break;
        case Shape::highPass:
            EXPECT_NEAR (high, 0.0, 1.0);
            EXPECT_LT (low, -40.0);
            EXPECT_NEAR (gainAt (cutoffHz / 2) - gainAt (cutoffHz / 4), c.stopSlopeDb, 1.0);
            break;
        case Shape::bandPass:
            EXPECT_GT (mid, low + 15.0);
            EXPECT_GT (mid, high + 15.0);
            EXPECT_NEAR (gainAt (cutoffHz * 2) - gainAt (cutoffHz * 4), c.stopSlopeDb, 1.0);
            EXPECT_NEAR (gainAt (cutoffHz / 2) - gainAt (cutoffHz / 4), c.stopSlopeDb, 1.0);
            break;
        case Shape::notch:
            EXPECT_LT (mid, -25.0);
            EXPECT_GT (low, -1.0);
            EXPECT_GT (high, -1.5);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P (
    Map, SectionModes,
    ::testing::Values (SectionModeCase{1, Shape::lowPass, 10.6}, SectionModeCase{2, Shape::lowPass, 21.3},
                       SectionModeCase{3, Shape::bandPass, 4.6}, SectionModeCase{4, Shape::bandPass, 9.2},
                       SectionModeCase{5, Shape::notch, 0.0}, SectionModeCase{6, Shape::notch, 0.0},
                       SectionModeCase{7, Shape::highPass, 10.6}, SectionModeCase{8, Shape::highPass, 21.3}));

// Harmonics of a 0.5 sine through a wide-open low-pass: drive 1 is practically clean, 2..4
// saturate symmetrically (odd harmonics only), 5..7 add even harmonics; silence stays silent.
TEST (FilterSection, DriveTableShapesHarmonics)
{
    struct Case
    {
        int drive;
        double maxSecondDb, minSecondDb, maxThirdDb, minThirdDb;
    };
    for (const auto& c : {Case{1, -90, -400, -60, -400}, Case{2, -90, -400, -15, -40},
                          Case{3, -90, -400, -10, -30}, Case{4, -90, -400, -5, -25},
                          Case{5, -10, -40, -10, -40}, Case{6, -5, -35, -5, -35}, Case{7, -5, -35, -5, -35}})
    {
        auto section = preparedSection();
        const auto settings = sectionSettings (1.0f, 22000.0f, 0.0f, float (c.drive));
        const auto out = tail (render (section, settings, sine (441.0, 44100, 0.5)), 22050);
        const double fundamental = toneAmplitude (out, kRate, 441.0);
        const double second = gainToDb (toneAmplitude (out, kRate, 882.0) / fundamental);
        const double third = gainToDb (toneAmplitude (out, kRate, 1323.0) / fundamental);
        EXPECT_LT (second, c.maxSecondDb) << "drive " << c.drive;
        EXPECT_GT (second, c.minSecondDb) << "drive " << c.drive;
        EXPECT_LT (third, c.maxThirdDb) << "drive " << c.drive;
        EXPECT_GT (third, c.minThirdDb) << "drive " << c.drive;

        auto quiet = preparedSection();
        EXPECT_EQ (quorlin::test::peak (render (quiet, settings, std::vector<float> (2048, 0.0f))), 0.0)
            << "drive " << c.drive;
    }
}

/** Frequency of the strongest spectral peak within +-10 % of `nearHz` (parabolic refinement). */
double peakFrequencyNear (const std::vector<double>& spectrum, std::size_t fftSize, double nearHz)
{
    const double binHz = kRate / double (fftSize);
    const auto first = std::size_t (nearHz * 0.9 / binHz), last = std::size_t (nearHz * 1.1 / binHz);
    std::size_t best = first;
    for (std::size_t k = first; k <= last; ++k)
        if (spectrum[k] > spectrum[best])
            best = k;
    const double a = std::log (spectrum[best - 1]), b = std::log (spectrum[best]),
                 d = std::log (spectrum[best + 1]);
    return (double (best) + 0.5 * (a - d) / (a - 2.0 * b + d)) * binHz;
}

struct FormantCase
{
    float mode;
    float q;
    float frequencyNorm;
    float factor;
    double bandAHz, bandBHz, bandCHz; // expected centres
};

class FormantPeaks : public ::testing::TestWithParam<FormantCase>
{
};

// The formant modes put three resonant peaks on the vowel the resonance amount picks, moved
// by the frequency knob (up to two octaves) and the modulation factor.
TEST_P (FormantPeaks, PeaksSitOnTheVowelFormants)
{
    const auto c = GetParam();
    auto section = preparedSection();
    auto settings = sectionSettings (c.mode, 1000.0f, c.q);
    settings.frequencyNorm = c.frequencyNorm;
    settings.modulationFactor = c.factor;

    std::vector<float> click (std::size_t (1) << 17, 0.0f);
    click[0] = 0.01f;
    const auto out = render (section, settings, click);
    ASSERT_TRUE (allFinite (out));
    const auto spectrum = quorlin::test::magnitudeSpectrum (out);
    const std::size_t fftSize = (spectrum.size() - 1) * 2;

    for (double expected : {c.bandAHz, c.bandBHz, c.bandCHz})
        EXPECT_NEAR (quorlin::test::centsBetween (peakFrequencyNear (spectrum, fftSize, expected), expected),
                     0.0, 30.0)
            << "mode " << c.mode << " q " << c.q << " formant " << expected << " Hz";
}

double logBlend (double a, double b, double l)
{
    return std::pow (a, 1.0 - l) * std::pow (b, l);
}

const double kBlend04 = 0.07 / 0.17; // q = 0.4 lies between the positions 0.33 and 0.5

INSTANTIATE_TEST_SUITE_P (Vowels, FormantPeaks,
                          ::testing::Values (FormantCase{10.0f, 0.0f, 0.0f, 1.0f, 140.0, 1200.0, 1500.0},
                                             FormantCase{10.0f, 1.0f, 0.0f, 1.0f, 250.0, 650.0, 800.0},
                                             FormantCase{10.0f, 0.4f, 0.0f, 1.0f, 300.0,
                                                         logBlend (850.0, 500.0, kBlend04), 1200.0},
                                             FormantCase{10.0f, 0.75f, 0.5f, 1.0f, 300.0, 900.0, 2200.0},
                                             FormantCase{10.0f, 1.0f, 1.0f, 0.5f, 500.0, 1300.0, 1600.0},
                                             FormantCase{9.0f, 1.0f, 0.0f, 1.0f, 250.0, 650.0, 800.0}));

/** Hann-windowed spectrum of the section's response to a small click. */
std::vector<double> clickSpectrum (const FilterSection::Settings& settings)
{
    auto section = preparedSection();
    std::vector<float> click (std::size_t (1) << 17, 0.0f);
    click[0] = 0.01f;
    return quorlin::test::magnitudeSpectrum (render (section, settings, click));
}

double levelAt (const std::vector<double>& spectrum, double hz)
{
    const double binHz = kRate / double ((spectrum.size() - 1) * 2);
    return spectrum[std::size_t (std::lround (hz / binHz))];
}

// The bands carry the vowel's gains: between the vowels at 0.33 and 0.5 band A stays at
// 300 Hz and +13 dB while band C stays at 1200 Hz and falls from -7 to -16 dB.
TEST (FilterSection, FormantBandsCarryTheVowelGains)
{
    for (float mode : {9.0f, 10.0f})
    {
        const auto first = clickSpectrum (sectionSettings (mode, 1000.0f, 0.33f));
        const auto second = clickSpectrum (sectionSettings (mode, 1000.0f, 0.5f));
        EXPECT_NEAR (gainToDb (levelAt (second, 300.0) / levelAt (first, 300.0)), 0.0, 1.5)
            << "mode " << mode;
        EXPECT_NEAR (gainToDb (levelAt (second, 1200.0) / levelAt (first, 1200.0)), -9.0, 1.5)
            << "mode " << mode;
    }
}

// Enabled-changed clears filter A; entering a formant mode with a changed flag clears B and
// C as well, so no old ring leaks into the new sound.
TEST (FilterSection, ChangedFlagsResetTheFilters)
{
    const auto loud = noise (2048, 0.5);
    const std::vector<float> silence (kBlock, 0.0f);

    for (bool modeFlag : {true, false})
    {
        auto section = preparedSection();
        render (section, sectionSettings (10.0f, 1000.0f, 0.5f), loud);

        auto ordinary = sectionSettings (2.0f, 1000.0f, 1.0f);
        ordinary.enabledChanged = true;
        auto block = silence;
        section.process (block.data(), ordinary);
        EXPECT_EQ (quorlin::test::peak (block), 0.0) << "filter A kept its state after an enable";

        auto formant = sectionSettings (10.0f, 1000.0f, 0.5f);
        formant.modeChanged = modeFlag;
        block = silence;
        section.process (block.data(), formant);
        if (modeFlag)
        {
            EXPECT_EQ (quorlin::test::peak (block), 0.0) << "B and C kept their ring";
        }
        else
        {
            EXPECT_GT (quorlin::test::peak (block), 0.0) << "B and C should have kept their ring";
        }
    }
}

// Mode and drive are real values from the table: anything outside 1..10 and 1..7 (and NaN)
// plays as the nearest valid value; a broken resonance, knob or factor cannot poison a voice.
TEST (FilterSection, SettingsOutsideTheirRangesPlayAsTheNearestValidOnes)
{
    const auto input = noise (4096, 0.8);
    const auto run = [&] (const FilterSection::Settings& s)
    {
        auto section = preparedSection();
        return render (section, s, input);
    };
    const auto withMode = [] (float mode, float drive = 2.0f, float q = 0.3f)
    { return sectionSettings (mode, 3000.0f, q, drive); };

    EXPECT_EQ (run (withMode (0.0f)), run (withMode (1.0f)));
    EXPECT_EQ (run (withMode (-7.0f)), run (withMode (1.0f)));
    EXPECT_EQ (run (withMode (kNaN)), run (withMode (1.0f)));
    EXPECT_EQ (run (withMode (11.0f)), run (withMode (10.0f)));
    EXPECT_EQ (run (withMode (kInf)), run (withMode (10.0f)));
    EXPECT_EQ (run (withMode (2.9999f)), run (withMode (3.0f)));
    EXPECT_EQ (run (withMode (4.0f, 0.0f)), run (withMode (4.0f, 1.0f)));
    EXPECT_EQ (run (withMode (4.0f, kNaN)), run (withMode (4.0f, 1.0f)));
    EXPECT_EQ (run (withMode (9.0f, 8.0f)), run (withMode (9.0f, 7.0f)));
    EXPECT_EQ (run (withMode (9.0f, 2.0f, 1.5f)), run (withMode (9.0f, 2.0f, 1.0f)));
    EXPECT_EQ (run (withMode (10.0f, 2.0f, -0.5f)), run (withMode (10.0f, 2.0f, 0.0f)));
    EXPECT_EQ (run (withMode (10.0f, 2.0f, kNaN)), run (withMode (10.0f, 2.0f, 0.0f)));

    for (float mode : {2.0f, 10.0f})
    {
        auto broken = withMode (mode);
        broken.cutoffHz = kNaN;
        broken.frequencyNorm = kNaN;
        broken.modulationFactor = kInf;
        EXPECT_TRUE (allFinite (run (broken))) << "mode " << mode;
    }
}

TEST (FilterSection, EveryModeStaysFiniteAtExtremeDriveAndResonance)
{
    auto loud = noise (8192, 20.0);
    for (int mode = 1; mode <= 10; ++mode)
        for (int drive = 1; drive <= 7; ++drive)
            for (float q : {0.0f, 1.0f})
                for (float cutoffHz : {1.0f, 22000.0f})
                    for (float factor : {1.0f / 65536.0f, 1.0f, 65536.0f})
                    {
                        auto section = preparedSection();
                        auto settings = sectionSettings (float (mode), cutoffHz, q, float (drive));
                        settings.modulationFactor = factor;
                        settings.frequencyNorm = 1.0f;
                        const auto out = render (section, settings, loud);
                        ASSERT_TRUE (allFinite (out)) << "mode " << mode << " drive " << drive << " q " << q;
                        EXPECT_LT (quorlin::test::peak (out), 1.0e6) << "mode " << mode << " drive " << drive;
                    }
}

// The modulation exponent is bounded where it becomes a factor: full envelope depth with the
// largest velocity scaling (16 x 2^(63/127 x 8), about 250 octaves) still gives a finite,
// clamped cutoff.
TEST (FilterSection, ModulationFactorAndCutoffStayFiniteAndClamped)
{
    const float envelopeAtFullVelocity = std::exp2 ((127.0f - 64.0f) / 127.0f * 8.0f);
    struct Case
    {
        float exponent, baseHz;
        double expectedFactor, expectedCutoff;
    };
    for (const auto& c :
         {Case{0.0f, 1000.0f, 1.0, 1000.0}, Case{1.0f, 1000.0f, 2.0, 2000.0},
          Case{-2.0f, 1000.0f, 0.25, 250.0}, Case{16.0f * envelopeAtFullVelocity, 30.0f, -1, 22000.0},
          Case{-16.0f * envelopeAtFullVelocity, 22000.0f, -1, 1.0}, Case{1.0e30f, 30.0f, -1, 22000.0},
          Case{kInf, 30.0f, -1, 22000.0}, Case{-kInf, 22000.0f, -1, 1.0}, Case{kNaN, 500.0f, 1.0, 500.0}})
    {
        const float factor = FilterSection::modulationFactor (c.exponent);
        ASSERT_TRUE (std::isfinite (factor)) << c.exponent;
        EXPECT_GT (factor, 0.0f) << c.exponent;
        if (c.expectedFactor > 0)
        {
            EXPECT_NEAR (factor, c.expectedFactor, c.expectedFactor * 1e-3) << c.exponent;
        }
        EXPECT_NEAR (FilterSection::modulatedCutoff (c.baseHz, factor), c.expectedCutoff,
                     c.expectedCutoff * 1e-3)
            << c.exponent;
    }
    EXPECT_EQ (FilterSection::modulatedCutoff (kNaN, 1.0f), 1.0f);
}

TEST (FilterSection, FollowingCutoffSpansItsRatioRange)
{
    EXPECT_NEAR (FilterSection::followingCutoff (30.0f, 1000.0f) / 1000.0, 0.23, 0.01);
    EXPECT_NEAR (FilterSection::followingCutoff (22000.0f, 1000.0f) / 1000.0, 4.0, 0.2);
    EXPECT_EQ (FilterSection::followingCutoff (22000.0f, 22000.0f), 22000.0f);
    EXPECT_EQ (FilterSection::followingCutoff (30.0f, 1.0f), 1.0f);
}
} // namespace
