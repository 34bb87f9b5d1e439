#pragma once

// Measuring rendered audio: level, spectrum and pitch. Double precision throughout, so the
// measurement never limits what a test can see of the single-precision engine.

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

namespace quorlin::test
{
constexpr double kPi = 3.14159265358979323846;

inline double gainToDb (double gain) { return gain > 0.0 ? 20.0 * std::log10 (gain) : -400.0; }

inline double rms (const float* samples, std::size_t count)
{
    if (count == 0)
        return 0.0;
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i)
        sum += double (samples[i]) * double (samples[i]);
    return std::sqrt (sum / double (count));
}

inline double rms (const std::vector<float>& samples) { return rms (samples.data(), samples.size()); }

inline double peak (const std::vector<float>& samples)
{
    double result = 0.0;
    for (auto s : samples)
        result = std::max (result, std::abs (double (s)));
    return result;
}

/** The largest jump between neighbouring samples of [from, to) (clipped to the samples): a click
    or a cut without a ramp stands far above a sound's own steps. */
inline double largestStep (const std::vector<float>& samples, std::size_t from, std::size_t to)
{
    double largest = 0.0;
    for (std::size_t i = from + 1; i < std::min (to, samples.size()); ++i)
        largest = std::max (largest, std::abs ((double)samples[i] - (double)samples[i - 1]));
    return largest;
}

inline bool allFinite (const std::vector<float>& samples)
{
    return std::all_of (samples.begin(), samples.end(), [] (float s) { return std::isfinite (s); });
}

/** RMS per consecutive window of `windowSize` samples: a level envelope. */
inline std::vector<double> rmsEnvelope (const std::vector<float>& samples, std::size_t windowSize)
{
    std::vector<double> result;
    for (std::size_t start = 0; start + windowSize <= samples.size(); start += windowSize)
        result.push_back (rms (samples.data() + start, windowSize));
    return result;
}

/** Amplitude of the component at `frequencyHz` (a sine of amplitude A reads A), measured over
    the whole signal with a Hann window so that neighbouring components leak little. */
inline double toneAmplitude (const float* samples, std::size_t count, double sampleRate, double frequencyHz)
{
    if (count < 2)
        return 0.0;
    const double w = 2.0 * kPi * frequencyHz / sampleRate;
    double re = 0.0, im = 0.0, windowSum = 0.0;
    for (std::size_t n = 0; n < count; ++n)
    {
        const double window = 0.5 - 0.5 * std::cos (2.0 * kPi * double (n) / double (count - 1));
        const double x = double (samples[n]) * window;
        re += x * std::cos (w * double (n));
        im -= x * std::sin (w * double (n));
        windowSum += window;
    }
    return 2.0 * std::sqrt (re * re + im * im) / windowSum;
}

inline double toneAmplitude (const std::vector<float>& samples, double sampleRate, double frequencyHz)
{
    return toneAmplitude (samples.data(), samples.size(), sampleRate, frequencyHz);
}

/** Hann-windowed magnitude spectrum (amplitude-normalised as toneAmplitude) of the first
    power-of-two number of samples; bin k lies at k * sampleRate / size. */
inline std::vector<double> magnitudeSpectrum (const std::vector<float>& samples)
{
    std::size_t size = 1;
    while (size * 2 <= samples.size())
        size *= 2;

    std::vector<std::complex<double>> bins (size);
    double windowSum = 0.0;
    for (std::size_t n = 0; n < size; ++n)
    {
        const double window = 0.5 - 0.5 * std::cos (2.0 * kPi * double (n) / double (size - 1));
        bins[n] = double (samples[n]) * window;
        windowSum += window;
    }

    for (std::size_t i = 1, j = 0; i < size; ++i) // bit reversal
    {
        std::size_t bit = size >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (bins[i], bins[j]);
    }

    for (std::size_t length = 2; length <= size; length <<= 1) // radix-2 butterflies
    {
        const double angle = -2.0 * kPi / double (length);
        const std::complex<double> step (std::cos (angle), std::sin (angle));
        for (std::size_t start = 0; start < size; start += length)
        {
            std::complex<double> twiddle (1.0, 0.0);
            for (std::size_t k = 0; k < length / 2; ++k)
            {
                const auto a = bins[start + k];
                const auto b = bins[start + k + length / 2] * twiddle;
                bins[start + k] = a + b;
                bins[start + k + length / 2] = a - b;
                twiddle *= step;
            }
        }
    }

    std::vector<double> magnitudes (size / 2 + 1);
    for (std::size_t k = 0; k < magnitudes.size(); ++k)
        magnitudes[k] = 2.0 * std::abs (bins[k]) / windowSum;
    return magnitudes;
}

/** Fundamental frequency by normalised autocorrelation with parabolic refinement; searches
    minHz..maxHz and returns 0 when the signal has no clear period. */
inline double estimatePitchHz (const std::vector<float>& samples, double sampleRate,
                               double minHz = 20.0, double maxHz = 5000.0)
{
    const auto minLag = std::max<std::size_t> (2, std::size_t (sampleRate / maxHz));
    const auto maxLag = std::size_t (sampleRate / minHz);
    if (samples.size() < maxLag * 2 + 2)
        return 0.0;

    const std::size_t window = samples.size() - maxLag - 1;
    std::vector<double> correlation (maxLag + 2, 0.0);
    double energy = 0.0;
    for (std::size_t n = 0; n < window; ++n)
        energy += double (samples[n]) * samples[n];
    if (energy <= 0.0)
        return 0.0;

    for (std::size_t lag = minLag - 1; lag <= maxLag + 1; ++lag)
    {
        double sum = 0.0;
        for (std::size_t n = 0; n < window; ++n)
            sum += double (samples[n]) * samples[n + lag];
        correlation[lag] = sum / energy;
    }

    double best = 0.0;
    for (std::size_t lag = minLag; lag <= maxLag; ++lag)
        best = std::max (best, correlation[lag]);
    if (best < 0.5)
        return 0.0;

    // The first peak close to the best one is the period; later ones are its multiples.
    for (std::size_t lag = minLag; lag <= maxLag; ++lag)
    {
        const double c = correlation[lag];
        if (c >= 0.9 * best && c >= correlation[lag - 1] && c >= correlation[lag + 1])
        {
            const double a = correlation[lag - 1], b = c, d = correlation[lag + 1];
            const double denominator = a - 2.0 * b + d;
            const double offset = denominator != 0.0 ? 0.5 * (a - d) / denominator : 0.0;
            return sampleRate / (double (lag) + offset);
        }
    }
    return 0.0;
}

/** Pitch difference in cents between a measured and an expected frequency. */
inline double centsBetween (double measuredHz, double expectedHz)
{
    return 1200.0 * std::log2 (measuredHz / expectedHz);
}
} // namespace quorlin::test
