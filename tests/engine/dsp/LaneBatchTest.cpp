#include "engine/dsp/Decimator.h"
#include "engine/dsp/FastMath.h"
#include "engine/dsp/Float4.h"
#include "engine/dsp/MultimodeFilter.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

// The vector kernels must give every lane exactly the scalar result: these tests compare bit
// patterns, not values within a tolerance.
namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int kBlock = MultimodeFilter::kBlockSize;

std::uint32_t bitsOf (float x)
{
    std::uint32_t b;
    std::memcpy (&b, &x, sizeof b);
    return b;
}

// Inputs where the approximations have edges: signs of zero, bounds, knees, rounding
// boundaries, denormals, the largest values, infinities and NaN.
std::vector<float> edgeInputs()
{
    std::vector<float> v{0.0f,     -0.0f,       1.0f,        -1.0f,       0.5f,       -0.5f,
                         -126.0f,  -126.00001f, -125.99999f, 127.0f,      127.99999f, 128.0f,
                         1.0e9f,   -1.0e9f,     2.1152873f,  -2.1152873f, 2.1152875f, -2.1152875f,
                         1.0e-40f, -1.0e-40f,   3.0e38f,     -3.0e38f,    kInf,       -kInf,
                         kNaN,     8388608.0f,  -8388607.5f, 0.999999f,   -1.000001f};
    std::mt19937 random (7u);
    std::uniform_real_distribution<float> wide (-200.0f, 200.0f);
    for (int i = 0; i < 400; ++i)
        v.push_back (wide (random));
    while (v.size() % 4 != 0)
        v.push_back (0.25f);
    return v;
}

TEST (Float4Math, EveryLaneMatchesTheScalarFunctionBitForBit)
{
    struct Pair
    {
        const char* name;
        float (*scalar) (float);
        Float4 (*vector) (Float4);
    };
    const Pair functions[]{
        {"exp2", [] (float x) { return FastMath::exp2 (x); }, [] (Float4 x) { return Float4Math::exp2 (x); }},
        {"softClip", [] (float x) { return FastMath::softClip (x); },
         [] (Float4 x) { return Float4Math::softClip (x); }},
        {"clamp", [] (float x) { return FastMath::clamp (x, -3.5f, 40000.0f); },
         [] (Float4 x) { return Float4Math::clamp (x, Float4 (-3.5f), Float4 (40000.0f)); }},
        {"abs", [] (float x) { return FastMath::abs (x); }, [] (Float4 x) { return Float4Math::abs (x); }},
        {"finiteOrZero", [] (float x) { return std::isfinite (x) ? x : 0.0f; },
         [] (Float4 x) { return Float4Math::finiteOrZero (x); }},
    };

    const auto inputs = edgeInputs();
    for (const auto& f : functions)
        for (std::size_t i = 0; i < inputs.size(); i += 4)
        {
            const Float4 out = f.vector (Float4::load (&inputs[i]));
            for (int j = 0; j < 4; ++j)
            {
                const float expected = f.scalar (inputs[i + std::size_t (j)]);
                // Which NaN comes out of an operation on two NaNs depends on the operand order
                // the compiler picks for + and *, so NaN results only have to agree on being NaN.
                if (std::isnan (expected))
                    ASSERT_TRUE (std::isnan (out.lane (j)))
                        << f.name << " of " << inputs[i + std::size_t (j)];
                else
                    ASSERT_EQ (bitsOf (out.lane (j)), bitsOf (expected))
                        << f.name << " of " << inputs[i + std::size_t (j)];
            }
        }
}

// One filter's random settings. Kind 0: the voices' filters (soft input, linear stages);
// 1: no input saturation; 2: hard input clip; 3 and 4: driven stages or feedback, which the
// batch runs alone.
void randomise (MultimodeFilter& f, std::mt19937& random, int kind)
{
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    f.setMode (1 + static_cast<int> (random() % MultimodeFilter::kNumModes));
    f.setCutoff (20.0f * std::pow (2.0f, 11.0f * unit (random)));
    f.setResonance (4.2f * unit (random));
    f.setInputDrive (kind == 1 ? 0.0f : 0.001f + 3.0f * unit (random));
    f.setInputOffset (unit (random) < 0.5f ? 0.0f : 0.25f);
    f.setInputShape (kind == 2 ? 1 : MultimodeFilter::kSoftClipShape);
    f.setGainCompensation (unit (random));
    f.setStageDrive (kind == 3 ? 1.5f : 0.0f);
    f.setFeedbackDrive (kind == 4 ? 2.0f : 0.0f);
    f.setFeedbackShape (1);
}

TEST (MultimodeFilterBatch, MatchesFiltersRunOneByOne)
{
    // 15 filters: one full chunk of twelve and a partial one, every kind mixed in, so the
    // batch sorts, pads and falls back.
    constexpr int kFilters = 15;
    std::array<MultimodeFilter, kFilters> batched, alone;
    std::mt19937 random (2024u);
    std::normal_distribution<float> signal (0.0f, 0.7f);

    for (int n = 0; n < kFilters; ++n)
    {
        const int kind = n % 7 < 3 ? 0 : n % 7 - 2;
        for (auto* f : {&batched[std::size_t (n)], &alone[std::size_t (n)]})
            f->prepare (n % 2 == 0 ? 88200.0f : 44100.0f);
        std::mt19937 settings (static_cast<unsigned> (n));
        randomise (batched[std::size_t (n)], settings, kind);
        settings.seed (static_cast<unsigned> (n));
        randomise (alone[std::size_t (n)], settings, kind);
    }

    std::vector<std::array<float, kBlock>> inputs (kFilters), batchedOut (kFilters), aloneOut (kFilters);
    for (int block = 0; block < 90; ++block)
    {
        for (int n = 0; n < kFilters; ++n)
        {
            auto& in = inputs[std::size_t (n)];
            for (auto& x : in)
                x = signal (random);
            if (block == 5 && n == 2)
                in[10] = kNaN, in[11] = kInf;

            // Targets move mid-run (so the smoothed values glide), and one filter is reset.
            if (block % 9 == 4)
            {
                std::mt19937 settings (static_cast<unsigned> (100 * block + n));
                const int kind = n % 7 < 3 ? 0 : n % 7 - 2;
                randomise (batched[std::size_t (n)], settings, kind);
                settings.seed (static_cast<unsigned> (100 * block + n));
                randomise (alone[std::size_t (n)], settings, kind);
            }
            if (block == 30 && n == 4)
            {
                batched[std::size_t (n)].reset();
                alone[std::size_t (n)].reset();
            }
        }
        // A filter pushed far past stability overflows and must be cleared the same way.
        if (block == 40)
            for (auto* f : {&batched[1], &alone[1]})
                f->setResonance (1.0e6f);

        // From block 60 on everything holds (a reset starts the smoothed values at their
        // targets) except a cutoff that moves every block, as modulation moves it.
        for (int n = 0; n < kFilters && block >= 60; ++n)
        {
            const float hz = 100.0f + 40.0f * static_cast<float> ((block * 7 + n * 13) % 50);
            for (auto* f : {&batched[std::size_t (n)], &alone[std::size_t (n)]})
            {
                if (block == 60)
                    f->reset();
                f->setCutoff (hz);
            }
        }

        std::vector<MultimodeFilter::Job> jobs;
        for (int n = 0; n < kFilters; ++n)
        {
            // Filter 0 works in place, as a voice's ordinary filter does.
            const bool inPlace = n == 0;
            if (inPlace)
                batchedOut[0] = inputs[0];
            jobs.push_back ({&batched[std::size_t (n)],
                             inPlace ? batchedOut[0].data() : inputs[std::size_t (n)].data(),
                             batchedOut[std::size_t (n)].data()});
            alone[std::size_t (n)].process (inputs[std::size_t (n)].data(), aloneOut[std::size_t (n)].data());
        }
        MultimodeFilter::processBatch (jobs.data(), static_cast<int> (jobs.size()));

        for (int n = 0; n < kFilters; ++n)
            for (int i = 0; i < kBlock; ++i)
                ASSERT_EQ (bitsOf (batchedOut[std::size_t (n)][std::size_t (i)]),
                           bitsOf (aloneOut[std::size_t (n)][std::size_t (i)]))
                    << "filter " << n << ", block " << block << ", sample " << i;
    }
}

TEST (DecimatorBatch, MatchesDecimatorsRunOneByOne)
{
    // Seven decimators: a full vector and a partial one.
    constexpr int kDecimators = 7;
    constexpr int kIn = Decimator::kBatchInputSize;
    std::array<Decimator, kDecimators> batched, alone;
    for (auto* set : {&batched, &alone})
        for (auto& d : *set)
            d.init();

    std::mt19937 random (99u);
    std::normal_distribution<float> signal (0.0f, 0.5f);
    std::array<std::array<float, kIn>, kDecimators> inputs;
    std::array<std::array<float, kIn / 2>, kDecimators> batchedOut, aloneOut;

    for (int block = 0; block < 20; ++block)
    {
        std::vector<Decimator::Job> jobs;
        for (int n = 0; n < kDecimators; ++n)
        {
            auto& in = inputs[std::size_t (n)];
            for (auto& x : in)
                x = block == 7 && n == 3 ? 1.0e30f : signal (random); // one block of huge values
            if (block == 12 && n == 5)
            {
                batched[std::size_t (n)].reset();
                alone[std::size_t (n)].reset();
            }
            jobs.push_back ({&batched[std::size_t (n)], in.data(), batchedOut[std::size_t (n)].data()});
            alone[std::size_t (n)].process (in.data(), aloneOut[std::size_t (n)].data(), kIn);
        }
        Decimator::processBatch (jobs.data(), kDecimators);

        for (int n = 0; n < kDecimators; ++n)
            for (int i = 0; i < kIn / 2; ++i)
                ASSERT_EQ (bitsOf (batchedOut[std::size_t (n)][std::size_t (i)]),
                           bitsOf (aloneOut[std::size_t (n)][std::size_t (i)]))
                    << "decimator " << n << ", block " << block << ", sample " << i;
    }
}
} // namespace
