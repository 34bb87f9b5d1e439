#include "engine/dsp/FilterSection.h"
#include "engine/dsp/MultimodeFilter.h"

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cmath>

namespace
{
constexpr float kFilterRate = 88200.0f;

std::array<float, MultimodeFilter::kBlockSize> sawBlock()
{
    std::array<float, MultimodeFilter::kBlockSize> block{};
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = 2.0f * float (i) / float (block.size()) - 1.0f;
    return block;
}

// One filter section per 64-sample call, as a voice runs it once per 32-sample engine
// block, with the cutoff moving every call the way an envelope moves it. The argument is
// the section's mode value: 1 low-pass, 3 band-pass, 5 notch, 7 high-pass (one ladder each),
// 10 formant (three ladders).
void filterSectionCall (benchmark::State& state)
{
    juce::FloatVectorOperations::disableDenormalisedNumberSupport (true); // as the processor's audio block

    FilterSection section;
    section.prepare (kFilterRate);
    section.reset();

    FilterSection::Settings settings;
    settings.modeValue = float (state.range (0));
    settings.driveValue = 2.0f;
    settings.resonance = 0.6f;
    settings.frequencyNorm = 0.5f;

    const auto source = sawBlock();
    auto block = source;
    float cutoffHz = 200.0f;
    for (auto _ : state)
    {
        cutoffHz = cutoffHz > 15000.0f ? 200.0f : cutoffHz * 1.01f;
        settings.cutoffHz = cutoffHz;
        block = source;
        section.process (block.data(), settings);
        benchmark::DoNotOptimize (block.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * MultimodeFilter::kBlockSize);
}

// The voice's noise-colour filter: a 6 dB low-pass without saturation.
void noiseFilterCall (benchmark::State& state)
{
    juce::FloatVectorOperations::disableDenormalisedNumberSupport (true);

    MultimodeFilter filter;
    filter.prepare (kFilterRate);
    filter.setMode (1);
    filter.setResonance (0.0f);
    filter.setInputDrive (0.0f);
    filter.setCutoff (682.0f);
    filter.reset();

    const auto source = sawBlock();
    auto block = source;
    for (auto _ : state)
    {
        block = source;
        filter.process (block.data(), block.data());
        benchmark::DoNotOptimize (block.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * MultimodeFilter::kBlockSize);
}
} // namespace

BENCHMARK (filterSectionCall)->Arg (1)->Arg (3)->Arg (5)->Arg (7)->Arg (10);
BENCHMARK (noiseFilterCall);
