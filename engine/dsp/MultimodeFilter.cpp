#include "engine/dsp/MultimodeFilter.h"

#include "engine/dsp/ControlSmoother.h"
#include "engine/dsp/FastMath.h"

#include <cmath>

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
    const auto kinds = kindsOf (first);
    if (kinds != kindsOf (second) || kinds != kindsOf (third))
    {
        first.process (input, firstOutput);
        second.process (input, secondOutput);
        third.process (input, thirdOutput);
        return;
    }

    MultimodeFilter* const filters[3] = {&first, &second, &third};
    float* const outputs[3] = {firstOutput, secondOutput, thirdOutput};
    for (auto* filter : filters)
        filter->beginBlock();
    chooseRenderer<3> (kinds) (filters, input, outputs);
    for (int n = 0; n < 3; ++n)
        filters[n]->endBlock (outputs[n]);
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
template <typename Kind> inline float saturateAs (Kind kind, float v) noexcept
{
    return kind == Kind::soft ? softSaturate (v) : hardSaturate (v);
}
} // namespace

// One filter's working copy inside the kernel: settings, smoothed values and state.
struct MultimodeFilter::Lane
{
    float inDrive, inOffset, inRest;
    float stDrive, stOffset, stRest;
    float fbDrive, fbOffset, fbRest;
    float k, factor, compensationSquared;
    float cutoffTarget, resonanceTarget;
    float m0Target, m1Target, m2Target, m3Target, m4Target;
    float c, r, m0, m1, m2, m3, m4;
    float y1, y2, y3, y4, x1, x2, x3, x4;

    void load (const MultimodeFilter& f) noexcept
    {
        inDrive = f.inputDrive;
        inOffset = f.inputOffset;
        inRest = restValue (f.inputOffset, f.inputShape);
        stDrive = f.stageDrive;
        stOffset = f.stageOffset;
        stRest = restValue (f.stageOffset, f.stageShape);
        fbDrive = f.feedbackDrive;
        fbOffset = f.feedbackOffset;
        fbRest = restValue (f.feedbackOffset, f.feedbackShape);
        k = f.smoothingCoefficient;
        factor = f.frequencyFactor;
        compensationSquared = f.gainCompensation * f.gainCompensation;
        cutoffTarget = f.cutoff;
        resonanceTarget = f.resonance;
        m0Target = f.mix[0];
        m1Target = f.mix[1];
        m2Target = f.mix[2];
        m3Target = f.mix[3];
        m4Target = f.mix[4];
        c = f.cutoffSmoothed;
        r = f.resonanceSmoothed;
        m0 = f.mixSmoothed[0];
        m1 = f.mixSmoothed[1];
        m2 = f.mixSmoothed[2];
        m3 = f.mixSmoothed[3];
        m4 = f.mixSmoothed[4];
        y1 = f.stageOut[0];
        y2 = f.stageOut[1];
        y3 = f.stageOut[2];
        y4 = f.stageOut[3];
        x1 = f.stageIn[0];
        x2 = f.stageIn[1];
        x3 = f.stageIn[2];
        x4 = f.stageIn[3];
    }

    template <Saturation stageKind> float drivenStage (float v) const noexcept
    {
        // A driven saturation of v is (sat (drive v + offset) - sat (offset)) / drive: the
        // rest value keeps silence silent and the division keeps the small-signal gain at 1.
        if constexpr (stageKind == Saturation::off)
            return v;
        else
            return (saturateAs (stageKind, stDrive * v + stOffset) - stRest) / stDrive;
    }

    void store (MultimodeFilter& f) const noexcept
    {
        f.cutoffSmoothed = c;
        f.resonanceSmoothed = r;
        f.mixSmoothed = {m0, m1, m2, m3, m4};
        f.stageOut = {y1, y2, y3, y4};
        f.stageIn = {x1, x2, x3, x4};
    }

    /** One sample of the ladder: smoothing, pole, feedback, saturators, four stages, mix. */
    template <Saturation inputKind, Saturation stageKind, Saturation feedbackKind>
    float tick (float input) noexcept
    {
        c = ControlSmoothing::step (c, cutoffTarget, k);
        r = ControlSmoothing::step (r, resonanceTarget, k);
        m0 = ControlSmoothing::step (m0, m0Target, k);
        m1 = ControlSmoothing::step (m1, m1Target, k);
        m2 = ControlSmoothing::step (m2, m2Target, k);
        m3 = ControlSmoothing::step (m3, m3Target, k);
        m4 = ControlSmoothing::step (m4, m4Target, k);

        const float f = FastMath::clamp (c, kMinCutoffHz, kMaxCutoffHz);
        const float g = FastMath::exp2 (f * factor * kLog2E);
        const float a = (1.0f - g) / kZeroGain;
        const float b = a * kZero;

        float feedback;
        if constexpr (feedbackKind == Saturation::off)
            feedback = r * y4;
        else
            feedback = (saturateAs (feedbackKind, r * fbDrive * y4 + fbOffset) - fbRest) / fbDrive;

        const float u0 = input - feedback;
        float u = u0;
        if constexpr (inputKind != Saturation::off)
            u = (saturateAs (inputKind, inDrive * u0 + inOffset) - inRest) / inDrive;

        y1 = a * u + b * x1 + g * y1;
        x1 = u;
        const float v1 = drivenStage<stageKind> (y1);
        y2 = a * v1 + b * x2 + g * y2;
        x2 = v1;
        const float v2 = drivenStage<stageKind> (y2);
        y3 = a * v2 + b * x3 + g * y3;
        x3 = v2;
        const float v3 = drivenStage<stageKind> (y3);
        y4 = a * v3 + b * x4 + g * y4;
        x4 = v3;

        // The input term is the signal before the input saturator.
        return (m0 * u0 + m1 * y1 + m2 * y2 + m3 * y3 + m4 * y4) *
               ((1.0f + r) / (compensationSquared * r + 1.0f));
    }
};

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

    // Several filters fed the same input run side by side, so their independent feedback
    // chains overlap in the processor; each one's arithmetic is exactly that of a lone run.
    std::array<Lane, numFilters> lanes;
    for (int n = 0; n < numFilters; ++n)
        lanes[static_cast<std::size_t> (n)].load (*filters[n]);

    for (int i = 0; i < kBlockSize; ++i)
    {
        const float x = in[static_cast<std::size_t> (i)];
        for (int n = 0; n < numFilters; ++n)
            outputs[n][i] =
                lanes[static_cast<std::size_t> (n)].template tick<inputKind, stageKind, feedbackKind> (x);
    }

    for (int n = 0; n < numFilters; ++n)
    {
        const auto& lane = lanes[static_cast<std::size_t> (n)];
        lane.store (*filters[n]);
        // Kept for completeness of the state; nothing reads it, so it is formed once per call.
        filters[n]->lastSaturatedOut = lane.template drivenStage<stageKind> (lane.y4);
    }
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
