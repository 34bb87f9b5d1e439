#include "engine/dsp/Oscillator.h"

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

// Cost of one 64-sample oscillator call at 88.2 kHz, as a voice makes up to five of them per
// 32-sample engine block, and of one control-rate LFO value. Flush-to-zero is on, as in the
// processor's audio block.
namespace
{
constexpr float kVoiceRate = 88200.0f;
constexpr int kVoiceBlock = 64;

Oscillator makeOscillator (Oscillator::Shape shape, float hz, bool bandLimited)
{
    Oscillator osc;
    osc.prepare (kVoiceRate, kVoiceBlock);
    osc.selectOnlyShape (shape);
    osc.setBandLimited (bandLimited);
    osc.setNoiseNormalised (true);
    osc.setFrequency (hz);
    osc.snapFrequency();
    osc.reset();
    return osc;
}

// Argument 0: the shape; argument 1: band-limited.
void freeRunningCall (benchmark::State& state)
{
    juce::FloatVectorOperations::disableDenormalisedNumberSupport (true);
    auto osc =
        makeOscillator (static_cast<Oscillator::Shape> (state.range (0)), 1234.5f, state.range (1) != 0);
    std::array<float, kVoiceBlock> out{};
    for (auto _ : state)
    {
        osc.process (nullptr, nullptr, nullptr, out.data(), nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * kVoiceBlock);
}

BENCHMARK (freeRunningCall)
    ->ArgNames ({"shape", "bandLimited"})
    ->Args ({int (Oscillator::Shape::sine), 0})
    ->Args ({int (Oscillator::Shape::sawtooth), 0})
    ->Args ({int (Oscillator::Shape::sawtooth), 1})
    ->Args ({int (Oscillator::Shape::pulse), 1})
    ->Args ({int (Oscillator::Shape::triangle), 1})
    ->Args ({int (Oscillator::Shape::noise), 0});

// The voice's sync mode: the master writes its timing, the slave follows it (both calls timed).
// Argument: the slave's shape.
void syncedPairCall (benchmark::State& state)
{
    juce::FloatVectorOperations::disableDenormalisedNumberSupport (true);
    auto master = makeOscillator (Oscillator::Shape::sawtooth, 523.25f, true);
    auto slave = makeOscillator (static_cast<Oscillator::Shape> (state.range (0)), 523.25f * 5.37f, true);
    slave.setSyncEnabled (true);
    std::array<float, kVoiceBlock> out{}, toWrap{}, sinceWrap{}, wrapFlags{};
    for (auto _ : state)
    {
        master.process (nullptr, nullptr, nullptr, out.data(), toWrap.data(), sinceWrap.data(),
                        wrapFlags.data());
        slave.process (toWrap.data(), sinceWrap.data(), wrapFlags.data(), out.data(), nullptr, nullptr,
                       nullptr);
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * kVoiceBlock);
}

BENCHMARK (syncedPairCall)
    ->ArgName ("slaveShape")
    ->Arg (int (Oscillator::Shape::sine))
    ->Arg (int (Oscillator::Shape::sawtooth))
    ->Arg (int (Oscillator::Shape::pulse));

// One LFO value at the control rate with its phase set first, as a voice runs its LFOs.
void lfoValue (benchmark::State& state)
{
    juce::FloatVectorOperations::disableDenormalisedNumberSupport (true);
    Oscillator lfo;
    lfo.prepare (44100.0f / 32.0f, 1);
    lfo.selectOnlyShape (static_cast<Oscillator::Shape> (state.range (0)));
    lfo.setFrequency (5.0f);
    lfo.reset();
    float phase = 0.0f, value = 0.0f;
    for (auto _ : state)
    {
        phase += 0.001f;
        if (phase >= 1.0f)
            phase -= 1.0f;
        lfo.setPhase (phase);
        lfo.process (nullptr, nullptr, nullptr, &value, nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize (value);
    }
}

BENCHMARK (lfoValue)
    ->ArgName ("shape")
    ->Arg (int (Oscillator::Shape::sine))
    ->Arg (int (Oscillator::Shape::randomRamp));
} // namespace
