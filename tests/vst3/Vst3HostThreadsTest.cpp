// Hosts save and restore from threads of their own. The framework's own VST3 host locks its
// message thread for every state call made from another thread; with the editor open in a
// window, the module's message thread is that very thread (the module's wrapper moves it there
// when the view is attached), so a module that waits for its message thread during the call
// never returns and the host freezes.
#include "tests/support/MessageLoop.h"
#include "tests/vst3/Vst3HostFixture.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

using quorlin::test::loadBuiltVst3;

namespace
{
/** Ends the process with a message when it is not disarmed in time: a hang must fail the run,
    not stall it, and nothing else can end a thread parked for ever. */
class Watchdog
{
public:
    Watchdog (std::chrono::seconds limit, const char* what)
        : thread ([this, limit, what]
                  {
                      std::unique_lock<std::mutex> lock (mutex);
                      if (!condition.wait_for (lock, limit, [this] { return disarmed; }))
                      {
                          std::fprintf (stderr, "FAILED: %s did not complete within %d s\n", what,
                                        (int)limit.count());
                          std::fflush (stderr);
                          std::_Exit (1);
                      }
                  })
    {
    }

    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            disarmed = true;
        }
        condition.notify_all();
        thread.join();
    }

private:
    std::mutex mutex;
    std::condition_variable condition;
    bool disarmed = false;
    std::thread thread;
};

/** The engine's master volume as the module saved it in a host state ("" when unreadable): the
    host wraps the module's own state, base64-encoded, in its XML. */
juce::String savedMasterVolume (const juce::MemoryBlock& hostState)
{
    const auto host = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int)hostState.getSize());
    if (host == nullptr)
        return {};
    juce::MemoryBlock component;
    if (!component.fromBase64Encoding (host->getChildElementAllSubText ("IComponent", {})))
        return {};
    const auto module = juce::AudioProcessor::getXmlFromBinary (component.getData(), (int)component.getSize());
    if (module == nullptr)
        return {};
    if (auto* engine = module->getChildByName ("EngineData"))
        if (auto* common = engine->getChildByName ("CommonData"))
            return common->getStringAttribute ("MasterVolume");
    return {};
}

/** Runs the host's message loop until `condition` holds or `seconds` pass. */
template <typename Condition> bool pumpUntil (Condition&& condition, double seconds = 30.0)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
    while (!condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;
        quorlin::test::runDispatchLoopUntil (10);
    }
    return true;
}
} // namespace

// The host's worker saves, restores and selects programs while the host's message thread is
// parked by the host's own lock. Every call must come back; a generous watchdog turns a hang
// into a failure.
TEST (Vst3HostThreads, StateAndProgramCallsFromAWorkerCompleteWithTheEditorOpen)
{
    auto plugin = loadBuiltVst3();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (44100.0, 512);

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    juce::DocumentWindow window ("Host", juce::Colours::black, 0, true);
    window.setContentNonOwned (editor.get(), true);
    window.setVisible (true);
    // The host's view attaches the module's view as soon as it shows; the embedding component
    // it adds for that is the sign.
    ASSERT_TRUE (pumpUntil ([&] { return editor->isShowing() && editor->getNumChildComponents() > 0; }));

    auto* volume = plugin->getParameters()[0];
    const float original = volume->getValue();
    const float changed = original > 0.5f ? 0.25f : 0.75f;

    // Two states to restore: the module's own, and one with the volume changed. The module's
    // state carries the change once its first load has let the host's edits through.
    juce::MemoryBlock before, changedState, after;
    plugin->getStateInformation (before);
    const auto beforeVolume = savedMasterVolume (before);
    ASSERT_TRUE (beforeVolume.isNotEmpty());
    volume->setValueNotifyingHost (changed);
    ASSERT_TRUE (pumpUntil (
        [&]
        {
            changedState.reset();
            plugin->getStateInformation (changedState);
            return savedMasterVolume (changedState) != beforeVolume;
        }));

    std::atomic<bool> workerDone{false};
    float restoredValue = -1.0f;
    {
        const Watchdog watchdog (std::chrono::seconds (120), "a host worker's state call with the editor open");
        std::thread worker (
            [&]
            {
                // The framework's host locks its message manager inside each state call.
                juce::MemoryBlock saved;
                plugin->getStateInformation (saved);

                plugin->setStateInformation (before.getData(), (int)before.getSize());
                plugin->setStateInformation (changedState.getData(), (int)changedState.getSize());
                plugin->getStateInformation (after);

                {
                    // A worker parking the host's message thread itself while it selects.
                    const juce::MessageManagerLock hostLock;
                    plugin->setCurrentProgram (0);
                    (void)plugin->getCurrentProgram();
                    (void)plugin->getProgramName (0);
                    plugin->getStateInformation (after);
                }
                restoredValue = volume->getValue();
                workerDone = true;
            });

        // The host's message thread keeps running its loop, as a host's does.
        while (!workerDone)
            quorlin::test::runDispatchLoopUntil (10);
        worker.join();
    }

    EXPECT_GT (before.getSize(), 9u);
    EXPECT_GT (after.getSize(), 9u);
    EXPECT_NEAR (restoredValue, changed, 1.0e-4f);

    // What the module left for its message thread runs once the host's loop turns again.
    quorlin::test::runDispatchLoopUntil (400);
    window.clearContentComponent();
    window.setVisible (false);
    editor.reset();
    plugin->releaseResources();
}
