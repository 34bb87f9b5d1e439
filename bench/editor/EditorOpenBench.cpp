// Opening the synthesizer's editor as a host does, each run in a fresh process (EditorProbe):
// nothing decoded, no font looked up yet, the editor in a real window on the X server, and
// "drawn" meaning a paint of that window showed every control with its picture, the keyboard,
// the display, the panel picture and the backdrop.
//
// The probe runs five times over one generated resources folder; every counter is given as the
// best (_best) and the median (_med) of the five. Times are from createEditorIfNeeded.
//
// - BM_FirstEditorInFreshProcess: constructMs (inside createEditorIfNeeded), firstPaintMs (the
//   window's first paint), drawnMs (the first paint showing everything; the iteration time is
//   its median), partialPaints (paints that showed the synth panel with pictures missing, that
//   is pop-in; a paint of a deliberate placeholder does not count), stallMs (the longest the
//   message thread kept a posted message waiting from createEditorIfNeeded until 400 ms after
//   drawn), afterLoadStallMs (the same over the 200 ms between loading the plug-in and opening
//   the editor, as a host adding the synth opens it), processorMs (making the processor).
// - BM_EditorOpenedAgain: the same processor's editor, closed and opened again.
// - BM_SecondInstanceEditor: a second processor's editor opened beside the first; addedRssMB
//   and addedHeapMB are what that editor adds to the process.
// - BM_AddRemoveCycles: five times a processor with its editor added and removed again in one
//   process; rssGrowthMB is the resident memory after the fifth removal minus after the first.
#include "bench/editor/EditorProbe.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int kOpenRuns = 5;

const EditorProbe::Figures& openFigures (juce::String& error)
{
    static juce::String failure;
    static const auto figures = EditorProbe::runRepeatedly ("open", kOpenRuns, failure);
    error = failure;
    return figures;
}

/** Runs (once) the opening probes and reports the figures starting with `prefix`. */
const EditorProbe::Figures* reportOpening (benchmark::State& state, const juce::String& prefix)
{
    juce::String error;
    const auto& figures = openFigures (error);
    if (error.isNotEmpty())
    {
        state.SkipWithError (error.toRawUTF8());
        return nullptr;
    }

    for (auto _ : state)
        state.SetIterationTime (EditorProbe::median (figures, prefix + "DrawnMs") / 1000.0);

    EditorProbe::report (state, figures, prefix + "ConstructMs", "constructMs");
    EditorProbe::report (state, figures, prefix + "FirstPaintMs", "firstPaintMs");
    EditorProbe::report (state, figures, prefix + "DrawnMs", "drawnMs");
    EditorProbe::report (state, figures, prefix + "PartialPaints", "partialPaints");
    EditorProbe::report (state, figures, prefix + "StallMs", "stallMs");
    return &figures;
}

void BM_FirstEditorInFreshProcess (benchmark::State& state)
{
    if (const auto* figures = reportOpening (state, "first"))
    {
        EditorProbe::report (state, *figures, "afterLoadStallMs", "afterLoadStallMs");
        EditorProbe::report (state, *figures, "processorMs", "processorMs");
    }
}
BENCHMARK (BM_FirstEditorInFreshProcess)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (1);

void BM_EditorOpenedAgain (benchmark::State& state)
{
    reportOpening (state, "reopen");
}
BENCHMARK (BM_EditorOpenedAgain)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (1);

void BM_SecondInstanceEditor (benchmark::State& state)
{
    if (const auto* figures = reportOpening (state, "second"))
    {
        EditorProbe::report (state, *figures, "secondEditorRssMB", "addedRssMB");
        EditorProbe::report (state, *figures, "secondEditorHeapMB", "addedHeapMB");
    }
}
BENCHMARK (BM_SecondInstanceEditor)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (1);

void BM_AddRemoveCycles (benchmark::State& state)
{
    juce::String error;
    const auto figures = EditorProbe::runRepeatedly ("cycles", kOpenRuns, error);
    if (error.isNotEmpty())
        return state.SkipWithError (error.toRawUTF8());

    for (auto _ : state)
        benchmark::DoNotOptimize (figures.size());

    EditorProbe::report (state, figures, "rssAfterRemoval1MB", "rssFirstRemovalMB");
    EditorProbe::report (state, figures, "rssAfterRemoval5MB", "rssFifthRemovalMB");
    EditorProbe::report (state, figures, "rssGrowthMB", "rssGrowthMB");
}
BENCHMARK (BM_AddRemoveCycles)->Unit (benchmark::kMillisecond)->Iterations (1);
} // namespace
