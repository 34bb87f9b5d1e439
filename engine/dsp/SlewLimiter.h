#pragma once

#include <limits>

/** Follows its input but moves up by at most riseRate and down by at most
    fallRate per second. With input 0 and a snap to initialValue v it runs from v
    to 0 in a straight line: the voices' pitch envelopes. Audio thread;
    allocation-free.
*/
class SlewLimiter
{
public:
    /** `updatesPerSecond`: how often process() is called per sample of output
        (the control rate for pitch envelopes). One sample per call. Prepare time. */
    void prepare (float updatesPerSecond) noexcept;

    /** Largest rise per second; +infinity (the default) means no limit. */
    void setRiseRate (float perSecond) noexcept { riseRate = perSecond; }

    /** Largest fall per second; +infinity (the default) means no limit. */
    void setFallRate (float perSecond) noexcept { fallRate = perSecond; }

    /** The value a snap starts from. */
    void setInitialValue (float value) noexcept { initialValue = value; }

    /** The next process() first jumps to initialValue. */
    void snap() noexcept { isSnapPending = true; }

    /** Processes blockSize samples; input and output may be the same array. */
    void process (const float* input, float* output) noexcept;

    float getCurrentValue() const noexcept { return current; }

private:
    template <bool isRiseLimited, bool isFallLimited>
    void processLimited (const float* input, float* output, float up, float down) noexcept;

    float rate = 1.0f;
    int blockSize = 1;
    float riseRate = std::numeric_limits<float>::infinity();
    float fallRate = std::numeric_limits<float>::infinity();
    float initialValue = 0.0f;
    bool isSnapPending = false;
    float current = 0.0f;
};
