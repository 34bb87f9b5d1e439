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

// State below this is inaudible (-600 dB) and would otherwise decay through the
// denormal range when flush-to-zero is off.
constexpr float kTinyState = 1.0e-30f;

inline bool isFinite (float x) noexcept
{
    return std::isfinite (x);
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
    if (isFinite (amount))
        resonance = amount;
}

void MultimodeFilter::setInputDrive (float drive) noexcept
{
    if (isFinite (drive))
        inputDrive = drive;
}

void MultimodeFilter::setInputOffset (float offset) noexcept
{
    if (isFinite (offset))
        inputOffset = offset;
}

void MultimodeFilter::setStageDrive (float drive) noexcept
{
    if (isFinite (drive))
        stageDrive = drive;
}

void MultimodeFilter::setStageOffset (float offset) noexcept
{
    if (isFinite (offset))
        stageOffset = offset;
}

void MultimodeFilter::setFeedbackDrive (float drive) noexcept
{
    if (isFinite (drive))
        feedbackDrive = drive;
}

void MultimodeFilter::setFeedbackOffset (float offset) noexcept
{
    if (isFinite (offset))
        feedbackOffset = offset;
}

void MultimodeFilter::setGainCompensation (float c) noexcept
{
    if (isFinite (c))
        gainCompensation = c;
}

MultimodeFilter::Saturation MultimodeFilter::saturationOf (float drive, int shape) noexcept
{
    if (drive == 0.0f)
        return Saturation::off;
    return shape == kSoftClipShape ? Saturation::soft : Saturation::hard;
}

void MultimodeFilter::process (const float* input, float* output) noexcept
{
    if (snap)
    {
        cutoffSmoothed = cutoff;
        resonanceSmoothed = resonance;
        mixSmoothed = mix;
        snap = false;
    }

    const auto renderer =
        chooseRenderer (saturationOf (inputDrive, inputShape), saturationOf (stageDrive, stageShape),
                        saturationOf (feedbackDrive, feedbackShape));
    (this->*renderer) (input, output);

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

template <MultimodeFilter::Saturation inputKind, MultimodeFilter::Saturation stageKind,
          MultimodeFilter::Saturation feedbackKind>
void MultimodeFilter::render (const float* input, float* output) noexcept
{
    // A driven saturation of v is (sat (drive v + offset) - sat (offset)) / drive: the rest
    // value keeps silence silent and the division keeps the small-signal gain at 1.
    const auto saturate = [] (Saturation kind, float v) noexcept
    { return kind == Saturation::soft ? softSaturate (v) : hardSaturate (v); };

    const float inDrive = inputDrive, inOffset = inputOffset;
    const float inRest = restValue (inputOffset, inputShape);
    const float stDrive = stageDrive, stOffset = stageOffset;
    const float stRest = restValue (stageOffset, stageShape);
    const float fbDrive = feedbackDrive, fbOffset = feedbackOffset;
    const float fbRest = restValue (feedbackOffset, feedbackShape);

    const auto drivenStage = [&] (float v) noexcept
    {
        if constexpr (stageKind == Saturation::off)
            return v;
        else
            return (saturate (stageKind, stDrive * v + stOffset) - stRest) / stDrive;
    };

    // Non-finite samples become silence before anything touches the state; copying first
    // also lets input and output be the same array.
    std::array<float, kBlockSize> in;
    for (int i = 0; i < kBlockSize; ++i)
        in[static_cast<std::size_t> (i)] = isFinite (input[i]) ? input[i] : 0.0f;

    const float k = smoothingCoefficient;
    const float factor = frequencyFactor;
    const float cutoffTarget = cutoff, resonanceTarget = resonance;
    const float m0Target = mix[0], m1Target = mix[1], m2Target = mix[2], m3Target = mix[3], m4Target = mix[4];
    const float compensationSquared = gainCompensation * gainCompensation;

    float c = cutoffSmoothed, r = resonanceSmoothed;
    float m0 = mixSmoothed[0], m1 = mixSmoothed[1], m2 = mixSmoothed[2], m3 = mixSmoothed[3],
          m4 = mixSmoothed[4];
    float y1 = stageOut[0], y2 = stageOut[1], y3 = stageOut[2], y4 = stageOut[3];
    float x1 = stageIn[0], x2 = stageIn[1], x3 = stageIn[2], x4 = stageIn[3];

    for (int i = 0; i < kBlockSize; ++i)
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
            feedback = (saturate (feedbackKind, r * fbDrive * y4 + fbOffset) - fbRest) / fbDrive;

        const float u0 = in[static_cast<std::size_t> (i)] - feedback;
        float u = u0;
        if constexpr (inputKind != Saturation::off)
            u = (saturate (inputKind, inDrive * u0 + inOffset) - inRest) / inDrive;

        y1 = a * u + b * x1 + g * y1;
        x1 = u;
        const float v1 = drivenStage (y1);
        y2 = a * v1 + b * x2 + g * y2;
        x2 = v1;
        const float v2 = drivenStage (y2);
        y3 = a * v2 + b * x3 + g * y3;
        x3 = v2;
        const float v3 = drivenStage (y3);
        y4 = a * v3 + b * x4 + g * y4;
        x4 = v3;

        output[i] = (m0 * u0 + m1 * y1 + m2 * y2 + m3 * y3 + m4 * y4) *
                    ((1.0f + r) / (compensationSquared * r + 1.0f));
    }

    cutoffSmoothed = c;
    resonanceSmoothed = r;
    mixSmoothed = {m0, m1, m2, m3, m4};
    stageOut = {y1, y2, y3, y4};
    stageIn = {x1, x2, x3, x4};
    // Kept for completeness of the state; nothing reads it, so it is formed once per call.
    lastSaturatedOut = drivenStage (y4);
}

MultimodeFilter::Renderer MultimodeFilter::chooseRenderer (Saturation inputKind, Saturation stageKind,
                                                           Saturation feedbackKind) noexcept
{
    using S = Saturation;
    // Index: input kind, stage kind, feedback kind, each off / soft / hard.
    static constexpr Renderer table[3][3][3] = {
        {{&MultimodeFilter::render<S::off, S::off, S::off>, &MultimodeFilter::render<S::off, S::off, S::soft>,
          &MultimodeFilter::render<S::off, S::off, S::hard>},
         {&MultimodeFilter::render<S::off, S::soft, S::off>,
          &MultimodeFilter::render<S::off, S::soft, S::soft>,
          &MultimodeFilter::render<S::off, S::soft, S::hard>},
         {&MultimodeFilter::render<S::off, S::hard, S::off>,
          &MultimodeFilter::render<S::off, S::hard, S::soft>,
          &MultimodeFilter::render<S::off, S::hard, S::hard>}},
        {{&MultimodeFilter::render<S::soft, S::off, S::off>,
          &MultimodeFilter::render<S::soft, S::off, S::soft>,
          &MultimodeFilter::render<S::soft, S::off, S::hard>},
         {&MultimodeFilter::render<S::soft, S::soft, S::off>,
          &MultimodeFilter::render<S::soft, S::soft, S::soft>,
          &MultimodeFilter::render<S::soft, S::soft, S::hard>},
         {&MultimodeFilter::render<S::soft, S::hard, S::off>,
          &MultimodeFilter::render<S::soft, S::hard, S::soft>,
          &MultimodeFilter::render<S::soft, S::hard, S::hard>}},
        {{&MultimodeFilter::render<S::hard, S::off, S::off>,
          &MultimodeFilter::render<S::hard, S::off, S::soft>,
          &MultimodeFilter::render<S::hard, S::off, S::hard>},
         {&MultimodeFilter::render<S::hard, S::soft, S::off>,
          &MultimodeFilter::render<S::hard, S::soft, S::soft>,
          &MultimodeFilter::render<S::hard, S::soft, S::hard>},
         {&MultimodeFilter::render<S::hard, S::hard, S::off>,
          &MultimodeFilter::render<S::hard, S::hard, S::soft>,
          &MultimodeFilter::render<S::hard, S::hard, S::hard>}},
    };
    return table[static_cast<int> (inputKind)][static_cast<int> (stageKind)][static_cast<int> (feedbackKind)];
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
}
