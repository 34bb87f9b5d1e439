// The synthesizer's editor over the generated resources folder, on a processor whose first
// editor has already been opened (the knobs' frames are in the shared cache, as for every
// editor after the first of a session):
//
// - BM_EditorOpen: building the editor (synth panel, header, browser, save form) and sizing it
//   for the display, then deleting it; what a host's "open editor" costs on the message thread
//   before the first paint.
// - BM_EditorRelayout: one layout of the whole editor in the MIDI-learn view, alternating
//   between two sizes as a corner drag does; the panel's controls rescale their pictures.
#include "bench/editor/EditorBenchSupport.h"
#include "editor/frame/QuorlinAudioProcessorEditor.h"
#include "plugin_core/Constants.h"
#include "plugin_core/processor/AnalogPluginProcessor.h"
#include "tests/support/MessageLoop.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace
{
void runMessageLoop (int milliseconds)
{
    quorlin::test::runDispatchLoopUntil (milliseconds);
}

/** A processor whose first editor was opened and its pictures loaded. */
std::unique_ptr<AnalogPluginProcessor> makeWarmProcessor()
{
    auto processor = std::make_unique<AnalogPluginProcessor>();
    {
        QuorlinAudioProcessorEditor first (*processor);
        runMessageLoop (2000); // the knobs' loader threads finish and hand their frames over
    }
    runMessageLoop (50);
    return processor;
}

void BM_EditorOpen (benchmark::State& state)
{
    EditorBench::UsingGeneratedResources resources;
    if (!resources.isComplete())
        return state.SkipWithError ("the resources folder could not be generated");
    auto processor = makeWarmProcessor();

    for (auto _ : state)
    {
        auto editor = std::make_unique<QuorlinAudioProcessorEditor> (*processor);
        benchmark::DoNotOptimize (editor->getWidth());
        editor.reset();
    }

    runMessageLoop (50);
}
BENCHMARK (BM_EditorOpen)->Unit (benchmark::kMillisecond);

void BM_EditorRelayout (benchmark::State& state)
{
    EditorBench::UsingGeneratedResources resources;
    if (!resources.isComplete())
        return state.SkipWithError ("the resources folder could not be generated");
    auto processor = makeWarmProcessor();
    QuorlinAudioProcessorEditor editor (*processor);
    editor.actionListenerCallback (KQConstants::guiStatePrefix + KQConstants::guiStateMidiMapping.toString());

    bool wide = false;
    for (auto _ : state)
    {
        wide = !wide;
        editor.setSize (wide ? 1728 : 1600, wide ? 768 : 720);
    }

    runMessageLoop (50);
}
BENCHMARK (BM_EditorRelayout)->Unit (benchmark::kMicrosecond);
} // namespace
