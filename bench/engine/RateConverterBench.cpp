/*
 * Times converting one 32-sample engine sub-block at 44.1 kHz to a host rate of 22,050, 48,000,
 * 96,000 or 192,000 Hz. Each iteration makes one converter call. Items are input samples, and
 * outPerBlock is the average number of output samples per call.
 */
#include "engine/dsp/FastMath.h"
#include "engine/dsp/RateConverter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
// One engine sub-block (32 samples at 44.1 kHz) converted to the host rate, the
// way the engine calls it once per channel.
void convertSubBlock (benchmark::State& state)
{
    const double hostRate = double (state.range (0));
    // Above 44.1 kHz the ratio is host over engine (48000 gives about 1.088); otherwise it is the
    // negative of engine over host (22050 gives -2.0).
    const float ratio = hostRate > 44100.0 ? float (hostRate / 44100.0) : float (-44100.0 / hostRate);
    // At 96000 Hz this is ceil(69.66) + 1 = 71 output slots.
    const int capacity = int (FastMath::ceil (float (32.0 * hostRate / 44100.0))) + 1;

    RateConverter converter;
    converter.design (ratio);
    converter.reset();

    std::vector<float> input (32);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = std::sin (0.3f * float (i));
    std::vector<float> output (size_t (capacity) + 1);

    long produced = 0;
    for (auto _ : state)
    {
        // Both counts go in by pointer and outCount is read back as the number produced, so they
        // are reset before every call.
        int inCount = 32;
        int outCount = capacity;
        converter.process (input.data(), output.data(), &inCount, &outCount);
        produced += outCount;
        benchmark::DoNotOptimize (output.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * 32);
    state.counters["outPerBlock"] = double (produced) / double (state.iterations());
}
} // namespace

BENCHMARK (convertSubBlock)->Arg (22050)->Arg (48000)->Arg (96000)->Arg (192000);
