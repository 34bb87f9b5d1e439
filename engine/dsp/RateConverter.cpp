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

// FIR that undoes the B-spline's own low-pass, so the spline interpolates.
constexpr float kPrefilter[RateConverter::kHistoryLength] = {2.2301188f,   -2.1013753f, 1.4034004f,
                                                             -0.79179776f, 0.3910912f,  -0.13143721f};

constexpr float k1_120 = 1.0f / 120.0f;
constexpr float k1_24 = 1.0f / 24.0f;
constexpr float k1_12 = 1.0f / 12.0f;
constexpr float k1_6 = 1.0f / 6.0f;
constexpr float k1_4 = 0.25f;
constexpr float k1_2 = 0.5f;
constexpr float k5_12 = 5.0f / 12.0f;
constexpr float k13_60 = 13.0f / 60.0f;
constexpr float k11_20 = 11.0f / 20.0f;

template <typename Array> void pushNewest (Array& history, float newest) noexcept
{
    for (size_t i = history.size() - 1; i > 0; --i)
        history[i] = history[i - 1];
    history[0] = newest;
}
} // namespace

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

void RateConverter::design (float newRatio) noexcept
{
    // Up by ratio >= 1 or down by -ratio >= 1; anything else means a bad host rate upstream.
    jassert (std::isfinite (newRatio) && std::abs (newRatio) >= 1.0f);
    ratio = newRatio;
    sectionCount = kDesignedSections;
    designSections (ratio, sections.data());
    isFilteringInput = ratio < -kFilterThreshold;
    isFilteringOutput = ratio > kFilterThreshold;
}

void RateConverter::reset() noexcept
{
    sectionState.fill ({});
    position = 0.0f;
    inputHistory.fill (0.0f);
    prefilteredHistory.fill (0.0f);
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
                takeSample (input[taken++]);
                t = position;
                position -= 1.0f;
            } while (position >= 0.0f && taken < available);
        }

        if (position < 0.0f)
        {
            position -= ratio;
            output[written++] = interpolate (t);
        }
    }

    *inputCount = taken;
    *outputCount = written;
}

// Position counts output samples until the next input; each input adds host rate / 44100.
void RateConverter::processUp (const float* input, float* output, int* inputCount, int* outputCount) noexcept
{
    const int available = *inputCount;
    const int room = *outputCount;
    int taken = 0;
    int written = 0;

    while (written < room && taken < available)
    {
        position -= 1.0f;
        if (position < 0.0f)
        {
            takeSample (input[taken++]);
            position += ratio;
        }

        float y = interpolate (1.0f - position / ratio);
        if (isFilteringOutput)
            y = SecondOrderCascade::process (sections.data(), sectionState.data(), sectionCount, y);
        output[written++] = y;
    }

    *inputCount = taken;
    *outputCount = written;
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

// Six-point fifth-order B-spline at t in [0, 1]: t = 0 weighs y3 most, t = 1 weighs y2 most.
float RateConverter::interpolate (float t) const noexcept
{
    const float t2 = t * t;
    const float w5 = ((((k1_24 - t * k1_120) * t - k1_12) * t + k1_12) * t - k1_24) * t + k1_120;
    const float w4 = ((((t * k1_24 - k1_6) * t + k1_6) * t + k1_6) * t - k5_12) * t + k13_60;
    const float w3 = ((k1_4 - t * k1_12) * t2 - k1_2) * t2 + k11_20;
    const float w2 = ((((t * k1_12 - k1_6) * t - k1_6) * t + k1_6) * t + k5_12) * t + k13_60;
    const float w1 = ((((k1_24 - t * k1_24) * t + k1_12) * t + k1_12) * t + k1_24) * t + k1_120;
    const float w0 = t2 * t2 * t * k1_120;

    const auto& y = prefilteredHistory;
    return w5 * y[5] + w4 * y[4] + w3 * y[3] + w2 * y[2] + w1 * y[1] + w0 * y[0];
}
