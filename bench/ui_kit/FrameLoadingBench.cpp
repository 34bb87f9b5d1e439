// The synth panel's 84 frame sets over the generated resources folder: how long until every
// knob, fader and button shows its picture, for a first processor of the process and for a
// second one while the first lives, and what the second adds to memory.
//
// Each iteration builds the panel's controls through a fresh registry (a new processor's),
// lays them out once at the editor's default size (1728 x 768 on a 1920 x 1080 screen, which
// shows the 2x pictures) and runs the message loop until every loading control is drawn. The
// pictures' files are in the page cache after the first iteration, as they are for a host
// that opens a second instance.
//
// Counters: decodedMB, the pixel bytes of decoded frames alive in the process (counted by the
// shared frame cache); addedDecodedMB and addedRssMB, what the second processor's panel adds
// to them (RSS from /proc/self/statm, first iteration); longestTurnCpuMs, the most CPU time
// the message thread spent in one turn of its loop while waiting (CPU time, so that a busy
// machine descheduling the thread does not count as work of ours). The panel's construction
// itself is not a turn: it runs before the wait, as in an editor's constructor.
#include "plugin_core/presets/ResourceLocator.h"
#include "tools/resource_generator/ResourceGenerator.h"
#include "ui_kit/controls/ImageControlFactory.h"
#include "ui_kit/controls/ResizableImageComponent.h"
#include "ui_kit/controls/ResourcePictures.h"
#include "ui_kit/description/GuiComponentRegistry.h"
#include "ui_kit/description/GuiXmlParser.h"
#include "ui_kit/description/SharedFrameCache.h"
#include "tests/support/MessageLoop.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <fstream>
#include <map>
#include <memory>

#include <time.h>
#include <unistd.h>

namespace
{
// The panel's design rectangle (its 1x background) and the area it has in a 1728 x 768
// editor: 0.9 of the panel's width and 0.8 of its height.
const juce::Rectangle<float> kDesign (0.0f, 0.0f, 1440.0f, 660.0f);
const juce::Rectangle<float> kEditorArea (86.4f, 60.0f, 1555.2f, 480.0f);

constexpr double kBytesPerMB = 1024.0 * 1024.0;

double residentMB()
{
    std::ifstream statm ("/proc/self/statm");
    long total = 0, resident = 0;
    statm >> total >> resident;
    return (double)resident * (double)::sysconf (_SC_PAGESIZE) / kBytesPerMB;
}

/** The generated resources folder, made once per run and removed at exit. */
struct GeneratedFolder
{
    GeneratedFolder()
    {
        const auto resources =
            root.getChildFile ("Kestrovan").getChildFile ("Quorlin").getChildFile ("Resources");
        ResourceGenerator generator (resources);
        isComplete = resources.createDirectory() && generator.generateAll();
        ResourceLocator::getInstance().setNames ("Kestrovan", "Quorlin");
        ResourceLocator::setResourcesRootForTesting (root);
        ImageControlFactory::install();
    }

    ~GeneratedFolder()
    {
        GuiComponentRegistry::setControlFactory ({});
        ResourceLocator::setResourcesRootForTesting ({});
        root.deleteRecursively();
    }

    static GeneratedFolder& get()
    {
        static GeneratedFolder folder;
        return folder;
    }

    juce::ScopedJuceInitialiser_GUI framework;
    juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("quorlin-frame-bench", {}, false);
    bool isComplete = false;
};

/** One processor's registry and the panel of controls an editor of it makes. */
struct ProcessorPanel
{
    ProcessorPanel()
    {
        GuiXmlParser parser;
        parser.parse();
        registry.setParser (parser);
    }

    /** Builds every control in name order and lays each out once, as the synth panel does. */
    void open()
    {
        for (const auto& [name, record] : registry.getGuiXmlParser().dataMap)
            if (auto* control = registry.createComponent (name, record))
            {
                controls[name].reset (control);
                control->setDesignArea (kDesign);
                control->setCurrentArea (kEditorArea);
                const auto b = control->getScaledBounds();
                control->setScaledBounds (b.getX(), b.getY(), b.getWidth(), b.getHeight());
            }
    }

    bool isDrawn() const
    {
        for (const auto& [name, control] : controls)
        {
            const auto style = control->getStyle();
            const auto loads = style == GuiXmlParser::imageSlider || style == GuiXmlParser::imageFader ||
                               style == GuiXmlParser::imageButton;
            if (loads && (control->isLoadingFrames() || !control->getCurrentImage().isValid() ||
                          control->getWidth() <= 0))
                return false;
        }
        return true;
    }

    /** Runs the message loop until the panel is drawn; returns the most CPU time (ms) one
        turn of it took. */
    double waitUntilDrawn() const
    {
        double longest = 0.0;
        while (!isDrawn())
        {
            const auto start = threadCpuMs();
            quorlin::test::runDispatchLoopUntil (1);
            longest = juce::jmax (longest, threadCpuMs() - start);
        }
        return longest;
    }

    static double threadCpuMs()
    {
        timespec now{};
        ::clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
        return (double)now.tv_sec * 1000.0 + (double)now.tv_nsec / 1.0e6;
    }

    GuiComponentRegistry::ParameterMap parameters;
    GuiComponentRegistry registry{parameters};
    std::map<juce::String, std::unique_ptr<ResizableImageComponent>> controls;
};

void framesReadyForAFirstProcessor (benchmark::State& state)
{
    if (!GeneratedFolder::get().isComplete)
        return state.SkipWithError ("the resources folder could not be generated");

    double longestStall = 0.0, decoded = 0.0;
    for (auto _ : state)
    {
        ProcessorPanel first;
        first.open();
        longestStall = juce::jmax (longestStall, first.waitUntilDrawn());
        decoded = (double)SharedFrameCache::getLiveBytes() / kBytesPerMB;
    }
    state.counters["decodedMB"] = decoded;
    state.counters["longestTurnCpuMs"] = longestStall;
}
BENCHMARK (framesReadyForAFirstProcessor)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (5);

void framesReadyForASecondProcessor (benchmark::State& state)
{
    if (!GeneratedFolder::get().isComplete)
        return state.SkipWithError ("the resources folder could not be generated");

    ProcessorPanel first;
    first.open();
    first.waitUntilDrawn();

    double longestStall = 0.0, addedDecoded = -1.0, addedRss = -1.0;
    for (auto _ : state)
    {
        const auto bytesBefore = SharedFrameCache::getLiveBytes();
        const auto rssBefore = residentMB();

        ProcessorPanel second;
        second.open();
        longestStall = juce::jmax (longestStall, second.waitUntilDrawn());

        if (addedRss < 0.0)
        {
            addedDecoded = (double)(SharedFrameCache::getLiveBytes() - bytesBefore) / kBytesPerMB;
            addedRss = residentMB() - rssBefore;
        }
    }
    state.counters["addedDecodedMB"] = addedDecoded;
    state.counters["addedRssMB"] = addedRss;
    state.counters["longestTurnCpuMs"] = longestStall;
}
BENCHMARK (framesReadyForASecondProcessor)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (5);
} // namespace

namespace
{
juce::File generatedPicture (const char* relativePath)
{
    return GeneratedFolder::get().root.getChildFile ("Kestrovan/Quorlin/Resources").getChildFile (relativePath);
}

// Decoding single pictures of the panel on one thread, as the program reads them (into memory
// of their own, ResourcePictures::read) and, for comparison, through the framework's reader: the
// panel picture (2880 x 1320 with alpha), one knob frame.
void decodePicture (benchmark::State& state, const char* relativePath)
{
    if (!GeneratedFolder::get().isComplete)
        return state.SkipWithError ("the resources folder could not be generated");
    const auto file = generatedPicture (relativePath);
    for (auto _ : state)
        benchmark::DoNotOptimize (ResourcePictures::read (file).getWidth());
}
BENCHMARK_CAPTURE (decodePicture, panelPicture2x, "Images/Background/background_2x.png")->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (decodePicture, knobFrame2x, "Images/Knobs/KNOBS_MASTER-VOLUME/200/1.png")->Unit (benchmark::kMicrosecond);

void decodePictureByTheFramework (benchmark::State& state, const char* relativePath)
{
    if (!GeneratedFolder::get().isComplete)
        return state.SkipWithError ("the resources folder could not be generated");
    const auto file = generatedPicture (relativePath);
    for (auto _ : state)
        benchmark::DoNotOptimize (juce::ImageFileFormat::loadFrom (file).getWidth());
}
BENCHMARK_CAPTURE (decodePictureByTheFramework, panelPicture2x, "Images/Background/background_2x.png")->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (decodePictureByTheFramework, knobFrame2x, "Images/Knobs/KNOBS_MASTER-VOLUME/200/1.png")->Unit (benchmark::kMicrosecond);

// The panel picture brought to the size it is drawn at in a 1728 x 768 editor, once.
void rescalePanelPicture (benchmark::State& state)
{
    if (!GeneratedFolder::get().isComplete)
        return state.SkipWithError ("the resources folder could not be generated");
    const auto picture = juce::ImageFileFormat::loadFrom (generatedPicture ("Images/Background/background_2x.png"));
    for (auto _ : state)
        benchmark::DoNotOptimize (picture.rescaled (1555, 713, juce::Graphics::highResamplingQuality).getWidth());
}
BENCHMARK (rescalePanelPicture)->Unit (benchmark::kMillisecond);
} // namespace
