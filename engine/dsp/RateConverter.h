#pragma once

/*  Sample-rate conversion between the engine's fixed 44100 Hz and the host rate.

    RateConverter: one per output channel. Between the two sample grids a six-point
    fifth-order B-spline interpolates, fed by a short FIR prefilter that undoes the spline's
    smoothing. The spline leaves images of every component f around each multiple of the rate
    it reads, so what it reads must already be band-limited well below that rate:

    - Downsampling (host below 44100 Hz): a steep low-pass (six second-order sections: a
      prewarped bilinear 12th-order Chebyshev type II, about -100 dB stopband, cut at the
      host's Nyquist frequency) runs on the input, and the spline reads 44100 Hz. Within 1 %
      of 44100 Hz the low-pass is bypassed.
    - Upsampling (host above 44100 Hz): two half-band stages raise the input to 176400 Hz
      first, and the spline reads that. Its images then lie around 176.4 kHz, where it
      attenuates them by more than 100 dB, so none can fold back into the audio band at any
      host rate. (Read at 44.1 kHz, the images at 44.1 kHz - f fold to f + 3.9 kHz at a
      48 kHz host, where no filter can reach them.)

    All state carries over from call to call, so consecutive 32-sample sub-blocks join
    seamlessly. A sample that is not finite enters as silence, so it can never stay in the
    filters' state.

    Decimator (Decimator.h) reuses the section type and cascade below with a stored design
    for halving 88200 Hz.

    design() runs where the engine is prepared (never during playback);
    reset() and process() run on the audio thread and allocate nothing.
*/

#include "engine/dsp/HalfbandUpsampler.h"

#include <array>
#include <cstddef>

/** One second-order section: y = b0 x + s1; s1 = b1 x + c2 y + s2; s2 = b0 x + c3 y.
    Transfer function (b0 + b1 z^-1 + b0 z^-2) / (1 - c2 z^-1 - c3 z^-2). */
struct SecondOrderSection
{
    float b0 = 0.0f;
    float b1 = 0.0f;
    float c2 = 0.0f;
    float c3 = 0.0f;
};

/** The two state values of one SecondOrderSection. */
struct SecondOrderState
{
    float s1 = 0.0f;
    float s2 = 0.0f;
};

namespace SecondOrderCascade
{
/** Runs x through sections 0..count-1 in order and returns the last output. Audio thread. */
inline float process (const SecondOrderSection* sections, SecondOrderState* state, int count,
                      float x) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        const auto& c = sections[i];
        auto& s = state[i];
        const float y = c.b0 * x + s.s1;
        s.s1 = c.b1 * x + c.c2 * y + s.s2;
        s.s2 = c.b0 * x + c.c3 * y;
        x = y;
    }
    return x;
}
} // namespace SecondOrderCascade

class RateConverter
{
public:
    static constexpr int kMaxSections = 8;
    static constexpr int kDesignedSections = 6;
    static constexpr int kHistoryLength = 6;

    /** Taps of the two half-band stages' odd branches (44.1 to 88.2 kHz, 88.2 to 176.4 kHz). */
    static constexpr int kFirstStageTaps = 48;
    static constexpr int kSecondStageTaps = 16;

    /** Set up for a ratio of 1 until design() is called. */
    RateConverter() noexcept;

    /** Prepares the conversion for `newRatio`: host rate / 44100 when upsampling (> 0),
        -44100 / host rate when downsampling (< 0); designs the downsampling low-pass. Leaves
        state and position alone. Prepare time, never during playback. */
    void design (float newRatio) noexcept;

    /** Computes the six sections of the low-pass for a ratio into `sections`. Any thread. */
    static void designSections (float ratio, SecondOrderSection* sections) noexcept;

    /** Clears the filter state, the position and both histories. Audio thread. */
    void reset() noexcept;

    /** Converts up to *inputCount samples into at most *outputCount samples.
        On return *inputCount holds the samples consumed and *outputCount the
        samples written. Audio thread. */
    void process (const float* input, float* output, int* inputCount, int* outputCount) noexcept;

    float getRatio() const noexcept { return ratio; }
    int getSectionCount() const noexcept { return sectionCount; }
    const SecondOrderSection& getSection (int index) const noexcept
    {
        return sections[static_cast<std::size_t> (index)];
    }

    /** True when a filter band-limits the signal the spline reads: always when upsampling,
        outside 1 % of 44100 Hz when downsampling. */
    bool isFiltering() const noexcept { return isFilteringInput || ratio > 0.0f; }

private:
    void processDown (const float* input, float* output, int* inputCount, int* outputCount) noexcept;
    void processUp (const float* input, float* output, int* inputCount, int* outputCount) noexcept;
    void takeSample (float x) noexcept;
    void upsampleFourTimes (float x) noexcept;
    void pushOversampledSample (float x) noexcept;
    static float interpolate (const float* newestFirst, float t) noexcept;

    float ratio = 1.0f;
    int sectionCount = kDesignedSections;
    std::array<SecondOrderSection, kMaxSections> sections{};
    std::array<SecondOrderState, kMaxSections> sectionState{};
    float position = 0.0f;
    std::array<float, kHistoryLength> inputHistory{};       // [0] newest
    std::array<float, kHistoryLength> prefilteredHistory{}; // [0] newest
    bool isFilteringInput = false;

    // Upsampling: the half-band stages, the four 176.4 kHz samples of the last input that the
    // spline has not read yet, the spline's input and prefiltered histories at 176.4 kHz (rings,
    // each sample written twice), and where the next output falls between the spline's two
    // middle samples (in 176.4 kHz samples; 1 or more means the spline needs its next sample).
    static constexpr int kOversampledRing = 8;
    static const HalfbandUpsampler<kFirstStageTaps>::Taps kFirstStage;
    static const HalfbandUpsampler<kSecondStageTaps>::Taps kSecondStage;
    HalfbandUpsampler<kFirstStageTaps> firstStage{kFirstStage};
    HalfbandUpsampler<kSecondStageTaps> secondStage{kSecondStage};
    std::array<float, 4> upsampled{};
    int upsampledUnread = 0;
    std::array<float, 2 * kOversampledRing> oversampledInput{};
    std::array<float, 2 * kOversampledRing> oversampledPrefiltered{};
    int oversampledPosition = 0;
    float splinePhase = 1.0f;
    float splineStep = 4.0f; // 176400 / host rate
};
