// Drawing the synthesizer's editor once it is open: the editor (1728 x 768, the size a 1920 x
// 1080 screen gives it, so the 2x pictures are shown) in a host's window on the X server, every
// picture drawn, over the generated resources folder.
//
// Per repaint, in this process, CPU time of the message thread (the CPU column): the repaint
// asked for, then the loop run until the window's peer has painted it and put it on screen.
// - BM_RepaintWholeEditor: the whole window.
// - BM_RepaintKnobTurn: a knob moved by one step (value, frame, picture) and repainted.
// - BM_RepaintKeyboardStep: one step of a glissando: a note off and the next note on, both keys
//   repainted.
//
// In fresh processes (EditorProbe), the message loop blocking as a host's does, best (_best) and
// median (_med) of five runs:
// - BM_KnobDragCpuShare, BM_GlissandoCpuShare: guiCpuPercent, the share of a core the message
//   thread used while, for three seconds, the mouse (60 events a second through the window's
//   peer) dragged a knob up and down or glided over the keyboard's keys.
// - BM_IdleWakeups: nothing changing for three seconds. wakeupsPerSecond: the message thread's
//   wake-ups with the editor open minus those with an empty window of its size on the same
//   processor (the processor's own timers and the window system's are not counted; medians of
//   each); emptyWindowWakeupsPerSecond those; paintedPixelsPerSecond what the editor repainted.
#include "bench/editor/EditorBenchSupport.h"
#include "bench/editor/EditorProbe.h"
#include "editor/factory/QuorlinEditorFactory.h"
#include "editor/frame/QuorlinAudioProcessorEditor.h"
#include "editor/panel/QuorlinMainComponent.h"
#include "ui_kit/controls/ResizableImageComponent.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace
{
constexpr int kEditorWidth = 1728;
constexpr int kEditorHeight = 768;
constexpr double kDrawTimeoutMs = 30000.0;
constexpr double kPaintTimeoutMs = 5000.0;
constexpr int kDrawingRuns = 5;
const juce::String kKnobParameter ("Filter1 Frequency");

/** An editor on a fresh processor, in a window, with every picture drawn. */
struct DrawnEditor
{
    DrawnEditor()
    {
        if (!resources.isComplete())
            return;
        processor = QuorlinEditorFactory::createProcessor();
        editor = std::make_unique<QuorlinAudioProcessorEditor> (*processor);
        editor->setSize (kEditorWidth, kEditorHeight);
        window = std::make_unique<EditorBench::HostWindow> (*editor);
        isDrawn = EditorBench::runUntil (
            [this]
            {
                return EditorBench::classify (*editor) == EditorBench::PanelState::complete &&
                       window->getPeer() != nullptr && window->getNumPaints() > 0;
            },
            kDrawTimeoutMs);
        // The last pictures' repaints.
        EditorBench::runFor (200);
    }

    ~DrawnEditor()
    {
        window.reset();
        editor.reset();
        processor.reset();
        EditorBench::runFor (50);
    }

    /** Runs the loop until the window has painted what is waiting to be painted. */
    void paintNow()
    {
        const auto before = window->getNumPaints();
        EditorBench::runUntil ([this, before] { return window->getNumPaints() > before; }, kPaintTimeoutMs);
    }

    QuorlinMainComponent& panel() { return dynamic_cast<QuorlinMainComponent&> (editor->getMainComponent()); }

    EditorBench::UsingGeneratedResources resources;
    std::unique_ptr<AnalogPluginProcessor> processor;
    std::unique_ptr<QuorlinAudioProcessorEditor> editor;
    std::unique_ptr<EditorBench::HostWindow> window;
    bool isDrawn = false;
};

void BM_RepaintWholeEditor (benchmark::State& state)
{
    DrawnEditor fixture;
    if (!fixture.isDrawn)
        return state.SkipWithError ("the editor was not drawn");
    for (auto _ : state)
    {
        fixture.window->repaint();
        fixture.paintNow();
    }
}
BENCHMARK (BM_RepaintWholeEditor)->Unit (benchmark::kMillisecond);

void BM_RepaintKnobTurn (benchmark::State& state)
{
    DrawnEditor fixture;
    if (!fixture.isDrawn)
        return state.SkipWithError ("the editor was not drawn");
    auto& knob = *fixture.panel().findControl (kKnobParameter)->getSlider();
    const auto step = (knob.getMaximum() - knob.getMinimum()) / 64.0;
    int n = 0;
    for (auto _ : state)
    {
        knob.setValue (knob.getMinimum() + step * (n++ % 64), juce::sendNotificationSync);
        fixture.paintNow();
    }
}
BENCHMARK (BM_RepaintKnobTurn)->Unit (benchmark::kMillisecond);

void BM_RepaintKeyboardStep (benchmark::State& state)
{
    DrawnEditor fixture;
    if (!fixture.isDrawn)
        return state.SkipWithError ("the editor was not drawn");
    auto& keyboardState = fixture.processor->getKeyboardState();
    auto& keyboard = fixture.panel().getKeyboard();
    int note = KQMidiKeyboardComp::kLowestNote;
    for (auto _ : state)
    {
        const auto next = note == KQMidiKeyboardComp::kHighestNote ? KQMidiKeyboardComp::kLowestNote : note + 1;
        keyboardState.noteOff (1, note, 0.0f);
        keyboardState.noteOn (1, next, 1.0f);
        note = next;
        keyboard.timerCallback(); // the keyboard's own check for changed keys
        fixture.paintNow();
    }
    keyboardState.allNotesOff (1);
}
BENCHMARK (BM_RepaintKeyboardStep)->Unit (benchmark::kMillisecond);

/** Runs the probe of `mode` five times and reports its share of a core. */
void reportShare (benchmark::State& state, const char* mode)
{
    juce::String error;
    const auto figures = EditorProbe::runRepeatedly (mode, kDrawingRuns, error);
    if (error.isNotEmpty())
        return state.SkipWithError (error.toRawUTF8());
    for (auto _ : state)
        benchmark::DoNotOptimize (figures.size());
    EditorProbe::report (state, figures, "guiCpuPercent", "guiCpuPercent");
}

void BM_KnobDragCpuShare (benchmark::State& state)
{
    reportShare (state, "knob-drag");
}
BENCHMARK (BM_KnobDragCpuShare)->Unit (benchmark::kMillisecond)->Iterations (1);

void BM_GlissandoCpuShare (benchmark::State& state)
{
    reportShare (state, "glissando");
}
BENCHMARK (BM_GlissandoCpuShare)->Unit (benchmark::kMillisecond)->Iterations (1);

void BM_IdleWakeups (benchmark::State& state)
{
    juce::String error;
    const auto withEditor = EditorProbe::runRepeatedly ("idle", kDrawingRuns, error);
    const auto emptyWindow = error.isEmpty() ? EditorProbe::runRepeatedly ("idle-empty", kDrawingRuns, error)
                                             : EditorProbe::Figures();
    if (error.isNotEmpty())
        return state.SkipWithError (error.toRawUTF8());
    for (auto _ : state)
        benchmark::DoNotOptimize (withEditor.size());

    EditorProbe::report (state, withEditor, "wakeupsPerSecond", "editorWindowWakeupsPerSecond");
    EditorProbe::report (state, emptyWindow, "wakeupsPerSecond", "emptyWindowWakeupsPerSecond");
    EditorProbe::report (state, withEditor, "paintedPixelsPerSecond", "paintedPixelsPerSecond");
    state.counters["wakeupsPerSecond"] = EditorProbe::median (withEditor, "wakeupsPerSecond") -
                                         EditorProbe::median (emptyWindow, "wakeupsPerSecond");
}
BENCHMARK (BM_IdleWakeups)->Unit (benchmark::kMillisecond)->Iterations (1);
} // namespace
