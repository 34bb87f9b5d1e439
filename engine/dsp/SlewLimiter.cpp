#include "engine/dsp/SlewLimiter.h"

#include "engine/dsp/FastMath.h"

#include <cmath>

void SlewLimiter::prepare (float updatesPerSecond) noexcept
{
    rate = updatesPerSecond;
    blockSize = 1;
}

void SlewLimiter::process (const float* input, float* output) noexcept
{
    if (isSnapPending)
    {
        current = initialValue;
        isSnapPending = false;
    }

    const float up = riseRate / rate;
    const float down = fallRate / rate;

    // The branch-free min and max turn an infinite step into NaN (inf - inf), and
    // infinity is the unlimited default; an unlimited direction simply follows
    // the input, so it gets its own kernel, chosen once per call.
    const bool isRiseLimited = std::isfinite (up);
    const bool isFallLimited = std::isfinite (down);
    if (isRiseLimited && isFallLimited)
        processLimited<true, true> (input, output, up, down);
    else if (isRiseLimited)
        processLimited<true, false> (input, output, up, down);
    else if (isFallLimited)
        processLimited<false, true> (input, output, up, down);
    else
        processLimited<false, false> (input, output, up, down);
}

template <bool isRiseLimited, bool isFallLimited>
void SlewLimiter::processLimited (const float* input, float* output, float up, float down) noexcept
{
    auto value = current;
    for (int i = 0; i < blockSize; ++i)
    {
        const float x = input[i];
        const float lowered = isFallLimited ? FastMath::max (value - down, x) : x;
        value = isRiseLimited ? FastMath::min (value + up, lowered) : lowered;
        output[i] = value;
    }
    current = value;
}
