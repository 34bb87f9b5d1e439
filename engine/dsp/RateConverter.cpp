#include "engine/dsp/RateConverter.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace
{
// Within 1 % of 44100 Hz the images and aliases stay far enough above the audio
// band that only the interpolator runs.
constexpr float kFilterThreshold = 1.01f;

// The design's constants: pi, 2 pi, pi^2, and the Chebyshev type II pole and
// zero geometry for 12 poles and about 100 dB of stopband (asinh terms of the
// ripple factor, and pi / 24 for the pole angles).
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kPiSquared = 9.869604f;
constexpr float kStopbandScale = 1.0734735f;
constexpr float kPoleRadius = 1.0171728f;
constexpr float kPoleAngleStep = 0.1308997f;

// FIR that undoes the B-spline's own low-pass, so the spline interpolates, over the whole band
// of a 44.1 kHz signal (within about 0.3 dB).
constexpr float kPrefilter[RateConverter::kHistoryLength] = {2.2301188f,   -2.1013753f, 1.4034004f,
                                                             -0.79179776f, 0.3910912f,  -0.13143721f};

// The same for the signal oversampled four times, whose band is the bottom eighth of the
// spline's: the symmetric five-tap FIR 13/240, -7/15, 73/40, -7/15, 13/240 matches the inverse
// of the spline's response (sinc^6) to fourth order in frequency, flat within 0.01 dB to 20 kHz.
constexpr float kOversampledPrefilterOuter = 13.0f / 240.0f;
constexpr float kOversampledPrefilterInner = -7.0f / 15.0f;
constexpr float kOversampledPrefilterCentre = 73.0f / 40.0f;

// The half-band stages: Kaiser-windowed half-band low-passes, the taps on one side of the
// centre nearest first, the odd branch scaled to unit gain at 0 Hz and rounded to float once.
// The first (4 x 24 - 1 taps, beta 11) is flat within 0.002 dB to 19 kHz, -0.13 dB at 20 kHz
// and below -109 dB from 26.1 kHz, so every image of a tone up to 18 kHz is gone; the second
// (4 x 8 - 1 taps, beta 11) is flat to 22.05 kHz and below -106 dB from 66.15 kHz.
constexpr std::array<float, RateConverter::kFirstStageTaps / 2> kFirstStageOneSide{
    0.635109961f,    -0.207716689f,    0.119968489f,    -0.0809091479f,   0.0582629293f,   -0.0432592072f,
    0.0325403996f,   -0.0245429575f,   0.0184333399f,   -0.0137169268f,   0.0100718085f,   -0.00727079716f,
    0.00514239818f,  -0.00355047942f,  0.00238344376f,  -0.00154837524f,  0.000967773958f, -0.000577575236f,
    0.000325727713f, -0.000170947082f, 8.14633459e-05f, -3.37034653e-05f, 1.09256534e-05f, -1.85842305e-06f};
constexpr std::array<float, RateConverter::kSecondStageTaps / 2> kSecondStageOneSide{
    0.621938646f,   -0.171705231f,   0.0699544698f,   -0.0271693077f,
    0.00879084505f, -0.00208728178f, 0.000283706933f, -5.82305438e-06f};

// The signal the spline reads when upsampling runs at four times 44100 Hz: two half-band stages.
constexpr float kOversampling = 4.0f;

constexpr float k1_120 = 1.0f / 120.0f;
constexpr float k1_24 = 1.0f / 24.0f;
constexpr float k1_12 = 1.0f / 12.0f;
constexpr float k1_6 = 1.0f / 6.0f;
constexpr float k1_4 = 0.25f;
constexpr float k1_2 = 0.5f;
constexpr float k5_12 = 5.0f / 12.0f;
constexpr float k13_60 = 13.0f / 60.0f;
constexpr float k11_20 = 11.0f / 20.0f;

float finiteOrZero (float x) noexcept
{
    return std::isfinite (x) ? x : 0.0f;
}

template <typename Array> void pushNewest (Array& history, float newest) noexcept
{
    for (size_t i = history.size() - 1; i > 0; --i)
        history[i] = history[i - 1];
    history[0] = newest;
}
} // namespace

const HalfbandUpsampler<RateConverter::kFirstStageTaps>::Taps RateConverter::kFirstStage =
    HalfbandUpsampler<kFirstStageTaps>::symmetricTaps (kFirstStageOneSide);
const HalfbandUpsampler<RateConverter::kSecondStageTaps>::Taps RateConverter::kSecondStage =
    HalfbandUpsampler<kSecondStageTaps>::symmetricTaps (kSecondStageOneSide);

void RateConverter::designSections (float ratio, SecondOrderSection* out) noexcept
{
    const float a = std::abs (ratio);
    const float w = kPi / a;
    const float k = a * std::tan (w / 2.0f);
    const float kk = k * k;
    const float bigW = std::sqrt (std::cosh (kStopbandScale)) * w;
    const float sh = std::sinh (kPoleRadius);
    const float ch = std::cosh (kPoleRadius);

    for (int i = 0; i < kDesignedSections; ++i)
    {
        const float s = std::sin (static_cast<float> (2 * i + 1) * kPoleAngleStep);
        const float m = 1.0f - s * s;
        const float d = sh * sh * s * s + ch * ch * m;
        const float sigma = -bigW * sh * s / d;
        const float p2 = m * ch * ch * bigW * bigW / (d * d) + sigma * sigma;
        const float z2 = bigW * bigW / m;

        const float t = kk * p2 + kPiSquared;
        const float r = kTwoPi * k * sigma;
        const float u = 1.0f / (t - r);
        const float g = u * p2 / z2;

        auto& section = out[i];
        section.b0 = (kk * z2 + kPiSquared) * g;
        section.b1 = 2.0f * (kk * z2 - kPiSquared) * g;
        section.c2 = -2.0f * (kk * p2 - kPiSquared) * u;
        section.c3 = -(t + r) * u;
    }
}

RateConverter::RateConverter() noexcept
{
    design (1.0f);
}

void RateConverter::design (float newRatio) noexcept
{
    // Up by ratio >= 1 or down by -ratio >= 1; anything else means a bad host rate upstream.
    jassert (std::isfinite (newRatio) && std::abs (newRatio) >= 1.0f);
    ratio = newRatio;
    sectionCount = kDesignedSections;
    designSections (ratio, sections.data());
    isFilteringInput = ratio < -kFilterThreshold;
    splineStep = ratio > 0.0f ? kOversampling / ratio : kOversampling;
}

void RateConverter::reset() noexcept
{
    sectionState.fill ({});
    position = 0.0f;
    inputHistory.fill (0.0f);
    prefilteredHistory.fill (0.0f);
    firstStage.reset();
    secondStage.reset();
    upsampled.fill (0.0f);
    upsampledUnread = 0;
    oversampledInput.fill (0.0f);
    oversampledPrefiltered.fill (0.0f);
    oversampledPosition = 0;
    splinePhase = 1.0f;
}

void RateConverter::process (const float* input, float* output, int* inputCount, int* outputCount) noexcept
{
    if (ratio < 0.0f)
        processDown (input, output, inputCount, outputCount);
    else
        processUp (input, output, inputCount, outputCount);
}

// Position counts input samples until the next output; each output adds 44100 / host rate.
void RateConverter::processDown (const float* input, float* output, int* inputCount,
                                 int* outputCount) noexcept
{
    const int available = *inputCount;
    const int room = *outputCount;
    int taken = 0;
    int written = 0;

    while (written < room && taken < available)
    {
        float t = 0.0f;
        if (position >= 0.0f)
        {
            do
            {
                takeSample (finiteOrZero (input[taken++]));
                t = position;
                position -= 1.0f;
            } while (position >= 0.0f && taken < available);
        }

        if (position < 0.0f)
        {
            position -= ratio;
            output[written++] = interpolate (prefilteredHistory.data(), t);
        }
    }

    *inputCount = taken;
    *outputCount = written;
}

// Each input sample becomes four at 176.4 kHz, which the spline reads one by one; after each,
// every output that falls between its two middle samples is written, stepping by 176400 / host
// rate. Outputs still due when the room runs out are written first in the next call.
void RateConverter::processUp (const float* input, float* output, int* inputCount, int* outputCount) noexcept
{
    const int available = *inputCount;
    const int room = *outputCount;
    int taken = 0;
    int written = 0;

    while (written < room)
    {
        if (splinePhase < 1.0f)
        {
            output[written++] =
                interpolate (oversampledPrefiltered.data() + oversampledPosition, splinePhase);
            splinePhase += splineStep;
            continue;
        }

        if (upsampledUnread == 0)
        {
            if (taken == available)
                break;
            upsampleFourTimes (finiteOrZero (input[taken++]));
        }

        const auto next = upsampled.size() - static_cast<std::size_t> (upsampledUnread);
        --upsampledUnread;
        pushOversampledSample (upsampled[next]);
        splinePhase -= 1.0f;
    }

    *inputCount = taken;
    *outputCount = written;
}

void RateConverter::upsampleFourTimes (float x) noexcept
{
    float doubled[2];
    firstStage.process (x, doubled);
    secondStage.process (doubled[0], upsampled.data());
    secondStage.process (doubled[1], upsampled.data() + 2);
    upsampledUnread = static_cast<int> (upsampled.size());
}

void RateConverter::takeSample (float x) noexcept
{
    if (isFilteringInput)
        x = SecondOrderCascade::process (sections.data(), sectionState.data(), sectionCount, x);
    pushNewest (inputHistory, x);

    const auto& h = inputHistory;
    const float y = kPrefilter[0] * h[0] + kPrefilter[1] * h[1] + kPrefilter[2] * h[2] +
                    kPrefilter[3] * h[3] + kPrefilter[4] * h[4] + kPrefilter[5] * h[5];
    pushNewest (prefilteredHistory, y);
}

// Both histories are rings whose samples are written twice, kOversampledRing apart, so the
// newest samples always lie side by side from the write position on: nothing moves.
void RateConverter::pushOversampledSample (float x) noexcept
{
    const auto ring = static_cast<std::size_t> (kOversampledRing);
    oversampledPosition = oversampledPosition == 0 ? kOversampledRing - 1 : oversampledPosition - 1;
    const auto at = static_cast<std::size_t> (oversampledPosition);
    oversampledInput[at] = oversampledInput[at + ring] = x;

    const float* h = oversampledInput.data() + at;
    const float y = kOversampledPrefilterCentre * h[2] +
                    (kOversampledPrefilterInner * (h[1] + h[3]) + kOversampledPrefilterOuter * (h[0] + h[4]));
    oversampledPrefiltered[at] = oversampledPrefiltered[at + ring] = y;
}

// Six-point fifth-order B-spline at t in [0, 1] over y[0] (newest) to y[5]: t = 0 weighs y[3]
// most, t = 1 weighs y[2] most.
float RateConverter::interpolate (const float* y, float t) noexcept
{
    const float t2 = t * t;
    const float w5 = ((((k1_24 - t * k1_120) * t - k1_12) * t + k1_12) * t - k1_24) * t + k1_120;
    const float w4 = ((((t * k1_24 - k1_6) * t + k1_6) * t + k1_6) * t - k5_12) * t + k13_60;
    const float w3 = ((k1_4 - t * k1_12) * t2 - k1_2) * t2 + k11_20;
    const float w2 = ((((t * k1_12 - k1_6) * t - k1_6) * t + k1_6) * t + k5_12) * t + k13_60;
    const float w1 = ((((k1_24 - t * k1_24) * t + k1_12) * t + k1_12) * t + k1_24) * t + k1_120;
    const float w0 = t2 * t2 * t * k1_120;

    return w5 * y[5] + w4 * y[4] + w3 * y[3] + w2 * y[2] + w1 * y[1] + w0 * y[0];
}
