#pragma once

#include "engine/dsp/Float4.h"

#include <array>
#include <cstddef>

/** Doubles the sample rate of a signal through a linear-phase half-band low-pass.

    A half-band FIR has every second tap zero apart from its centre tap of 1/2, so upsampling
    by two (zeros between the samples, gain 2) splits into two branches: the even output is
    the input itself, delayed, and the odd output a symmetric FIR of `NumTaps` taps over
    `NumTaps` consecutive inputs. The even output comes first; both lag the input by
    NumTaps / 2 + 2 input samples: the window leaves out the two newest samples, since a
    vector load of a sample stored a moment before (by this call or, for a stage called twice
    in a row, the previous one) would wait for the store.

    The taps (the odd branch, symmetric) belong to the caller and must outlive the upsampler.
    Four taps are multiplied at a time in a fixed order, so every build computes the same
    bits. Audio thread; allocation-free.
*/
template <int NumTaps> class HalfbandUpsampler
{
public:
    static_assert (NumTaps % 8 == 0, "the odd branch runs eight taps per step");

    using Taps = std::array<float, NumTaps>;

    /** Newest inputs left out of the window. */
    static constexpr int kSkipped = 2;

    /** Input samples between an input and its even output. */
    static constexpr int kDelay = NumTaps / 2 + kSkipped;

    explicit HalfbandUpsampler (const Taps& oddBranchTaps) noexcept : taps (&oddBranchTaps) {}

    /** Clears the history: silence before the next input. */
    void reset() noexcept
    {
        history.fill (0.0f);
        position = 0;
    }

    /** Takes one input sample and writes the two output samples it completes into out[0]
        (even) and out[1] (odd). */
    void process (float x, float* out) noexcept
    {
        // Each sample is written twice, kRing apart, so the last kRing inputs always lie side by
        // side from `position` on, newest first.
        position = position == 0 ? kRing - 1 : position - 1;
        history[static_cast<std::size_t> (position)] = x;
        history[static_cast<std::size_t> (position + kRing)] = x;
        const float* window = history.data() + position + kSkipped;

        const float* t = taps->data();
        Float4 sumA (0.0f), sumB (0.0f);
        for (int i = 0; i < NumTaps; i += 8)
        {
            sumA += Float4::load (t + i) * Float4::load (window + i);
            sumB += Float4::load (t + i + 4) * Float4::load (window + i + 4);
        }
        out[0] = window[NumTaps / 2];
        out[1] = Float4Math::horizontalSum (sumA + sumB);
    }

    /** The odd branch's taps from the half-band's taps on one side of the centre, nearest
        first: c0, c1, ... become c(n-1) .. c1 c0 c0 c1 .. c(n-1). */
    static constexpr Taps symmetricTaps (const std::array<float, NumTaps / 2>& oneSide) noexcept
    {
        Taps result{};
        for (std::size_t j = 0; j < oneSide.size(); ++j)
        {
            result[oneSide.size() + j] = oneSide[j];
            result[oneSide.size() - 1 - j] = oneSide[j];
        }
        return result;
    }

private:
    static constexpr int kRing = NumTaps + kSkipped;

    const Taps* taps;
    std::array<float, 2 * kRing> history{};
    int position = 0;
};
