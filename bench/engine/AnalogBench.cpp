#include "engine/Analog.h"

#include "engine/dsp/EngineRandom.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

// Whole-engine cost: held chords of 1, 8 and 32 voices, rendered in host blocks of 512
// samples. Reported as a real-time factor (seconds of audio per second of CPU on one core)
// and the worst single block, which is what decides a drop-out.
namespace
{
namespace Index = EngineParameterIndex;

constexpr int kHostBlock = 512;

enum Patch
{
    defaultPatch = 0,
    // Sync on both oscillators, noise, both filter sections in formant mode, both amplifiers,
    // both LFOs and vibrato: every per-sample path of a voice at once.
    worstCasePatch = 1
};

void applyWorstCase (Analog& engine)
{
    const std::pair<int, float> settings[] {
        { Index::kOsc1SubSync, 2.0f },       { Index::kOsc1SyncRatio, 37.0f },   { Index::kOsc2Enabled, 1.0f },
        { Index::kOsc2Waveform, 3.0f },      { Index::kOsc2SubSync, 2.0f },      { Index::kOsc2SyncRatio, 61.0f },
        { Index::kOsc2F1F2, 0.5f },          { Index::kNoiseEnabled, 1.0f },     { Index::kNoiseF1F2, 0.3f },
        { Index::kFilter1Mode, 9.0f },       { Index::kFilter1Resonance, 40.0f }, { Index::kFilter2Enabled, 1.0f },
        { Index::kFilter2Mode, 10.0f },      { Index::kFilter2Resonance, 70.0f }, { Index::kAmp2Enabled, 1.0f },
        { Index::kAmp2Pan, 30.0f },          { Index::kAmp1Pan, -30.0f },        { Index::kLFO1Enabled, 1.0f },
        { Index::kLFO1RateFree, 5.0f },      { Index::kOsc1PulseWidthLFO1, 0.3f }, { Index::kLFO2Enabled, 1.0f },
        { Index::kLFO2Waveform, 2.0f },      { Index::kFilter2FreqModLFO2, 1.0f }, { Index::kVibratoEnabled, 1.0f },
        { Index::kVibratoAmount, 30.0f },
    };
    for (const auto& [index, value] : settings)
        engine.setParameterValue (index, value);
    engine.setModWheel (0, 64);
}

void renderChord (benchmark::State& state)
{
    const int numVoices = static_cast<int> (state.range (0));
    const auto patch = static_cast<Patch> (state.range (1));
    const double sampleRate = static_cast<double> (state.range (2));

    auto engine = std::make_unique<Analog>();
    if (patch == worstCasePatch)
        applyWorstCase (*engine);
    EngineRandom::resetTo();
    engine->prepare (static_cast<float> (sampleRate));

    std::vector<float> left (kHostBlock), right (kHostBlock);
    for (int k = 0; k < numVoices; ++k)
        engine->noteOn (1, static_cast<std::uint8_t> (36 + k), 100);

    // Past the attacks, into the sustained chord.
    for (int i = 0; i < 40; ++i)
        engine->render (left.data(), right.data(), kHostBlock, 120.0, 0.0);

    double totalSeconds = 0.0;
    double worstSeconds = 0.0;

    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        engine->render (left.data(), right.data(), kHostBlock, 120.0, 0.0);
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize (left.data());
        benchmark::ClobberMemory();

        const double seconds = std::chrono::duration<double> (end - start).count();
        totalSeconds += seconds;
        worstSeconds = std::max (worstSeconds, seconds);
    }

    const double audioSeconds = static_cast<double> (state.iterations()) * kHostBlock / sampleRate;
    state.counters["realtime_x"] = benchmark::Counter (audioSeconds / totalSeconds);
    state.counters["worst_block_us"] = benchmark::Counter (worstSeconds * 1.0e6);
    state.counters["block_budget_us"] = benchmark::Counter (kHostBlock / sampleRate * 1.0e6);
    state.counters["sounding"] = benchmark::Counter (engine->countSoundingVoices());
}
} // namespace

BENCHMARK (renderChord)
    ->ArgNames ({ "voices", "worst", "rate" })
    ->ArgsProduct ({ { 1, 8, 32 }, { defaultPatch, worstCasePatch }, { 44100, 48000, 96000 } })
    ->Unit (benchmark::kMicrosecond);
