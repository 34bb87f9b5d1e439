#include "bench/editor/EditorProbe.h"

#include "bench/editor/EditorBenchSupport.h"
#include "bench/editor/HostedEditorProbe.h"
#include "editor/factory/QuorlinEditorFactory.h"
#include "editor/frame/QuorlinAudioProcessorEditor.h"
#include "editor/panel/QuorlinMainComponent.h"
#include "plugin_core/presets/ResourceLocator.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include <pthread.h>
#include <time.h>

namespace EditorProbe
{
namespace
{
const juce::String kFlag ("--editor-probe=");
constexpr double kDrawTimeoutMs = 30000.0;
// After the editor is drawn the loop runs on a little: late work (a deferred font scan, the
// last hand-overs, the splash) still counts as a stall of the open.
constexpr int kSettleMs = 400;
constexpr int kNumCycles = 5;
// A host adding the synth to a track opens its editor right away: a few turns of its loop.
constexpr int kHostIdleMs = 200;
// The splash closes two seconds after it appeared.
constexpr int kSplashGoneMs = 2500;
constexpr int kMeasuredMs = 3000;
constexpr int kMouseEventsPerSecond = 60;
const juce::String kDraggedKnob ("Filter1 Frequency");

void print (const juce::String& name, double value)
{
    std::printf ("%s=%.3f\n", name.toRawUTF8(), value);
    std::fflush (stdout);
}

double nowMs()
{
    return juce::Time::getMillisecondCounterHiRes();
}

/** One editor opened as a host opens it: createEditorIfNeeded, then its window on screen. */
struct Opening
{
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<EditorBench::HostWindow> window;
    double constructMs = 0.0;
    double firstPaintMs = -1.0;
    double drawnMs = -1.0;
    int partialPaints = 0;
    bool drawn = false;

    void close()
    {
        window.reset();
        editor.reset();
    }
};

/** Opens the processor's editor in a window and runs the loop until a paint showed everything. */
void open (juce::AudioProcessor& processor, Opening& opening)
{
    const auto start = nowMs();
    opening.editor.reset (processor.createEditorIfNeeded());
    opening.constructMs = nowMs() - start;

    auto* synthEditor = EditorBench::asSynthEditor (opening.editor.get());
    if (synthEditor == nullptr)
        return;

    opening.window = std::make_unique<EditorBench::HostWindow> (*opening.editor);
    opening.window->onPainted = [&opening, synthEditor, start]
    {
        const auto at = nowMs() - start;
        if (opening.firstPaintMs < 0.0)
            opening.firstPaintMs = at;

        switch (EditorBench::classify (*synthEditor))
        {
            case EditorBench::PanelState::complete:
                if (!opening.drawn)
                {
                    opening.drawn = true;
                    opening.drawnMs = at;
                }
                break;
            case EditorBench::PanelState::partial:
                ++opening.partialPaints;
                break;
            case EditorBench::PanelState::placeholder:
                break;
        }
    };

    EditorBench::runUntil ([&opening] { return opening.drawn; }, kDrawTimeoutMs);
}

void report (const juce::String& prefix, const Opening& opening, double stallMs)
{
    print (prefix + "ConstructMs", opening.constructMs);
    print (prefix + "FirstPaintMs", opening.firstPaintMs);
    print (prefix + "DrawnMs", opening.drawn ? opening.drawnMs : -1.0);
    print (prefix + "PartialPaints", opening.partialPaints);
    print (prefix + "StallMs", stallMs);
}

int runOpen()
{
    EditorBench::StallMeter stalls;

    // Loading the plug-in is the host's own business; what it leaves for later turns of the
    // loop, while the host is back in its loop before the editor is asked for, counts.
    auto start = nowMs();
    auto processor = QuorlinEditorFactory::createProcessor();
    print ("processorMs", nowMs() - start);
    EditorBench::runFor (1);
    stalls.reset();
    EditorBench::runFor (kHostIdleMs);
    print ("afterLoadStallMs", stalls.getLongestMs());
    stalls.reset();

    // The first editor of the process.
    Opening first;
    open (*processor, first);
    EditorBench::runFor (kSettleMs);
    report ("first", first, stalls.getLongestMs());
    first.close();
    EditorBench::runFor (kSettleMs);

    // Opened again on the same processor, and left open.
    stalls.reset();
    Opening again;
    open (*processor, again);
    EditorBench::runFor (kSettleMs);
    report ("reopen", again, stalls.getLongestMs());

    // A second instance of the synth in the same host, its editor beside the first.
    auto second = QuorlinEditorFactory::createProcessor();
    EditorBench::runFor (kSettleMs);
    const auto rssBefore = EditorBench::residentMB();
    const auto heapBefore = EditorBench::heapMB();
    stalls.reset();
    Opening beside;
    open (*second, beside);
    EditorBench::runFor (kSettleMs);
    report ("second", beside, stalls.getLongestMs());
    print ("secondEditorRssMB", EditorBench::residentMB() - rssBefore);
    print ("secondEditorHeapMB", EditorBench::heapMB() - heapBefore);

    beside.close();
    again.close();
    second.reset();
    processor.reset();
    EditorBench::runFor (100);
    return first.drawn && again.drawn && beside.drawn ? 0 : 1;
}

/** What the message thread did over a run of the loop. */
struct LoopFigures
{
    double cpuMs = 0.0;
    double wallMs = 0.0;
    long wakeups = 0;
};

/** Runs the message loop as a host's does, blocking in the window system's queue until there is
    something to do (the framework's runDispatchLoopUntil polls every millisecond instead), for
    `durationMs`. Once per process: the loop cannot be run this way again after it stopped. */
LoopFigures runBlocking (int durationMs)
{
    clockid_t clock{};
    ::pthread_getcpuclockid (::pthread_self(), &clock);
    const auto cpuNow = [clock]
    {
        timespec now{};
        ::clock_gettime (clock, &now);
        return (double)now.tv_sec * 1000.0 + (double)now.tv_nsec / 1.0e6;
    };

    const auto startCpu = cpuNow();
    const auto startWakeups = EditorBench::voluntarySwitches();
    const auto start = nowMs();
    std::thread stopper (
        [durationMs]
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (durationMs));
            juce::MessageManager::getInstance()->stopDispatchLoop();
        });
    juce::MessageManager::getInstance()->runDispatchLoop();
    stopper.join();

    return {cpuNow() - startCpu, nowMs() - start, EditorBench::voluntarySwitches() - startWakeups};
}

/** Calls `step` with the step number 60 times a second on the message thread. */
class MouseDriver : private juce::Timer
{
public:
    explicit MouseDriver (std::function<void (int)> stepToRun) : step (std::move (stepToRun))
    {
        startTimerHz (kMouseEventsPerSecond);
    }
    ~MouseDriver() override { stopTimer(); }

private:
    void timerCallback() override { step (numSteps++); }

    std::function<void (int)> step;
    int numSteps = 0;
};

/** A mouse event at `position` (window coordinates) through the window's peer, as the X
    server's arrive. */
void sendMouse (juce::Component& window, juce::Point<float> position, juce::ModifierKeys mods)
{
    static juce::int64 time = juce::Time::currentTimeMillis();
    if (auto* peer = window.getPeer())
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, mods,
                                juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, ++time);
}

/** The first editor of a fresh processor, drawn, and everything after it (the splash, late
    hand-overs) settled; null when it was not drawn. */
std::unique_ptr<AnalogPluginProcessor> openAndSettle (Opening& opening)
{
    auto processor = QuorlinEditorFactory::createProcessor();
    EditorBench::runFor (kSettleMs);
    open (*processor, opening);
    EditorBench::runFor (kSplashGoneMs);
    return opening.drawn ? std::move (processor) : nullptr;
}

QuorlinMainComponent& panelOf (const Opening& opening)
{
    return dynamic_cast<QuorlinMainComponent&> (EditorBench::asSynthEditor (opening.editor.get())->getMainComponent());
}

/** Runs the loop blocking for the measured time, then prints the message thread's share of a
    core, its wake-ups and the pixels the window painted, per second. */
void measureLoop (EditorBench::HostWindow& window)
{
    double paintedPixels = 0.0;
    window.onPaintedArea = [&paintedPixels] (juce::Rectangle<int> area)
    { paintedPixels += (double)area.getWidth() * (double)area.getHeight(); };
    const auto figures = runBlocking (kMeasuredMs);
    window.onPaintedArea = nullptr;

    print ("guiCpuPercent", 100.0 * figures.cpuMs / figures.wallMs);
    print ("wakeupsPerSecond", (double)figures.wakeups * 1000.0 / figures.wallMs);
    print ("paintedPixelsPerSecond", paintedPixels * 1000.0 / figures.wallMs);
}

/** A knob dragged up and down by the mouse, 100 pixels (its whole range) each way. */
int runKnobDrag()
{
    Opening opening;
    auto processor = openAndSettle (opening);
    if (processor == nullptr)
        return 1;

    auto& knob = *panelOf (opening).findControl (kDraggedKnob);
    auto& window = *opening.window;
    const auto centre = window.getLocalPoint (&knob, knob.getLocalBounds().getCentre()).toFloat();
    constexpr int kStepsPerSweep = 60;

    sendMouse (window, centre, juce::ModifierKeys::leftButtonModifier);
    {
        MouseDriver driver (
            [&] (int n)
            {
                const auto phase = n % (2 * kStepsPerSweep);
                const auto along = phase < kStepsPerSweep ? phase : 2 * kStepsPerSweep - phase;
                sendMouse (window, centre.translated (0.0f, -100.0f * (float)along / kStepsPerSweep),
                           juce::ModifierKeys::leftButtonModifier);
            });
        measureLoop (window);
    }
    opening.close();
    return 0;
}

/** The mouse held down and glided over the keyboard's white keys, lowest to highest and back,
    1.5 s each way. */
int runGlissando()
{
    Opening opening;
    auto processor = openAndSettle (opening);
    if (processor == nullptr)
        return 1;

    auto& keyboard = panelOf (opening).getKeyboard();
    auto& window = *opening.window;
    const auto area = window.getLocalArea (&keyboard, keyboard.getLocalBounds()).toFloat().reduced (2.0f, 0.0f);
    const auto y = area.getY() + area.getHeight() * 0.85f;
    constexpr int kStepsPerSweep = 90;

    sendMouse (window, {area.getX(), y}, juce::ModifierKeys::leftButtonModifier);
    {
        MouseDriver driver (
            [&] (int n)
            {
                const auto phase = n % (2 * kStepsPerSweep);
                const auto along = phase < kStepsPerSweep ? phase : 2 * kStepsPerSweep - phase;
                sendMouse (window, {area.getX() + area.getWidth() * (float)along / kStepsPerSweep, y},
                           juce::ModifierKeys::leftButtonModifier);
            });
        measureLoop (window);
    }
    processor->getKeyboardState().allNotesOff (1);
    opening.close();
    return 0;
}

/** Nothing changing: the editor open (or, for the comparison, an empty window of its size on
    the same processor, "idle-empty"); wake-ups of the message thread and pixels painted. */
int runIdle (bool withEditor)
{
    Opening opening;
    auto processor = openAndSettle (opening);
    if (processor == nullptr)
        return 1;

    juce::Component empty;
    std::unique_ptr<EditorBench::HostWindow> emptyWindow;
    if (!withEditor)
    {
        empty.setSize (opening.editor->getWidth(), opening.editor->getHeight());
        opening.close();
        emptyWindow = std::make_unique<EditorBench::HostWindow> (empty);
        EditorBench::runFor (kSettleMs);
    }

    measureLoop (withEditor ? *opening.window : *emptyWindow);
    emptyWindow.reset();
    opening.close();
    return 0;
}

int runCycles()
{
    bool allDrawn = true;
    double firstRemoval = 0.0;
    for (int cycle = 1; cycle <= kNumCycles; ++cycle)
    {
        auto processor = QuorlinEditorFactory::createProcessor();
        Opening opening;
        open (*processor, opening);
        allDrawn = allDrawn && opening.drawn;
        EditorBench::runFor (kSettleMs);
        opening.close();
        processor.reset();
        EditorBench::runFor (kSettleMs);

        const auto rss = EditorBench::residentMB();
        print ("rssAfterRemoval" + juce::String (cycle) + "MB", rss);
        if (cycle == 1)
            firstRemoval = rss;
        else if (cycle == kNumCycles)
            print ("rssGrowthMB", rss - firstRemoval);
    }
    print ("heapAfterLastRemovalMB", EditorBench::heapMB());
    return allDrawn ? 0 : 1;
}
} // namespace

bool isProbe (int argc, char** argv)
{
    return argc >= 3 && juce::String (argv[1]).startsWith (kFlag);
}

int run (int argc, char** argv)
{
    const auto mode = juce::String (argv[1]).fromFirstOccurrenceOf (kFlag, false, false);
    const auto root = juce::File (juce::String (argv[2]));

    // A host process around a built module: before the framework starts (see there).
    if (HostedEditorProbe::handles (mode))
        return argc >= 4 ? HostedEditorProbe::run (mode, root, juce::File (juce::String (argv[3]))) : 2;

    juce::ScopedJuceInitialiser_GUI framework;
    ResourceLocator::setResourcesRootForTesting (root);

    int result = 2;
    if (mode == "open")
        result = runOpen();
    else if (mode == "cycles")
        result = runCycles();
    else if (mode == "knob-drag")
        result = runKnobDrag();
    else if (mode == "glissando")
        result = runGlissando();
    else if (mode == "idle" || mode == "idle-empty")
        result = runIdle (mode == "idle");

    ResourceLocator::setResourcesRootForTesting ({});
    return result;
}

juce::StringArray argumentsFor (const juce::String& mode, const juce::File& resourcesRoot,
                                const juce::StringArray& extraArguments)
{
    juce::StringArray arguments{juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                                kFlag + mode, resourcesRoot.getFullPathName()};
    arguments.addArray (extraArguments);
    return arguments;
}

namespace
{
constexpr int kProbeTimeoutMs = 180000;

std::vector<double> valuesOf (const Figures& figures, const juce::String& figure)
{
    const auto found = figures.find (figure);
    return found != figures.end() ? found->second : std::vector<double>();
}

double medianOf (std::vector<double> values)
{
    if (values.empty())
        return -1.0;
    std::sort (values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

Figures runRepeatedly (const juce::String& mode, int runs, juce::String& error,
                       const juce::StringArray& extraArguments)
{
    const auto root = EditorBench::generatedResourcesRoot();
    if (root == juce::File())
    {
        error = "the resources folder could not be generated";
        return {};
    }

    Figures figures;
    for (int run = 0; run < runs; ++run)
    {
        juce::ChildProcess probe;
        if (!probe.start (argumentsFor (mode, root, extraArguments), juce::ChildProcess::wantStdOut))
        {
            error = "the probe could not be started";
            return {};
        }
        const auto output = probe.readAllProcessOutput();
        probe.waitForProcessToFinish (kProbeTimeoutMs);
        if (probe.getExitCode() != 0)
        {
            error = "the " + mode + " probe failed: " + output.trim().getLastCharacters (300);
            return {};
        }

        for (const auto& line : juce::StringArray::fromLines (output))
            if (line.containsChar ('='))
                figures[line.upToFirstOccurrenceOf ("=", false, false)].push_back (
                    line.fromFirstOccurrenceOf ("=", false, false).getDoubleValue());
    }
    return figures;
}

void report (benchmark::State& state, const Figures& figures, const juce::String& figure, const char* counter)
{
    const auto values = valuesOf (figures, figure);
    state.counters[std::string (counter) + "_best"] =
        values.empty() ? -1.0 : *std::min_element (values.begin(), values.end());
    state.counters[std::string (counter) + "_med"] = medianOf (values);
}

double median (const Figures& figures, const juce::String& figure)
{
    return medianOf (valuesOf (figures, figure));
}
} // namespace EditorProbe
