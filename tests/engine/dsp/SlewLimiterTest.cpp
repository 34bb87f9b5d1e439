/*
 * Tests a slew limiter that moves its output toward its input by at most a rise or fall rate per
 * second, scaled by the update rate given to prepare(). Each process() call is one update of one
 * sample, and the state carries over between calls. The tests check a straight-line fall from a
 * snapped initial value, independent rise and fall limits, the default unlimited rates passing the
 * input straight through, and processing in place.
 */
#include "engine/dsp/SlewLimiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// One process() call per sample, so output index i is update i+1. A second run on the same limiter
// continues from where the first stopped, which the rise-and-fall test relies on.
std::vector<float> run (SlewLimiter& limiter, const std::vector<float>& input)
{
    std::vector<float> output (input.size());
    for (size_t i = 0; i < input.size(); ++i)
        limiter.process (&input[i], &output[i]);
    return output;
}

// The voices' pitch envelope: from the initial value to 0 in a straight line.
TEST (SlewLimiter, FallsFromInitialValueToZeroInAStraightLine)
{
    constexpr float controlRate = 1378.125f;
    SlewLimiter limiter;
    limiter.prepare (controlRate);
    limiter.setInitialValue (12.0f);
    limiter.setRiseRate (12.0f);
    limiter.setFallRate (12.0f);
    // out[0] is expected at 12 - stepSize, so after snap() the limiter starts from the initial
    // value and not from 0.
    limiter.snap();

    const auto out = run (limiter, std::vector<float> (1500, 0.0f));
    // 12 / 1378.125 ≈ 0.0087 per update, so the fall from 12 takes 1378.125 updates; float
    // rounding puts the first exact zero at update 1378 or 1379.
    const float stepSize = 12.0f / controlRate;

    size_t firstZero = out.size();
    for (size_t i = 0; i < out.size(); ++i)
        if (out[i] == 0.0f)
        {
            firstZero = i;
            break;
        }
    const size_t updates = firstZero + 1;
    EXPECT_TRUE (updates == 1378 || updates == 1379) << updates;

    for (size_t i = firstZero; i < out.size(); ++i)
        ASSERT_EQ (out[i], 0.0f) << i;
    // The last step before zero may be a partial one, so only the full steps are checked.
    for (size_t i = 1; i + 1 < firstZero; ++i)
        ASSERT_NEAR (out[i - 1] - out[i], stepSize, 1e-4f) << i;
    EXPECT_NEAR (out[0], 12.0f - stepSize, 1e-5f);
}

TEST (SlewLimiter, RiseAndFallLimitsAreIndependent)
{
    SlewLimiter limiter;
    limiter.prepare (100.0f);
    limiter.setRiseRate (10.0f); // 0.1 per update
    limiter.setFallRate (50.0f); // 0.5 per update

    // Rising from 0 at 0.1 per update: 0.1, 0.2, … reaches 1.0 at index 9 and holds there.
    const auto up = run (limiter, std::vector<float> (20, 1.0f));
    EXPECT_NEAR (up[0], 0.1f, 1e-6f);
    EXPECT_NEAR (up[4], 0.5f, 1e-6f);
    EXPECT_NEAR (up[19], 1.0f, 1e-6f);

    // Continues from 1.0 at 0.5 per update: 0.5, 0.0, -0.5, then -1.0, which holds.
    const auto down = run (limiter, std::vector<float> (5, -1.0f));
    EXPECT_NEAR (down[0], 0.5f, 1e-6f);
    EXPECT_NEAR (down[3], -1.0f, 1e-6f);
    EXPECT_NEAR (down[4], -1.0f, 1e-6f);
}

// Unlimited (infinite) rates are the default. The branch-free min and max would
// meet inf - inf there and output NaN; an unlimited limiter follows its input.
TEST (SlewLimiter, InfiniteRatesFollowTheInput)
{
    const std::vector<float> input{0.0f, 5.0f, -3.0f, 100.0f, 0.25f};
    {
        SlewLimiter limiter;
        limiter.prepare (1378.125f);
        EXPECT_EQ (run (limiter, input), input);
    }
    {
        SlewLimiter riseOnly; // unlimited fall, limited rise
        riseOnly.prepare (1.0f);
        riseOnly.setRiseRate (1.0f);
        const auto out = run (riseOnly, input);
        // With 1 per update, the rise 0→5 is cut to 1, the drop to -3 is immediate, and the climbs
        // toward 100 and 0.25 reach only -2 and -1.
        EXPECT_EQ (out, (std::vector<float>{0.0f, 1.0f, -3.0f, -2.0f, -1.0f}));
    }
    {
        SlewLimiter fallOnly; // unlimited rise, limited fall
        fallOnly.prepare (1.0f);
        fallOnly.setFallRate (2.0f);
        const auto out = run (fallOnly, input);
        // With 2 per update, the fall from 5 toward -3 stops at 3, the rise to 100 is immediate,
        // and the fall toward 0.25 stops at 98.
        EXPECT_EQ (out, (std::vector<float>{0.0f, 5.0f, 3.0f, 100.0f, 98.0f}));
    }
}

TEST (SlewLimiter, InputMayBeTheOutput)
{
    SlewLimiter limiter;
    limiter.prepare (10.0f);
    limiter.setRiseRate (1.0f);
    float value = 5.0f;
    // From state 0 at 1/10 per update, the target 5 gives 0.1, so the input has to be read before
    // the output is written.
    limiter.process (&value, &value);
    EXPECT_NEAR (value, 0.1f, 1e-7f);
}
} // namespace
