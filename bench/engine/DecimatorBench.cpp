#include "engine/dsp/Decimator.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
// One voice path per sub-block: 64 samples at 88.2 kHz down to 32 at 44.1 kHz.
void decimateSubBlock (benchmark::State& state)
{
    Decimator decimator;
    decimator.init();
    decimator.reset();

    std::vector<float> input (64);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = std::sin (0.2f * float (i));
    std::vector<float> output (32);

    for (auto _ : state)
    {
        decimator.process (input.data(), output.data(), 64);
        benchmark::DoNotOptimize (output.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * 64);
}
} // namespace

BENCHMARK (decimateSubBlock);
