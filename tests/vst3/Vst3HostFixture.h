#pragma once

#include "engine/Analog.h"
#include "engine/dsp/EngineRandom.h"
#include "plugin_core/presets/PresetPaths.h"
#include "tests/support/GuiTestKit.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <dlfcn.h>

#include <atomic>
#include <cmath>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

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

/** The engine's parameter table, for names and value conversions. */
inline const Analog& engineTable()
{
    static const Analog table;
    return table;
}

/** The host parameter of one of the processor's own six, which follow the engine's. */
inline juce::AudioProcessorParameter& ownParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (64) == name)
            return *parameter;
    ADD_FAILURE() << "no host parameter " << name;
    return *plugin.getParameters()[0];
}

/** The engine parameter (and host parameter: they come first, in the same order) of a name. */
inline int engineIndexOf (const juce::String& name)
{
    for (int i = 0; i < engineTable().getNumParameters(); ++i)
        if (engineTable().getParameterName (i) == name)
            return i;
    ADD_FAILURE() << "no engine parameter " << name;
    return 0;
}

/** The real value the engine holds for a normalised host value of engine parameter `index`. */
inline double engineValueFor (int index, float normalised)
{
    auto record = engineTable().getParameterRecord (index);
    record.setNormalised (normalised);
    return record.getValue();
}

/** The normalised host value that gives engine parameter `index` the real value `value`. */
inline float normalisedFor (int index, float value)
{
    auto record = engineTable().getParameterRecord (index);
    record.setValue (value);
    return record.getNormalised();
}

/** The real value factory preset `name`'s file in the repository gives engine parameter
    `parameter`; NaN when there is none. */
inline double factoryValue (const juce::String& name, const juce::String& parameter)
{
    const auto file = juce::File (QUORLIN_SOURCE_DIR).getChildFile ("resources/Presets/Factory/" + name + ".Quorlin");
    const auto root = juce::parseXML (file);
    if (root == nullptr || root->getChildByName ("EngineData") == nullptr)
        return std::nan ("");
    return root->getChildByName ("EngineData")
        ->getChildByName ("CommonData")
        ->getDoubleAttribute (parameter.removeCharacters (" "), std::nan (""));
}

/** A user preset file as the program writes them, in bank folder `bank` of the presets folder:
    the default sound except `values` (engine parameter name -> real value). Its engine data. */
inline juce::XmlElement writeUserPreset (const juce::String& bank, const juce::String& name,
                                         const std::map<juce::String, float>& values)
{
    Analog engine;
    for (const auto& [parameter, value] : values)
        engine.setParameterValue (engineIndexOf (parameter), value);

    juce::XmlElement root ("QuorlinAU");
    root.createNewChildElement ("Info")->setAttribute ("Category", "User");
    root.createNewChildElement ("enginewrapperstate");
    auto* common = root.createNewChildElement ("EngineData")->createNewChildElement ("CommonData");
    for (int i = 0; i < engine.getNumParameters(); ++i)
        common->setAttribute (engine.getParameterName (i).removeCharacters (" "), (double)engine.getParameterValue (i));

    const auto folder = PresetPaths::getPresetsFolder().getChildFile (bank);
    EXPECT_TRUE (folder.createDirectory());
    EXPECT_TRUE (root.writeTo (folder.getChildFile (name + ".Quorlin")));
    return *common;
}

/** What the module saves, read back from the host's state. */
struct Saved
{
    juce::String presetName;
    int presetIndex = -2;
    juce::String engineData;               // the whole "CommonData" element
    juce::StringArray macro1;              // "Macro1Parameters", in order
    std::map<juce::String, double> values;     // "CommonData"'s attributes
    std::map<juce::String, double> parameters; // the host parameters' "PARAM" values, by ID
};

inline Saved readSaved (const juce::MemoryBlock& hostState)
{
    Saved saved;
    const auto module = moduleStateOf (hostState);
    if (module == nullptr)
        return saved;
    if (const auto* tree = module->getChildByName ("enginewrapperstate"))
    {
        if (const auto* info = tree->getChildByName ("PresetInfo"))
        {
            saved.presetName = info->getStringAttribute ("presetName");
            saved.presetIndex = info->getIntAttribute ("presetIndex", -2);
        }
        if (const auto* macro = tree->getChildByName ("Macro1Parameters"))
            for (int i = 0; i < macro->getNumAttributes(); ++i)
                saved.macro1.add (macro->getAttributeValue (i));
        for (const auto* parameter : tree->getChildWithTagNameIterator ("PARAM"))
            saved.parameters[parameter->getStringAttribute ("id")] = parameter->getDoubleAttribute ("value");
    }
    if (const auto* engine = module->getChildByName ("EngineData"))
        if (const auto* common = engine->getChildByName ("CommonData"))
        {
            saved.engineData = common->toString();
            for (int i = 0; i < common->getNumAttributes(); ++i)
                saved.values[common->getAttributeName (i)] = common->getAttributeValue (i).getDoubleValue();
        }
    return saved;
}

inline juce::MemoryBlock stateOf (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock block;
    plugin.getStateInformation (block);
    return block;
}

inline Saved savedBy (juce::AudioPluginInstance& plugin)
{
    return readSaved (stateOf (plugin));
}

/** The value the module saves for engine parameter `name` ("Master Volume" is saved as
    "MasterVolume"). */
inline double savedValueOf (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    const auto saved = savedBy (plugin);
    const auto found = saved.values.find (name.removeCharacters (" "));
    return found != saved.values.end() ? found->second : std::nan ("");
}

inline void restore (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& state)
{
    plugin.setStateInformation (state.getData(), (int)state.getSize());
}

/** Hosts the module as these tests need it: the module sees the repository's factory bank (27
    presets, "Quorlin Classic" at 15, the start-up preset) through its own test hook. */
class HostedModuleTest : public ::testing::Test
{
public:
    static constexpr int kNumFactoryPresets = 27;
    static constexpr int kStartupProgram = 15; // "Quorlin Classic"
    static constexpr int kFirstUserPosition = 27; // after the factory presets

protected:
    void SetUp() override
    {
        ASSERT_TRUE (hostedModule::setResourcesRoot (hostedModule::repositoryFactoryBankRoot()));
    }

    void TearDown() override
    {
        // Other tests of this process see what is installed on this machine.
        hostedModule::setResourcesRoot (juce::File::getSpecialLocation (juce::File::commonDocumentsDirectory));
    }

    /** A new instance, prepared. */
    static std::unique_ptr<juce::AudioPluginInstance> playingInstance (int blockSize = 512)
    {
        auto plugin = loadBuiltVst3 (44100.0, blockSize);
        if (plugin != nullptr)
            plugin->prepareToPlay (44100.0, blockSize);
        return plugin;
    }

    /** A new instance, prepared, once the start-up preset has loaded. */
    static std::unique_ptr<juce::AudioPluginInstance> startedInstance (int blockSize = 512)
    {
        auto plugin = playingInstance (blockSize);
        if (plugin != nullptr)
        {
            EXPECT_TRUE (pumpUntil ([&] { return savedBy (*plugin).presetName == "Quorlin Classic"; }));
        }
        return plugin;
    }
};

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
/** Called before each block with the block's number and its (empty) MIDI, on the thread that
    renders: a host's automation and sequencer. */
using BlockHook = std::function<void (int block, juce::MidiBuffer& midi)>;

/** Renders `numBlocks` blocks of the prepared instance and returns the left channel. Offline
    (`inRealTime` false): as fast as they render, on this thread, the message loop idle, as a
    bounce. In real time: on a thread of its own at the pace of real time, while this (the
    host's message) thread runs the message loop, as playback. */
inline std::vector<float> renderBlocks (juce::AudioPluginInstance& plugin, int numBlocks, bool inRealTime,
                                        const BlockHook& hook, int blockSize = 512)
{
    std::vector<float> out;
    const auto render = [&]
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        const auto period = std::chrono::microseconds ((std::int64_t)(blockSize * 1.0e6 / 44100.0));
        auto next = std::chrono::steady_clock::now();
        for (int block = 0; block < numBlocks; ++block)
        {
            juce::MidiBuffer midi;
            hook (block, midi);
            buffer.clear();
            plugin.processBlock (buffer, midi);
            out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
            if (inRealTime)
                std::this_thread::sleep_until (next += period);
        }
    };

    if (!inRealTime)
    {
        render();
        return out;
    }
    std::atomic<bool> done{false};
    std::thread audio ([&] { render(); done = true; });
    EXPECT_TRUE (pumpUntil ([&] { return done.load(); }, 120000));
    audio.join();
    return out;
}
} // namespace quorlin::test
