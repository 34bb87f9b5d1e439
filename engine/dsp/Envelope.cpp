#include "engine/dsp/Envelope.h"

#include "engine/dsp/ControlSmoother.h"
#include "engine/dsp/FastMath.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Output smoothing of flat or stalled segments (50 ms).
constexpr float kOutputSmoothingSeconds = 0.05f;

// Slopes this close to 0.5 build a straight line.
constexpr float kStraightSlopeTolerance = 0.001f;

// log2(e): e^x is computed as 2^(x * log2 e).
constexpr float kLog2E = 1.442695f;

// Bits of the pending-change set, one per setting.
constexpr std::uint32_t kGateBit = 0x1;
constexpr std::uint32_t kDelayTimeBit = 0x2;
constexpr std::uint32_t kAttackTimeBit = 0x4;
constexpr std::uint32_t kDecayTimeBit = 0x8;
constexpr std::uint32_t kSustainLevelBit = 0x10;
constexpr std::uint32_t kSustainTimeBit = 0x20;
constexpr std::uint32_t kReleaseTimeBit = 0x40;
constexpr std::uint32_t kAttackSlopeBit = 0x80;
constexpr std::uint32_t kDecaySlopeBit = 0x100;
constexpr std::uint32_t kSustainSlopeBit = 0x200;
constexpr std::uint32_t kReleaseSlopeBit = 0x400;
constexpr std::uint32_t kLoopModeBit = 0x800;
constexpr std::uint32_t kAttackStartLevelBit = 0x1000;
constexpr std::uint32_t kPeakLevelBit = 0x2000;
constexpr std::uint32_t kSustainEndLevelBit = 0x4000;
constexpr std::uint32_t kReleaseEndLevelBit = 0x8000;
constexpr std::uint32_t kAllBits = 0xffff;
constexpr std::uint32_t kTimeBits =
    kDelayTimeBit | kAttackTimeBit | kDecayTimeBit | kSustainTimeBit | kReleaseTimeBit;

} // namespace

Envelope::Envelope() noexcept : sustainTime (kInfinity), dirty (kAllBits)
{
    prepare (44100.0f, 32);
}

void Envelope::prepare (float rateHz, int valuesPerBlock) noexcept
{
    jassert (rateHz > 0.0f && valuesPerBlock > 0);
    blockSize = valuesPerBlock;
    samplePeriod = 1.0f / rateHz;
    stageIncrement[kIdle] = stageIncrement[kFinished] = 0.0f;
    stageTarget[kIdle] = stageTarget[kSustain] = stageTarget[kRelease] = 0.0f;
    stageSlope[kIdle] = stageSlope[kDelay] = stageSlope[kFinished] = 0.5f;
    outputCoefficient = ControlSmoothing::coefficient (kOutputSmoothingSeconds, rateHz);
    dirty |= kTimeBits; // increments depend on the rate
}

void Envelope::reset() noexcept
{
    dirty = kAllBits;
    applyChanges();
    gate = false;
    state = kIdle;
    increment = 0.0f;
    position = 0.0f;
    scale = 0.0f;
    offset = 0.0f;
    previousGate = false;
    firstPass = 1;
    curve = 0.5f;
    lastOutput = 0.0f;
}

//==============================================================================
// Setters

void Envelope::storeTime (float& field, float seconds, std::uint32_t bit) noexcept
{
    if (std::isnan (seconds))
        return;
    seconds = std::max (seconds, 0.0f);
    if (seconds != field)
    {
        field = seconds;
        dirty |= bit;
    }
}

void Envelope::storeLevel (float& field, float level, std::uint32_t bit) noexcept
{
    if (std::isfinite (level) && level != field)
    {
        field = level;
        dirty |= bit;
    }
}

void Envelope::setGate (bool isOn) noexcept
{
    if (isOn != gate)
    {
        gate = isOn;
        dirty |= kGateBit;
    }
}

void Envelope::setDelayTime (float seconds) noexcept
{
    storeTime (delayTime, seconds, kDelayTimeBit);
}
void Envelope::setAttackTime (float seconds) noexcept
{
    storeTime (attackTime, seconds, kAttackTimeBit);
}
void Envelope::setDecayTime (float seconds) noexcept
{
    storeTime (decayTime, seconds, kDecayTimeBit);
}
void Envelope::setSustainLevel (float level) noexcept
{
    storeLevel (sustainLevel, level, kSustainLevelBit);
}
void Envelope::setSustainTime (float seconds) noexcept
{
    storeTime (sustainTime, seconds, kSustainTimeBit);
}
void Envelope::setReleaseTime (float seconds) noexcept
{
    storeTime (releaseTime, seconds, kReleaseTimeBit);
}
void Envelope::setAttackSlope (float slope) noexcept
{
    storeLevel (attackSlope, slope, kAttackSlopeBit);
}
void Envelope::setDecaySlope (float slope) noexcept
{
    storeLevel (decaySlope, slope, kDecaySlopeBit);
}
void Envelope::setSustainSlope (float slope) noexcept
{
    storeLevel (sustainSlope, slope, kSustainSlopeBit);
}
void Envelope::setReleaseSlope (float slope) noexcept
{
    storeLevel (releaseSlope, slope, kReleaseSlopeBit);
}

void Envelope::setAttackStartLevel (float level) noexcept
{
    storeLevel (attackStartLevel, level, kAttackStartLevelBit);
}

void Envelope::setPeakLevel (float level) noexcept
{
    storeLevel (peakLevel, level, kPeakLevelBit);
}

void Envelope::setSustainEndLevel (float level) noexcept
{
    storeLevel (sustainEndLevel, level, kSustainEndLevelBit);
}

void Envelope::setReleaseEndLevel (float level) noexcept
{
    storeLevel (releaseEndLevel, level, kReleaseEndLevelBit);
}

void Envelope::setLoopMode (int mode) noexcept
{
    mode = std::clamp (mode, 0, kNumLoopModes - 1);
    if (mode != loopMode)
    {
        loopMode = mode;
        dirty |= kLoopModeBit;
    }
}

int Envelope::loopModeForParameter (float loopParameter) noexcept
{
    return FastMath::nearestWhole (loopParameter, 1, kNumLoopModes) - 1;
}

//==============================================================================
// Segments

float Envelope::stageIncrementFor (float seconds) const noexcept
{
    // 0 s ends the stage at the next value; +infinity (the held sustain) never ends it.
    return seconds == 0.0f ? kInfinity : samplePeriod / seconds;
}

float Envelope::segmentValue (float atPosition) const noexcept
{
    if (curve == 0.0f)
        return scale * atPosition + offset;
    return scale * FastMath::exp2 (curve * atPosition * kLog2E) + offset;
}

float Envelope::currentValue() const noexcept
{
    return segmentValue (position);
}

float Envelope::startValue (float x, bool useCurrentOutput) const noexcept
{
    return useCurrentOutput || position != 0.0f ? currentValue() : x;
}

void Envelope::buildSegment (float x) noexcept
{
    if (state == kIdle || state == kDelay)
    {
        scale = offset = curve = 0.0f;
        return;
    }

    const float c = stageSlope[state];
    const float d = stageTarget[state];
    if (FastMath::abs (c - 0.5f) < kStraightSlopeTolerance)
    {
        offset = x;
        scale = d - x;
        curve = 0.0f;
        return;
    }

    // Runs from x at position 0 to d at position 1, through c*x + (1 - c)*d at 0.5.
    const float r = c / (1.0f - c);
    scale = (1.0f - c) / (1.0f - r) * (x - d);
    offset = x - scale;
    curve = 2.0f * FastMath::ln (r);
}

void Envelope::enterState (int newState) noexcept
{
    const float current = currentValue();
    state = newState;
    position = 0.0f;
    buildSegment (newState == kAttack && attackFromStartLevel ? attackStartLevel : current);
    increment = stageIncrement[newState];
    lastOutput = segmentValue (0.0f);
}

void Envelope::retarget() noexcept
{
    if (state < kAttack || state > kRelease)
        return;

    const float v = currentValue();
    buildSegment (v);

    // Where the new segment passes v: its start, give or take rounding. When v already is the
    // target the segment is flat (scale 0) and the inverse would be 0/0, leaving the stage
    // stuck on a NaN position forever; it restarts from 0 instead and ends after its time.
    float newPosition = 0.0f;
    if (scale != 0.0f)
    {
        const float ratio = (v - offset) / scale;
        newPosition = curve == 0.0f ? ratio : FastMath::ln (ratio) / curve;
        if (!std::isfinite (newPosition))
            newPosition = 0.0f;
    }
    position = newPosition;
}

void Envelope::setStageTime (int stage, float seconds) noexcept
{
    stageIncrement[stage] = stageIncrementFor (seconds);
    if (state == stage)
        increment = stageIncrement[stage];
}

void Envelope::setStageLevel (int stage, float level) noexcept
{
    // The level where `stage` ends and the next stage starts: the running stage that ends
    // there is bent toward it, the one that starts there is rebuilt from it (or from the
    // current output once it has moved). Nothing follows the release.
    stageTarget[stage] = level;
    if (state == stage)
        retarget();
    else if (state == stage + 1 && stage != kRelease)
        buildSegment (startValue (level, false));
}

void Envelope::applyChanges() noexcept
{
    const auto changes = dirty;

    if (changes & kDelayTimeBit)
        setStageTime (kDelay, delayTime);
    if (changes & kAttackTimeBit)
        setStageTime (kAttack, attackTime);
    if (changes & kDecayTimeBit)
        setStageTime (kDecay, decayTime);
    if (changes & kReleaseTimeBit)
        setStageTime (kRelease, releaseTime);

    if (changes & kSustainLevelBit)
        setStageLevel (kDecay, sustainLevel);

    if (changes & kSustainTimeBit)
        setStageTime (kSustain, sustainTime);

    const std::uint32_t slopeBits[] = {kAttackSlopeBit, kDecaySlopeBit, kSustainSlopeBit, kReleaseSlopeBit};
    const float slopes[] = {attackSlope, decaySlope, sustainSlope, releaseSlope};
    bool isRunningStageBent = false;
    for (int i = 0; i < 4; ++i)
    {
        if (changes & slopeBits[i])
        {
            stageSlope[kAttack + i] = slopes[i];
            isRunningStageBent = isRunningStageBent || state == kAttack + i;
        }
    }
    if (isRunningStageBent)
        retarget();

    if (changes & kAttackStartLevelBit)
        setStageLevel (kDelay, attackStartLevel);
    if (changes & kPeakLevelBit)
        setStageLevel (kAttack, peakLevel);
    if (changes & kSustainEndLevelBit)
        setStageLevel (kSustain, sustainEndLevel);
    if (changes & kReleaseEndLevelBit)
    {
        stageTarget[kFinished] = releaseEndLevel;
        setStageLevel (kRelease, releaseEndLevel);
    }

    dirty = 0;
}

//==============================================================================
// Rendering

int Envelope::nextState() noexcept
{
    switch (state)
    {
        case kDelay:
            return kAttack;

        case kAttack:
            return loopMode == 3 && firstPass == 0 ? kRelease : kDecay;

        case kDecay:
            if (loopMode == 1)
                return kAttack;
            if (loopMode == 2)
                return kRelease;
            return freeRun ? kRelease : kSustain;

        case kSustain: // its time ran out
            return kIdle;

        case kRelease:
            if (loopMode == 2)
                return gate ? kAttack : kFinished;
            if (loopMode == 3)
            {
                if (firstPass == 1)
                {
                    firstPass = 0;
                    return kAttack;
                }
                return repeatAfterRelease ? kAttack : kFinished;
            }
            return kFinished;

        default:
            return state;
    }
}

void Envelope::startFromSilence() noexcept
{
    state = kDelay;
    position = 0.0f;
    scale = offset = curve = 0.0f;
    lastOutput = 0.0f;
    increment = stageIncrement[kDelay];
}

void Envelope::handleGate() noexcept
{
    if (gate)
    {
        if (previousGate)
            return;

        if (state == kIdle || state == kFinished)
        {
            startFromSilence();
            return;
        }

        // A new gate while the envelope still runs (a legato note on a releasing voice): the
        // note starts a fresh pass, so the third loop mode plays its sustain again, and a
        // release attacks from the current level in every loop mode. Re-attacking only in
        // the first mode would leave such a note silent in the others.
        firstPass = 1;
        if (state == kRelease)
            enterState (kAttack);
        return;
    }

    if (state != kIdle && state != kRelease && state != kFinished && !(loopMode == 3 && firstPass == 0))
        enterState (kRelease);
}

template <class ValueRule>
int Envelope::renderMovingRun (float* output, int start, int end, ValueRule valueAt) noexcept
{
    auto pos = position;
    const auto inc = increment;
    auto last = lastOutput;
    int i = start;
    for (; i < end; ++i)
    {
        pos += inc;
        if (pos >= 1.0f)
            break; // the stage ends at this value
        output[i] = last = valueAt (pos, last);
    }
    position = pos;
    lastOutput = last;
    return i;
}

int Envelope::renderStandingRun (float* output, int start, int end) noexcept
{
    if (position >= 1.0f) // a sustain ended by the free-run switch
        return start;

    const auto v = currentValue();
    // Stalled at the start of a stage, the output reaches v through the smoothing; once
    // there (or in the middle of a stage) it simply holds v.
    if (position != 0.0f || lastOutput == v)
    {
        std::fill (output + start, output + end, v);
        if (end > start)
            lastOutput = v;
        return end;
    }
    const auto k = outputCoefficient;
    auto last = lastOutput;
    for (int i = start; i < end; ++i)
        output[i] = last = v + (last - v) * k;
    lastOutput = last;
    return end;
}

int Envelope::renderSegment (float* output, int start, int end) noexcept
{
    // One value rule per run of a segment, so no mode is tested per value.
    const auto o = offset;
    const auto s = scale;
    if (s == 0.0f)
    {
        const auto k = outputCoefficient; // flat: settles toward the offset
        return renderMovingRun (output, start, end,
                                [o, k] (float, float last) { return o + (last - o) * k; });
    }
    if (increment == 0.0f)
        return renderStandingRun (output, start, end);
    if (curve == 0.0f)
        return renderMovingRun (output, start, end, [o, s] (float pos, float) { return s * pos + o; });
    const auto c = curve;
    return renderMovingRun (output, start, end,
                            [o, s, c] (float pos, float)
                            { return s * FastMath::exp2 (c * pos * kLog2E) + o; });
}

void Envelope::process (float* output) noexcept
{
    jassert (output != nullptr);

    applyChanges();
    handleGate();

    if (freeRun && state == kSustain)
        position = kInfinity; // the sustain ends at the next value

    int i = 0;
    while (i < blockSize)
    {
        if (state == kIdle)
        {
            std::fill (output + i, output + blockSize, 0.0f);
            lastOutput = 0.0f;
            break;
        }

        i = renderSegment (output, i, blockSize);
        if (i >= blockSize)
            break;

        // The stage ended at this value: the value comes from the next stage's start.
        position = 1.0f;
        enterState (nextState());
        float v = currentValue();
        if (scale == 0.0f)
            v = offset + (lastOutput - offset) * outputCoefficient;
        else if (position == 0.0f && increment == 0.0f)
            v = v + (lastOutput - v) * outputCoefficient;
        output[i++] = lastOutput = v;
    }

    previousGate = gate;
}
