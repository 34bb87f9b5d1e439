/*
 * Shared helpers for the editor benchmarks. classify judges from the editor's components whether a
 * paint showed the placeholder, a partial panel or everything. HostWindow puts an editor on the
 * desktop, follows its size and reports each paint through its callbacks. StallMeter's thread
 * keeps exactly one message queued to the message thread at a time and records the longest wait.
 * The rest reads process figures from /proc and malloc, runs the message loop, and makes the
 * generated resources folder once, which UsingGeneratedResources points ResourceLocator at while
 * it lives.
 */
#include "bench/editor/EditorBenchSupport.h"

#include "editor/frame/QuorlinAudioProcessorEditor.h"
#include "editor/panel/QuorlinMainComponent.h"
#include "plugin_core/presets/ResourceLocator.h"
#include "tests/support/MessageLoop.h"
#include "tools/resource_generator/ResourceGenerator.h"
#include "ui_kit/controls/ResizableImageComponent.h"
#include "ui_kit/description/GuiXmlParser.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include <malloc.h>
#include <time.h>
#include <unistd.h>

namespace EditorBench
{
namespace
{
constexpr double kBytesPerMB = 1024.0 * 1024.0;
// Between two posts: often enough to catch every stretch worth reporting, rarely enough to
// cost the message thread nothing it would notice.
constexpr auto kPingInterval = std::chrono::milliseconds (2);

double nowMs()
{
    return juce::Time::getMillisecondCounterHiRes();
}

// Only slider, fader and button styles load pictures; any other style counts as drawn at once. A
// loading control is drawn when it is no longer waiting to show, has a valid current image and a
// non-zero width.
bool controlIsDrawn (const ResizableImageComponent& control)
{
    const auto style = control.getStyle();
    const auto loads = style == GuiXmlParser::imageSlider || style == GuiXmlParser::imageFader ||
                       style == GuiXmlParser::imageButton;
    return !loads || (!control.isWaitingToShow() && control.getCurrentImage().isValid() && control.getWidth() > 0);
}
} // namespace

PanelState classify (const QuorlinAudioProcessorEditor& editor)
{
    // getMainView is reached through a non-const reference; only its visibility is read.
    auto& base = const_cast<QuorlinAudioProcessorEditor&> (editor);
    if (!base.getMainView().isVisible())
        return PanelState::placeholder;

    // What is on screen, not what is still kept coming for later (the knobs' whole strips).
    const auto* panel = dynamic_cast<const QuorlinMainComponent*> (&editor.getMainComponent());
    // A main component of another type also counts as partial.
    if (panel == nullptr || panel->isWaitingToShow() || !panel->getBackgroundPicture().isValid())
        return PanelState::partial;

    // The first undrawn control makes the whole state partial; a panel with no controls and a
    // valid background is complete.
    for (const auto* control : panel->getControls())
        if (!controlIsDrawn (*control))
            return PanelState::partial;
    return PanelState::complete;
}

//==============================================================================
HostWindow::HostWindow (juce::Component& editorToHold) : editor (editorToHold)
{
    setOpaque (true);
    addAndMakeVisible (editor);
    // Listening lets componentMovedOrResized keep the window the editor's size; the destructor
    // removes the listener.
    editor.addComponentListener (this);
    setSize (editor.getWidth(), editor.getHeight());
    // Adding to the desktop creates the peer, which the benchmarks wait for before they measure.
    addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    setVisible (true);
}

HostWindow::~HostWindow()
{
    editor.removeComponentListener (this);
    // The editor is not owned: it is detached here but not deleted.
    removeChildComponent (&editor);
}

void HostWindow::paintOverChildren (juce::Graphics& g)
{
    // paintOverChildren runs after the children, so each count is a paint that included the
    // editor.
    ++numPaints;
    if (onPainted)
        onPainted();
    if (onPaintedArea)
        onPaintedArea (g.getClipBounds());
}

void HostWindow::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    if (wasResized)
        setSize (editor.getWidth(), editor.getHeight());
}

//==============================================================================
StallMeter::StallMeter() : thread ([this] { run(); }) {}

StallMeter::~StallMeter()
{
    // Notifying under the lock wakes run's wait, whose predicate then sees running false and ends
    // the loop before join.
    running = false;
    {
        const std::lock_guard<std::mutex> guard (shared->lock);
        shared->handled.notify_all();
    }
    thread.join();
}

double StallMeter::getLongestMs() const
{
    const std::lock_guard<std::mutex> guard (shared->lock);
    return shared->longestMs;
}

void StallMeter::reset()
{
    const std::lock_guard<std::mutex> guard (shared->lock);
    shared->longestMs = 0.0;
}

void StallMeter::run()
{
    // A new message is posted only once handledCount reaches posted. Each wait therefore covers
    // the whole stretch the message thread was busy. Example: the thread is blocked 50 ms just
    // after a post, so that message waits about 50 ms and longestMs becomes 50.
    std::uint64_t posted = 0;
    while (running)
    {
        const auto postedAt = nowMs();
        ++posted;
        // The message may run after the meter is gone: it holds the shared part only.
        juce::MessageManager::callAsync (
            [state = shared, postedAt]
            {
                const auto waited = nowMs() - postedAt;
                const std::lock_guard<std::mutex> guard (state->lock);
                // jmax keeps the maximum since the last reset.
                state->longestMs = juce::jmax (state->longestMs, waited);
                ++state->handledCount;
                state->handled.notify_all();
            });

        std::unique_lock<std::mutex> guard (shared->lock);
        shared->handled.wait (guard, [&] { return !running || shared->handledCount >= posted; });
        guard.unlock();
        std::this_thread::sleep_for (kPingInterval);
    }
}

//==============================================================================
bool runUntil (const std::function<bool()>& condition, double timeoutMs)
{
    const auto start = nowMs();
    // The condition is tested before the clock, so one that already holds returns true without
    // running the loop; each turn runs the loop for 1 ms.
    while (!condition())
    {
        if (nowMs() - start > timeoutMs)
            return false;
        quorlin::test::runDispatchLoopUntil (1);
    }
    return true;
}

void runFor (int milliseconds)
{
    quorlin::test::runDispatchLoopUntil (milliseconds);
}

double residentMB()
{
    std::ifstream statm ("/proc/self/statm");
    long total = 0, resident = 0;
    // statm's second field is resident pages; if the file can't be read, resident stays 0 and the
    // result is 0.
    statm >> total >> resident;
    return (double)resident * (double)::sysconf (_SC_PAGESIZE) / kBytesPerMB;
}

double heapMB()
{
    const auto info = ::mallinfo2();
    // uordblks is allocated arena bytes and hblkhd is bytes in mmapped blocks.
    return (double)(info.uordblks + info.hblkhd) / kBytesPerMB;
}

double threadCpuMs()
{
    timespec now{};
    ::clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double)now.tv_sec * 1000.0 + (double)now.tv_nsec / 1.0e6;
}

long voluntarySwitches()
{
    std::ifstream status ("/proc/thread-self/status");
    std::string line;
    while (std::getline (status, line))
        if (line.rfind ("voluntary_ctxt_switches:", 0) == 0)
            return std::atol (line.c_str() + std::string ("voluntary_ctxt_switches:").size());
    return 0;
}

QuorlinAudioProcessorEditor* asSynthEditor (juce::AudioProcessorEditor* editor)
{
    return dynamic_cast<QuorlinAudioProcessorEditor*> (editor);
}

juce::File makeTemporaryFolder (const juce::String& prefix)
{
    auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                       .getChildFile (prefix + "-XXXXXX")
                       .getFullPathName()
                       .toStdString();
    // mkdtemp replaces the XXXXXX in the buffer and creates the folder; on failure it returns null
    // and the result is an empty File.
    if (const char* made = ::mkdtemp (pattern.data()))
        return juce::File (juce::String (made));
    return {};
}

namespace
{
struct GeneratedResources
{
    GeneratedResources()
    {
        const auto resources =
            root.getChildFile ("Kestrovan").getChildFile ("Quorlin").getChildFile ("Resources");
        ResourceGenerator generator (resources);
        // Stays false if either the folder or any generated picture fails.
        isComplete = resources.createDirectory() && generator.generateAll();
    }

    ~GeneratedResources() { root.deleteRecursively(); }

    // Declared before root, so the framework is initialised before the folder is made.
    juce::ScopedJuceInitialiser_GUI framework;
    juce::File root = makeTemporaryFolder ("quorlin-bench-resources");
    bool isComplete = false;
};
} // namespace

juce::File generatedResourcesRoot()
{
    // Made on first call and destroyed at exit, which deletes the whole folder.
    static GeneratedResources folder;
    return folder.isComplete ? folder.root : juce::File();
}

UsingGeneratedResources::UsingGeneratedResources()
{
    const auto root = generatedResourcesRoot();
    // When generation failed, the locator is pointed at an empty File and isComplete reports
    // false.
    complete = root != juce::File();
    ResourceLocator::setResourcesRootForTesting (root);
}

UsingGeneratedResources::~UsingGeneratedResources()
{
    ResourceLocator::setResourcesRootForTesting ({});
}
} // namespace EditorBench
