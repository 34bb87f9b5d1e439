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

// Both paths of every voice per sub-block, four decimators to a vector as the engine runs
// them; the argument is the number of decimators. Items are input samples.
void decimateBatch (benchmark::State& state)
{
    const int numDecimators = int (state.range (0));
    std::vector<Decimator> decimators (static_cast<std::size_t> (numDecimators));
    for (auto& d : decimators)
        d.init();

    std::vector<float> input (64);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = std::sin (0.2f * float (i));
    std::vector<float> outputs (decimators.size() * 32);

    Decimator::Batch batch;
    for (auto _ : state)
    {
        for (std::size_t n = 0; n < decimators.size(); ++n)
            batch.add (decimators[n], input.data(), outputs.data() + 32 * n);
        batch.run();
        benchmark::DoNotOptimize (outputs.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * numDecimators * 64);
}
} // namespace

BENCHMARK (decimateSubBlock);
BENCHMARK (decimateBatch)->Arg (4)->Arg (64);
