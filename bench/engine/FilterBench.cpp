#include "engine/dsp/FilterSection.h"
#include "engine/dsp/MultimodeFilter.h"

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cmath>
#include <vector>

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

// Many voices' filters per 64-sample call, run side by side as the engine runs them: the first
// argument is the number of filters (soft input saturation, linear stages, as in a section),
// the second whether their cutoffs glide (1) or hold (0). Items are filter samples.
void filterBatchCall (benchmark::State& state)
{
    juce::FloatVectorOperations::disableDenormalisedNumberSupport (true);

    const int numFilters = int (state.range (0));
    const bool isGliding = state.range (1) != 0;
    std::vector<MultimodeFilter> filters (std::size_t (numFilters), MultimodeFilter{});
    std::vector<std::array<float, MultimodeFilter::kBlockSize>> blocks (filters.size());
    for (std::size_t n = 0; n < filters.size(); ++n)
    {
        filters[n].prepare (kFilterRate);
        filters[n].setMode (4);
        filters[n].setResonance (2.4f);
        filters[n].setInputDrive (2.0f);
        filters[n].setCutoff (300.0f + 100.0f * float (n));
        filters[n].reset();
    }

    const auto source = sawBlock();
    MultimodeFilter::Batch batch;
    float sweep = 1.0f;
    for (auto _ : state)
    {
        sweep = sweep > 4.0f ? 1.0f : sweep * 1.01f;
        for (std::size_t n = 0; n < filters.size(); ++n)
        {
            if (isGliding)
                filters[n].setCutoff ((300.0f + 100.0f * float (n)) * sweep);
            blocks[n] = source;
            batch.add (filters[n], blocks[n].data(), blocks[n].data());
        }
        batch.run();
        benchmark::DoNotOptimize (blocks.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * numFilters * MultimodeFilter::kBlockSize);
}
} // namespace

BENCHMARK (filterBatchCall)->ArgsProduct ({{1, 4, 12, 32, 96}, {0, 1}});
BENCHMARK (filterSectionCall)->Arg (1)->Arg (3)->Arg (5)->Arg (7)->Arg (10);
BENCHMARK (noiseFilterCall);
