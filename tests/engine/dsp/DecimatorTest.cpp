#include "engine/dsp/Decimator.h"

#include "tests/support/AudioAnalysis.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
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

// A NaN or an infinity spoils only the call it arrives in: afterwards each decimator, alone or
// in a batch, continues exactly as one that starts from silence.
TEST (Decimator, NonFiniteInputIsForgottenAfterItsCall)
{
    constexpr int n = Decimator::kBatchInputSize;
    constexpr int kDecimators = 5; // one full group of four lanes and one more
    const float hostile[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity()};

    for (const bool batched : {false, true})
    {
        std::array<Decimator, kDecimators> spoiled, fresh;
        for (auto* set : {&spoiled, &fresh})
            for (auto& d : *set)
            {
                d.init();
                d.reset();
            }

        const auto run = [batched] (std::array<Decimator, kDecimators>& set, const float* in, float* out)
        {
            std::vector<Decimator::Job> jobs;
            for (int d = 0; d < kDecimators; ++d)
                if (batched)
                    jobs.push_back ({&set[(size_t)d], in + d * n, out + d * n / 2});
                else
                    set[(size_t)d].process (in + d * n, out + d * n / 2, n);
            if (batched)
                Decimator::processBatch (jobs.data(), kDecimators);
        };

        std::vector<float> in (kDecimators * n), out (kDecimators * n / 2), expected (out.size());
        for (size_t i = 0; i < in.size(); ++i)
            in[i] = i % 9 == 4 ? hostile[(i / 9) % 3] : 0.25f;
        run (spoiled, in.data(), out.data());

        for (int call = 0; call < 3; ++call)
        {
            for (size_t i = 0; i < in.size(); ++i)
                in[i] = float (std::sin (0.05 * double (i + size_t (call) * in.size())));
            run (spoiled, in.data(), out.data());
            run (fresh, in.data(), expected.data());
            EXPECT_EQ (out, expected) << (batched ? "batched, call " : "alone, call ") << call;
        }
    }
}
} // namespace
