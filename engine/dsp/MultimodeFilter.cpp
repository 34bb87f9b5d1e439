#include "engine/dsp/MultimodeFilter.h"

#include "engine/dsp/ControlSmoother.h"
#include "engine/dsp/FastMath.h"
#include "engine/dsp/Float4.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace
{
constexpr float kDefaultSampleRate = 88200.0f; // twice the engine rate
constexpr float kSmoothingSeconds = 0.05f;
constexpr float kMinCutoffHz = 1.0f;
constexpr float kMaxCutoffHz = 40000.0f;

// A cutoff target is kept within +-1e9 Hz: far beyond the working clamp, so every larger
// setting still acts as the nearest bound, yet small enough that the smoothing step and
// the branch-free clamp (which loses its bounds once b - a overflows) stay exact.
constexpr float kCutoffTargetLimit = 1.0e9f;

// The pole e^(-2 pi f / rate) is formed as 2^(f * (-2 pi / rate) * log2(e)).
constexpr float kTwoPi = 6.2831855f;
constexpr float kLog2E = 1.442695f;

// One-pole stage with its zero at z = -0.265: y = a x + b x[n-1] + g y[n-1] with
// a = (1 - g) / 1.265 and b = 0.265 a, so (a + b) / (1 - g) = 1 at DC.
constexpr float kZeroGain = 1.265f;
constexpr float kZero = 0.265f;

// State and smoothed values below this are inaudible (-600 dB) and would otherwise decay
// through the denormal range when flush-to-zero is off.
constexpr float kTinyState = 1.0e-30f;

inline bool isFinite (float x) noexcept
{
    return std::isfinite (x);
}

// A non-finite setting keeps the previous value, so it never reaches the filter state.
inline void storeIfFinite (float& field, float value) noexcept
{
    if (isFinite (value))
        field = value;
}

inline float softSaturate (float v) noexcept
{
    return FastMath::softClip (v);
}

inline float hardSaturate (float v) noexcept
{
    return FastMath::clamp (v, -1.0f, 1.0f);
}

inline float restValue (float offset, int shape) noexcept
{
    return shape == MultimodeFilter::kSoftClipShape ? softSaturate (offset) : hardSaturate (offset);
}
} // namespace

MultimodeFilter::MultimodeFilter() noexcept
{
    prepare (kDefaultSampleRate);
}

void MultimodeFilter::prepare (float rate) noexcept
{
    sampleRate = rate;
    blockSize = kBlockSize;
    smoothingCoefficient = ControlSmoothing::coefficient (kSmoothingSeconds, rate);
    frequencyFactor = -kTwoPi / rate;
}

void MultimodeFilter::reset() noexcept
{
    snap = true;
    stageOut.fill (0.0f);
    stageIn.fill (0.0f);
    lastSaturatedOut = 0.0f;
}

void MultimodeFilter::setMode (int n) noexcept
{
    if (n >= 1 && n <= kNumModes)
        mix = kMixTable[static_cast<std::size_t> (n - 1)];
}

void MultimodeFilter::setCutoff (float hz) noexcept
{
    if (isFinite (hz))
        cutoff = hz < -kCutoffTargetLimit ? -kCutoffTargetLimit
                                          : (hz > kCutoffTargetLimit ? kCutoffTargetLimit : hz);
}

void MultimodeFilter::setResonance (float amount) noexcept
{
    storeIfFinite (resonance, amount);
}

void MultimodeFilter::setInputDrive (float drive) noexcept
{
    storeIfFinite (inputDrive, drive);
}

void MultimodeFilter::setInputOffset (float offset) noexcept
{
    storeIfFinite (inputOffset, offset);
}

void MultimodeFilter::setStageDrive (float drive) noexcept
{
    storeIfFinite (stageDrive, drive);
}

void MultimodeFilter::setStageOffset (float offset) noexcept
{
    storeIfFinite (stageOffset, offset);
}

void MultimodeFilter::setFeedbackDrive (float drive) noexcept
{
    storeIfFinite (feedbackDrive, drive);
}

void MultimodeFilter::setFeedbackOffset (float offset) noexcept
{
    storeIfFinite (feedbackOffset, offset);
}

void MultimodeFilter::setGainCompensation (float c) noexcept
{
    storeIfFinite (gainCompensation, c);
}

MultimodeFilter::Saturation MultimodeFilter::saturationOf (float drive, int shape) noexcept
{
    if (drive == 0.0f)
        return Saturation::off;
    return shape == kSoftClipShape ? Saturation::soft : Saturation::hard;
}

void MultimodeFilter::process (const float* input, float* output) noexcept
{
    MultimodeFilter* const filters[1] = {this};
    float* const outputs[1] = {output};
    beginBlock();
    chooseRenderer<1> (kindsOf (*this)) (filters, input, outputs);
    endBlock (output);
}

void MultimodeFilter::processThree (MultimodeFilter& first, MultimodeFilter& second, MultimodeFilter& third,
                                    const float* input, float* firstOutput, float* secondOutput,
                                    float* thirdOutput) noexcept
{
    const Job jobs[3] = {
        {&first, input, firstOutput}, {&second, input, secondOutput}, {&third, input, thirdOutput}};
    processBatch (jobs, 3);
}

void MultimodeFilter::beginBlock() noexcept
{
    if (snap)
    {
        cutoffSmoothed = cutoff;
        resonanceSmoothed = resonance;
        mixSmoothed = mix;
        snap = false;
    }
}

void MultimodeFilter::endBlock (float* output) noexcept
{
    if (!stateIsFinite())
    {
        // Only reachable through settings far outside any musical range (an unstable
        // linear loop): start again from silence rather than stay stuck on inf or NaN.
        stageOut.fill (0.0f);
        stageIn.fill (0.0f);
        lastSaturatedOut = 0.0f;
        for (int i = 0; i < kBlockSize; ++i)
            output[i] = 0.0f;
        return;
    }
    flushTinyState();
}

MultimodeFilter::SaturationKinds MultimodeFilter::kindsOf (const MultimodeFilter& filter) noexcept
{
    return {saturationOf (filter.inputDrive, filter.inputShape),
            saturationOf (filter.stageDrive, filter.stageShape),
            saturationOf (filter.feedbackDrive, filter.feedbackShape)};
}

namespace
{
// The kernel below is written once for one lane (float) and for four side by side (Float4);
// these names pick FastMath's function or its lane-by-lane twin by the argument's type.
namespace LaneMath
{
using FastMath::clamp;
using FastMath::exp2;
using FastMath::softClip;
using Float4Math::clamp;
using Float4Math::exp2;
using Float4Math::softClip;

inline bool isSameBits (float a, float b) noexcept
{
    return FastMath::detail::bitsOf (a) == FastMath::detail::bitsOf (b);
}
using Float4Math::isSameBits;
} // namespace LaneMath

// ControlSmoothing::step for either value type: the same operations in the same order.
template <typename V> inline V smoothStep (V value, V target, V coefficient) noexcept
{
    return (value - target) * coefficient + target;
}

template <typename Kind, typename V> inline V saturateAs (Kind kind, V v) noexcept
{
    return kind == Kind::soft ? LaneMath::softClip (v) : LaneMath::clamp (v, V (-1.0f), V (1.0f));
}

template <typename V> constexpr int kLanesOf = std::is_same_v<V, float> ? 1 : 4;
} // namespace

// The working copy of one filter (V = float) or of four filters side by side (V = Float4)
// inside the kernel: settings, smoothed values and state.
template <typename V> struct MultimodeFilter::Lane
{
    V inDrive, inOffset, inRest;
    V stDrive, stOffset, stRest;
    V fbDrive, fbOffset, fbRest;
    V k, factor, compensationSquared;
    V cutoffTarget, resonanceTarget;
    V m0Target, m1Target, m2Target, m3Target, m4Target;
    V c, r, m0, m1, m2, m3, m4;
    V y1, y2, y3, y4, x1, x2, x3, x4;
    V g, a, b, outputGain; // computed from c and r

    // One value per filter of the lane: filters[0] for float, filters[0..3] for Float4.
    template <typename Read> static V gather (MultimodeFilter* const* filters, Read read) noexcept
    {
        if constexpr (kLanesOf<V> == 1)
            return read (*filters[0]);
        else
            return Float4::fromLanes (read (*filters[0]), read (*filters[1]), read (*filters[2]),
                                      read (*filters[3]));
    }

    // Writes back the first numFilters lanes (the rest pad a vector and are dropped).
    template <typename Write>
    static void scatter (V value, MultimodeFilter* const* filters, int numFilters, Write write) noexcept
    {
        if constexpr (kLanesOf<V> == 1)
        {
            write (*filters[0], value);
        }
        else
        {
            alignas (16) float lanes[4];
            value.store (lanes);
            for (int n = 0; n < numFilters; ++n)
                write (*filters[n], lanes[n]);
        }
    }

    void load (MultimodeFilter* const* f) noexcept
    {
        using F = const MultimodeFilter&;
        inDrive = gather (f, [] (F x) { return x.inputDrive; });
        inOffset = gather (f, [] (F x) { return x.inputOffset; });
        inRest = gather (f, [] (F x) { return restValue (x.inputOffset, x.inputShape); });
        stDrive = gather (f, [] (F x) { return x.stageDrive; });
        stOffset = gather (f, [] (F x) { return x.stageOffset; });
        stRest = gather (f, [] (F x) { return restValue (x.stageOffset, x.stageShape); });
        fbDrive = gather (f, [] (F x) { return x.feedbackDrive; });
        fbOffset = gather (f, [] (F x) { return x.feedbackOffset; });
        fbRest = gather (f, [] (F x) { return restValue (x.feedbackOffset, x.feedbackShape); });
        k = gather (f, [] (F x) { return x.smoothingCoefficient; });
        factor = gather (f, [] (F x) { return x.frequencyFactor; });
        compensationSquared = gather (f, [] (F x) { return x.gainCompensation * x.gainCompensation; });
        cutoffTarget = gather (f, [] (F x) { return x.cutoff; });
        resonanceTarget = gather (f, [] (F x) { return x.resonance; });
        m0Target = gather (f, [] (F x) { return x.mix[0]; });
        m1Target = gather (f, [] (F x) { return x.mix[1]; });
        m2Target = gather (f, [] (F x) { return x.mix[2]; });
        m3Target = gather (f, [] (F x) { return x.mix[3]; });
        m4Target = gather (f, [] (F x) { return x.mix[4]; });
        c = gather (f, [] (F x) { return x.cutoffSmoothed; });
        r = gather (f, [] (F x) { return x.resonanceSmoothed; });
        m0 = gather (f, [] (F x) { return x.mixSmoothed[0]; });
        m1 = gather (f, [] (F x) { return x.mixSmoothed[1]; });
        m2 = gather (f, [] (F x) { return x.mixSmoothed[2]; });
        m3 = gather (f, [] (F x) { return x.mixSmoothed[3]; });
        m4 = gather (f, [] (F x) { return x.mixSmoothed[4]; });
        y1 = gather (f, [] (F x) { return x.stageOut[0]; });
        y2 = gather (f, [] (F x) { return x.stageOut[1]; });
        y3 = gather (f, [] (F x) { return x.stageOut[2]; });
        y4 = gather (f, [] (F x) { return x.stageOut[3]; });
        x1 = gather (f, [] (F x) { return x.stageIn[0]; });
        x2 = gather (f, [] (F x) { return x.stageIn[1]; });
        x3 = gather (f, [] (F x) { return x.stageIn[2]; });
        x4 = gather (f, [] (F x) { return x.stageIn[3]; });
    }

    void store (MultimodeFilter* const* f, int n) const noexcept
    {
        using M = MultimodeFilter&;
        scatter (c, f, n, [] (M x, float v) { x.cutoffSmoothed = v; });
        scatter (r, f, n, [] (M x, float v) { x.resonanceSmoothed = v; });
        scatter (m0, f, n, [] (M x, float v) { x.mixSmoothed[0] = v; });
        scatter (m1, f, n, [] (M x, float v) { x.mixSmoothed[1] = v; });
        scatter (m2, f, n, [] (M x, float v) { x.mixSmoothed[2] = v; });
        scatter (m3, f, n, [] (M x, float v) { x.mixSmoothed[3] = v; });
        scatter (m4, f, n, [] (M x, float v) { x.mixSmoothed[4] = v; });
        scatter (y1, f, n, [] (M x, float v) { x.stageOut[0] = v; });
        scatter (y2, f, n, [] (M x, float v) { x.stageOut[1] = v; });
        scatter (y3, f, n, [] (M x, float v) { x.stageOut[2] = v; });
        scatter (y4, f, n, [] (M x, float v) { x.stageOut[3] = v; });
        scatter (x1, f, n, [] (M x, float v) { x.stageIn[0] = v; });
        scatter (x2, f, n, [] (M x, float v) { x.stageIn[1] = v; });
        scatter (x3, f, n, [] (M x, float v) { x.stageIn[2] = v; });
        scatter (x4, f, n, [] (M x, float v) { x.stageIn[3] = v; });
    }

    template <Saturation stageKind> V drivenStage (V v) const noexcept
    {
        // A driven saturation of v is (sat (drive v + offset) - sat (offset)) / drive: the
        // rest value keeps silence silent and the division keeps the small-signal gain at 1.
        if constexpr (stageKind == Saturation::off)
            return v;
        else
            return (saturateAs (stageKind, stDrive * v + stOffset) - stRest) / stDrive;
    }

    // Whether one more smoothing step would leave a value (of every filter of the lane) bit
    // for bit as it is: then every later step does too, and what is computed from it stays
    // the same for as long as the target does.
    static bool isHeld (V value, V target, V coefficient) noexcept
    {
        return LaneMath::isSameBits (smoothStep (value, target, coefficient), value);
    }

    /** Which smoothed values still move this block. */
    Motion motion() const noexcept
    {
        const bool othersHeld = isHeld (r, resonanceTarget, k) && isHeld (m0, m0Target, k) &&
                                isHeld (m1, m1Target, k) && isHeld (m2, m2Target, k) &&
                                isHeld (m3, m3Target, k) && isHeld (m4, m4Target, k);
        if (!othersHeld)
            return Motion::all;
        return isHeld (c, cutoffTarget, k) ? Motion::none : Motion::cutoff;
    }

    /** The pole and the stage gains for the current cutoff. */
    void computePole() noexcept
    {
        const V f = LaneMath::clamp (c, V (kMinCutoffHz), V (kMaxCutoffHz));
        g = LaneMath::exp2 (f * factor * V (kLog2E));
        a = (V (1.0f) - g) / V (kZeroGain);
        b = a * V (kZero);
    }

    /** The output gain for the current resonance. */
    void computeOutputGain() noexcept { outputGain = (V (1.0f) + r) / (compensationSquared * r + V (1.0f)); }

    /** One sample of the ladder: smoothing, pole, feedback, saturators, four stages, mix.
        What does not move (see motion()) is neither smoothed nor recomputed: computePole()
        and computeOutputGain() must have formed it before the first such tick. */
    template <Saturation inputKind, Saturation stageKind, Saturation feedbackKind,
              Motion moving = Motion::all>
    V tick (V input) noexcept
    {
        if constexpr (moving == Motion::all)
        {
            c = smoothStep (c, cutoffTarget, k);
            r = smoothStep (r, resonanceTarget, k);
            m0 = smoothStep (m0, m0Target, k);
            m1 = smoothStep (m1, m1Target, k);
            m2 = smoothStep (m2, m2Target, k);
            m3 = smoothStep (m3, m3Target, k);
            m4 = smoothStep (m4, m4Target, k);
            computePole();
            computeOutputGain();
        }
        else if constexpr (moving == Motion::cutoff)
        {
            c = smoothStep (c, cutoffTarget, k);
            computePole();
        }

        V feedback;
        if constexpr (feedbackKind == Saturation::off)
            feedback = r * y4;
        else
            feedback = (saturateAs (feedbackKind, r * fbDrive * y4 + fbOffset) - fbRest) / fbDrive;

        const V u0 = input - feedback;
        V u = u0;
        if constexpr (inputKind != Saturation::off)
            u = (saturateAs (inputKind, inDrive * u0 + inOffset) - inRest) / inDrive;

        y1 = a * u + b * x1 + g * y1;
        x1 = u;
        const V v1 = drivenStage<stageKind> (y1);
        y2 = a * v1 + b * x2 + g * y2;
        x2 = v1;
        const V v2 = drivenStage<stageKind> (y2);
        y3 = a * v2 + b * x3 + g * y3;
        x3 = v2;
        const V v3 = drivenStage<stageKind> (y3);
        y4 = a * v3 + b * x4 + g * y4;
        x4 = v3;

        // The input term is the signal before the input saturator.
        return (m0 * u0 + m1 * y1 + m2 * y2 + m3 * y3 + m4 * y4) * outputGain;
    }
};

template <typename V, int numGroups, MultimodeFilter::Saturation inputKind,
          MultimodeFilter::Saturation stageKind, MultimodeFilter::Saturation feedbackKind,
          MultimodeFilter::Motion moving>
void MultimodeFilter::runLanes (Lane<V>* lanes, const V* const* inputs, V* const* outputs) noexcept
{
    // Independent lanes run side by side, so their feedback chains overlap in the processor;
    // each one's arithmetic is exactly that of a lone run.
    for (int i = 0; i < kBlockSize; ++i)
        for (int g = 0; g < numGroups; ++g)
            outputs[g][i] = lanes[g].template tick<inputKind, stageKind, feedbackKind, moving> (inputs[g][i]);
}

template <int numFilters, MultimodeFilter::Saturation inputKind, MultimodeFilter::Saturation stageKind,
          MultimodeFilter::Saturation feedbackKind>
void MultimodeFilter::render (MultimodeFilter* const* filters, const float* input,
                              float* const* outputs) noexcept
{
    // Non-finite samples become silence before anything touches the state; copying first
    // also lets an output be the input array.
    std::array<float, kBlockSize> in;
    for (int i = 0; i < kBlockSize; ++i)
        in[static_cast<std::size_t> (i)] = isFinite (input[i]) ? input[i] : 0.0f;

    std::array<Lane<float>, numFilters> lanes;
    const float* inputs[numFilters];
    for (int n = 0; n < numFilters; ++n)
    {
        lanes[static_cast<std::size_t> (n)].load (filters + n);
        inputs[n] = in.data();
    }

    runLanes<float, numFilters, inputKind, stageKind, feedbackKind, Motion::all> (lanes.data(), inputs,
                                                                                  outputs);

    for (int n = 0; n < numFilters; ++n)
    {
        const auto& lane = lanes[static_cast<std::size_t> (n)];
        lane.store (filters + n, 1);
        // Kept for completeness of the state; nothing reads it, so it is formed once per call.
        filters[n]->lastSaturatedOut = lane.template drivenStage<stageKind> (lane.y4);
    }
}

template <int numGroups, MultimodeFilter::Saturation inputKind>
void MultimodeFilter::renderVectors (const Job* const* jobs, int numJobs) noexcept
{
    constexpr int kWidth = 4;
    static_assert (kBlockSize % 4 == 0);

    // Lane j of group g is job 4 g + j. A group's missing lanes repeat its first filter on
    // silence and are written to a scratch block, never back to a filter.
    static const float silence[kBlockSize] = {};
    float unused[kBlockSize];
    MultimodeFilter* filters[numGroups][kWidth];
    Float4 in[numGroups][kBlockSize];
    Float4 out[numGroups][kBlockSize];
    float* destinations[numGroups][kWidth];

    std::array<Lane<Float4>, numGroups> lanes;
    const Float4* inputs[numGroups];
    Float4* outputs[numGroups];
    for (int g = 0; g < numGroups; ++g)
    {
        const float* sources[kWidth];
        for (int j = 0; j < kWidth; ++j)
        {
            const int n = g * kWidth + j;
            filters[g][j] = jobs[n < numJobs ? n : g * kWidth]->owner;
            sources[j] = n < numJobs ? jobs[n]->input : silence;
            destinations[g][j] = n < numJobs ? jobs[n]->output : unused;
        }
        interleave (sources, kBlockSize, in[g]);
        // Non-finite samples become silence before anything touches the state.
        for (auto& x : in[g])
            x = Float4Math::finiteOrZero (x);

        lanes[static_cast<std::size_t> (g)].load (filters[g]);
        inputs[g] = in[g];
        outputs[g] = out[g];
    }

    // Held settings (the common case) let the whole chunk skip the smoothing and the per-sample
    // coefficients of what does not move: the same values, formed once. A gliding cutoff alone
    // (modulation) still skips the rest.
    Motion moving = Motion::none;
    for (auto& lane : lanes)
        moving = std::max (moving, lane.motion());
    for (auto& lane : lanes)
    {
        lane.computePole();
        lane.computeOutputGain();
    }
    using S = Saturation;
    if (moving == Motion::none)
        runLanes<Float4, numGroups, inputKind, S::off, S::off, Motion::none> (lanes.data(), inputs, outputs);
    else if (moving == Motion::cutoff)
        runLanes<Float4, numGroups, inputKind, S::off, S::off, Motion::cutoff> (lanes.data(), inputs,
                                                                                outputs);
    else
        runLanes<Float4, numGroups, inputKind, S::off, S::off, Motion::all> (lanes.data(), inputs, outputs);

    for (int g = 0; g < numGroups; ++g)
    {
        const int lanesUsed = numJobs - g * kWidth < kWidth ? numJobs - g * kWidth : kWidth;
        lanes[static_cast<std::size_t> (g)].store (filters[g], lanesUsed);
        for (int j = 0; j < lanesUsed; ++j)
            filters[g][j]->lastSaturatedOut = filters[g][j]->stageOut[3]; // linear stages
        deinterleave (out[g], kBlockSize, destinations[g]);
    }
}

void MultimodeFilter::processBatch (const Job* jobs, int numJobs) noexcept
{
    for (int n = 0; n < numJobs; ++n)
        jobs[n].owner->beginBlock();

    // Filters with linear stages and feedback (every filter of a voice) go four to a vector,
    // up to kMaxGroups vectors at a time, grouped by their input saturator; any other kind
    // runs alone.
    constexpr int kMaxGroups = 3;
    constexpr int kMaxChunk = 4 * kMaxGroups;
    const Job* chunk[kMaxChunk];

    for (const auto inputKind : {Saturation::off, Saturation::soft, Saturation::hard})
    {
        int count = 0;
        const auto flush = [&]
        {
            if (count == 0)
                return;
            const int groups = (count + 3) / 4;
            using Render = void (*) (const Job* const*, int) noexcept;
            static constexpr Render table[3][kMaxGroups] = {
                {&renderVectors<1, Saturation::off>, &renderVectors<2, Saturation::off>,
                 &renderVectors<3, Saturation::off>},
                {&renderVectors<1, Saturation::soft>, &renderVectors<2, Saturation::soft>,
                 &renderVectors<3, Saturation::soft>},
                {&renderVectors<1, Saturation::hard>, &renderVectors<2, Saturation::hard>,
                 &renderVectors<3, Saturation::hard>},
            };
            table[static_cast<int> (inputKind)][groups - 1](chunk, count);
            count = 0;
        };

        for (int n = 0; n < numJobs; ++n)
        {
            const auto kinds = kindsOf (*jobs[n].owner);
            if (kinds.input != inputKind || kinds.stage != Saturation::off ||
                kinds.feedback != Saturation::off)
                continue;
            chunk[count++] = &jobs[n];
            if (count == kMaxChunk)
                flush();
        }
        flush();
    }

    for (int n = 0; n < numJobs; ++n)
    {
        const auto kinds = kindsOf (*jobs[n].owner);
        if (kinds.stage == Saturation::off && kinds.feedback == Saturation::off)
            continue;
        MultimodeFilter* const filters[1] = {jobs[n].owner};
        float* const outputs[1] = {jobs[n].output};
        chooseRenderer<1> (kinds) (filters, jobs[n].input, outputs);
    }

    for (int n = 0; n < numJobs; ++n)
        jobs[n].owner->endBlock (jobs[n].output);
}

template <int numFilters>
MultimodeFilter::Renderer MultimodeFilter::chooseRenderer (SaturationKinds kinds) noexcept
{
    using S = Saturation;
    // Index: input kind, stage kind, feedback kind, each off / soft / hard.
    static constexpr Renderer table[3][3][3] = {
        {{&render<numFilters, S::off, S::off, S::off>, &render<numFilters, S::off, S::off, S::soft>,
          &render<numFilters, S::off, S::off, S::hard>},
         {&render<numFilters, S::off, S::soft, S::off>, &render<numFilters, S::off, S::soft, S::soft>,
          &render<numFilters, S::off, S::soft, S::hard>},
         {&render<numFilters, S::off, S::hard, S::off>, &render<numFilters, S::off, S::hard, S::soft>,
          &render<numFilters, S::off, S::hard, S::hard>}},
        {{&render<numFilters, S::soft, S::off, S::off>, &render<numFilters, S::soft, S::off, S::soft>,
          &render<numFilters, S::soft, S::off, S::hard>},
         {&render<numFilters, S::soft, S::soft, S::off>, &render<numFilters, S::soft, S::soft, S::soft>,
          &render<numFilters, S::soft, S::soft, S::hard>},
         {&render<numFilters, S::soft, S::hard, S::off>, &render<numFilters, S::soft, S::hard, S::soft>,
          &render<numFilters, S::soft, S::hard, S::hard>}},
        {{&render<numFilters, S::hard, S::off, S::off>, &render<numFilters, S::hard, S::off, S::soft>,
          &render<numFilters, S::hard, S::off, S::hard>},
         {&render<numFilters, S::hard, S::soft, S::off>, &render<numFilters, S::hard, S::soft, S::soft>,
          &render<numFilters, S::hard, S::soft, S::hard>},
         {&render<numFilters, S::hard, S::hard, S::off>, &render<numFilters, S::hard, S::hard, S::soft>,
          &render<numFilters, S::hard, S::hard, S::hard>}},
    };
    return table[static_cast<int> (kinds.input)][static_cast<int> (kinds.stage)]
                [static_cast<int> (kinds.feedback)];
}

bool MultimodeFilter::stateIsFinite() const noexcept
{
    for (auto v : stageOut)
        if (!isFinite (v))
            return false;
    for (auto v : stageIn)
        if (!isFinite (v))
            return false;
    return isFinite (lastSaturatedOut);
}

void MultimodeFilter::flushTinyState() noexcept
{
    const auto flush = [] (float& v) noexcept
    {
        if (v > -kTinyState && v < kTinyState)
            v = 0.0f;
    };
    for (auto& v : stageOut)
        flush (v);
    for (auto& v : stageIn)
        flush (v);
    // A weight or feedback gliding to 0 would otherwise end on the smallest denormal, where
    // one more step no longer changes it.
    for (auto& v : mixSmoothed)
        flush (v);
    flush (resonanceSmoothed);
}
