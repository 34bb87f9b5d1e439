/*
 * Tests the equal-power panner on single blocks. Each panner is snapped to its pan so the first
 * block starts at the target gains. Ramp or all-ones blocks then check four cases: hard-left
 * routing, the approximated centre gain, the 50 ms glide after a pan change, and in-place
 * processing where the input buffer is also the left output.
 */
#include "engine/dsp/EqualPowerPanner.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace
{
using Block = std::array<float, EqualPowerPanner::kBlockSize>;

// Each sample gets a distinct nonzero value (0.1, 0.13, 0.16, …), so a sample-level mismatch
// cannot hide behind equal neighbours.
Block ramp()
{
    Block b{};
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = 0.1f + 0.03f * float (i);
    return b;
}

/** A panner prepared at 44.1 kHz whose next block starts at `pan`'s gains. */
EqualPowerPanner snappedPanner (float pan)
{
    EqualPowerPanner panner;
    panner.prepare (44100.0f);
    panner.setPan (pan);
    panner.snap();
    return panner;
}

TEST (EqualPowerPanner, SnappedHardLeftPutsEverythingLeftFromTheFirstSample)
{
    auto panner = snappedPanner (0.0f);
    const auto input = ramp();
    Block left{}, right{};
    panner.process (input.data(), left.data(), right.data());
    for (size_t i = 0; i < input.size(); ++i)
    {
        EXPECT_NEAR (left[i], input[i], 1e-6f) << i;
        EXPECT_EQ (right[i], 0.0f) << i;
    }
}

TEST (EqualPowerPanner, CentreGivesTheApproximatedQuarterSineOnBothSides)
{
    auto panner = snappedPanner (0.5f);
    Block ones, left{}, right{};
    ones.fill (1.0f);
    panner.process (ones.data(), left.data(), right.data());
    // The expected value is 0.696, not 0.7071, because the gain comes from the cubic sine
    // approximation at pi/4.
    EXPECT_NEAR (left[0], 0.696f, 2e-3f);
    EXPECT_EQ (left[0], right[0]);
    EXPECT_EQ (left.back(), right.back());
}

// A pan change glides with a 50 ms time constant instead of jumping.
TEST (EqualPowerPanner, PanChangesGlideWithFiftyMillisecondTimeConstant)
{
    constexpr float rate = 44100.0f;
    auto panner = snappedPanner (0.0f);
    Block ones, left{}, right{};
    ones.fill (1.0f);
    panner.process (ones.data(), left.data(), right.data());

    panner.setPan (1.0f);
    panner.process (ones.data(), left.data(), right.data());
    EXPECT_GT (left.back(), 0.98f); // 32 samples are well under the time constant
    EXPECT_LT (right.back(), 0.02f);

    // 50 ms = 2205 samples: about 1 - 1/e of the way from 0 to 1.
    const int blocks = int (0.05f * rate) / EqualPowerPanner::kBlockSize - 1;
    // 2205 / 32 gives 68 blocks, minus the block already run after setPan. So 68 blocks (2176
    // samples) have passed since the change.
    for (int b = 0; b < blocks; ++b)
        panner.process (ones.data(), left.data(), right.data());
    EXPECT_NEAR (right.back(), 1.0f - std::exp (-1.0f), 0.02f);

    // 1000 more blocks is 32000 samples, about 14.5 time constants, which leaves a residual far
    // below 1e-4.
    for (int b = 0; b < 1000; ++b)
        panner.process (ones.data(), left.data(), right.data());
    EXPECT_NEAR (right.back(), 1.0f, 1e-4f);
    EXPECT_NEAR (left.back(), 0.0f, 1e-4f);
}

TEST (EqualPowerPanner, InputMayBeOneOfTheOutputs)
{
    auto panner = snappedPanner (0.25f);
    const auto input = ramp();
    Block expectedLeft{}, expectedRight{};
    panner.process (input.data(), expectedLeft.data(), expectedRight.data());

    auto inPlace = snappedPanner (0.25f);
    auto left = input;
    Block right{};
    // Here the left output overwrites the input buffer, so each input sample has to be read before
    // its left value is written.
    inPlace.process (left.data(), left.data(), right.data());
    EXPECT_EQ (left, expectedLeft);
    EXPECT_EQ (right, expectedRight);
}
} // namespace
