#pragma once

#include "engine/dsp/EngineRandom.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace quorlin::test
{
/** The bundle folder Quorlin.vst3 as the build left it. */
inline juce::File builtVst3Bundle()
{
    // The binary sits in Quorlin.vst3/Contents/<architecture>/.
    return juce::File (QUORLIN_VST3_BINARY_DIR).getParentDirectory().getParentDirectory();
}

/** The built module's description as the framework's host reads it, once per test process:
    reading it makes and initialises a component of its own, which costs as much as the instance
    a test then makes. Null when the module offers none. */
inline const juce::PluginDescription* builtVst3Description()
{
    static const auto description = []() -> std::unique_ptr<juce::PluginDescription>
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile (types, builtVst3Bundle().getFullPathName());
        return types.isEmpty() ? nullptr : std::make_unique<juce::PluginDescription> (*types[0]);
    }();
    return description.get();
}

/** Loads the built module through the framework's own VST3 host, as a host would: a fresh
    instance every time. */
inline std::unique_ptr<juce::AudioPluginInstance> loadBuiltVst3 (double sampleRate = 44100.0, int blockSize = 512)
{
    const auto* description = builtVst3Description();
    if (description == nullptr)
        return nullptr;

    juce::VST3PluginFormat format;
    juce::String error;
    auto instance = format.createInstanceFromDescription (*description, sampleRate, blockSize, error);
    EXPECT_TRUE (error.isEmpty()) << error;
    return instance;
}

/** The module's own test hooks, reached through the symbols it exports.

    The module carries its own copy of the plug-in core, so the hooks the test binary links (its
    own copy) do not reach it. The module is opened once here and kept open: it then stays loaded
    for the whole test process, however often the host releases it, and keeps what the hooks set.
*/
namespace hostedModule
{
inline void* symbol (const char* mangledName)
{
    static void* const handle =
        ::dlopen (juce::File (QUORLIN_VST3_BINARY_DIR).getChildFile ("Quorlin.so").getFullPathName().toRawUTF8(),
                  RTLD_NOW | RTLD_LOCAL);
    return handle != nullptr ? ::dlsym (handle, mangledName) : nullptr;
}

/** Points the module's resources lookup at `root` instead of the public documents folder (which
    it is when `root` is that very folder). False when the module's hook is missing. The path
    must not be empty: its text is shared with the module's copy of the framework, which only
    counts references to it, and the framework's empty text is a constant of its own copy. */
inline bool setResourcesRoot (const juce::File& root)
{
    // ResourceLocator::setResourcesRootForTesting (const juce::File&)
    using SetRoot = void (*) (const juce::File&);
    auto* setRoot =
        reinterpret_cast<SetRoot> (symbol ("_ZN15ResourceLocator26setResourcesRootForTestingERKN4juce4FileE"));
    if (setRoot == nullptr || root.getFullPathName().isEmpty())
        return false;
    setRoot (root);
    return true;
}

/** A root whose resources folder holds a copy of the repository's factory bank, laid out as the
    installed resources folder; made once per process and removed at its end. Empty when it
    could not be made. */
inline juce::File repositoryFactoryBankRoot()
{
    struct Root
    {
        juce::File folder = makeTemporaryFolder ("quorlin-vst3-resources");
        bool isComplete = false;

        Root()
        {
            const auto factory = folder.getChildFile ("Kestrovan/Quorlin/Resources/Presets/Factory");
            const auto bank = juce::File (QUORLIN_SOURCE_DIR).getChildFile ("resources/Presets/Factory");
            isComplete = factory.createDirectory() && bank.copyDirectoryTo (factory);
        }
        ~Root() { folder.deleteRecursively(); }
    };
    static const Root root;
    return root.isComplete ? root.folder : juce::File();
}

/** Restarts the module's process-wide random sequence (voices and noise draw from it), so a
    render can be repeated sample for sample. False when the hook is missing. */
inline bool restartRandomSequence()
{
    // EngineRandom::resetTo (std::uint64_t)
    using ResetTo = void (*) (std::uint64_t);
    auto* resetTo = reinterpret_cast<ResetTo> (symbol ("_ZN12EngineRandom7resetToEm"));
    if (resetTo == nullptr)
        return false;
    resetTo (EngineRandom::kSeed);
    return true;
}
} // namespace hostedModule

/** The module's own state inside a state the framework's host saved (it wraps the module's
    block, base64-encoded, in an XML of its own); null when unreadable. */
inline std::unique_ptr<juce::XmlElement> moduleStateOf (const juce::MemoryBlock& hostState)
{
    const auto host = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int)hostState.getSize());
    if (host == nullptr)
        return nullptr;
    juce::MemoryBlock component;
    if (!component.fromBase64Encoding (host->getChildElementAllSubText ("IComponent", {})))
        return nullptr;
    return juce::AudioProcessor::getXmlFromBinary (component.getData(), (int)component.getSize());
}

/** The host's state with the module's own part replaced by `moduleState`. */
inline juce::MemoryBlock withModuleState (const juce::MemoryBlock& hostState, const juce::XmlElement& moduleState)
{
    auto host = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int)hostState.getSize());
    juce::MemoryBlock component;
    juce::AudioProcessor::copyXmlToBinary (moduleState, component);
    if (host != nullptr)
        if (auto* element = host->getChildByName ("IComponent"))
        {
            element->deleteAllTextElements();
            element->addTextElement (component.toBase64Encoding());
        }

    juce::MemoryBlock result;
    if (host != nullptr)
        juce::AudioProcessor::copyXmlToBinary (*host, result);
    return result;
}

/** A host's audio thread: renders blocks of the instance at the pace of real time, with the
    MIDI handed to it, until stopped. The instance must be prepared. */
class RealTimeAudio
{
public:
    RealTimeAudio (juce::AudioPluginInstance& instanceToRun, double sampleRate = 44100.0, int blockSize = 512)
        : instance (instanceToRun),
          thread ([this, sampleRate, blockSize] { run (sampleRate, blockSize); })
    {
    }

    ~RealTimeAudio() { stop(); }

    /** Delivered at the start of the next block. Any thread. */
    void send (const juce::MidiMessage& message)
    {
        const std::lock_guard<std::mutex> lock (midiLock);
        pendingMidi.addEvent (message, 0);
    }

    int getNumBlocks() const noexcept { return numBlocks.load(); }

    void stop()
    {
        running = false;
        if (thread.joinable())
            thread.join();
    }

private:
    void run (double sampleRate, int blockSize)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        const auto period = std::chrono::microseconds ((std::int64_t)(blockSize * 1.0e6 / sampleRate));
        auto next = std::chrono::steady_clock::now();

        while (running)
        {
            {
                const std::lock_guard<std::mutex> lock (midiLock);
                midi.swapWith (pendingMidi);
            }
            buffer.clear();
            instance.processBlock (buffer, midi);
            midi.clear();
            ++numBlocks;

            next += period;
            std::this_thread::sleep_until (next);
        }
    }

    juce::AudioPluginInstance& instance;
    std::mutex midiLock;
    juce::MidiBuffer pendingMidi;
    std::atomic<bool> running{true};
    std::atomic<int> numBlocks{0};
    std::thread thread;
};
} // namespace quorlin::test
