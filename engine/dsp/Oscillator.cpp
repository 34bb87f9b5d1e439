#include "engine/dsp/Oscillator.h"

#include "engine/dsp/ControlSmoother.h"
#include "engine/dsp/EngineRandom.h"
#include "engine/dsp/FastMath.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kTwoPi = 6.2831855f;

// Pulse width smoothing time constant (5 ms).
constexpr float kPulseWidthSmoothingSeconds = 0.005f;

// 1/210: makes the normalised noise scale sqrt(rate) / 210, which is 1.0 at 44100 Hz.
constexpr float kNoiseScalePerRootHz = 0.004761905f;

// The residuals are four samples wide: an event matters within two samples on either side.
constexpr float kResidualReach = 2.0f;

// Below this increment an oscillator counts as stopped: its time to the next wrap is
// reported as kNeverSamples (finite, so a slave multiplying it stays finite).
constexpr float kStoppedIncrement = 1.0e-30f;
constexpr float kNeverSamples = 1.0e30f;

// Smallest w * (1 - w) the triangle's corner size is computed from: at w = 0 or 1 the two
// corners coincide and their sizes would be infinite.
constexpr float kMinTriangleCornerProduct = 1.0e-6f;

/** Residual of a value step of 2 (the integrated cubic B-spline, shifted): -1 at the event,
    0 two samples away. t = distance in samples, 0 <= t < 2. */
inline float stepResidual (float t) noexcept
{
    if (t < 1.0f)
        return ((t * 0.25f - 0.6666667f) * t * t + 1.3333334f) * t - 1.0f;
    return (((0.6666667f - t * 0.083333336f) * t - 2.0f) * t + 2.6666667f) * t - 1.3333334f;
}

/** Residual of a slope change of 1 per sample, times 2 (the integral of stepResidual):
    7/15 at the event, 0 two samples away. */
inline float cornerResidual (float t) noexcept
{
    if (t < 1.0f)
        return (((t * 0.05f - 0.16666667f) * t * t + 0.6666667f) * t - 1.0f) * t + 0.46666667f;
    return ((((0.16666667f - t * 0.016666668f) * t - 0.6666667f) * t + 1.3333334f) * t - 1.3333334f) * t +
           0.53333336f;
}

inline bool isWithinReach (float t) noexcept
{
    return t >= 0.0f && t < kResidualReach;
}

/*  Shape kinds. Each describes its naive value, the events of a free-running cycle (the
    wrap at phase 0 and, where it has one, the crossing of the width w) as value steps J and
    slope changes D per cycle, and its slope for the sync's corner. Events are applied as
    correction terms by OscillatorCorrection below. */

struct SineKind
{
    static constexpr bool hasCycleEvents = false;
    static constexpr bool hasCrossing = false;
    static constexpr bool hasCorners = false;

    static float value (float p, float) noexcept { return FastMath::sin (p * kTwoPi); }
    static float syncStep (float q, float) noexcept
    {
        return FastMath::sin (0.0f) - FastMath::sin (q * kTwoPi);
    }
    static float wrapStep() noexcept { return 0.0f; }
    static float crossingStep() noexcept { return 0.0f; }
    static float cornerPerCycle (float) noexcept { return 0.0f; }
    static float syncCornerPerCycle (float, float) noexcept { return 0.0f; }
};

struct SawKind
{
    static constexpr bool hasCycleEvents = true;
    static constexpr bool hasCrossing = false;
    static constexpr bool hasCorners = false;

    static float value (float p, float) noexcept { return 2.0f * p - 1.0f; }
    static float syncStep (float q, float w) noexcept { return value (0.0f, w) - value (q, w); }
    static float wrapStep() noexcept { return -2.0f; }
    static float crossingStep() noexcept { return 0.0f; }
    static float cornerPerCycle (float) noexcept { return 0.0f; }
    static float syncCornerPerCycle (float, float) noexcept { return 0.0f; }
};

struct PulseKind
{
    static constexpr bool hasCycleEvents = true;
    static constexpr bool hasCrossing = true;
    static constexpr bool hasCorners = false;

    static float value (float p, float w) noexcept { return p < w ? 1.0f : -1.0f; }
    static float syncStep (float q, float w) noexcept { return value (0.0f, w) - value (q, w); }
    static float wrapStep() noexcept { return 2.0f; }
    static float crossingStep() noexcept { return -2.0f; }
    static float cornerPerCycle (float) noexcept { return 0.0f; }
    static float syncCornerPerCycle (float, float) noexcept { return 0.0f; }
};

struct TriangleKind
{
    static constexpr bool hasCycleEvents = true;
    static constexpr bool hasCrossing = true;
    static constexpr bool hasCorners = true;

    // -1 at the wrap, +1 at p = w.
    static float value (float p, float w) noexcept
    {
        return p < w ? 2.0f * p / w - 1.0f : (w + 1.0f - 2.0f * p) / (1.0f - w);
    }

    static float syncStep (float q, float w) noexcept { return value (0.0f, w) - value (q, w); }
    static float wrapStep() noexcept { return 0.0f; }
    static float crossingStep() noexcept { return 0.0f; }

    // Slope change at the valley (the wrap) per cycle; the peak has the opposite sign.
    static float cornerPerCycle (float w) noexcept
    {
        return 2.0f / std::max (w * (1.0f - w), kMinTriangleCornerProduct);
    }

    // The sync jumps from q back to the rising edge: a corner only when q was on the falling edge.
    static float syncCornerPerCycle (float q, float w) noexcept
    {
        return 0.0f < w && q >= w ? cornerPerCycle (w) : 0.0f;
    }
};

/** Sums the residual corrections of one shape at one sample. */
template <class Kind> struct OscillatorCorrection
{
    float sum = 0.0f;

    // An event t samples ahead: -(J/2) R2 for the step, (D/2) R3 for the corner.
    void before (float stepJ, float cornerD, float t) noexcept
    {
        sum -= 0.5f * stepJ * stepResidual (t);
        if constexpr (Kind::hasCorners)
            sum += 0.5f * cornerD * cornerResidual (t);
    }

    // An event t samples back: +(J/2) R2 for the step, (D/2) R3 for the corner.
    void after (float stepJ, float cornerD, float t) noexcept
    {
        sum += 0.5f * stepJ * stepResidual (t);
        if constexpr (Kind::hasCorners)
            sum += 0.5f * cornerD * cornerResidual (t);
    }

    // The wrap and the crossing of w, t samples ahead / back when within reach.
    void wrapBefore (float t, float cornerD) noexcept
    {
        if (isWithinReach (t))
            before (Kind::wrapStep(), cornerD, t);
    }

    void wrapAfter (float t, float cornerD) noexcept
    {
        if (isWithinReach (t))
            after (Kind::wrapStep(), cornerD, t);
    }

    void crossingBefore (float t, float cornerD) noexcept
    {
        if (isWithinReach (t))
            before (Kind::crossingStep(), -cornerD, t);
    }

    void crossingAfter (float t, float cornerD) noexcept
    {
        if (isWithinReach (t))
            after (Kind::crossingStep(), -cornerD, t);
    }

    // Phase since the last crossing of w, for a phase p of a cycle that passed w on its way.
    static float phaseSinceCrossing (float p, float w) noexcept { return p >= w ? p - w : p + 1.0f - w; }

    /** Events of a free-running cycle around phase p (increment d > 0). */
    void addFreeRunning (float p, float d, float w) noexcept
    {
        if constexpr (Kind::hasCycleEvents)
        {
            const float cornerD = Kind::cornerPerCycle (w) * d;
            wrapBefore ((1.0f - p) / d, cornerD);
            wrapAfter (p / d, cornerD);
            if constexpr (Kind::hasCrossing)
            {
                const float since = phaseSinceCrossing (p, w);
                crossingBefore ((1.0f - since) / d, cornerD);
                crossingAfter (since / d, cornerD);
            }
        }
    }

    /** Events on a slave's actual path: its own cycle up to a sync T samples ahead (when
        within reach), the sync and the restarted cycle after it; behind it the sync S
        samples back from phase a, the restarted cycle since, and the old cycle before it.
        q is the phase the slave will have at the coming sync. */
    void addSlave (float p, float d, float w, float aheadT, float q, float behindS, float a) noexcept
    {
        const bool isSyncAhead = isWithinReach (aheadT);
        const bool isSyncBehind = isWithinReach (behindS);

        if (!(d > 0.0f))
        {
            // Stopped: the phase stays put, only the sync steps remain (with the master's times).
            if (isSyncAhead)
                before (Kind::syncStep (q, w), 0.0f, aheadT);
            if (isSyncBehind)
                after (Kind::syncStep (a, w), 0.0f, behindS);
            return;
        }

        const float cornerD = Kind::cornerPerCycle (w) * d;
        const float horizon = isSyncAhead ? aheadT : kResidualReach;

        // Ahead: own events up to the sync, then the sync, then the restarted cycle.
        if constexpr (Kind::hasCycleEvents)
        {
            const float untilWrap = (1.0f - p) / d;
            if (untilWrap < horizon)
                wrapBefore (untilWrap, cornerD);
            if constexpr (Kind::hasCrossing)
            {
                const float untilCrossing = (1.0f - phaseSinceCrossing (p, w)) / d;
                if (untilCrossing < horizon)
                    crossingBefore (untilCrossing, cornerD);
            }
        }
        if (isSyncAhead)
        {
            before (Kind::syncStep (q, w), Kind::syncCornerPerCycle (q, w) * d, aheadT);
            if constexpr (Kind::hasCrossing)
                if (w > 0.0f)
                    crossingBefore (aheadT + w / d, cornerD);
        }

        // Behind.
        if (!isSyncBehind)
        {
            if constexpr (Kind::hasCycleEvents)
            {
                wrapAfter (p / d, cornerD);
                if constexpr (Kind::hasCrossing)
                    crossingAfter (phaseSinceCrossing (p, w) / d, cornerD);
            }
            return;
        }

        after (Kind::syncStep (a, w), Kind::syncCornerPerCycle (a, w) * d, behindS);
        if constexpr (Kind::hasCycleEvents)
        {
            // The restarted cycle ran from 0 to p (too short to wrap within reach).
            if constexpr (Kind::hasCrossing)
                if (w > 0.0f && p >= w)
                    crossingAfter ((p - w) / d, cornerD);

            // The old cycle ended at phase a; its own wrap may have come just before the sync.
            wrapAfter (behindS + a / d, cornerD);
            if constexpr (Kind::hasCrossing)
                crossingAfter (behindS + phaseSinceCrossing (a, w) / d, cornerD);
        }
    }
};
} // namespace

/** The phase path of one chunk, shared by every shape. */
struct Oscillator::Path
{
    static constexpr int kCapacity = 64;

    float phase[kCapacity];
    float increment[kCapacity];
    float width[kCapacity];
    float phaseAtSync[kCapacity];        // phase reached at the last sync (up to this sample)
    float predictedSyncPhase[kCapacity]; // phase at the coming sync (valid when it is within reach)
    bool isRestarted[kCapacity];         // a wrap or a sync in this sample
    bool isWrapped[kCapacity];           // the phase itself passed 1
};

/** A master's timing arrays, already offset to the chunk. */
struct Oscillator::SyncInputs
{
    const float* timeToWrap = nullptr;
    const float* timeSinceWrap = nullptr;
    const float* wrapFlags = nullptr;
};

void Oscillator::prepare (float sampleRateHz, int samplesPerBlock) noexcept
{
    jassert (sampleRateHz > 0.0f && samplesPerBlock > 0);
    sampleRate = sampleRateHz;
    blockSize = samplesPerBlock;
    noiseScale = FastMath::sqrt (sampleRate) * kNoiseScalePerRootHz;
    pulseWidthCoefficient = ControlSmoothing::coefficient (kPulseWidthSmoothingSeconds, sampleRate);
    increment = 0.0f;
}

void Oscillator::reset() noexcept
{
    snapPulseWidth = true;
    phase = 0.0f;
    rampFrom = 0.0f;
    phaseAtSync = 0.0f;
    predictedSyncPhase = 0.0f;
    holdValue = static_cast<std::uint32_t> (engineRandom());
    rampTo = EngineRandom::toBipolar (static_cast<std::uint32_t> (engineRandom()));
}

void Oscillator::snapFrequency() noexcept
{
    increment = frequency / sampleRate;
}

void Oscillator::setPhase (float cycles) noexcept
{
    if (std::isfinite (cycles))
        phase = cycles;
}

void Oscillator::setFrequency (float hz) noexcept
{
    if (!std::isnan (hz))
        frequency = std::clamp (hz, -kMaxFrequencyHz, kMaxFrequencyHz);
}

void Oscillator::setGlideTime (float seconds) noexcept
{
    if (!std::isnan (seconds))
        glideTime = std::max (seconds, 0.0f);
}

namespace
{
inline void storeIfFinite (float& field, float value) noexcept
{
    if (std::isfinite (value))
        field = value;
}
} // namespace

void Oscillator::setSineLevel (float level) noexcept
{
    storeIfFinite (sineLevel, level);
}
void Oscillator::setSawLevel (float level) noexcept
{
    storeIfFinite (sawLevel, level);
}
void Oscillator::setPulseLevel (float level) noexcept
{
    storeIfFinite (pulseLevel, level);
}
void Oscillator::setTriangleLevel (float level) noexcept
{
    storeIfFinite (triangleLevel, level);
}
void Oscillator::setNoiseLevel (float level) noexcept
{
    storeIfFinite (noiseLevel, level);
}
void Oscillator::setSampleHoldLevel (float level) noexcept
{
    storeIfFinite (sampleHoldLevel, level);
}
void Oscillator::setRandomRampLevel (float level) noexcept
{
    storeIfFinite (randomRampLevel, level);
}

void Oscillator::setPulseWidth (float width) noexcept
{
    if (!std::isnan (width))
        pulseWidth = std::clamp (width, 0.0f, 1.0f);
}

void Oscillator::selectOnlyShape (Shape shape) noexcept
{
    sineLevel = shape == Shape::sine ? 1.0f : 0.0f;
    sawLevel = shape == Shape::sawtooth ? 1.0f : 0.0f;
    pulseLevel = shape == Shape::pulse ? 1.0f : 0.0f;
    triangleLevel = shape == Shape::triangle ? 1.0f : 0.0f;
    noiseLevel = shape == Shape::noise ? 1.0f : 0.0f;
    sampleHoldLevel = shape == Shape::sampleHold ? 1.0f : 0.0f;
    randomRampLevel = shape == Shape::randomRamp ? 1.0f : 0.0f;
}

Oscillator::Shape Oscillator::oscillatorShapeForParameter (float waveform) noexcept
{
    static constexpr Shape shapes[] = {Shape::sine, Shape::sawtooth, Shape::pulse, Shape::noise};
    return shapes[FastMath::nearestWhole (waveform, 1, 4) - 1];
}

Oscillator::Shape Oscillator::lfoShapeForParameter (float waveform) noexcept
{
    static constexpr Shape shapes[] = {Shape::sine, Shape::triangle, Shape::pulse, Shape::sampleHold,
                                       Shape::randomRamp};
    return shapes[FastMath::nearestWhole (waveform, 1, 5) - 1];
}

namespace
{
/** FastMath::fract, with the usual case (0 < p < 2) taken without the float-integer round
    trip: that conversion sits on the phase's sample-to-sample dependency chain. */
inline float wrapPhase (float p) noexcept
{
    if (p > 0.0f && p < 2.0f)
        return p >= 1.0f ? p - 1.0f : p;
    return FastMath::fract (p);
}
} // namespace

template <bool isSlave, bool isSettled>
void Oscillator::advancePhase (const SyncInputs& master, int count, float target, float glide, float limit,
                               Path& path) noexcept
{
    auto width = pulseWidthSmoothed;
    auto inc = increment;
    auto p0 = phase;
    const auto widthTarget = pulseWidth;
    const auto widthCoefficient = pulseWidthCoefficient;

    for (int i = 0; i < count; ++i)
    {
        // Settled: both updates would return their targets exactly, so they are skipped.
        if constexpr (!isSettled)
        {
            width = (width - widthTarget) * widthCoefficient + widthTarget;
            inc = (inc - target) * glide + target;
        }
        const float d = FastMath::clamp (inc, -limit, limit);

        bool isRestarted = false;
        float p;
        if (isSlave && master.wrapFlags[i] != 0.0f)
        {
            // The slave restarts at phase 0 at the master's wrap and has since advanced by
            // the master's sub-sample delay.
            phaseAtSync = predictedSyncPhase;
            p = master.timeSinceWrap[i] * d;
            isRestarted = true;
        }
        else
        {
            p = p0 + d;
        }

        const bool isWrapped = p >= 1.0f;
        p0 = wrapPhase (p);

        if constexpr (isSlave)
        {
            const float ahead = master.timeToWrap[i];
            if (isWithinReach (ahead))
            {
                float q = p0 + ahead * d;
                if (q >= 1.0f)
                    q -= 1.0f; // the slave's own wrap comes first
                predictedSyncPhase = q;
            }
            path.phaseAtSync[i] = phaseAtSync;
            path.predictedSyncPhase[i] = predictedSyncPhase;
        }

        path.phase[i] = p0;
        path.increment[i] = d;
        path.width[i] = width;
        path.isWrapped[i] = isWrapped;
        path.isRestarted[i] = isRestarted || isWrapped;
    }

    pulseWidthSmoothed = width;
    increment = inc;
    phase = p0;
}

template <class ShapeKind, bool isCorrected, bool isSlave>
void Oscillator::addShape (const Path& path, const SyncInputs& master, int count, float level,
                           float* output) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        const float p = path.phase[i];
        const float w = path.width[i];
        float v = ShapeKind::value (p, w);

        if constexpr (isCorrected)
        {
            const float d = path.increment[i];
            OscillatorCorrection<ShapeKind> correction;
            if constexpr (isSlave)
                correction.addSlave (p, d, w, master.timeToWrap[i], path.predictedSyncPhase[i],
                                     master.timeSinceWrap[i], path.phaseAtSync[i]);
            else if (d > 0.0f)
                correction.addFreeRunning (p, d, w);
            v += correction.sum;
        }

        output[i] += level * v;
    }
}

template <class ShapeKind>
void Oscillator::addCorrectedShape (const Path& path, const SyncInputs& master, int count, float level,
                                    float* output) const noexcept
{
    const bool isSlave = master.wrapFlags != nullptr;
    const bool hasCorrections = bandLimited && (ShapeKind::hasCycleEvents || isSlave);

    if (!hasCorrections)
        addShape<ShapeKind, false, false> (path, master, count, level, output);
    else if (isSlave)
        addShape<ShapeKind, true, true> (path, master, count, level, output);
    else
        addShape<ShapeKind, true, false> (path, master, count, level, output);
}

template <bool hasNoise, bool hasHold, bool hasRamp>
void Oscillator::addRandomShapes (const Path& path, int count, float* output) noexcept
{
    // Draws are taken in the order the shapes are summed: noise, hold, ramp, sample by sample.
    // Noise alone draws the whole chunk in one go (the same sequence, one atomic exchange).
    std::uint32_t noiseDraws[Path::kCapacity];
    constexpr bool isNoiseAlone = hasNoise && !hasHold && !hasRamp;
    if constexpr (isNoiseAlone)
        EngineRandom::fill (noiseDraws, count);

    const float noiseGain = noiseNormalised ? noiseScale : 1.0f;

    for (int i = 0; i < count; ++i)
    {
        if constexpr (hasNoise)
        {
            const auto u = isNoiseAlone ? noiseDraws[i] : static_cast<std::uint32_t> (engineRandom());
            output[i] += noiseLevel * (EngineRandom::toBipolar (u) * noiseGain);
        }
        if constexpr (hasHold)
        {
            if (path.isRestarted[i])
                holdValue = static_cast<std::uint32_t> (engineRandom());
            output[i] += sampleHoldLevel * EngineRandom::toBipolar (holdValue);
        }
        if constexpr (hasRamp)
        {
            if (path.isRestarted[i])
            {
                rampFrom = rampTo;
                rampTo = EngineRandom::toBipolar (static_cast<std::uint32_t> (engineRandom()));
            }
            output[i] += randomRampLevel * ((rampTo - rampFrom) * path.phase[i] + rampFrom);
        }
    }
}

void Oscillator::addAllRandomShapes (const Path& path, int count, float* output) noexcept
{
    using Kernel = void (Oscillator::*) (const Path&, int, float*) noexcept;
    static constexpr Kernel kernels[] = {
        nullptr,
        &Oscillator::addRandomShapes<true, false, false>,
        &Oscillator::addRandomShapes<false, true, false>,
        &Oscillator::addRandomShapes<true, true, false>,
        &Oscillator::addRandomShapes<false, false, true>,
        &Oscillator::addRandomShapes<true, false, true>,
        &Oscillator::addRandomShapes<false, true, true>,
        &Oscillator::addRandomShapes<true, true, true>,
    };
    const int mask =
        (noiseLevel != 0.0f ? 1 : 0) | (sampleHoldLevel != 0.0f ? 2 : 0) | (randomRampLevel != 0.0f ? 4 : 0);
    if (kernels[mask] != nullptr)
        (this->*kernels[mask]) (path, count, output);
}

void Oscillator::process (const float* masterTimeToWrap, const float* masterTimeSinceWrap,
                          const float* masterWrapFlags, float* output, float* timeToWrapOut,
                          float* timeSinceWrapOut, float* wrapFlagsOut) noexcept
{
    jassert (output != nullptr);
    render<true> (masterTimeToWrap, masterTimeSinceWrap, masterWrapFlags, output, timeToWrapOut,
                  timeSinceWrapOut, wrapFlagsOut);
}

void Oscillator::processUnheard (float* timeToWrapOut, float* timeSinceWrapOut, float* wrapFlagsOut) noexcept
{
    render<false> (nullptr, nullptr, nullptr, nullptr, timeToWrapOut, timeSinceWrapOut, wrapFlagsOut);
}

template <bool isHeard>
void Oscillator::render (const float* masterTimeToWrap, const float* masterTimeSinceWrap,
                         const float* masterWrapFlags, float* output, float* timeToWrapOut,
                         float* timeSinceWrapOut, float* wrapFlagsOut) noexcept
{
    // Unheard, the random shapes still draw (the sequence is shared), into this.
    float unheard[Path::kCapacity];

    if (snapPulseWidth)
    {
        pulseWidthSmoothed = pulseWidth;
        snapPulseWidth = false;
    }

    const float target = frequency / sampleRate;
    const float glide = glideTime != 0.0f ? 1.0f - 1.0f / (sampleRate * glideTime + 1.0f) : 0.0f;
    const float limit = kMaxFrequencyHz / sampleRate;
    const bool isSlave = syncEnabled && masterTimeToWrap != nullptr && masterTimeSinceWrap != nullptr &&
                         masterWrapFlags != nullptr;
    const bool hasRandomShapes = noiseLevel != 0.0f || sampleHoldLevel != 0.0f || randomRampLevel != 0.0f;

    Path path;
    for (int start = 0; start < blockSize; start += Path::kCapacity)
    {
        const int count = std::min (Path::kCapacity, blockSize - start);
        SyncInputs master;
        if (isSlave)
            master = {masterTimeToWrap + start, masterTimeSinceWrap + start, masterWrapFlags + start};

        const bool isSettled = increment == target && pulseWidthSmoothed == pulseWidth;
        if (isSlave)
        {
            if (isSettled)
                advancePhase<true, true> (master, count, target, glide, limit, path);
            else
                advancePhase<true, false> (master, count, target, glide, limit, path);
        }
        else
        {
            if (isSettled)
                advancePhase<false, true> (master, count, target, glide, limit, path);
            else
                advancePhase<false, false> (master, count, target, glide, limit, path);
        }

        float* out = isHeard ? output + start : unheard;
        std::fill (out, out + count, 0.0f);
        if constexpr (isHeard)
        {
            if (sineLevel != 0.0f)
                addCorrectedShape<SineKind> (path, master, count, sineLevel, out);
            if (sawLevel != 0.0f)
                addCorrectedShape<SawKind> (path, master, count, sawLevel, out);
            if (pulseLevel != 0.0f)
                addCorrectedShape<PulseKind> (path, master, count, pulseLevel, out);
            if (triangleLevel != 0.0f)
                addCorrectedShape<TriangleKind> (path, master, count, triangleLevel, out);
        }
        if (hasRandomShapes)
            addAllRandomShapes (path, count, out);

        if (timeToWrapOut == nullptr && timeSinceWrapOut == nullptr && wrapFlagsOut == nullptr)
            continue;
        for (int i = 0; i < count; ++i)
        {
            const float p = path.phase[i];
            const float d = path.increment[i];
            const bool isMoving = FastMath::abs (d) >= kStoppedIncrement;
            if (wrapFlagsOut != nullptr)
                wrapFlagsOut[start + i] = path.isWrapped[i] ? 1.0f : 0.0f;
            if (timeSinceWrapOut != nullptr)
                timeSinceWrapOut[start + i] = isMoving ? p / d : kNeverSamples;
            if (timeToWrapOut != nullptr)
                timeToWrapOut[start + i] = isMoving ? (1.0f - p) / d : kNeverSamples;
        }
    }
}
