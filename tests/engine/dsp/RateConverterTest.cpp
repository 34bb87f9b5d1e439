#include "engine/dsp/Decimator.h"
#include "engine/dsp/FastMath.h"
#include "engine/dsp/RateConverter.h"

#include "tests/support/AudioAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace
{
constexpr double kEngineRate = 44100.0;
constexpr int kSubBlock = 32;

float ratioFor (double hostRate)
{
    if (hostRate > kEngineRate)
        return float (hostRate / kEngineRate);
    if (hostRate < kEngineRate)
        return float (-kEngineRate / hostRate);
    return 1.0f;
}

// The engine's FIFO size: its own ceiling (a whole number gains 1) plus one.
int fifoCapacityFor (double hostRate)
{
    return int (FastMath::ceil (float (kSubBlock * hostRate / kEngineRate))) + 1;
}

std::vector<float> sine (double frequencyHz, double sampleRate, size_t count, double amplitude = 0.5)
{
    std::vector<float> out (count);
    for (size_t n = 0; n < count; ++n)
        out[n] =
            float (amplitude * std::sin (2.0 * quorlin::test::kPi * frequencyHz * double (n) / sampleRate));
    return out;
}

/** Runs a whole signal through the converter the way the engine does: 32-sample
    sub-blocks into a FIFO of the engine's capacity. */
std::vector<float> convert (RateConverter& converter, const std::vector<float>& input, int capacity,
                            int chunk = kSubBlock)
{
    std::vector<float> output;
    std::vector<float> room (size_t (capacity), 0.0f);
    for (size_t start = 0; start + size_t (chunk) <= input.size(); start += size_t (chunk))
    {
        int inCount = chunk;
        int outCount = capacity;
        converter.process (input.data() + start, room.data(), &inCount, &outCount);
        output.insert (output.end(), room.begin(), room.begin() + outCount);
    }
    return output;
}

RateConverter makeConverter (double hostRate)
{
    RateConverter converter;
    converter.design (ratioFor (hostRate));
    converter.reset();
    return converter;
}

struct CountCase
{
    double hostRate;
    int fewest;
    int most;
};

class RateConverterCounts : public ::testing::TestWithParam<CountCase>
{
};

// Every sub-block yields the host rate's share of samples, never more than the
// FIFO holds, and over a long run exactly the host's number of samples; the
// harshest input (full-scale random signs) stays finite and bounded. (When
// upsampling, the first sub-block after a reset is up to one ratio shorter: its
// first output already sits on its first input sample.)
TEST_P (RateConverterCounts, OutputPerSubBlockFollowsTheHostRate)
{
    const auto c = GetParam();
    auto converter = makeConverter (c.hostRate);
    const int capacity = fifoCapacityFor (c.hostRate);
    std::vector<float> input (kSubBlock);
    std::vector<float> output (static_cast<size_t> (capacity));
    std::mt19937 random (7);

    constexpr int blocks = 2000;
    long total = 0;
    double peak = 0.0;
    for (int b = 0; b < blocks; ++b)
    {
        for (auto& x : input)
            x = (random() & 1) != 0 ? 1.0f : -1.0f;
        int inCount = kSubBlock;
        int outCount = capacity;
        converter.process (input.data(), output.data(), &inCount, &outCount);
        ASSERT_EQ (inCount, kSubBlock) << b;
        if (b > 0 || c.hostRate <= kEngineRate)
        {
            ASSERT_GE (outCount, c.fewest) << b;
        }
        ASSERT_LE (outCount, c.most) << b;
        ASSERT_LE (outCount, capacity) << b;
        total += outCount;
        for (int i = 0; i < outCount; ++i)
            peak = std::max (peak, double (std::abs (output[size_t (i)])));
    }
    EXPECT_TRUE (std::isfinite (peak));
    EXPECT_LT (peak, 4.0);
    const double expected = double (blocks * kSubBlock) * c.hostRate / kEngineRate;
    EXPECT_NEAR (double (total), expected, std::abs (ratioFor (c.hostRate)) + 1.0); // the short first block
}

INSTANTIATE_TEST_SUITE_P (HostRates, RateConverterCounts,
                          ::testing::Values (CountCase{8000, 5, 6}, CountCase{22050, 16, 16},
                                             CountCase{32000, 23, 24}, CountCase{44100 / 1.005, 31, 32},
                                             CountCase{44100, 32, 32}, CountCase{44100 * 1.005, 32, 33},
                                             CountCase{48000, 34, 35}, CountCase{88200, 64, 64},
                                             CountCase{96000, 69, 70}, CountCase{192000, 139, 140},
                                             CountCase{384000, 278, 279}));

TEST (RateConverter, HalvingStartsWithTheFirstInputSample)
{
    auto converter = makeConverter (22050);
    const float one = 1.0f;
    float out[4]{};
    int inCount = 1;
    int outCount = 4;
    converter.process (&one, out, &inCount, &outCount);
    EXPECT_EQ (inCount, 1);
    EXPECT_EQ (outCount, 1);
}

TEST (RateConverter, StopsAtTheOutputRoom)
{
    auto converter = makeConverter (96000);
    const auto input = sine (1000.0, kEngineRate, kSubBlock);
    std::vector<float> out (10);
    int inCount = kSubBlock;
    int outCount = 10;
    converter.process (input.data(), out.data(), &inCount, &outCount);
    EXPECT_EQ (outCount, 10);
    EXPECT_LT (inCount, kSubBlock);
}

// Filter state, histories and position carry over: how the input is cut into
// calls must not change a single output sample.
TEST (RateConverter, ChunkingDoesNotChangeTheOutput)
{
    for (double hostRate : {22050.0, 32000.0, 48000.0, 96000.0})
    {
        const auto input = sine (3000.0, kEngineRate, 32 * 7 * 20);
        auto whole = makeConverter (hostRate);
        auto pieces = makeConverter (hostRate);
        const int capacity = fifoCapacityFor (hostRate) * 8;
        EXPECT_EQ (convert (whole, input, capacity, 32 * 7), convert (pieces, input, capacity, 7))
            << hostRate;
    }
}

TEST (RateConverter, ResetStartsAgainFromSilence)
{
    const auto input = sine (5000.0, kEngineRate, 32 * 50);
    auto converter = makeConverter (48000);
    const auto first = convert (converter, input, 36);
    converter.reset();
    EXPECT_EQ (convert (converter, input, 36), first);
}

/** A converted tone: its level and the strongest other components in the audio band
    (0-20 kHz) and above it, all in dB relative to the tone's input amplitude. */
struct ToneReport
{
    double toneDb;
    double worstInBandDb;
    double worstAboveBandDb;
};

ToneReport measureTone (double hostRate, double toneHz)
{
    constexpr double amplitude = 0.5;
    constexpr double audioBandHz = 20000.0;
    auto converter = makeConverter (hostRate);
    const auto input = sine (toneHz, kEngineRate, size_t (kEngineRate * 3.2), amplitude);
    auto output = convert (converter, input, fifoCapacityFor (hostRate));
    output.erase (output.begin(), output.begin() + 2000); // settle the filters

    const auto spectrum = quorlin::test::magnitudeSpectrum (output);
    const double binHz = hostRate / double ((spectrum.size() - 1) * 2);

    ToneReport report{
        quorlin::test::gainToDb (quorlin::test::toneAmplitude (output, hostRate, toneHz) / amplitude), -400.0,
        -400.0};
    for (size_t k = 0; k < spectrum.size(); ++k)
    {
        const double f = double (k) * binHz;
        if (std::abs (f - toneHz) < 50.0)
            continue;
        auto& worst = f <= audioBandHz ? report.worstInBandDb : report.worstAboveBandDb;
        worst = std::max (worst, quorlin::test::gainToDb (spectrum[k] / amplitude));
    }
    return report;
}

class RateConverterUpsampling : public ::testing::TestWithParam<std::tuple<double, double>>
{
};

// Above 44.1 kHz the spline reads the signal oversampled four times, so no image of a tone
// folds back into the audio band at any host rate (at 48 kHz the images at 44.1 kHz - f used
// to fold to f + 3.9 kHz: -51.5 dB for 12 kHz, -24.4 dB for 17 kHz), nothing but the tone
// rises above -105 dB anywhere up to the host's Nyquist frequency (measured: -110 dB or
// lower), and the band is flat within 0.02 dB to 18 kHz (measured: 0.007 dB). The bar the
// converter has to clear in the band is -90 dB and 0.1 dB.
TEST_P (RateConverterUpsampling, TonesToEighteenKilohertzStayAloneAndKeepTheirLevel)
{
    const auto [hostRate, toneHz] = GetParam();
    const auto report = measureTone (hostRate, toneHz);
    const auto where = "tone " + std::to_string (toneHz) + " Hz at " + std::to_string (hostRate);
    EXPECT_NEAR (report.toneDb, 0.0, 0.02) << where;
    EXPECT_LT (report.worstInBandDb - report.toneDb, -105.0) << where;
    EXPECT_LT (report.worstAboveBandDb - report.toneDb, -105.0) << where;
}

INSTANTIATE_TEST_SUITE_P (HostRates, RateConverterUpsampling,
                          ::testing::Combine (::testing::Values (44100 * 1.005, 48000.0, 88200.0, 96000.0,
                                                                 192000.0),
                                              ::testing::Values (20.0, 1000.0, 5000.0, 10000.0, 12000.0,
                                                                 15000.0, 16440.0, 17000.0, 18000.0)));

// Above 18 kHz the first half-band stage rolls off (-0.13 dB at 20 kHz) and the images of
// the top tones, inaudible above 22 kHz, are only partly removed.
TEST (RateConverter, UpsamplingRollsOffAboveEighteenKilohertz)
{
    const auto report = measureTone (48000, 20000);
    EXPECT_NEAR (report.toneDb, -0.2, 0.1);
    EXPECT_LT (report.worstInBandDb - report.toneDb, -105.0);
}

// Below 44.1 kHz a tone above the host's Nyquist frequency leaves no alias (measured: -100.5 dB
// and -105 dB), and tones in the band keep their level within the prefilter's ripple of about
// 0.3 dB, also through the unfiltered pass within 1 % of 44.1 kHz.
TEST (RateConverter, DownsamplingSuppressesAliasesAndKeepsTheBandsLevel)
{
    EXPECT_LT (measureTone (22050, 15000).worstInBandDb, -95.0);
    EXPECT_LT (measureTone (32000, 18000).worstInBandDb, -100.0);

    for (double hostRate : {22050.0, 32000.0, 44100 / 1.005})
        for (double toneHz : {1000.0, 5000.0})
            EXPECT_NEAR (measureTone (hostRate, toneHz).toneDb, 0.0, 0.3) << toneHz << " Hz at " << hostRate;
}

TEST (RateConverter, OnlyDownsamplingWithinOnePercentOfTheEngineRateRunsUnfiltered)
{
    struct Case
    {
        double hostRate;
        bool filters;
    };
    for (const auto c : {Case{44100 / 1.009, false}, Case{44100 / 1.02, true}, Case{32000, true},
                         Case{44100 * 1.009, true}, Case{48000, true}})
        EXPECT_EQ (makeConverter (c.hostRate).isFiltering(), c.filters) << c.hostRate;
}

// A sample that is not finite enters as silence, so it can never stay in a filter's state: the
// output is the output of the same signal with silence in its place.
TEST (RateConverter, NonFiniteSamplesEnterAsSilence)
{
    for (double hostRate : {22050.0, 32000.0, 48000.0, 96000.0})
    {
        auto input = sine (3000.0, kEngineRate, 32 * 200);
        auto silenced = input;
        const float hostile[] = {std::numeric_limits<float>::quiet_NaN(),
                                 std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity()};
        for (size_t i = 0; i < 3 * 40; ++i)
        {
            input[320 + i] = hostile[i % 3];
            silenced[320 + i] = 0.0f;
        }

        auto converter = makeConverter (hostRate);
        auto reference = makeConverter (hostRate);
        const int capacity = fifoCapacityFor (hostRate);
        const auto output = convert (converter, input, capacity);
        EXPECT_TRUE (quorlin::test::allFinite (output)) << hostRate;
        EXPECT_EQ (output, convert (reference, silenced, capacity)) << hostRate;
    }
}

// The decimator stores the design for a ratio of -2; both must stay one filter.
TEST (RateConverter, DesignForHalvingMatchesTheDecimatorsStoredSections)
{
    SecondOrderSection designed[RateConverter::kDesignedSections];
    RateConverter::designSections (-2.0f, designed);
    for (int i = 0; i < RateConverter::kDesignedSections; ++i)
    {
        const auto& stored = Decimator::kSections[i];
        const float values[][2] = {{designed[i].b0, stored.b0},
                                   {designed[i].b1, stored.b1},
                                   {designed[i].c2, stored.c2},
                                   {designed[i].c3, stored.c3}};
        for (const auto& v : values)
            EXPECT_NEAR (v[0], v[1], 1e-6) << "section " << i; // six decimal places
    }
}

// Each designed section has unit gain at 0 Hz.
TEST (RateConverter, DesignedSectionsHaveUnitDcGain)
{
    for (float ratio : {-2.0f, -1.378125f, 1.0884354f, 2.1768708f, 4.3537416f})
    {
        SecondOrderSection s[RateConverter::kDesignedSections];
        RateConverter::designSections (ratio, s);
        for (const auto& section : s)
            EXPECT_NEAR ((2.0 * section.b0 + section.b1) / (1.0 - section.c2 - section.c3), 1.0, 1e-4)
                << ratio;
    }
}
} // namespace
