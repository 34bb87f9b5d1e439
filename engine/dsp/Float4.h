#pragma once

/*  Float4: four floats side by side in one SSE2 register, the engine's only hand-written
    vector code.

    Several independent DSP lanes (the filters of several voices, the decimators of both
    amplifiers) run through one kernel written once as a template over its value type: `float`
    for one lane, Float4 for four. Every Float4 operation is the single IEEE operation the
    scalar code performs, lane by lane (addps for +, divps for /, and so on), and the maths
    functions below repeat FastMath's operations in FastMath's order, so each lane's result
    is bit-identical to the scalar kernel's. Nothing here may be "simplified" into an
    operation that rounds differently (no reciprocal estimates, no min/max instructions in
    place of FastMath's branch-free forms, no fused multiply-add).

    SSE2 is the x86-64 baseline, so no build flag is needed. Any thread; stateless.
*/

#include <emmintrin.h>

struct Float4
{
    __m128 v;

    Float4() noexcept = default;
    explicit Float4 (__m128 value) noexcept : v (value) {}
    /** The same value in all four lanes. */
    Float4 (float x) noexcept : v (_mm_set1_ps (x)) {}

    static Float4 fromLanes (float a, float b, float c, float d) noexcept
    {
        return Float4 (_mm_setr_ps (a, b, c, d));
    }

    /** Loads four consecutive floats (no alignment needed). */
    static Float4 load (const float* p) noexcept { return Float4 (_mm_loadu_ps (p)); }
    void store (float* p) const noexcept { _mm_storeu_ps (p, v); }

    float lane (int i) const noexcept
    {
        alignas (16) float lanes[4];
        _mm_store_ps (lanes, v);
        return lanes[i];
    }
};

inline Float4 operator+ (Float4 a, Float4 b) noexcept
{
    return Float4 (_mm_add_ps (a.v, b.v));
}
inline Float4 operator- (Float4 a, Float4 b) noexcept
{
    return Float4 (_mm_sub_ps (a.v, b.v));
}
inline Float4 operator* (Float4 a, Float4 b) noexcept
{
    return Float4 (_mm_mul_ps (a.v, b.v));
}
inline Float4 operator/ (Float4 a, Float4 b) noexcept
{
    return Float4 (_mm_div_ps (a.v, b.v));
}
inline Float4& operator+= (Float4& a, Float4 b) noexcept
{
    return a = a + b;
}
inline Float4& operator*= (Float4& a, Float4 b) noexcept
{
    return a = a * b;
}

/** Turns four blocks of numSamples samples (a multiple of 4; lane j from sources[j]) into
    numSamples vectors, sample i of every block in out[i]. */
inline void interleave (const float* const* sources, int numSamples, Float4* out) noexcept
{
    for (int i = 0; i < numSamples; i += 4)
    {
        __m128 a = _mm_loadu_ps (sources[0] + i), b = _mm_loadu_ps (sources[1] + i);
        __m128 c = _mm_loadu_ps (sources[2] + i), d = _mm_loadu_ps (sources[3] + i);
        _MM_TRANSPOSE4_PS (a, b, c, d);
        out[i] = Float4 (a);
        out[i + 1] = Float4 (b);
        out[i + 2] = Float4 (c);
        out[i + 3] = Float4 (d);
    }
}

/** The reverse of interleave: lane j of in[0..numSamples) into destinations[j]. */
inline void deinterleave (const Float4* in, int numSamples, float* const* destinations) noexcept
{
    for (int i = 0; i < numSamples; i += 4)
    {
        __m128 a = in[i].v, b = in[i + 1].v, c = in[i + 2].v, d = in[i + 3].v;
        _MM_TRANSPOSE4_PS (a, b, c, d);
        _mm_storeu_ps (destinations[0] + i, a);
        _mm_storeu_ps (destinations[1] + i, b);
        _mm_storeu_ps (destinations[2] + i, c);
        _mm_storeu_ps (destinations[3] + i, d);
    }
}

/** Lane-wise twins of FastMath's functions: the same operations in the same order. */
namespace Float4Math
{
namespace detail
{
inline __m128 signMask() noexcept
{
    return _mm_castsi128_ps (_mm_set1_epi32 (static_cast<int> (0x80000000u)));
}
} // namespace detail

/** x where it is finite, +0 where it is infinite or NaN (x - x is +0 only for finite x). */
inline Float4 finiteOrZero (Float4 x) noexcept
{
    const __m128 isFinite = _mm_cmpeq_ps (_mm_sub_ps (x.v, x.v), _mm_setzero_ps());
    return Float4 (_mm_and_ps (isFinite, x.v));
}

/** The four lanes added in one fixed order: (lane 0 + lane 2) + (lane 1 + lane 3). */
inline float horizontalSum (Float4 x) noexcept
{
    const __m128 pairs = _mm_add_ps (x.v, _mm_movehl_ps (x.v, x.v));
    return _mm_cvtss_f32 (_mm_add_ss (pairs, _mm_shuffle_ps (pairs, pairs, _MM_SHUFFLE (1, 1, 1, 1))));
}

/** FastMath::abs: the sign bit cleared. */
inline Float4 abs (Float4 x) noexcept
{
    return Float4 (_mm_andnot_ps (detail::signMask(), x.v));
}

/** FastMath::max's branch-free form. */
inline Float4 max (Float4 a, Float4 b) noexcept
{
    const Float4 d = b - a;
    return (d + abs (d)) * Float4 (0.5f) + a;
}

/** FastMath::min's branch-free form. */
inline Float4 min (Float4 a, Float4 b) noexcept
{
    const Float4 d = b - a;
    return (d - abs (d)) * Float4 (0.5f) + a;
}

/** FastMath::clamp: max against lo first, then min against hi. */
inline Float4 clamp (Float4 x, Float4 lo, Float4 hi) noexcept
{
    return min (max (x, lo), hi);
}

/** Whether every lane of a holds exactly the bits of the same lane of b. */
inline bool isSameBits (Float4 a, Float4 b) noexcept
{
    const __m128i equal = _mm_cmpeq_epi32 (_mm_castps_si128 (a.v), _mm_castps_si128 (b.v));
    return _mm_movemask_epi8 (equal) == 0xffff;
}

/** FastMath::exp2, lane by lane: 0 below -126 and for NaN, saturating just below 128. */
inline Float4 exp2 (Float4 x) noexcept
{
    constexpr float kLargestInput = 127.99999237060546875f;           // FastMath's saturation point
    const __m128 inRange = _mm_cmpge_ps (x.v, _mm_set1_ps (-126.0f)); // false for NaN
    const __m128 tooLarge = _mm_cmpgt_ps (x.v, _mm_set1_ps (kLargestInput));
    const __m128 clipped =
        _mm_or_ps (_mm_and_ps (tooLarge, _mm_set1_ps (kLargestInput)), _mm_andnot_ps (tooLarge, x.v));

    // floor as FastMath defines it: truncation, one further down whenever the sign bit is set
    const __m128i truncated = _mm_cvttps_epi32 (clipped);
    const __m128i n = _mm_add_epi32 (truncated, _mm_srai_epi32 (_mm_castps_si128 (clipped), 31));
    const Float4 f = Float4 (clipped) - Float4 (_mm_cvtepi32_ps (n));
    const Float4 p (_mm_castsi128_ps (_mm_slli_epi32 (_mm_add_epi32 (n, _mm_set1_epi32 (127)), 23)));

    const Float4 result =
        ((f * Float4 (0.07944154f) + Float4 (0.22741129f)) * f + Float4 (0.6931472f)) * (f * p) + p;
    return Float4 (_mm_and_ps (inRange, result.v));
}

/** FastMath::softClip. */
inline Float4 softClip (Float4 x) noexcept
{
    constexpr float kKnee = 2.1152873f;
    const Float4 a = clamp (x, Float4 (-kKnee), Float4 (kKnee));
    const Float4 absA = abs (a);
    return a + absA * a * (Float4 (0.012180733f) * absA - Float4 (0.27502313f));
}
} // namespace Float4Math
