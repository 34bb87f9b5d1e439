#include "engine/dsp/EngineRandom.h"
#include "engine/dsp/Oscillator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>

#include <vector>

// An oscillator that skips forming its output must come out of the skipped blocks in exactly
// the state process() would have left, and leave the shared random sequence where process()
// would have: whatever is rendered afterwards is the same to the bit.
namespace
{
constexpr int kBlock = 64;

struct UnheardCase
{
    const char* name;
    Oscillator::Shape shape;
    float extraSampleHold; // a second, random shape on top
    float glideSeconds;
};

std::ostream& operator<< (std::ostream& os, const UnheardCase& c)
{
    return os << c.name;
}

std::vector<std::uint32_t> renderAfter (const UnheardCase& c, bool skipForming)
{
    EngineRandom::resetTo();
    Oscillator osc;
    osc.prepare (88200.0f, kBlock);
    osc.setBandLimited (true);
    osc.setNoiseNormalised (true);
    osc.selectOnlyShape (c.shape);
    osc.setSampleHoldLevel (c.extraSampleHold);
    osc.setGlideTime (c.glideSeconds);
    osc.setFrequency (220.0f);
    osc.reset();

    std::vector<std::uint32_t> bits;
    const auto keep = [&bits] (const std::vector<float>& samples)
    {
        for (float x : samples)
        {
            std::uint32_t u;
            std::memcpy (&u, &x, sizeof u);
            bits.push_back (u);
        }
    };

    // Unheard, the oscillator still reports its timing (a sync master's job).
    std::vector<float> block (kBlock), toWrap (kBlock), sinceWrap (kBlock), wrapFlags (kBlock);
    for (int b = 0; b < 30; ++b)
    {
        // The frequency and pulse width move while the oscillator is unheard.
        osc.setFrequency (220.0f + 37.0f * static_cast<float> (b));
        osc.setPulseWidth (0.1f + 0.02f * static_cast<float> (b));
        if (skipForming)
            osc.processUnheard (toWrap.data(), sinceWrap.data(), wrapFlags.data());
        else
            osc.process (nullptr, nullptr, nullptr, block.data(), toWrap.data(), sinceWrap.data(),
                         wrapFlags.data());
        keep (toWrap);
        keep (sinceWrap);
        keep (wrapFlags);
    }

    for (int b = 0; b < 4; ++b)
    {
        osc.process (nullptr, nullptr, nullptr, block.data(), nullptr, nullptr, nullptr);
        keep (block);
    }
    bits.push_back (static_cast<std::uint32_t> (EngineRandom::next())); // where the sequence stands
    return bits;
}

class OscillatorUnheard : public ::testing::TestWithParam<UnheardCase>
{
};

TEST_P (OscillatorUnheard, LeavesTheSameStateAndRandomSequenceAsProcess)
{
    EXPECT_EQ (renderAfter (GetParam(), true), renderAfter (GetParam(), false));
}

INSTANTIATE_TEST_SUITE_P (
    Shapes, OscillatorUnheard,
    ::testing::Values (UnheardCase{"Saw", Oscillator::Shape::sawtooth, 0.0f, 0.0f},
                       UnheardCase{"PulseGliding", Oscillator::Shape::pulse, 0.0f, 0.05f},
                       UnheardCase{"Noise", Oscillator::Shape::noise, 0.0f, 0.0f},
                       UnheardCase{"SineWithSampleHold", Oscillator::Shape::sine, 0.5f, 0.01f},
                       UnheardCase{"RandomRamp", Oscillator::Shape::randomRamp, 0.0f, 0.0f}),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });
} // namespace
