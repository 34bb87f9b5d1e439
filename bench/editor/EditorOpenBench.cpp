// Opening the synthesizer's editor as a host does (createEditorIfNeeded on a processor made by
// the plug-in's own factory) over the generated resources folder, on screen, until every image
// control of the synth panel shows its picture: no control still loading frames, each with a
// picture and laid out at a non-zero size, and the backdrop, the panel picture, the display's
// glass and the keyboard's key pictures arrived.
//
// - BM_FirstEditorOfProcess: the first editor of a fresh process (nothing decoded yet, so it
//   must run alone: `--benchmark_filter=BM_FirstEditorOfProcess`; it refuses to run otherwise).
// - BM_SecondEditorOfProcessor: an editor of a processor whose first editor was closed.
// - BM_SecondProcessorEditor: a second processor and its editor while the first processor's
//   editor is open, as a host with two instances of the synth.
//
// The iteration time is wall time from createEditorIfNeeded to the panel being drawn. Counters:
// - constructMs: the part of it spent inside createEditorIfNeeded;
// - longestGapMs: the longest interval between two ticks of a 60 Hz timer running on the
//   message thread while the editor opens and loads (includes the construction, since the
//   timer cannot tick during it); what a user sees as the keyboard or a knob freezing;
// - addedHeapMB: heap in use (mallinfo2: small blocks plus mapped blocks, every arena) added
//   by what the benchmark opens, measured once it is drawn; addedRssMB the same from
//   /proc/self/statm (it also counts shared libraries paged in and freed memory not given back);
// - decodedMB / addedDecodedMB and decodes / addedDecodes: pixel bytes and frame sets of the
//   shared frame cache, in total or added by the second processor or the editor opened again.
#include "editor/factory/QuorlinEditorFactory.h"
#include "editor/frame/PluginEditorBase.h"
#include "editor/frame/QuorlinAudioProcessorEditor.h"
#include "editor/panel/MainComponent.h"
#include "editor/panel/QuorlinMainComponent.h"
#include "plugin_core/presets/ResourceLocator.h"
#include "plugin_core/processor/AnalogPluginProcessor.h"
#include "tools/resource_generator/ResourceGenerator.h"
#include "ui_kit/controls/ResizableImageComponent.h"
#include "ui_kit/description/GuiXmlParser.h"
#include "ui_kit/description/SharedFrameCache.h"
#include "tests/support/MessageLoop.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <fstream>
#include <memory>

#include <malloc.h>
#include <unistd.h>

namespace
{
constexpr double kBytesPerMB = 1024.0 * 1024.0;
constexpr int kLoadTimeoutMs = 20000;

double heapMB()
{
    const auto info = ::mallinfo2();
    return (double)(info.uordblks + info.hblkhd) / kBytesPerMB;
}

double residentMB()
{
    std::ifstream statm ("/proc/self/statm");
    long total = 0, resident = 0;
    statm >> total >> resident;
    return (double)resident * (double)::sysconf (_SC_PAGESIZE) / kBytesPerMB;
}

double decodedMB()
{
    return (double)SharedFrameCache::getLiveBytes() / kBytesPerMB;
}

/** The generated resources folder, made once per run and removed at exit. */
struct OpenBenchResources
{
    OpenBenchResources()
    {
        const auto resources =
            root.getChildFile ("Kestrovan").getChildFile ("Quorlin").getChildFile ("Resources");
        ResourceGenerator generator (resources);
        isComplete = resources.createDirectory() && generator.generateAll();
    }

    ~OpenBenchResources() { root.deleteRecursively(); }

    static OpenBenchResources& get()
    {
        static OpenBenchResources folder;
        return folder;
    }

    void use() const { ResourceLocator::setResourcesRootForTesting (root); }

    juce::ScopedJuceInitialiser_GUI framework;
    juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("quorlin-open-bench", {}, false);
    bool isComplete = false;
};

/** Records the longest wall-clock interval between its 60 Hz ticks since start(). */
class GapTimer : private juce::Timer
{
public:
    void start()
    {
        longest = 0.0;
        last = juce::Time::getMillisecondCounterHiRes();
        startTimerHz (60);
    }

    /** Stops and returns the longest gap, counting the one up to now. */
    double stop()
    {
        stopTimer();
        tick();
        return longest;
    }

private:
    void timerCallback() override { tick(); }

    void tick()
    {
        const auto now = juce::Time::getMillisecondCounterHiRes();
        longest = juce::jmax (longest, now - last);
        last = now;
    }

    double last = 0.0;
    double longest = 0.0;
};

bool isDrawn (const MainComponent& panel)
{
    // The panel picture and the keyboard's key pictures arrive from loaders too.
    if (const auto* synthPanel = dynamic_cast<const QuorlinMainComponent*> (&panel))
        if (synthPanel->isLoadingPictures() || !synthPanel->getBackgroundPicture().isValid())
            return false;

    for (const auto* control : panel.getControls())
    {
        const auto style = control->getStyle();
        const auto loads = style == GuiXmlParser::imageSlider || style == GuiXmlParser::imageFader ||
                           style == GuiXmlParser::imageButton;
        if (loads &&
            (control->isLoadingFrames() || !control->getCurrentImage().isValid() || control->getWidth() <= 0))
            return false;
    }
    return true;
}

struct OpenedEditor
{
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    double constructMs = 0.0;
    double readyMs = 0.0;
    double longestGapMs = 0.0;
    bool drawn = false;
};

/** Opens the processor's editor on screen and runs the message loop until its panel is drawn. */
OpenedEditor openUntilDrawn (juce::AudioProcessor& processor)
{
    OpenedEditor opened;
    GapTimer gaps;
    gaps.start();

    const auto start = juce::Time::getMillisecondCounterHiRes();
    opened.editor.reset (processor.createEditorIfNeeded());
    opened.constructMs = juce::Time::getMillisecondCounterHiRes() - start;

    auto* base = dynamic_cast<KQPluginCore::PluginEditorBase*> (opened.editor.get());
    if (base == nullptr)
    {
        gaps.stop();
        return opened;
    }
    base->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    base->setVisible (true);

    auto& panel = base->getMainComponent();
    // The backdrop comes from a loader too.
    const auto* synthEditor = dynamic_cast<const QuorlinAudioProcessorEditor*> (base);
    const auto backdropShown = [synthEditor]
    { return synthEditor == nullptr || !synthEditor->isLoadingPictures(); };
    while (!(opened.drawn = isDrawn (panel) && backdropShown()) &&
           juce::Time::getMillisecondCounterHiRes() - start < kLoadTimeoutMs)
        quorlin::test::runDispatchLoopUntil (1);

    opened.readyMs = juce::Time::getMillisecondCounterHiRes() - start;
    opened.longestGapMs = gaps.stop();
    return opened;
}

void settle()
{
    quorlin::test::runDispatchLoopUntil (100);
}

bool prepare (benchmark::State& state)
{
    auto& resources = OpenBenchResources::get();
    if (!resources.isComplete)
    {
        state.SkipWithError ("the resources folder could not be generated");
        return false;
    }
    resources.use();
    return true;
}

void BM_FirstEditorOfProcess (benchmark::State& state)
{
    if (SharedFrameCache::getNumDecodes() != 0)
        return state.SkipWithError ("not the first editor of the process: run this benchmark alone");
    if (!prepare (state))
        return;

    auto processor = QuorlinEditorFactory::createProcessor();
    settle();
    const auto heapBefore = heapMB();
    const auto rssBefore = residentMB();

    for (auto _ : state)
    {
        auto opened = openUntilDrawn (*processor);
        if (!opened.drawn)
            return state.SkipWithError ("the panel was not drawn in time");
        state.SetIterationTime (opened.readyMs / 1000.0);
        state.counters["constructMs"] = opened.constructMs;
        state.counters["longestGapMs"] = opened.longestGapMs;
        state.counters["addedHeapMB"] = heapMB() - heapBefore;
        state.counters["addedRssMB"] = residentMB() - rssBefore;
        state.counters["decodedMB"] = decodedMB();
        state.counters["decodes"] = (double)SharedFrameCache::getNumDecodes();
        opened.editor.reset();
    }
    settle();
    ResourceLocator::setResourcesRootForTesting ({});
}
BENCHMARK (BM_FirstEditorOfProcess)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (1);

void BM_SecondEditorOfProcessor (benchmark::State& state)
{
    if (!prepare (state))
        return;

    auto processor = QuorlinEditorFactory::createProcessor();
    openUntilDrawn (*processor).editor.reset();
    settle();

    double constructMs = 0.0, longestGapMs = 0.0;
    std::int64_t addedDecodes = 0;
    for (auto _ : state)
    {
        const auto decodesBefore = SharedFrameCache::getNumDecodes();
        auto opened = openUntilDrawn (*processor);
        addedDecodes = juce::jmax (addedDecodes, SharedFrameCache::getNumDecodes() - decodesBefore);
        if (!opened.drawn)
            return state.SkipWithError ("the panel was not drawn in time");
        state.SetIterationTime (opened.readyMs / 1000.0);
        constructMs = juce::jmax (constructMs, opened.constructMs);
        longestGapMs = juce::jmax (longestGapMs, opened.longestGapMs);
        opened.editor.reset();
        settle();
    }
    state.counters["constructMs"] = constructMs;
    state.counters["longestGapMs"] = longestGapMs;
    state.counters["addedDecodes"] = (double)addedDecodes;
    ResourceLocator::setResourcesRootForTesting ({});
}
BENCHMARK (BM_SecondEditorOfProcessor)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (5);

void BM_SecondProcessorEditor (benchmark::State& state)
{
    if (!prepare (state))
        return;

    auto first = QuorlinEditorFactory::createProcessor();
    auto firstEditor = openUntilDrawn (*first);
    settle();

    for (auto _ : state)
    {
        const auto heapBefore = heapMB();
        const auto rssBefore = residentMB();
        const auto decodedBefore = decodedMB();
        const auto decodesBefore = SharedFrameCache::getNumDecodes();

        auto second = QuorlinEditorFactory::createProcessor();
        const auto processorHeap = heapMB() - heapBefore;
        auto opened = openUntilDrawn (*second);
        if (!opened.drawn)
            return state.SkipWithError ("the panel was not drawn in time");
        state.SetIterationTime (opened.readyMs / 1000.0);
        state.counters["constructMs"] = opened.constructMs;
        state.counters["longestGapMs"] = opened.longestGapMs;
        state.counters["processorHeapMB"] = processorHeap;
        state.counters["addedHeapMB"] = heapMB() - heapBefore;
        state.counters["addedRssMB"] = residentMB() - rssBefore;
        state.counters["addedDecodedMB"] = decodedMB() - decodedBefore;
        state.counters["addedDecodes"] = (double)(SharedFrameCache::getNumDecodes() - decodesBefore);

        opened.editor.reset();
        second.reset();
        settle();
    }
    firstEditor.editor.reset();
    settle();
    ResourceLocator::setResourcesRootForTesting ({});
}
BENCHMARK (BM_SecondProcessorEditor)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (1);
} // namespace
