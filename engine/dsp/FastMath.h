#pragma once

/*  The engine's own approximations of the elementary functions.

    The instrument's timbre is defined by these exact approximations (the
    oscillators' sine, the envelope curves, the filter saturation and every dB
    and pitch conversion), so each one is reproduced bit for bit: the same
    single-precision operations, in the same order, with the same constants.
    Do not "improve" them with the standard library's exact functions.

    All functions are stateless, never allocate and never throw: any thread.
    The build keeps FP contraction off, so no fused multiply-add changes a
    result between compilers.
*/

#include <cstdint>
#include <cstring>
#include <limits>

namespace FastMath
{

namespace detail
{
inline std::uint32_t bitsOf (float x) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    return bits;
}

inline float floatFromBits (std::uint32_t bits) noexcept
{
    float x;
    std::memcpy (&x, &bits, sizeof x);
    return x;
}

constexpr std::uint32_t kSignMask = 0x80000000u;
constexpr std::uint32_t kExponentMask = 0x7f800000u;
constexpr std::uint32_t kOneBits = 0x3f800000u;
constexpr int kExponentBias = 127;
constexpr int kMantissaBits = 23;

// Biased exponent 150 is 2^23: from there on every float is a whole number.
constexpr std::uint32_t kFirstWholeExponent = 150;

inline std::uint32_t biasedExponent (float x) noexcept
{
    return (bitsOf (x) >> kMantissaBits) & 0xffu;
}

inline bool isSignBitSet (float x) noexcept
{
    return (bitsOf (x) & kSignMask) != 0;
}

// floor as the engine defines it, as an integer; only for |x| < 2^23.
// Truncates toward zero and steps down whenever the sign bit is set, so a
// negative whole number (and -0.0) lands one further down.
inline int floorToInt (float x) noexcept
{
    return static_cast<int> (x) - (isSignBitSet (x) ? 1 : 0);
}

// The largest float below 128. exp2 saturates here: 128 itself would need the
// exponent field 255 (infinity), and beyond it the field overflows into the
// sign bit.
constexpr float kExp2LargestInput = 127.99999237060546875f;
} // namespace detail

/** x with the sign bit cleared. */
inline float abs (float x) noexcept
{
    return detail::floatFromBits (detail::bitsOf (x) & ~detail::kSignMask);
}

/** +1 or -1 after x's sign bit, so -0.0 gives -1. */
inline float sign (float x) noexcept
{
    return detail::isSignBitSet (x) ? -1.0f : 1.0f;
}

/** Branch-free maximum. Exact only while b - a is finite; callers keep their
    operands finite (an infinite operand yields NaN). */
inline float max (float a, float b) noexcept
{
    const float d = b - a;
    return (d + abs (d)) * 0.5f + a;
}

/** Branch-free minimum; same operand caveat as max. */
inline float min (float a, float b) noexcept
{
    const float d = b - a;
    return (d - abs (d)) * 0.5f + a;
}

/** The engine's clamp of every control value: max against lo first, then min against hi. */
inline float clamp (float x, float lo, float hi) noexcept
{
    return min (max (x, lo), hi);
}

/** The nearest whole number to x within [lo, hi] (0 <= lo <= hi); NaN gives lo. Reads a
    stepped control: values from a host or a stored file may be NaN or far outside the range,
    where a plain cast to int is undefined. */
inline int nearestWhole (float x, int lo, int hi) noexcept
{
    if (!(x >= static_cast<float> (lo)))
        return lo;
    if (x >= static_cast<float> (hi))
        return hi;
    return static_cast<int> (x + 0.5f);
}

/** x for x > 0, else 0. */
inline float positivePart (float x) noexcept
{
    return (abs (x) + x) * 0.5f;
}

/** x for x < 0, else 0. */
inline float negativePart (float x) noexcept
{
    return (x - abs (x)) * 0.5f;
}

/** Floor with the engine's quirk: below 2^23, truncation minus 1 whenever the
    sign bit is set, so floor(-2) = -3 and floor(-0.0) = -1. Larger magnitudes,
    infinities and NaN come back unchanged. */
inline float floor (float x) noexcept
{
    if (detail::biasedExponent (x) < detail::kFirstWholeExponent)
        return static_cast<float> (detail::floorToInt (x));
    return x;
}

/** Ceiling with the engine's quirk: below 2^23, truncation plus 1 whenever the
    sign bit is clear, so ceil(2) = 3 and ceil(0) = 1 (the FIFO is sized with
    this). Larger magnitudes, infinities and NaN come back unchanged. */
inline float ceil (float x) noexcept
{
    if (detail::biasedExponent (x) < detail::kFirstWholeExponent)
        return static_cast<float> (static_cast<int> (x) + (detail::isSignBitSet (x) ? 0 : 1));
    return x;
}

/** x - floor(x); 0 from 2^23 on (also for infinities and NaN). Negative whole
    numbers give 1 because of floor's quirk. */
inline float fract (float x) noexcept
{
    if (detail::biasedExponent (x) < detail::kFirstWholeExponent)
        return x - static_cast<float> (detail::floorToInt (x));
    return 0.0f;
}

/** Base-2 logarithm for x > 0: cubic in the mantissa plus the exponent; exact
    at powers of two. */
inline float log2 (float x) noexcept
{
    const std::uint32_t i = detail::bitsOf (x);
    const float m = detail::floatFromBits ((i - (i & detail::kExponentMask)) | detail::kOneBits);
    const int e = static_cast<int> ((i >> detail::kMantissaBits) & 0xffu) - detail::kExponentBias;
    return ((0.16404256f * m - 1.0988653f) * m + 3.148298f) * m + (static_cast<float> (e) - 2.2134752f);
}

/** 2^x: cubic in the fraction times the power of two of floor(x).
    Always finite: 0 below -126 and for NaN, and from 128 up it saturates at
    its largest finite result (the value just below 128), so the branch-free
    clamps downstream never meet an infinity. */
inline float exp2 (float x) noexcept
{
    if (!(x >= -126.0f)) // also catches NaN
        return 0.0f;
    if (x > detail::kExp2LargestInput)
        x = detail::kExp2LargestInput;

    const int n = detail::floorToInt (x);
    const float f = x - static_cast<float> (n);
    const float p = detail::floatFromBits (static_cast<std::uint32_t> (n + detail::kExponentBias)
                                           << detail::kMantissaBits);
    return ((f * 0.07944154f + 0.22741129f) * f + 0.6931472f) * (f * p) + p;
}

/** Natural logarithm through log2. */
inline float ln (float x) noexcept
{
    return log2 (x) * 0.6931472f;
}

/** e^x through exp2. */
inline float exp (float x) noexcept
{
    return exp2 (x * 1.442695f);
}

/** a^b; the ln 2 and 1/ln 2 factors are applied one after the other, as the sound was tuned. */
inline float pow (float a, float b) noexcept
{
    return exp2 (log2 (a) * 0.6931472f * b * 1.442695f);
}

/** Square root through log2 and exp2. */
inline float sqrt (float x) noexcept
{
    return exp2 (log2 (x) * 0.5f);
}

/** Sine of x radians (|x| below 2^23 cycles): a folded cubic, exact at 0 and
    pi/2, about 0.696 at pi/4. */
inline float sin (float x) noexcept
{
    constexpr float kHalfPi = 1.5707964f;
    const float t = x * 0.15915494f; // cycles
    const float f = t - floor (t);
    const float u = 2.0f * f - 1.0f;
    const float a = kHalfPi - abs (2.0f * abs (u) - 1.0f) * kHalfPi;
    const float s = u < 0.0f ? 1.0f : -1.0f;
    return s * (a + a * a * (-0.05738534f - 0.11073982f * a));
}

/** Cosine as the sine a quarter turn on. */
inline float cos (float x) noexcept
{
    return sin (x + 1.5707964f);
}

/** Cubic saturator: slope 1 at 0, reaching +-1 with zero slope at +-2.1152873 and held there. */
inline float softClip (float x) noexcept
{
    constexpr float kKnee = 2.1152873f;
    const float a = clamp (x, -kKnee, kKnee);
    const float absA = abs (a);
    return a + absA * a * (0.012180733f * absA - 0.27502313f);
}

} // namespace FastMath
