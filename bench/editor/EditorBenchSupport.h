#pragma once

// What the editor benchmarks share: a host's window around the editor that tells when it was
// painted, a meter of how long the message thread keeps a posted message waiting, and what
// counts as the editor being drawn.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QuorlinAudioProcessorEditor;

namespace EditorBench
{
/** What a paint of the editor showed. */
enum class PanelState
{
    complete,    // every control, the keyboard, the display, the panel and the backdrop drawn
    placeholder, // the synth panel deliberately not shown yet (nothing of it half there)
    partial      // the synth panel shown with pictures still missing: controls pop in later
};

/** How far the editor's pictures have come. */
PanelState classify (const QuorlinAudioProcessorEditor& editor);

/** A host's top-level window holding an editor: it follows the editor's size, and after each
    paint of the screen (children included) it calls onPainted and onPaintedArea (with the
    area painted) on the message thread. */
class HostWindow : public juce::Component, private juce::ComponentListener
{
public:
    explicit HostWindow (juce::Component& editor);
    ~HostWindow() override;

    std::function<void()> onPainted;
    std::function<void (juce::Rectangle<int>)> onPaintedArea;
    int getNumPaints() const noexcept { return numPaints; }

private:
    void paintOverChildren (juce::Graphics&) override;
    void componentMovedOrResized (juce::Component&, bool, bool wasResized) override;

    juce::Component& editor;
    int numPaints = 0;
};

/** Measures how long the message thread keeps a posted message waiting: a thread of its own
    posts one, waits until the message thread has run it, notes the wait and posts the next.
    The longest wait is the longest stretch the message thread was blocked (within a few
    milliseconds), whatever blocked it: what a host feels as its window freezing. */
class StallMeter
{
public:
    StallMeter();
    ~StallMeter();

    /** The longest wait since the last reset, in milliseconds. Any thread. */
    double getLongestMs() const;
    /** Forgets the waits so far. Any thread. */
    void reset();

private:
    struct Shared
    {
        std::mutex lock;
        std::condition_variable handled;
        std::uint64_t handledCount = 0;
        double longestMs = 0.0;
    };

    void run();

    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    std::atomic<bool> running{true};
    std::thread thread;
};

/** The message loop runs until `condition` holds or `timeoutMs` passed; returns whether it held. */
bool runUntil (const std::function<bool()>& condition, double timeoutMs);

/** Runs the message loop for this long. */
void runFor (int milliseconds);

/** Resident memory of the process (/proc/self/statm), in MB. */
double residentMB();

/** Heap in use (mallinfo2: small blocks and mapped ones, every arena), in MB. */
double heapMB();

/** CPU time the calling thread has used, in milliseconds. */
double threadCpuMs();

/** Voluntary context switches of the calling thread so far: each is a wake-up after a wait. */
long voluntarySwitches();

/** The editor's synth editor, or null for another kind. */
QuorlinAudioProcessorEditor* asSynthEditor (juce::AudioProcessorEditor* editor);

/** Makes a temporary folder, created, with the given prefix. */
juce::File makeTemporaryFolder (const juce::String& prefix);

/** The folder standing in for the public documents folder, with every picture the program reads
    generated below it (Kestrovan/Quorlin/Resources); made once per run, removed at exit. Null
    when the pictures could not all be written. Message thread. */
juce::File generatedResourcesRoot();

/** Points the program at generatedResourcesRoot() while it lives. */
struct UsingGeneratedResources
{
    UsingGeneratedResources();
    ~UsingGeneratedResources();
    bool isComplete() const noexcept { return complete; }

private:
    bool complete = false;
};
} // namespace EditorBench
