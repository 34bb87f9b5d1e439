#include "engine/dsp/Decimator.h"
#include "engine/dsp/FastMath.h"
#include "engine/dsp/RateConverter.h"

#include "tests/support/AudioAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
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

/** Measures a converted tone: its level in dB and the strongest other component
    inside [fromHz, toHz] relative to full scale of the tone's input. */
struct ToneReport
{
    double toneDb;
    double worstOtherDb;
};

ToneReport measureTone (double hostRate, double toneHz, double fromHz, double toHz)
{
    constexpr double amplitude = 0.5;
    auto converter = makeConverter (hostRate);
    const auto input = sine (toneHz, kEngineRate, size_t (kEngineRate * 3.2), amplitude);
    auto output = convert (converter, input, fifoCapacityFor (hostRate));
    output.erase (output.begin(), output.begin() + 2000); // settle the filter

    const auto spectrum = quorlin::test::magnitudeSpectrum (output);
    const double fftSize = double ((spectrum.size() - 1) * 2);
    const double binHz = hostRate / fftSize;

    ToneReport report{
        quorlin::test::gainToDb (quorlin::test::toneAmplitude (output, hostRate, toneHz) / amplitude),
        -400.0};
    for (size_t k = 0; k < spectrum.size(); ++k)
    {
        const double f = double (k) * binHz;
        if (f < fromHz || f > toHz || std::abs (f - toneHz) < 50.0)
            continue;
        report.worstOtherDb =
            std::max (report.worstOtherDb, quorlin::test::gainToDb (spectrum[k] / amplitude));
    }
    return report;
}

struct ImageCase
{
    double hostRate;
    double toneHz;
    double fromHz; // search band for images or aliases
    double toHz;
    double worstAllowedDb;
};

class RateConverterImages : public ::testing::TestWithParam<ImageCase>
{
};

// Upsampling: a tone near the top of the band leaves no image above 22.05 kHz
// beyond the filter's transition band, and only a faint one inside it (where a
// 20 kHz tone's first image, at 24.1 kHz, falls). Downsampling: a tone above the
// host's Nyquist frequency leaves no alias. A mid-band tone stays clean. The
// figures are measured with a few dB of margin.
TEST_P (RateConverterImages, ImagesAndAliasesAreSuppressed)
{
    const auto c = GetParam();
    const auto report = measureTone (c.hostRate, c.toneHz, c.fromHz, c.toHz);
    EXPECT_LT (report.worstOtherDb, c.worstAllowedDb)
        << "tone " << c.toneHz << " Hz at " << c.hostRate << ", band " << c.fromHz << ".." << c.toHz;
}

INSTANTIATE_TEST_SUITE_P (HostRates, RateConverterImages,
                          ::testing::Values (ImageCase{96000, 20000, 22050, 26460, -60}, // measured -68
                                             ImageCase{96000, 20000, 26460, 48000, -120},
                                             ImageCase{96000, 15000, 22050, 48000, -110},
                                             ImageCase{192000, 20000, 22050, 26460, -55}, // measured -60
                                             ImageCase{192000, 20000, 26460, 96000, -120},
                                             ImageCase{48000, 19000, 22050, 24000, -100},
                                             ImageCase{48000, 5000, 0, 22050, -100},
                                             ImageCase{22050, 15000, 0, 11025, -90}, // measured -100
                                             ImageCase{32000, 18000, 0, 16000, -95}));

struct PassCase
{
    double hostRate;
    double toneHz;
    double lowestDb;
    double highestDb;
};

class RateConverterPassband : public ::testing::TestWithParam<PassCase>
{
};

// Tones in the band keep their level, also through the unfiltered pass within
// 1 % of 44.1 kHz. The interpolator's prefilter leaves a ripple of about
// +-0.3 dB; the low-pass, cut at 22.05 kHz, narrows the top octave more the
// higher the host rate.
TEST_P (RateConverterPassband, TonesInTheBandKeepTheirLevel)
{
    const auto c = GetParam();
    const auto report = measureTone (c.hostRate, c.toneHz, 0, 0);
    EXPECT_GE (report.toneDb, c.lowestDb) << "tone " << c.toneHz << " Hz at " << c.hostRate;
    EXPECT_LE (report.toneDb, c.highestDb) << "tone " << c.toneHz << " Hz at " << c.hostRate;
}

INSTANTIATE_TEST_SUITE_P (
    HostRates, RateConverterPassband,
    ::testing::Values (PassCase{48000, 1000, -0.3, 0.3}, PassCase{48000, 10000, -0.3, 0.3},
                       PassCase{48000, 15000, -0.3, 0.3}, PassCase{48000, 20000, -3.0, -2.0},
                       PassCase{96000, 1000, -0.3, 0.3}, PassCase{96000, 15000, -0.3, 0.3},
                       PassCase{96000, 18000, -1.3, -0.7}, PassCase{192000, 15000, -0.3, 0.3},
                       PassCase{22050, 1000, -0.3, 0.3}, PassCase{22050, 5000, -0.3, 0.3},
                       PassCase{44100, 1000, -0.3, 0.3}, PassCase{44100, 15000, -0.3, 0.3},
                       PassCase{44100 * 1.005, 5000, -0.3, 0.3}, PassCase{44100 / 1.005, 5000, -0.3, 0.3}));

TEST (RateConverter, FilterIsBypassedWithinOnePercentOfTheEngineRate)
{
    struct Case
    {
        double hostRate;
        bool filters;
    };
    for (const auto c : {Case{44100, false}, Case{44100 * 1.009, false}, Case{44100 / 1.009, false},
                         Case{44100 * 1.02, true}, Case{44100 / 1.02, true}, Case{48000, true}})
        EXPECT_EQ (makeConverter (c.hostRate).isFiltering(), c.filters) << c.hostRate;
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
