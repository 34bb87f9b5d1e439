/*
 * Checks the engine's shared random generator. Its sequence from the seed that resetTo restores
 * must be fixed. fill must give the same values as single draws and leave the state at the same
 * point. toBipolar must span -1 to 1. Draws from two threads at once must neither lose nor repeat
 * a step. The fixture resets the state before and after every test, so each test starts from the
 * seed and leaves no advanced state behind for the next.
 */
#include "engine/dsp/EngineRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace
{
class EngineRandomTest : public ::testing::Test
{
protected:
    void SetUp() override { EngineRandom::resetTo(); }
    void TearDown() override { EngineRandom::resetTo(); }
};

// Golden renders depend on this exact sequence from the fixed seed.
TEST_F (EngineRandomTest, SequenceFromTheSeedIsFixed)
{
    EXPECT_EQ (engineRandom(), 0x3cb17ee5e1dULL);
    EXPECT_EQ (std::uint32_t (engineRandom()), 2828524292u);
    EXPECT_EQ (std::uint32_t (engineRandom()), 4236046838u);

    EngineRandom::resetTo();
    EXPECT_EQ (engineRandom(), 0x3cb17ee5e1dULL);
}

TEST_F (EngineRandomTest, FillDrawsTheSameSequenceAsSingleDraws)
{
    std::vector<std::uint32_t> single (100);
    for (auto& u : single)
        u = std::uint32_t (engineRandom());
    // The draw after the 100 single draws; fill must leave the state at this same point, so the
    // first draw after it must match.
    const auto after = engineRandom();

    EngineRandom::resetTo();
    std::vector<std::uint32_t> block (100);
    EngineRandom::fill (block.data(), 100);
    EXPECT_EQ (block, single);
    EXPECT_EQ (engineRandom(), after);
}

TEST_F (EngineRandomTest, BipolarMappingCoversMinusOneToOne)
{
    EXPECT_EQ (EngineRandom::toBipolar (0u), -1.0f);
    // The middle of the 32-bit range maps exactly to zero, so the mapping is centred as well as
    // bounded.
    EXPECT_EQ (EngineRandom::toBipolar (0x80000000u), 0.0f);
    EXPECT_LE (EngineRandom::toBipolar (0xffffffffu), 1.0f);
    float lowest = 1.0f, highest = -1.0f;
    for (int i = 0; i < 10000; ++i)
    {
        const float v = EngineRandom::toBipolar (std::uint32_t (engineRandom()));
        lowest = std::min (lowest, v);
        highest = std::max (highest, v);
    }
    EXPECT_LT (lowest, -0.99f);
    EXPECT_GT (highest, 0.99f);
}

// Two threads drawing at once (the audio thread and the editor) each get whole,
// distinct steps of the one sequence: together exactly its first values, none
// lost or repeated, and the state ends where that many draws leave it.
TEST_F (EngineRandomTest, ConcurrentDrawsNeverTearTheState)
{
    constexpr int perThread = 200000;
    // Reference draws, taken on one thread from the seed: 2 × 200000 = 400000, matching what the
    // two threads take together, plus the draw after them.
    std::vector<std::uint64_t> expected (2 * perThread);
    for (auto& v : expected)
        v = engineRandom();
    const auto next = engineRandom();
    EngineRandom::resetTo();

    std::vector<std::uint64_t> a (perThread), b (perThread);
    std::thread first (
        [&]
        {
            for (auto& v : a)
                v = engineRandom();
        });
    std::thread second (
        [&]
        {
            for (int i = 0; i < perThread; i += 50)
            {
                std::uint32_t block[50];
                EngineRandom::fill (block, 50);
                for (int j = 0; j < 50; ++j)
                    b[size_t (i + j)] = block[j];
            }
        });
    first.join();
    second.join();

    std::vector<std::uint64_t> drawn = a;
    for (auto v : b)
        drawn.push_back (v);
    // fill yields only 32-bit values, so both sides are compared on their low 32 bits. Sorting
    // then hides the unknown interleaving of the two threads.
    for (auto& v : expected)
        v &= 0xffffffffu;
    for (auto& v : drawn)
        v &= 0xffffffffu;
    std::sort (drawn.begin(), drawn.end());
    std::sort (expected.begin(), expected.end());
    EXPECT_EQ (drawn, expected);
    EXPECT_EQ (engineRandom(), next);
}
} // namespace
