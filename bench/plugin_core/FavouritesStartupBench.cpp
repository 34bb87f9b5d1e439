// Building a processor over the generated resources folder (27 factory presets) while the user's
// favourites file holds 0, 20,000 or 60,000 entries of the form "Preset 12345|User;" (18 bytes
// each, presets the library does not list, as a file grown over years or merged from machines
// leaves them). This is what a host pays for each added instance and the standalone program at
// start-up; it must grow with the file's size, not with its square. The processor's destruction
// is timed too: it must not rewrite the file.
#include "bench/editor/EditorBenchSupport.h"
#include "plugin_core/presets/ResourceLocator.h"
#include "plugin_core/processor/AnalogPluginProcessor.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
juce::File favouritesFile()
{
    return ResourceLocator::getInstance().getUserDataFolder().getChildFile ("Presets").getChildFile (
        "Favorites");
}

void writeFavourites (int count)
{
    juce::MemoryOutputStream text;
    for (int i = 0; i < count; ++i)
        text << "Preset " << juce::String (i).paddedLeft ('0', 5) << "|User;";

    const auto file = favouritesFile();
    (void)file.getParentDirectory().createDirectory();
    (void)file.replaceWithData (text.getData(), text.getDataSize());
}

void BM_ProcessorWithFavourites (benchmark::State& state)
{
    EditorBench::UsingGeneratedResources resources;
    if (!resources.isComplete())
        return state.SkipWithError ("the resources folder could not be generated");

    ResourceLocator::getInstance().setNames ("Kestrovan", "Quorlin");
    writeFavourites ((int)state.range (0));
    const auto bytes = favouritesFile().getSize();

    for (auto _ : state)
    {
        auto processor = std::make_unique<AnalogPluginProcessor>();
        benchmark::DoNotOptimize (processor->getFavourites().size());
        processor.reset();
    }

    state.counters["file_bytes"] = (double)bytes;
    state.counters["bytes_kept"] = (double)favouritesFile().getSize();
    favouritesFile().deleteFile();
}
BENCHMARK (BM_ProcessorWithFavourites)
    ->Arg (0)
    ->Arg (20000)
    ->Arg (60000)
    ->Unit (benchmark::kMillisecond)
    ->Iterations (3);
} // namespace
