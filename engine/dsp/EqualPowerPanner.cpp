#include "engine/dsp/EqualPowerPanner.h"

#include "engine/dsp/ControlSmoother.h"
#include "engine/dsp/FastMath.h"

namespace
{
constexpr float kHalfPi = 1.5707964f;
constexpr float kGainTimeConstantSeconds = 0.05f;

inline bool isSameBits (float a, float b) noexcept
{
    return FastMath::detail::bitsOf (a) == FastMath::detail::bitsOf (b);
}
} // namespace

void EqualPowerPanner::prepare (float sampleRate) noexcept
{
    blockSize = kBlockSize;
    coefficient = ControlSmoothing::coefficient (kGainTimeConstantSeconds, sampleRate);
}

void EqualPowerPanner::process (const float* input, float* outLeft, float* outRight) noexcept
{
    const float angle = pan * kHalfPi;
    const float targetLeft = FastMath::sin (angle + kHalfPi);
    const float targetRight = FastMath::sin (angle);

    if (isSnapPending)
    {
        gainLeft = targetLeft;
        gainRight = targetRight;
    }

    auto left = gainLeft;
    auto right = gainRight;
    const auto k = coefficient;

    // Once a step returns both gains bit for bit unchanged, every later step does too (a
    // smoothed value may settle a few ulps from its target): the block then runs with the
    // constant gains, which also lets the loop vectorise.
    const float nextLeft = ControlSmoothing::step (left, targetLeft, k);
    const float nextRight = ControlSmoothing::step (right, targetRight, k);
    if (isSameBits (nextLeft, left) && isSameBits (nextRight, right))
    {
        for (int i = 0; i < blockSize; ++i)
        {
            const float x = input[i]; // read before either write: the input may be an output
            outLeft[i] = x * left;
            outRight[i] = x * right;
        }
    }
    else
    {
        for (int i = 0; i < blockSize; ++i)
        {
            left = ControlSmoothing::step (left, targetLeft, k);
            right = ControlSmoothing::step (right, targetRight, k);
            const float x = input[i];
            outLeft[i] = x * left;
            outRight[i] = x * right;
        }
    }
    gainLeft = left;
    gainRight = right;
    isSnapPending = false;
}
