#include "engine/dsp/FastMath.h"
#include "engine/dsp/ControlSmoother.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kPi = 3.14159265f;

struct PointCase
{
    const char* name;
    float (*function) (float);
    float input;
    float expected;
    float tolerance;
};

std::ostream& operator<< (std::ostream& os, const PointCase& c)
{
    return os << c.name << "(" << c.input << ")";
}

class FastMathPoints : public ::testing::TestWithParam<PointCase>
{
};

TEST_P (FastMathPoints, MatchesKnownValue)
{
    const auto& c = GetParam();
    const float result = c.function (c.input);
    if (c.tolerance == 0.0f)
        EXPECT_EQ (result, c.expected);
    else
        EXPECT_NEAR (result, c.expected, c.tolerance);
}

float softClipF (float x)
{
    return FastMath::softClip (x);
}
float log2F (float x)
{
    return FastMath::log2 (x);
}
float exp2F (float x)
{
    return FastMath::exp2 (x);
}
float floorF (float x)
{
    return FastMath::floor (x);
}
float ceilF (float x)
{
    return FastMath::ceil (x);
}
float fractF (float x)
{
    return FastMath::fract (x);
}
float sinF (float x)
{
    return FastMath::sin (x);
}
float cosF (float x)
{
    return FastMath::cos (x);
}
float signF (float x)
{
    return FastMath::sign (x);
}
float absF (float x)
{
    return FastMath::abs (x);
}
float positiveF (float x)
{
    return FastMath::positivePart (x);
}
float negativeF (float x)
{
    return FastMath::negativePart (x);
}
float sqrtF (float x)
{
    return FastMath::sqrt (x);
}

INSTANTIATE_TEST_SUITE_P (
    EdgesAndQuirks, FastMathPoints,
    ::testing::Values (
        // Saturator: odd, held at +-1 beyond its knee.
        PointCase{"softClip", softClipF, 0.0f, 0.0f, 0.0f},
        PointCase{"softClip", softClipF, 2.1152873f, 1.0f, 1e-6f},
        PointCase{"softClip", softClipF, 10.0f, 1.0f, 1e-6f},
        PointCase{"softClip", softClipF, -10.0f, -1.0f, 1e-6f},
        // log2 is exact at powers of two.
        PointCase{"log2", log2F, 1.0f, 0.0f, 1e-6f}, PointCase{"log2", log2F, 8.0f, 3.0f, 1e-6f},
        PointCase{"log2", log2F, 0.5f, -1.0f, 1e-6f}, PointCase{"log2", log2F, 1024.0f, 10.0f, 1e-5f},
        // exp2: zero below -126, exact at whole numbers, the cubic's own value between.
        PointCase{"exp2", exp2F, -126.5f, 0.0f, 0.0f}, PointCase{"exp2", exp2F, 0.0f, 1.0f, 0.0f},
        PointCase{"exp2", exp2F, 3.0f, 8.0f, 0.0f}, PointCase{"exp2", exp2F, -3.0f, 0.125f, 1e-7f},
        PointCase{"exp2", exp2F, 0.5f, 1.4134f, 1e-4f},
        // floor and ceil step one further at whole numbers of the "wrong" sign.
        PointCase{"floor", floorF, -2.0f, -3.0f, 0.0f}, PointCase{"floor", floorF, -0.0f, -1.0f, 0.0f},
        PointCase{"floor", floorF, -0.25f, -1.0f, 0.0f}, PointCase{"floor", floorF, 2.75f, 2.0f, 0.0f},
        PointCase{"floor", floorF, 2.0f, 2.0f, 0.0f}, PointCase{"floor", floorF, 1e9f, 1e9f, 0.0f},
        PointCase{"floor", floorF, -1e9f, -1e9f, 0.0f}, PointCase{"ceil", ceilF, 2.0f, 3.0f, 0.0f},
        PointCase{"ceil", ceilF, 0.0f, 1.0f, 0.0f}, PointCase{"ceil", ceilF, 2.25f, 3.0f, 0.0f},
        PointCase{"ceil", ceilF, -2.0f, -2.0f, 0.0f}, PointCase{"ceil", ceilF, -2.5f, -2.0f, 0.0f},
        PointCase{"ceil", ceilF, 34.829933f, 35.0f, 0.0f}, // 32 * 48000 / 44100
        PointCase{"ceil", ceilF, 1e9f, 1e9f, 0.0f}, PointCase{"fract", fractF, -0.25f, 0.75f, 0.0f},
        PointCase{"fract", fractF, 1e9f, 0.0f, 0.0f}, PointCase{"fract", fractF, 2.5f, 0.5f, 0.0f},
        PointCase{"fract", fractF, -1.0f, 1.0f, 0.0f}, PointCase{"fract", fractF, kInf, 0.0f, 0.0f},
        // The folded cubic is exact at the quarter turns, about 0.696 at pi/4.
        PointCase{"sin", sinF, 0.0f, 0.0f, 1e-6f}, PointCase{"sin", sinF, 1.5707964f, 1.0f, 1e-6f},
        PointCase{"sin", sinF, kPi, 0.0f, 1e-6f}, PointCase{"sin", sinF, 3.0f * kPi / 2.0f, -1.0f, 1e-6f},
        PointCase{"sin", sinF, -1.5707964f, -1.0f, 1e-6f}, PointCase{"sin", sinF, kPi / 4.0f, 0.696f, 1e-3f},
        PointCase{"sin", sinF, 1000.0f * 2.0f * kPi + 1.5707964f, 1.0f, 1e-3f},
        PointCase{"cos", cosF, 0.0f, 1.0f, 1e-6f}, PointCase{"cos", cosF, kPi, -1.0f, 1e-6f},
        PointCase{"sign", signF, -0.0f, -1.0f, 0.0f}, PointCase{"sign", signF, 0.0f, 1.0f, 0.0f},
        PointCase{"sign", signF, -3.0f, -1.0f, 0.0f}, PointCase{"abs", absF, -0.0f, 0.0f, 0.0f},
        PointCase{"abs", absF, -kInf, kInf, 0.0f}, PointCase{"positivePart", positiveF, -2.0f, 0.0f, 0.0f},
        PointCase{"positivePart", positiveF, 2.0f, 2.0f, 0.0f},
        PointCase{"negativePart", negativeF, -2.0f, -2.0f, 0.0f},
        PointCase{"negativePart", negativeF, 2.0f, 0.0f, 0.0f},
        PointCase{"sqrt", sqrtF, 16.0f, 4.0f, 1e-5f}));

// The approximations must stay close to the true functions over the ranges the
// engine feeds them; a wrong constant or operand order shows up as a large error.
TEST (FastMath, ApproximationErrorStaysWithinItsDesign)
{
    double worstLog2 = 0.0, worstExp2 = 0.0, worstSin = 0.0;
    for (int i = 0; i <= 20000; ++i)
    {
        const float x = -20.0f + 40.0f * float (i) / 20000.0f;
        worstExp2 = std::max (worstExp2, std::abs (FastMath::exp2 (x) / std::exp2 (double (x)) - 1.0));
        const float positive = std::exp2 (x);
        worstLog2 =
            std::max (worstLog2, std::abs (FastMath::log2 (positive) - std::log2 (double (positive))));
        worstSin = std::max (worstSin, std::abs (FastMath::sin (x) - std::sin (double (x))));
    }
    EXPECT_LT (worstExp2, 2e-3);
    EXPECT_LT (worstLog2, 6e-3);
    EXPECT_LT (worstSin, 0.012);
    EXPECT_GT (worstSin, 1e-3); // it is a cubic, not a true sine
}

TEST (FastMath, DerivedFunctionsFollowTheirDefinitions)
{
    EXPECT_EQ (FastMath::ln (8.0f), FastMath::log2 (8.0f) * 0.6931472f);
    EXPECT_EQ (FastMath::exp (1.0f), FastMath::exp2 (1.442695f));
    EXPECT_NEAR (FastMath::exp (1.0f), 2.71828f, 3e-3f);
    EXPECT_NEAR (FastMath::pow (10.0f, 0.5f), 3.16228f, 1e-2f);
    EXPECT_NEAR (FastMath::pow (2.0f, 10.0f), 1024.0f, 1.0f);
    EXPECT_NEAR (FastMath::ln (2.718282f), 1.0f, 5e-3f);
}

TEST (FastMath, BranchFreeMinMaxClamp)
{
    struct Case
    {
        float a, b, max, min;
    };
    for (const auto& c : {Case{1.0f, 2.0f, 2.0f, 1.0f}, Case{2.0f, 1.0f, 2.0f, 1.0f},
                          Case{-3.0f, 3.0f, 3.0f, -3.0f}, Case{5.0f, 5.0f, 5.0f, 5.0f}})
    {
        EXPECT_EQ (FastMath::max (c.a, c.b), c.max);
        EXPECT_EQ (FastMath::min (c.a, c.b), c.min);
    }
    EXPECT_EQ (FastMath::clamp (-4.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ (FastMath::clamp (0.25f, 0.0f, 1.0f), 0.25f);
    EXPECT_EQ (FastMath::clamp (7.0f, 0.0f, 1.0f), 1.0f);
}

TEST (FastMath, SoftClipIsOddMonotonicAndBounded)
{
    float previous = FastMath::softClip (-3.0f);
    for (int i = 1; i <= 600; ++i)
    {
        const float x = -3.0f + float (i) * 0.01f;
        const float y = FastMath::softClip (x);
        EXPECT_GE (y, previous) << x;
        EXPECT_LE (std::abs (y), 1.0f + 1e-6f) << x;
        EXPECT_EQ (y, -FastMath::softClip (-x)) << x;
        previous = y;
    }
    // Slope 1 at the origin.
    EXPECT_NEAR (FastMath::softClip (1e-3f) / 1e-3f, 1.0f, 1e-3f);
}

// Inputs from 128 used to overflow the exponent field: +inf at 128 (which the
// branch-free min and max turn into NaN), and above 129 a wrapped, tiny negative
// value that slipped under every lower bound.
TEST (FastMath, Exp2IsFiniteForEveryInput)
{
    const float largest = FastMath::exp2 (std::nextafter (128.0f, 0.0f));
    EXPECT_TRUE (std::isfinite (largest));
    EXPECT_GT (largest, 3.0e38f);

    for (float x : {128.0f, 128.5f, 129.0f, 130.0f, 200.0f, 1e10f, kInf})
        EXPECT_EQ (FastMath::exp2 (x), largest) << x;
    for (float x : {-126.0001f, -1000.0f, -kInf, kNaN})
        EXPECT_EQ (FastMath::exp2 (x), 0.0f) << x;

    // The saturation value really is the largest: the curve rises up to it.
    float previous = 0.0f;
    for (float x = 127.0f; x < 128.0f; x += 1.0f / 1024.0f)
    {
        EXPECT_GE (FastMath::exp2 (x), previous) << x;
        previous = FastMath::exp2 (x);
    }
    EXPECT_LE (previous, largest);
}

// The in-range results keep the exact cubic: the new bounds must not move a single bit.
TEST (FastMath, Exp2InRangeMatchesTheCubicBitForBit)
{
    for (float x = -125.75f; x < 127.9f; x += 0.37f)
    {
        const double n = std::floor (double (x));
        const float f = x - float (n);
        const float p = float (std::ldexp (1.0, int (n)));
        const float expected = ((f * 0.07944154f + 0.22741129f) * f + 0.6931472f) * (f * p) + p;
        ASSERT_EQ (FastMath::exp2 (x), expected) << x;
    }
}

TEST (ControlSmoother, CoefficientAndStepRule)
{
    EXPECT_FLOAT_EQ (ControlSmoothing::coefficient (0.005f, 88200.0f), 441.0f / 442.0f);
    EXPECT_NEAR (ControlSmoothing::coefficient (0.05f, 44100.0f), 0.9995467f, 1e-7f);

    // After tau * rate updates a step has covered 1 - 1/e of the way (to first order).
    ControlSmoother smoother;
    smoother.setTimeConstant (0.05f, 1000.0f);
    smoother.setTarget (1.0f);
    for (int i = 0; i < 50; ++i)
        smoother.step();
    EXPECT_NEAR (smoother.value, 1.0f - std::exp (-1.0f), 0.01f);

    // Snap jumps to the target on the next update only.
    smoother.setTarget (-2.0f);
    smoother.snap();
    EXPECT_EQ (smoother.step(), -2.0f);
    smoother.setTarget (0.0f);
    EXPECT_GT (smoother.step(), -2.0f);
    EXPECT_LT (smoother.value, 0.0f);

    // Block processing is the same sequence as single steps.
    ControlSmoother a, b;
    a.setTimeConstant (0.01f, 44100.0f);
    b.setTimeConstant (0.01f, 44100.0f);
    a.setTarget (1.0f);
    b.setTarget (1.0f);
    std::vector<float> block (64);
    a.process (block.data(), 64);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ (block[size_t (i)], b.step());
}
} // namespace
