#pragma once

/*  The processor: what a host (through the framework's VST3 wrapper) or the standalone program
    drives.

    AudioProcessorBase connects one engine behind KQEngine to the framework's audio processor. It
    owns the host parameters and their parameter-tree state, the MIDI front end (DummySynth),
    MIDI learn and the macros, the on-screen keyboard state, the load meter, the flags and values
    the editor listens to, and the UI layers' GuiResources. It is also the preset handler's file
    side: it loads and saves preset files and the host state. AnalogPluginProcessor completes it
    with the engine, the parameter list and the engine's part of stored data.

    Roads between host parameters and engine:
    - block: the one writer of the engine's values. Before each render, and again after the
      MIDI of each chunk, every host value that changed since the last look is handed to the
      engine (EngineParameterForwarder), so automation, MIDI learn and the wheels act where
      they arrive;
    - tree listener: the parameter-tree state's tree changes (message thread) mark the preset
      modified, tell the editor to refresh and let the macros follow; it writes no engine value;
    - push: a restore or load writes the engine itself, then the engine's values into the host
      parameters.
    A restore or load starts a loading phase of 300 ms in which the block holds back (the
    forwarder waits out a block forwarding at that moment, so nothing older lands after the
    load) and does not carry the pushed values back into the engine; the phase ends by flushing
    the tree so the load is not taken for an edit.

    MIDI: the block cuts its render into chunks of at most 32 samples and dispatches the events
    of each chunk just before rendering it, in order, so an event acts within 32 samples of its
    time whatever the host's block size.

    Threads:
    - audio thread: processBlock and what it calls; no allocation, no lock of our own.
    - message thread: the tree listener, preset loads and saves, the start-up preset, program
      changes from the block (handed over and carried out at the pump's next turn), the
      editor's requests.
    - host threads: construction, destruction, the state and program calls may come from any
      thread; each runs whole under the message manager's lock (HostCallLock), so it never
      meets the message thread half way and what it does stays in the caller's order.
*/

#include "engine/KQEngine.h"
#include "plugin_core/mapping/MacroMappingManager.h"
#include "plugin_core/mapping/MappingRules.h"
#include "plugin_core/mapping/MidiMappingManager.h"
#include "plugin_core/parameters/ParameterMap.h"
#include "plugin_core/presets/KQPresetHandler.h"
#include "plugin_core/processor/EditorFactory.h"
#include "plugin_core/processor/EditorServices.h"
#include "plugin_core/processor/EngineParameterForwarder.h"
#include "plugin_core/processor/HostCallLock.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <vector>

class DummySynth;

namespace KQPluginCore
{
// HostCallLock comes first so that it is taken before anything else is built and let go only
// after everything else is gone: a host may create and destroy the processor on its own thread.
class AudioProcessorBase : private HostCallLock,
                           public juce::AudioProcessor,
                           public KQPresetHandler,
                           public juce::ChangeBroadcaster,
                           public juce::ValueTree::Listener,
                           public juce::AsyncUpdater,
                           public MappingRules
{
public:
    /** The engine need not be constructed yet; it is only stored. Any thread: off the message
        thread it holds the message thread until completeConstruction. */
    AudioProcessorBase (std::vector<KQUtilities::ParameterData> parameterData, KQEngine* engine);
    ~AudioProcessorBase() override;

    //==============================================================================
    // The processor's own virtual operations.

    /** The host parameter ID that carries an engine parameter's name. Any thread. */
    virtual juce::String mapParameterName (const juce::String& engineParameterName);

    /** MappingRules: both true here. Any thread. */
    bool canBeMacroMapped (const juce::String& parameterID) override;
    bool canBeMidiMapped (const juce::String& parameterID) override;

    /** Whether the editor binds its controls to this parameter. Message thread. */
    virtual bool canBeLinked (const KQUtilities::ParameterData& record);

    /** Has the block send every host parameter to the engine once more (inverted where the
        record says so) and the wheels too, once no load holds it back; lets the macros follow.
        Message thread. */
    virtual void syncAllParametersToEngine();

    /** Releases every held note. Any thread except the audio thread. */
    virtual void allNotesOff() = 0;

    /** Adds the host parameters to the layout, entering each in parametersById. Message
        thread, during construction. */
    virtual juce::AudioProcessorValueTreeState::ParameterLayout
    createParameterLayout (juce::AudioProcessorValueTreeState::ParameterLayout layout) = 0;

    /** From the block for a changed parameter that drives no engine parameter (the wheels).
        Audio thread: real-time safe. */
    virtual void onParameterChanged (const KQUtilities::ParameterData& record,
                                     juce::RangedAudioParameter* parameter);

    /** In every sounding block before MIDI dispatch; events must keep their positions.
        Audio thread. */
    virtual void onMidiBlock (juce::MidiBuffer& midi);

    /** After the mapping tables were written into the tree, before it is copied. */
    virtual void onStateSaving();

    /** Root element of the host state, and the type of the parameter tree. Any thread. */
    virtual const juce::String& getStateRootTag() = 0;
    virtual juce::String getStateTreeType() = 0;

    /** At the end of a successful host-state restore. */
    virtual void onStateRestored (juce::XmlElement* root);

    /** Around each record while engine values are pushed into the parameters. */
    virtual void onParameterPushing (const KQUtilities::ParameterData& record,
                                     juce::RangedAudioParameter*& parameter);
    virtual void onParameterPushed (const KQUtilities::ParameterData& record);

    //==============================================================================
    // juce::AudioProcessor
    const juce::String getName() const override { return "Quorlin"; }
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    bool hasEditor() const override { return true; }
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    /** The host's programs are the factory presets; without any, one program "Default". Any
        thread: a host thread holds the message thread for the call; a selection from the audio
        thread (a MIDI program change, a host's program parameter) is carried out on the message
        thread shortly after. */
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    /** Selects the program like setCurrentProgram; the name is not used (MIDI program changes
        arrive here). */
    void changeProgramName (int index, const juce::String& newName) override;

    /** Host state: the engine's values, the editor size, the current preset and the mapping
        tables. Any thread but the audio thread; a get right after a set returns what was set. */
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    //==============================================================================
    // KQPresetHandler: preset files. Message thread.
    void setBrowserVisible (bool visible) override;
    void requestSavePresetDialog() override;
    /** Writes the record's file into its bank folder and enters it into the lists; false, with
        the lists and the modified mark unchanged, when a name is not valid for a new preset
        (PresetPaths::isValidNewPresetName, isValidNewBankName) or writing failed. */
    bool savePreset (const PresetData& preset) override;
    /** Writes the current preset again; false when there is none or writing failed. */
    bool saveCurrentPreset() override;
    void loadPreset (const juce::String& filePath) override;
    void loadPresetByName (const juce::String& name) override;

    //==============================================================================
    /** Parameters to engine, after engine values were loaded. Holds parameterSyncLock. */
    void pushEngineValuesToParameters();

    /** Renders the engine into the channels (adding to them), in chunks of at most 32 samples,
        dispatching the MIDI events of each chunk just before it. One channel gets the average
        of the engine's two. Audio thread. */
    void renderEngine (float* const* channels, int numChannels, int numSamples,
                       const juce::MidiBuffer& midi) noexcept;

    //==============================================================================
    // Accessors. Plain reads and writes; thread as noted.
    bool isSoundOff() const noexcept { return soundOff.load(); }
    /** Message thread (the editor's sound-off button); read in every block. */
    void setSoundOff (bool shouldBeOff) noexcept { soundOff.store (shouldBeOff); }
    float getCpuLoadPercent() const noexcept { return cpuLoadPercent.load(); }
    KQEngine* getEngine() const noexcept { return engine; }
    juce::MidiKeyboardState& getKeyboardState() noexcept { return keyboardState; }
    bool isStartupPresetPending() const noexcept { return startupPresetPending; }
    MidiMappingManager& getMidiMappingManager() noexcept { return midiMappingManager; }
    MacroMappingManager& getMacroMappingManager() noexcept { return macroMappingManager; }
    KQUtilities::ParameterMap& getParameterMap() noexcept { return parameterMap; }
    std::map<juce::String, juce::RangedAudioParameter*>& getParametersById() noexcept
    {
        return parametersById;
    }
    juce::AudioProcessorValueTreeState& getParameterState() noexcept { return *parameterState; }
    DummySynth& getDummySynth() noexcept { return *dummySynth; }
    juce::Value& getMidiActivityValue() noexcept { return midiActivityValue; }

    /** The editor's size; 0 when none was stored. Any thread. */
    float getEditorWidth() const noexcept { return editorWidth.load(); }
    float getEditorHeight() const noexcept { return editorHeight.load(); }
    void setEditorSize (float width, float height) noexcept;

    /** The UI layers' processor-owned data (GUI description, component registry); null until
        they attach it. Message thread. */
    GuiResources* getGuiResources() const noexcept { return guiResources.get(); }
    void setGuiResources (std::unique_ptr<GuiResources> resources);

    /** What makes the editor and the splash, handed over by the shell that made the processor;
        null until then, and the processor then gives the framework's generic editor. Message
        thread. */
    EditorFactory* getEditorFactory() const noexcept { return editorFactory.get(); }
    void setEditorFactory (std::unique_ptr<EditorFactory> factory);

    /** The plain value of a float parameter; -1 for any other kind. Throws std::out_of_range for
        an ID that is not a host parameter (a programming error). Message thread. */
    float getParameterValue (const juce::String& parameterID) const;

    /** The name of the start-up preset still to load (empty once the first asynchronous update
        ran). Message thread. */
    const juce::String& getPendingPresetName() const noexcept { return pendingPresetName; }

    bool isLoadInProgress() const noexcept { return isLoading.load(); }

protected:
    /** Called by the concrete processor at the end of its constructor, once parameterState
        exists: listens to the tree, resolves the parameters for MIDI learn, the wheels and the
        block's forwarding, starts the message-thread pump and lets the message thread go. */
    void completeConstruction();

    /** The concrete processor's destructor calls this first: holds the message thread until
        the whole processor is gone. */
    void beginDestruction();

    /** The normalised value a save should store for engine parameter `engineIndex` when the
        host changed it after the last block: the block has not handed it to the engine yet.
        Any thread but the audio thread. */
    bool getUnforwardedEngineValue (int engineIndex, float& normalisedValue) const noexcept
    {
        return forwarder.getUnforwardedValue (engineIndex, normalisedValue);
    }

    /** Reset the engine / release all its notes from a thread other than the audio thread. */
    virtual void requestEngineReset() = 0;

    // ValueTree::Listener: the road from the tree to the engine. Thread of the tree writer.
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    // AsyncUpdater: loads the start-up preset after the first prepareToPlay. Message thread.
    void handleAsyncUpdate() override;

    /** Flushes the tree, ends the loading phase and clears the modified mark. Message thread. */
    void completeLoading();

    juce::Value midiActivityValue{juce::var (-1)};
    std::atomic<float> editorWidth{0.0f};
    std::atomic<float> editorHeight{0.0f};
    juce::String pendingPresetName;
    KQUtilities::ParameterMap parameterMap;
    std::unique_ptr<juce::AudioProcessorValueTreeState> parameterState;
    std::map<juce::String, juce::RangedAudioParameter*> parametersById;
    MacroMappingManager macroMappingManager;
    MidiMappingManager midiMappingManager;
    std::atomic<bool> soundOff{false};
    std::unique_ptr<DummySynth> dummySynth;
    juce::MidiKeyboardState keyboardState;
    std::unique_ptr<GuiResources> guiResources;
    std::unique_ptr<EditorFactory> editorFactory;
    KQEngine* engine;
    juce::CriticalSection parameterSyncLock;

private:
    static constexpr int kChunkSize = 32;  // the engine's sub-block
    static constexpr int kLoadingMs = 300; // the loading phase after a restore or load
    static constexpr int kPumpIntervalMs = 20;

    /** Hands audio-thread news (program changes, MIDI activity) to the message thread. */
    class MessageThreadPump : public juce::Timer
    {
    public:
        explicit MessageThreadPump (AudioProcessorBase& ownerToUse) : owner (ownerToUse) {}
        void timerCallback() override { owner.serviceMessageThread(); }

    private:
        AudioProcessorBase& owner;
    };

    void beginLoading();
    void scheduleLoadingCompletion (int generation);
    bool isAudioThread() const noexcept;
    void publishProgram() noexcept;
    void dispatchMidi (juce::MidiBufferIterator begin, juce::MidiBufferIterator end) noexcept;
    void toggleRefresh();
    void serviceMessageThread();
    void selectProgram (int index);
    void publishLoad() noexcept;
    double getHostTempo (double& ppqPosition) const noexcept;
    int resolveRestoredIndex (int storedIndex, const juce::String& storedName) const;
    bool writePresetFile (const juce::File& file, const PresetData& info);
    void loadMappingTables (const juce::ValueTree& stateTree);
    void saveMappingTables();
    static void forwardHook (void* context, const KQUtilities::ParameterData& record,
                             juce::RangedAudioParameter* parameter);

    std::array<float, kChunkSize> scratchLeft{};
    std::array<float, kChunkSize> scratchRight{};
    juce::AudioProcessLoadMeasurer loadMeasurer;
    std::atomic<float> cpuLoadPercent{0.0f};

    EngineParameterForwarder forwarder;
    /** A program selected on the audio thread, or -1. */
    std::atomic<int> pendingProgram{-1};
    /** The current program, for the audio thread, which may not read the preset lists. */
    std::atomic<int> publishedProgram{0};
    std::atomic<int> publishedNumPrograms{1};
    /** The thread of the latest block, to tell the audio thread from host threads. */
    std::atomic<juce::Thread::ThreadID> audioThreadId{nullptr};
    /** Counts loading phases, so only the latest one's timer ends the phase. Message thread. */
    int loadGeneration = 0;
    std::atomic<bool> midiActivityPending{false};
    MessageThreadPump pump{*this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioProcessorBase)
};
} // namespace KQPluginCore
