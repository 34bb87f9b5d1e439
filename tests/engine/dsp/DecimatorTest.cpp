#include "engine/dsp/Decimator.h"

#include "tests/support/AudioAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double kInputRate = 88200.0;
constexpr double kOutputRate = 44100.0;

/** Decimates a sine of `frequencyHz` (input rate) in the voices' 64-sample calls
    and returns the output level of `measureHz` relative to the input amplitude, in dB. */
double levelDb (double frequencyHz, double measureHz)
{
    Decimator decimator;
    decimator.init();
    decimator.reset();

    constexpr double amplitude = 0.5;
    constexpr int calls = 4000;
    std::vector<float> output;
    std::vector<float> in (64), out (32);
    size_t n = 0;
    for (int c = 0; c < calls; ++c)
    {
        for (auto& s : in)
            s = float (amplitude *
                       std::sin (2.0 * quorlin::test::kPi * frequencyHz * double (n++) / kInputRate));
        decimator.process (in.data(), out.data(), 64);
        output.insert (output.end(), out.begin(), out.end());
    }
    output.erase (output.begin(), output.begin() + 1000);
    return quorlin::test::gainToDb (quorlin::test::toneAmplitude (output, kOutputRate, measureHz) /
                                    amplitude);
}

TEST (Decimator, KeepsTheSecondFourthAndSoOnFilteredSample)
{
    Decimator decimator;
    decimator.init();
    decimator.reset();

    std::vector<float> input (64);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = float (i % 7) - 3.0f;
    std::vector<float> out (32, -100.0f);
    decimator.process (input.data(), out.data(), 64);

    // The full-rate filter output, one sample at a time.
    SecondOrderState state[Decimator::kSectionCount]{};
    for (size_t i = 0; i < input.size(); ++i)
    {
        const float y =
            SecondOrderCascade::process (Decimator::kSections, state, Decimator::kSectionCount, input[i]);
        if (i % 2 == 1)
        {
            EXPECT_EQ (out[i / 2], y) << i;
        }
    }
}

TEST (Decimator, OddCountsRestartTheCounterPerCall)
{
    Decimator decimator;
    decimator.init();
    decimator.reset();
    const std::vector<float> in (5, 1.0f);
    std::vector<float> out (4, -7.0f);
    decimator.process (in.data(), out.data(), 5);
    EXPECT_NE (out[1], -7.0f);
    EXPECT_EQ (out[2], -7.0f); // 5 inputs write 2 outputs
    decimator.process (in.data(), out.data() + 2, 1);
    EXPECT_EQ (out[2], -7.0f); // a single input writes nothing
}

struct ResponseCase
{
    double inputHz;
    double outputHz; // where the tone (or its alias) lands at 44100 Hz
    double lowestDb;
    double highestDb;
};

class DecimatorResponse : public ::testing::TestWithParam<ResponseCase>
{
};

// Flat to 0.4 of the input Nyquist frequency (17.64 kHz), and everything from
// 0.6 of it (26.46 kHz) that would alias back into the band is gone.
TEST_P (DecimatorResponse, PassbandFlatStopbandDeep)
{
    const auto c = GetParam();
    const double db = levelDb (c.inputHz, c.outputHz);
    EXPECT_GE (db, c.lowestDb) << c.inputHz;
    EXPECT_LE (db, c.highestDb) << c.inputHz;
}

INSTANTIATE_TEST_SUITE_P (
    Frequencies, DecimatorResponse,
    ::testing::Values (ResponseCase{100, 100, -0.05, 0.05}, ResponseCase{5000, 5000, -0.05, 0.05},
                       ResponseCase{12000, 12000, -0.1, 0.1}, ResponseCase{17000, 17000, -0.5, 0.5},
                       ResponseCase{22000, 22000, -35, -25}, ResponseCase{27000, 44100 - 27000, -400, -95},
                       ResponseCase{35000, 44100 - 35000, -400, -95}));
} // namespace
