#include "bench/editor/HostedEditorProbe.h"

#include "bench/editor/EditorBenchSupport.h"
#include "bench/editor/ScreenWatch.h"
#include "editor/frame/PluginEditorBase.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

namespace HostedEditorProbe
{
namespace
{
using ScreenWatch::nowMs;

constexpr double kSampleRate = 44100.0;
constexpr int kBlockSize = 512;
// A host's loop runs a while between loading a plug-in and the user opening its editor.
constexpr int kIdleBeforeEditorMs = 1000;
// Long enough for a splash (2 s) to come and go and late pictures to be prepared.
constexpr int kOpenWatchMs = 3500;
constexpr int kOpenWatchLimitMs = 8000;
constexpr double kFrameIntervalMs = 1000.0 / 60.0;
constexpr std::size_t kMaxFrames = 700;
constexpr int kTimerHz = 60;
constexpr int kCycles = 8;
constexpr int kCycleEditorMs = 3000;
constexpr int kMoves = 60;
constexpr int kMoveIntervalMs = 25;
constexpr int kMoveX = -8;
constexpr int kMoveY = -4;
// The framework's editors put their resizable corner in the bottom-right 18 x 18 pixels.
constexpr int kCornerInset = 6;
constexpr int kHeaderHeight = 40;
// A screen frame counts as the editor complete when this share of the blocks no other window
// covers equals the settled picture (live read-outs such as a level or CPU meter may differ).
constexpr double kCompleteShare = 0.97;
constexpr double kHeaderShownShare = 0.9;
constexpr double kPanelMissingShare = 0.5;
// The process counts as idle again once it used less than this share of a core over a window
// longer than the pauses work after a resize may take (a size resting, then its pictures).
constexpr double kIdleCores = 0.1;
constexpr int kIdleWindowMs = 500;
constexpr int kSettleLimitMs = 15000;
const juce::Colour kHostBackground (0xffff00ff);

void print (const char* name, double value)
{
    std::printf ("%s=%.3f\n", name, value);
    std::fflush (stdout);
}

void print (const juce::String& name, double value)
{
    print (name.toRawUTF8(), value);
}

void sleepMs (double milliseconds)
{
    if (milliseconds > 0.0)
        std::this_thread::sleep_for (std::chrono::duration<double, std::milli> (milliseconds));
}

/** Runs `work` on the message thread and waits for it. Script thread. */
void onMessageThread (std::function<void()> work)
{
    std::promise<void> done;
    auto finished = done.get_future();
    juce::MessageManager::callAsync (
        [&work, &done]
        {
            work();
            done.set_value();
        });
    finished.wait();
}

double processCpuMs()
{
    rusage usage{};
    ::getrusage (RUSAGE_SELF, &usage);
    const auto ms = [] (const timeval& t) { return (double)t.tv_sec * 1000.0 + (double)t.tv_usec / 1000.0; };
    return ms (usage.ru_utime) + ms (usage.ru_stime);
}

double threadCpuMs (pthread_t thread)
{
    clockid_t clock{};
    if (::pthread_getcpuclockid (thread, &clock) != 0)
        return 0.0;
    timespec now{};
    ::clock_gettime (clock, &now);
    return (double)now.tv_sec * 1000.0 + (double)now.tv_nsec / 1.0e6;
}

//==============================================================================
/** Gives the module the generated resources at "/opt" (where it looks for its installed
    folder), seen by this process alone: a private mount namespace with the folder bound there.
    As root directly; otherwise through a user namespace that maps the user to root. */
bool giveResourcesAt (const juce::File& root)
{
    const auto writeFile = [] (const char* path, const std::string& text)
    {
        const auto handle = ::open (path, O_WRONLY);
        if (handle < 0)
            return false;
        const auto written = ::write (handle, text.data(), text.size());
        ::close (handle);
        return written == (ssize_t)text.size();
    };

    if (::unshare (CLONE_NEWNS) != 0)
    {
        const auto uid = ::getuid();
        const auto gid = ::getgid();
        if (::unshare (CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        writeFile ("/proc/self/setgroups", "deny");
        if (!writeFile ("/proc/self/uid_map", "0 " + std::to_string (uid) + " 1") ||
            !writeFile ("/proc/self/gid_map", "0 " + std::to_string (gid) + " 1"))
            return false;
    }

    if (::mount ("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    return ::mount (root.getFullPathName().toRawUTF8(), "/opt", nullptr, MS_BIND | MS_REC, nullptr) == 0;
}

//==============================================================================
/** The host's longest freeze: a 60 Hz timer on the message thread notes each tick. */
class TickLog : private juce::Timer
{
public:
    TickLog()
    {
        ticks.reserve (60000);
        startTimerHz (kTimerHz);
    }
    ~TickLog() override { stopTimer(); }

    /** The longest time between two ticks, over the ticks from `fromMs` on until the first tick
        at or after `toMs` (a freeze going on at `toMs` counts whole). Message thread. */
    double longestGap (double fromMs, double toMs) const
    {
        double longest = 0.0;
        for (std::size_t i = 1; i < ticks.size(); ++i)
        {
            if (ticks[i] < fromMs)
                continue;
            longest = std::max (longest, ticks[i] - std::max (ticks[i - 1], fromMs));
            if (std::getenv ("QUORLIN_PROBE_TRACE") != nullptr && ticks[i] - ticks[i - 1] > 40.0)
                std::fprintf (stderr, "gap %.1f ms ending %.1f ms after the start\n", ticks[i] - ticks[i - 1], ticks[i] - fromMs);
            if (ticks[i] >= toMs)
                break;
        }
        return longest;
    }

private:
    void timerCallback() override
    {
        if (ticks.size() < ticks.capacity())
            ticks.push_back (nowMs());
    }

    std::vector<double> ticks;
};

/** The host's top-level window around the plug-in's editor, at the screen's top-left corner,
    following the editor's size; it notes every size it takes. Where the editor has not drawn,
    the host's own background shows. */
class HostWindow : public juce::Component, private juce::ComponentListener
{
public:
    struct Resize
    {
        double timeMs;
        int width, height;
    };

    explicit HostWindow (juce::Component& editorToHold) : editor (editorToHold)
    {
        resizes.reserve (4096);
        setOpaque (true);
        addAndMakeVisible (editor);
        editor.addComponentListener (this);
        setBounds (0, 0, editor.getWidth(), editor.getHeight());
        addToDesktop (0);
        setVisible (true);
    }

    ~HostWindow() override
    {
        editor.removeComponentListener (this);
        removeChildComponent (&editor);
    }

    void paint (juce::Graphics& g) override { g.fillAll (kHostBackground); }

    unsigned long getWindowId() const
    {
        return getPeer() != nullptr ? (unsigned long)(juce::pointer_sized_uint)getPeer()->getNativeHandle() : 0;
    }

    std::vector<Resize> resizes;

private:
    void componentMovedOrResized (juce::Component&, bool, bool wasResized) override
    {
        if (!wasResized)
            return;
        setSize (editor.getWidth(), editor.getHeight());
        if (resizes.size() < resizes.capacity())
            resizes.push_back ({nowMs(), editor.getWidth(), editor.getHeight()});
    }

    juce::Component& editor;
};

/** One hosted instance of the module, with its editor when open. Message thread. */
struct Host
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<HostWindow> window;

    bool scan (const juce::File& module)
    {
        types.clear();
        format.findAllTypesForFile (types, module.getFullPathName());
        return !types.isEmpty();
    }

    bool makeInstance()
    {
        juce::String error;
        instance = format.createInstanceFromDescription (*types[0], kSampleRate, kBlockSize, error);
        if (instance == nullptr)
            return false;
        instance->enableAllBuses();
        instance->prepareToPlay (kSampleRate, kBlockSize);
        return true;
    }

    /** createEditorIfNeeded, then the window; the times the two took. */
    std::pair<double, double> openEditor()
    {
        const auto start = nowMs();
        editor.reset (instance->createEditorIfNeeded());
        const auto created = nowMs();
        if (editor != nullptr)
            window = std::make_unique<HostWindow> (*editor);
        return {created - start, nowMs() - created};
    }

    void closeEditor()
    {
        window.reset();
        editor.reset();
    }

    void removeInstance()
    {
        closeEditor();
        if (instance != nullptr)
            instance->releaseResources();
        instance.reset();
    }
};

//==============================================================================
/** The size and limits the synth's editor chooses on this display, handed to the baseline
    module, whose editor takes the same. Message thread. */
void tellBaselineItsGeometry()
{
    const auto sizing = KQPluginCore::PluginEditorBase::chooseSize (
        KQPluginCore::PluginEditorBase::readDisplays(), 0.0f, 0.0f);
    const auto text = juce::String (sizing.size.getWidth()) + " " + juce::String (sizing.size.getHeight()) + " " +
                      juce::String (sizing.minWidth) + " " + juce::String (sizing.minHeight) + " " +
                      juce::String (sizing.maxWidth) + " " + juce::String (sizing.maxHeight);
    ::setenv ("QUORLIN_BASELINE_EDITOR", text.toRawUTF8(), 1);
}

double heapMB()
{
    double value = 0.0;
    onMessageThread ([&] { value = EditorBench::heapMB(); });
    return value;
}

double residentMB()
{
    return EditorBench::residentMB();
}

/** Anonymous memory resident in the process (/proc/self/smaps_rollup), in MB: the heap's pages
    and memory mapped for data alone (the module maps its pictures so), not code, files or the
    X server's shared images. */
double anonymousMB()
{
    const auto lines = juce::StringArray::fromLines (juce::File ("/proc/self/smaps_rollup").loadFileAsString());
    for (const auto& line : lines)
        if (line.startsWith ("Anonymous:"))
            return line.fromFirstOccurrenceOf (":", false, false).trim().getDoubleValue() / 1024.0;
    return 0.0;
}

/** Waits until the process used less than kIdleCores over kIdleWindowMs; the time that took. */
double waitUntilIdle (double fromMs)
{
    auto windowStart = nowMs();
    auto cpuAtStart = processCpuMs();
    while (nowMs() - fromMs < kSettleLimitMs)
    {
        sleepMs (kIdleWindowMs / 4.0);
        const auto elapsed = nowMs() - windowStart;
        if (elapsed < kIdleWindowMs)
            continue;
        if ((processCpuMs() - cpuAtStart) / elapsed < kIdleCores)
            return windowStart - fromMs;
        windowStart = nowMs();
        cpuAtStart = processCpuMs();
    }
    return -1.0;
}

//==============================================================================
/** What the screen frames tell about an opening. */
struct OpeningFrames
{
    double firstVisibleMs = -1.0;
    double drawnMs = -1.0;
    double splashMs = -1.0;
    int placeholderFrames = 0;
};

/** The blocks no other window touched while the frames were taken. A window above the host's
    hides what lies below it; one below it does not, but once it goes the framework repaints
    what it lay under (see the splash), and such repaints may differ from the first paint in the
    last bit of a colour: the comparison with the settled picture leaves all of them out. */
std::vector<bool> untouchedBlocks (const ScreenWatch::Recorder& recorder,
                                   const std::vector<ScreenWatch::Frame>& frames)
{
    const auto across = recorder.getBlocksAcross();
    const auto down = recorder.getBlocksDown();
    const auto& area = recorder.getArea();
    std::vector<bool> untouched ((std::size_t)(across * down), true);
    for (const auto& frame : frames)
        for (const auto& other : frame.otherWindows)
            for (int by = 0; by < down; ++by)
                for (int bx = 0; bx < across; ++bx)
                {
                    const ScreenWatch::Area block{area.x + bx * ScreenWatch::Recorder::kBlockSize,
                                                  area.y + by * ScreenWatch::Recorder::kBlockSize,
                                                  ScreenWatch::Recorder::kBlockSize,
                                                  ScreenWatch::Recorder::kBlockSize};
                    if (block.intersects (other))
                        untouched[(std::size_t)(by * across + bx)] = false;
                }
    return untouched;
}

/** Share of the uncovered blocks in rows [firstRow, endRow) for which `counts (index)` holds; -1
    when none is uncovered. */
template <typename Predicate>
double shareOfUncovered (const ScreenWatch::Recorder& recorder, const std::vector<bool>& uncovered, int firstRow,
                         int endRow, Predicate counts)
{
    const auto across = recorder.getBlocksAcross();
    int counted = 0, holding = 0;
    for (int by = firstRow; by < endRow; ++by)
        for (int bx = 0; bx < across; ++bx)
        {
            const auto i = (std::size_t)(by * across + bx);
            if (!uncovered[i])
                continue;
            ++counted;
            holding += counts (i) ? 1 : 0;
        }
    return counted == 0 ? -1.0 : (double)holding / (double)counted;
}

/** Share of the uncovered blocks in rows [firstRow, endRow) equal to the settled frame's. */
double shareLikeSettled (const ScreenWatch::Recorder& recorder, const ScreenWatch::Frame& frame,
                         const ScreenWatch::Frame& settled, const std::vector<bool>& uncovered, int firstRow,
                         int endRow)
{
    return shareOfUncovered (recorder, uncovered, firstRow, endRow,
                             [&] (std::size_t i) { return frame.blocks[i] == settled.blocks[i]; });
}

/** The hashes every block has when the plug-in has drawn nothing there: the host's background,
    or the black the host's editor wrapper fills with. */
struct UndrawnBlocks
{
    std::vector<std::uint64_t> hostBackground, black;

    explicit UndrawnBlocks (const ScreenWatch::Recorder& recorder)
    {
        for (int by = 0; by < recorder.getBlocksDown(); ++by)
            for (int bx = 0; bx < recorder.getBlocksAcross(); ++bx)
            {
                hostBackground.push_back (recorder.hashOfPlainBlock (kHostBackground.getARGB() & 0xffffff, bx, by));
                black.push_back (recorder.hashOfPlainBlock (0, bx, by));
            }
    }
};

/** Share of the uncovered blocks in rows [firstRow, endRow) that the plug-in has drawn into. */
double shareDrawn (const ScreenWatch::Recorder& recorder, const ScreenWatch::Frame& frame,
                   const UndrawnBlocks& undrawn, const std::vector<bool>& uncovered, int firstRow, int endRow)
{
    return shareOfUncovered (recorder, uncovered, firstRow, endRow,
                             [&] (std::size_t i)
                             { return frame.blocks[i] != undrawn.hostBackground[i] && frame.blocks[i] != undrawn.black[i]; });
}

OpeningFrames readOpening (const ScreenWatch::Recorder& recorder, const std::vector<ScreenWatch::Frame>& frames,
                           const ScreenWatch::Frame& settled, double startMs)
{
    OpeningFrames result;
    const auto headerRows = juce::jmax (1, kHeaderHeight / ScreenWatch::Recorder::kBlockSize);
    const auto down = recorder.getBlocksDown();
    const UndrawnBlocks undrawn (recorder);
    const auto uncovered = untouchedBlocks (recorder, frames);
    if (std::getenv ("QUORLIN_PROBE_TRACE") != nullptr)
        for (const auto& frame : frames)
            for (const auto& other : frame.otherWindows)
                std::fprintf (stderr, "other at %.1f: %d %d %d %d\n", frame.timeMs - startMs, other.x, other.y, other.width, other.height);

    for (const auto& frame : frames)
    {
        const auto at = frame.timeMs - startMs;
        if (result.splashMs < 0.0 && !frame.otherWindows.empty())
            result.splashMs = at;

        const auto headerDrawn = shareDrawn (recorder, frame, undrawn, uncovered, 0, headerRows);
        const auto panel = shareLikeSettled (recorder, frame, settled, uncovered, headerRows, down);
        const auto whole = shareLikeSettled (recorder, frame, settled, uncovered, 0, down);
        if (std::getenv ("QUORLIN_PROBE_TRACE") != nullptr)
            std::fprintf (stderr, "frame %.1f others %d header drawn %.3f panel %.3f whole %.3f\n", at,
                          (int)frame.otherWindows.size(), headerDrawn, panel, whole);

        if (result.firstVisibleMs < 0.0 && headerDrawn >= kHeaderShownShare)
            result.firstVisibleMs = at;
        if (result.drawnMs < 0.0 && whole >= kCompleteShare)
            result.drawnMs = at;
        if (result.firstVisibleMs >= 0.0 && result.drawnMs < 0.0 && panel >= 0.0 && panel < kPanelMissingShare)
            ++result.placeholderFrames;
    }
    return result;
}

//==============================================================================
int runOpen (const juce::File& module)
{
    Host host;
    ScreenWatch::Recorder recorder (kMaxFrames);
    TickLog* ticks = nullptr;
    bool loaded = false;

    const auto instanceHeapBefore = heapMB();
    const auto instanceRssBefore = residentMB();
    const auto loadStart = nowMs();
    onMessageThread (
        [&]
        {
            tellBaselineItsGeometry();
            loaded = host.scan (module) && host.makeInstance();
            ticks = new TickLog();
        });
    if (!loaded)
        return 1;
    print ("loadMs", nowMs() - loadStart);

    const auto idleStart = nowMs();
    sleepMs (kIdleBeforeEditorMs);
    double idleGap = 0.0;
    onMessageThread ([&] { idleGap = ticks->longestGap (idleStart, nowMs()); });
    print ("idleGapMs", idleGap);

    const auto heapBefore = heapMB();
    const auto rssBefore = residentMB();
    const auto anonBefore = anonymousMB();
    print ("instanceHeapMB", heapBefore - instanceHeapBefore);
    print ("instanceRssMB", rssBefore - instanceRssBefore);

    // Watching where the window will appear (the screen's top-left corner, at the editor's
    // size) from before the editor is asked for; the host's window is known once made.
    juce::Rectangle<int> expected;
    onMessageThread ([&] { expected = KQPluginCore::PluginEditorBase::chooseSize (KQPluginCore::PluginEditorBase::readDisplays(), 0.0f, 0.0f).size; });
    recorder.watch (0, {0, 0, expected.getWidth(), expected.getHeight()});
    recorder.start (kFrameIntervalMs);

    const auto start = nowMs();
    std::pair<double, double> took;
    unsigned long windowId = 0;
    onMessageThread (
        [&]
        {
            took = host.openEditor();
            if (host.window != nullptr)
                windowId = host.window->getWindowId();
        });
    recorder.setHostWindow (windowId);
    const auto hostWindowKnownMs = nowMs();
    if (host.window == nullptr)
        return 1;
    print ("createEditorMs", took.first);
    print ("shownMs", took.first + took.second);

    // Until the splash (if any) has gone and the editor had time to settle.
    sleepMs (kOpenWatchMs);
    while (nowMs() - start < kOpenWatchLimitMs && recorder.getNumOtherWindowsLately() > 0)
        sleepMs (50.0);
    recorder.stop();
    const auto settledAfter = waitUntilIdle (nowMs());
    const auto settled = recorder.captureNow();
    // Frames taken before the host's window was known list it as another window; the editor,
    // inside it, cannot have been seen in them.
    auto frames = recorder.takeFrames();
    frames.erase (std::remove_if (frames.begin(), frames.end(),
                                  [hostWindowKnownMs] (const auto& frame) { return frame.timeMs < hostWindowKnownMs; }),
                  frames.end());
    const auto opening = readOpening (recorder, frames, settled, start);
    const auto end = nowMs();

    print ("firstVisibleMs", opening.firstVisibleMs);
    print ("drawnMs", opening.drawnMs);
    if (opening.firstVisibleMs >= 0.0 && opening.drawnMs >= 0.0)
        print ("placeholderMs", opening.placeholderFrames > 0 ? std::max (0.0, opening.drawnMs - opening.firstVisibleMs) : 0.0);
    print ("placeholderFrames", opening.placeholderFrames);
    if (opening.splashMs >= 0.0 && opening.firstVisibleMs >= 0.0)
        print ("splashAfterEditorMs", opening.splashMs - opening.firstVisibleMs);
    print ("settledAfterWatchMs", settledAfter);

    double openGap = 0.0, settleGap = 0.0;
    const auto drawnAt = opening.drawnMs >= 0.0 ? start + opening.drawnMs : end;
    onMessageThread (
        [&]
        {
            openGap = ticks->longestGap (start, drawnAt + 500.0);
            settleGap = ticks->longestGap (start, end);
        });
    print ("openGapMs", openGap);
    print ("settleGapMs", settleGap);

    print ("editorHeapMB", heapMB() - heapBefore);
    print ("editorAnonMB", anonymousMB() - anonBefore);
    print ("editorRssMB", residentMB() - rssBefore);

    onMessageThread (
        [&]
        {
            host.removeInstance();
            delete ticks;
        });
    return opening.drawnMs >= 0.0 ? 0 : 1;
}

int runCycles (const juce::File& module)
{
    Host host;
    bool scanned = false;
    onMessageThread (
        [&]
        {
            tellBaselineItsGeometry();
            scanned = host.scan (module);
        });
    if (!scanned)
        return 1;
    sleepMs (kIdleBeforeEditorMs);

    const auto rssBefore = residentMB();
    const auto heapBefore = heapMB();
    const auto anonBefore = anonymousMB();
    for (int cycle = 1; cycle <= kCycles; ++cycle)
    {
        bool made = false;
        onMessageThread ([&] { made = host.makeInstance(); });
        if (!made)
            return 1;
        sleepMs (300);
        onMessageThread ([&] { host.openEditor(); });
        sleepMs (kCycleEditorMs);
        onMessageThread ([&] { host.removeInstance(); });
        sleepMs (700);
        print ("rssAfterCycle" + juce::String (cycle) + "MB", residentMB() - rssBefore);
        print ("heapAfterCycle" + juce::String (cycle) + "MB", heapMB() - heapBefore);
        print ("anonAfterCycle" + juce::String (cycle) + "MB", anonymousMB() - anonBefore);
    }
    return 0;
}

/** Opens the editor, lets it settle, then changes its size 60 times, 25 ms apart, by
    `resizeStep` (from the script thread), and reports what that cost. */
int runResizing (const juce::File& module, const std::function<void (Host&, int)>& resizeStep,
                 const std::function<void (Host&)>& before, const std::function<void()>& after)
{
    Host host;
    TickLog* ticks = nullptr;
    bool loaded = false;
    onMessageThread (
        [&]
        {
            tellBaselineItsGeometry();
            loaded = host.scan (module) && host.makeInstance();
        });
    if (!loaded)
        return 1;
    sleepMs (kIdleBeforeEditorMs);
    onMessageThread ([&] { host.openEditor(); });
    if (host.window == nullptr)
        return 1;
    sleepMs (kOpenWatchMs);
    waitUntilIdle (nowMs());
    onMessageThread ([&] { ticks = new TickLog(); });
    sleepMs (200);

    const auto messageThread = juce::MessageManager::getInstance()->getCurrentMessageThread();
    before (host);
    const auto start = nowMs();
    const auto cpuStart = processCpuMs();
    const auto messageCpuStart = threadCpuMs ((pthread_t)messageThread);
    double lastMove = start;
    for (int step = 1; step <= kMoves; ++step)
    {
        sleepMs (start + step * kMoveIntervalMs - nowMs());
        lastMove = nowMs();
        resizeStep (host, step);
    }
    sleepMs (kMoveIntervalMs);
    const auto end = nowMs();
    const auto cores = (processCpuMs() - cpuStart) / (end - start);
    const auto messageCores = (threadCpuMs ((pthread_t)messageThread) - messageCpuStart) / (end - start);
    after();

    const auto settled = waitUntilIdle (lastMove);
    const auto settledAt = nowMs();

    double dragGap = 0.0, settleGap = 0.0;
    int followed = 0;
    double finalLag = -1.0;
    onMessageThread (
        [&]
        {
            dragGap = ticks->longestGap (start, lastMove + 100.0);
            settleGap = ticks->longestGap (start, settledAt);
            const auto& resizes = host.window->resizes;
            std::vector<std::pair<int, int>> sizes;
            for (const auto& resize : resizes)
                if (resize.timeMs >= start && resize.timeMs <= lastMove + kMoveIntervalMs)
                    sizes.emplace_back (resize.width, resize.height);
            std::sort (sizes.begin(), sizes.end());
            followed = (int)(std::unique (sizes.begin(), sizes.end()) - sizes.begin());
            if (!resizes.empty())
            {
                const auto last = resizes.back();
                for (const auto& resize : resizes)
                    if (resize.width == last.width && resize.height == last.height)
                    {
                        finalLag = resize.timeMs - lastMove;
                        break;
                    }
            }
        });

    print ("dragGapMs", dragGap);
    print ("dragCores", cores);
    print ("dragMessageThreadCores", messageCores);
    print ("resizesFollowed", followed);
    print ("finalSizeLagMs", finalLag);
    print ("settledMs", settled);
    print ("settleGapMs", settleGap);

    onMessageThread (
        [&]
        {
            host.removeInstance();
            delete ticks;
        });
    return 0;
}

int runDrag (const juce::File& module)
{
    ScreenWatch::Pointer pointer;
    if (!pointer.isWorking())
        return 1;

    juce::Point<int> corner;
    return runResizing (
        module, [&] (Host&, int step) { pointer.moveTo (corner.x + step * kMoveX, corner.y + step * kMoveY); },
        [&] (Host& host)
        {
            // The editor fills the host's window; its corner is grabbed a few pixels inside.
            onMessageThread ([&] { corner = host.window->getScreenBounds().getBottomRight() - juce::Point<int> (kCornerInset, kCornerInset); });
            pointer.moveTo (corner.x, corner.y);
            sleepMs (50);
            pointer.pressLeft();
            sleepMs (50);
        },
        [&] { pointer.releaseLeft(); });
}

int runShrink (const juce::File& module)
{
    juce::Rectangle<int> startSize;
    return runResizing (
        module,
        [&] (Host& host, int step)
        {
            // Posted, not waited for: the host asks for the sizes on its own thread, whatever it
            // is busy with.
            auto* editor = host.editor.get();
            const auto width = startSize.getWidth() + step * kMoveX;
            const auto height = startSize.getHeight() + step * kMoveY;
            juce::MessageManager::callAsync ([editor, width, height] { editor->setSize (width, height); });
        },
        [&] (Host& host) { onMessageThread ([&] { startSize = host.editor->getBounds(); }); }, [] {});
}
} // namespace

bool handles (const juce::String& mode)
{
    return mode.startsWith ("hosted-");
}

int run (const juce::String& mode, const juce::File& resourcesRoot, const juce::File& module)
{
    if (!giveResourcesAt (resourcesRoot) &&
        !juce::File ("/opt/Kestrovan/Quorlin/Resources").isDirectory())
    {
        std::fprintf (stderr, "no resources: no mount namespace and no installed folder\n");
        return 3;
    }

    juce::ScopedJuceInitialiser_GUI framework;
    int result = 2;
    std::thread script (
        [&]
        {
            if (mode == "hosted-open")
                result = runOpen (module);
            else if (mode == "hosted-cycles")
                result = runCycles (module);
            else if (mode == "hosted-drag")
                result = runDrag (module);
            else if (mode == "hosted-shrink")
                result = runShrink (module);
            juce::MessageManager::getInstance()->stopDispatchLoop();
        });
    juce::MessageManager::getInstance()->runDispatchLoop();
    script.join();
    return result;
}
} // namespace HostedEditorProbe
