// The synth's editor as a host sees it: the built Quorlin.vst3 hosted through the framework's VST3
// hosting in fresh processes (HostedEditorProbe), each figure beside the same figure for the
// baseline module (bench/editor/baseline: a plain framework editor of the same size, built on the
// same framework library), measured in the same run, the two probes taking turns.
//
// Every figure is given as the best (_best, the smallest) and the median (_med) of the runs
// (QUORLIN_BENCH_RUNS, default 5); the baseline's counters start with "base_". load1_start and
// load1_end are the machine's one-minute load average before and after. The module measured is
// the one built here, or the bundle QUORLIN_BENCH_VST3 names (to measure another build).
//
// - BM_HostedFirstEditor: the first editor of a fresh host process, a second after the
//   processor was made and prepared: openGapMs (the host's longest freeze, 60 Hz timer, from
//   createEditor to 500 ms after drawn), createEditorMs, drawnMs (the screen showing all of
//   it), placeholderMs/placeholderFrames (its header over a panel not drawn yet),
//   splashAfterEditorMs, editorHeapMB/editorAnonMB/editorRssMB (added by the open editor: heap in
//   use; anonymous memory, the heap's pages and pictures mapped on their own; resident memory),
//   instanceHeapMB (held by the processor before), idleGapMs, settleGapMs.
// - BM_HostedAddRemoveCycles: eight times an instance added with its editor and removed in one
//   process: rss1MB/rss5MB/rss8MB, heap5MB and anon5MB against before the first.
// - BM_HostedCornerDrag: the open editor's corner dragged by the X server's pointer, 60 moves
//   25 ms apart: dragGapMs, dragCores (whole process), msgThreadCores, resizesFollowed,
//   finalSizeLagMs, settledMs, settleGapMs.
// - BM_HostedShrinkSteps: the host resizing the open editor in 60 steps 25 ms apart; the same.
#include "bench/editor/EditorProbe.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
constexpr int kDefaultRuns = 5;

int numRuns()
{
    const auto* given = std::getenv ("QUORLIN_BENCH_RUNS");
    const auto runs = given != nullptr ? std::atoi (given) : kDefaultRuns;
    return runs > 0 ? runs : kDefaultRuns;
}

juce::File quorlinModule()
{
    if (const auto* given = std::getenv ("QUORLIN_BENCH_VST3"))
        return juce::File (juce::String (given));
    // The binary sits in Quorlin.vst3/Contents/<architecture>/.
    return juce::File (QUORLIN_VST3_BINARY_DIR).getParentDirectory().getParentDirectory();
}

juce::File baselineModule()
{
    return juce::File (QUORLIN_BASELINE_VST3_BINARY_DIR).getParentDirectory().getParentDirectory();
}

double loadAverage()
{
    double loads[1] = {-1.0};
    return ::getloadavg (loads, 1) == 1 ? loads[0] : -1.0;
}

struct BothModules
{
    EditorProbe::Figures quorlin;
    EditorProbe::Figures baseline;
};

/** Runs the probe of `mode` over both modules in turns; error set when a run failed. */
BothModules runBoth (const juce::String& mode, juce::String& error)
{
    BothModules figures;
    for (int run = 0; run < numRuns() && error.isEmpty(); ++run)
        for (auto* target : {&figures.quorlin, &figures.baseline})
        {
            const auto module = target == &figures.quorlin ? quorlinModule() : baselineModule();
            const auto once = EditorProbe::runRepeatedly (mode, 1, error, {module.getFullPathName()});
            if (error.isNotEmpty())
                break;
            for (const auto& [name, values] : once)
                (*target)[name].insert ((*target)[name].end(), values.begin(), values.end());
        }
    return figures;
}

/** Runs the mode and reports each figure with its counter name, for both modules. */
void measure (benchmark::State& state, const juce::String& mode,
              std::initializer_list<std::pair<const char*, const char*>> figureCounters)
{
    state.counters["load1_start"] = loadAverage();
    juce::String error;
    const auto figures = runBoth (mode, error);
    state.counters["load1_end"] = loadAverage();
    if (error.isNotEmpty())
        return state.SkipWithError (error.toRawUTF8());

    for (auto _ : state)
        benchmark::DoNotOptimize (figures.quorlin.size());

    for (const auto& [figure, counter] : figureCounters)
    {
        EditorProbe::report (state, figures.quorlin, figure, counter);
        EditorProbe::report (state, figures.baseline, figure, (std::string ("base_") + counter).c_str());
    }
}

void BM_HostedFirstEditor (benchmark::State& state)
{
    measure (state, "hosted-open",
             {{"openGapMs", "openGapMs"},
              {"createEditorMs", "createEditorMs"},
              {"drawnMs", "drawnMs"},
              {"placeholderMs", "placeholderMs"},
              {"placeholderFrames", "placeholderFrames"},
              {"splashAfterEditorMs", "splashAfterEditorMs"},
              {"editorHeapMB", "editorHeapMB"},
              {"editorAnonMB", "editorAnonMB"},
              {"editorRssMB", "editorRssMB"},
              {"instanceHeapMB", "instanceHeapMB"},
              {"idleGapMs", "idleGapMs"},
              {"settleGapMs", "settleGapMs"}});
}
BENCHMARK (BM_HostedFirstEditor)->Unit (benchmark::kMillisecond)->Iterations (1);

void BM_HostedAddRemoveCycles (benchmark::State& state)
{
    measure (state, "hosted-cycles",
             {{"rssAfterCycle1MB", "rss1MB"},
              {"rssAfterCycle5MB", "rss5MB"},
              {"rssAfterCycle8MB", "rss8MB"},
              {"heapAfterCycle5MB", "heap5MB"},
              {"anonAfterCycle5MB", "anon5MB"}});
}
BENCHMARK (BM_HostedAddRemoveCycles)->Unit (benchmark::kMillisecond)->Iterations (1);

void resizingFigures (benchmark::State& state, const juce::String& mode)
{
    measure (state, mode,
             {{"dragGapMs", "dragGapMs"},
              {"dragCores", "dragCores"},
              {"dragMessageThreadCores", "msgThreadCores"},
              {"resizesFollowed", "resizesFollowed"},
              {"finalSizeLagMs", "finalSizeLagMs"},
              {"settledMs", "settledMs"},
              {"settleGapMs", "settleGapMs"}});
}

void BM_HostedCornerDrag (benchmark::State& state)
{
    resizingFigures (state, "hosted-drag");
}
BENCHMARK (BM_HostedCornerDrag)->Unit (benchmark::kMillisecond)->Iterations (1);

void BM_HostedShrinkSteps (benchmark::State& state)
{
    resizingFigures (state, "hosted-shrink");
}
BENCHMARK (BM_HostedShrinkSteps)->Unit (benchmark::kMillisecond)->Iterations (1);
} // namespace
