#include "engine/dsp/Envelope.h"

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

// Cost of one envelope call: 32 values at 44.1 kHz (the amplifier envelopes) or one value at
// the control rate (filter envelopes and fades). Flush-to-zero is on, as in the processor's
// audio block.
namespace
{
enum Segment
{
    straightSegment = 0, // a long straight attack
    curvedSegment = 1,   // a long curved attack: one exp2 per value
    stalledSustain = 2   // holding the sustain level through the output smoothing
};

Envelope makeEnvelope (Segment segment, float rate, int block)
{
    Envelope env;
    env.prepare (rate, block);
    env.reset();
    const bool isSustaining = segment == stalledSustain;
    env.setAttackTime (isSustaining ? 0.0f : 1.0e6f); // stays in the attack for the whole run
    env.setDecayTime (0.0f);
    env.setSustainLevel (0.7f);
    const float slope = segment == curvedSegment ? 0.2f : 0.5f;
    env.setAttackSlope (slope);
    env.setDecaySlope (slope);
    env.setReleaseSlope (slope);
    env.setGate (true);
    return env;
}

template <int block> void envelopeCall (benchmark::State& state)
{
    juce::FloatVectorOperations::disableDenormalisedNumberSupport (true);
    const float rate = block == 1 ? 44100.0f / 32.0f : 44100.0f;
    auto env = makeEnvelope (static_cast<Segment> (state.range (0)), rate, block);
    std::array<float, block> out{};
    for (auto _ : state)
    {
        env.process (out.data());
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * block);
}

BENCHMARK_TEMPLATE (envelopeCall, 32)
    ->ArgName ("segment")
    ->Arg (straightSegment)
    ->Arg (curvedSegment)
    ->Arg (stalledSustain);
BENCHMARK_TEMPLATE (envelopeCall, 1)->ArgName ("segment")->Arg (straightSegment)->Arg (curvedSegment);

// A block in which settings changed: the marked changes are applied first (a bent stage).
void envelopeCallWithChanges (benchmark::State& state)
{
    juce::FloatVectorOperations::disableDenormalisedNumberSupport (true);
    auto env = makeEnvelope (curvedSegment, 44100.0f, 32);
    std::array<float, 32> out{};
    bool toggle = false;
    for (auto _ : state)
    {
        toggle = !toggle;
        env.setAttackSlope (toggle ? 0.2f : 0.5f);
        env.setAttackTime (toggle ? 1.0e6f : 2.0e6f);
        env.process (out.data());
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK (envelopeCallWithChanges);
} // namespace
