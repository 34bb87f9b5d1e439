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
      engine (EngineParameterForwarder), and the macros set their targets' engine values, so
      automation, MIDI learn, the wheels and the macros act where they arrive, offline too;
    - tree listener: the parameter-tree state's tree changes (message thread) mark the preset
      modified, tell the editor to refresh and let the macros bring their targets' host
      parameters in line; it writes no engine value;
    - push: a restore or load writes the engine itself, then the engine's values into the host
      parameters, marking each as handed on so that it never flows back. A host may hand a
      value the plug-in told it back later, after a later load or the host itself set another
      one; LoadEchoGuard recognises the plug-in's own superseded values and puts the parameter
      back, and takes every other value as the host's. A restore tells the host nothing (the
      framework's wrapper passes nothing on while it restores), so nothing of it comes back.
      A load sets the macros to their stored positions too (guarded alike), and they leave the
      values it set alone until they move (MacroRoutes).
    While a load writes, the block holds back (the forwarder waits out a block forwarding at
    that moment, so nothing older lands after the load); a host change made meanwhile waits and
    is handed on by the first block after the load. A loading phase of 300 ms follows, in which
    tree changes do not mark the preset modified; it ends by flushing the tree so the load is
    not taken for an edit. The sound does not wait for the phase: every host change reaches the
    engine with the next block, and the watch for values coming back through the host's
    controller ends once the host had 300 ms to hand them back, with or without audio. The
    engine hears a load after fading the old sound out, and plays on from silence.

    Programs: the host's programs are the factory presets. The host's current program follows
    the factory preset that plays, whatever selected it; a user preset or none leaves it where it
    was, so a host setting its program parameter from it (as every VST3 host does after a
    restore) selects nothing. A program the host selects, from any thread and at any time, is
    what plays: a start-up preset not loaded yet gives way to it. The factory programs are read
    ahead by the first prepareToPlay, so a MIDI program change plays its program in its block,
    at its position, offline as in playback: the block writes the program's engine values and
    macro routes (the values the host set for that block stand over them) and releases the held
    notes; the notes that follow sound with the new program after the engine's fade. The message
    thread follows: the host parameters (each one the host has not changed since), the mapping
    tables, the current preset and the host's program. A program change to a user preset, or to
    a program that could not be read ahead, loads on the message thread.
    The program the message thread told the host last may come back from the host's controller
    late, after another load made a different program current: within 300 ms of the telling and
    before the host's next state call, its first return selects nothing, and the host is told the
    current program again.

    MIDI: the block cuts its render into chunks of at most 32 samples and dispatches the events
    of each chunk just before rendering it, in order, so an event acts within 32 samples of its
    time whatever the host's block size.

    Threads:
    - audio thread: processBlock and what it calls; no allocation, no lock of our own.
    - message thread: owns the parameter tree and its listeners, the mapping models, the preset
      lists, the values the editor listens to and the editor. Everything the processor runs
      there goes through its MessageThreadLink (a pump for the audio thread's news and the
      tree's flush, the end of a loading phase, work handed over by host threads), so nothing
      of it runs once destruction has begun.
    - host threads: hosts build, destroy, save, restore and select programs on threads of their
      own, and some park their message thread meanwhile (the framework's VST3 host does, and
      with the editor open the module's message thread is that very thread). So these calls
      never wait for the message thread, nor post to it and wait. They read a host view that
      the message thread publishes after every change it makes (the mapping tables, the current
      preset), plus what is safe from any thread (parameters, the engine, the editor size); a
      restore or program selection applies the engine's values and the parameters at once,
      publishes what it set as the host view (so a get right after a set returns it) and hands
      the rest (the mapping models, the preset lists, the end of the load) to the message thread,
      which takes it up at its next turn, before anything else it does with those models. Loads
      of any thread take parameterSyncLock for the engine's part, never while calling out.
      Which load has the last word, and which work handed over still counts, is LoadSequencer's
      to say: its contract holds the rules.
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
#include "plugin_core/processor/LoadSequencer.h"
#include "plugin_core/processor/MessageThreadLink.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class DummySynth;

namespace KQPluginCore
{
class AudioProcessorBase : public juce::AudioProcessor,
                           public KQPresetHandler,
                           public juce::ChangeBroadcaster,
                           public juce::ValueTree::Listener,
                           public juce::AsyncUpdater,
                           public MappingRules
{
public:
    /** The engine need not be constructed yet; it is only stored. Any thread; nothing of the
        processor runs on the message thread before completeConstruction. */
    AudioProcessorBase (std::vector<KQUtilities::ParameterData> parameterData, KQEngine* engine);
    ~AudioProcessorBase() override;

    /** Tests only: the clock the echo guard's windows count on (see LoadEchoGuard::setClock).
        Right after construction, before any other thread calls the processor. */
    void setEchoClockForTesting (LoadEchoGuard::Clock clock) noexcept { forwarder.setEchoClock (clock); }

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

    /** Releases every held note, at the engine's next note call or render. Any thread; allocates
        nothing. */
    virtual void allNotesOff() = 0;

    /** Adds the host parameters to the layout, entering each in parametersById. During
        construction. */
    virtual juce::AudioProcessorValueTreeState::ParameterLayout
    createParameterLayout (juce::AudioProcessorValueTreeState::ParameterLayout layout) = 0;

    /** From the block for a changed parameter that drives no engine parameter (the wheels).
        Audio thread: real-time safe. */
    virtual void onParameterChanged (const KQUtilities::ParameterData& record,
                                     juce::RangedAudioParameter* parameter);

    /** In every sounding block before MIDI dispatch, with the block's MIDI (the host's and the
        on-screen keyboard's); events must keep their positions. Audio thread. */
    virtual void onMidiBlock (juce::MidiBuffer& midi);

    /** Before the host state is written. Thread of the host's call. */
    virtual void onStateSaving();

    /** Root element of the host state, and the type of the parameter tree. Any thread. */
    virtual const juce::String& getStateRootTag() = 0;
    virtual juce::String getStateTreeType() = 0;

    /** At the end of a successful host-state restore, once the mapping tables are in place.
        Message thread. */
    virtual void onStateRestored (juce::XmlElement* root);

    /** Around each record while engine values are pushed into the parameters. Thread of the
        restore or load. */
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
        thread, never waiting for the message thread. A selection of a factory preset from a
        host thread, or from a block (a MIDI program change), is heard at once and a get right
        after it returns it; a selection of a user preset, or from the audio thread outside a
        block (a host's program parameter), is carried out on the message thread shortly after.
        The current program is always one of the programs: the factory preset last current. */
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    /** Selects the program like setCurrentProgram; the name is not used (MIDI program changes
        arrive here). */
    void changeProgramName (int index, const juce::String& newName) override;

    /** Host state: the engine's values, the macros' positions, the editor size, the current
        preset and the mapping tables. Any thread but the audio thread, never waiting for the
        message thread; a get right after a set returns what was set. */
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
    /** Loads a preset file. Every load that finds its file ends alike: the file's engine values
        (when it has any) and macro positions are heard after a short fade, the engine starts
        afresh, the mapping tables are the file's (kept when it has no parameter tree), held
        notes are released and the editor refreshes. A file that is no preset (unreadable, too
        large, not XML, or with neither engine values nor parameters) changes nothing at all: the
        problem is returned. */
    LoadProblem loadPreset (const juce::String& filePath) override;
    void loadPresetByName (const juce::String& name) override;

    //==============================================================================
    /** Parameters to engine, after engine values were loaded. Any thread but the audio thread. */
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
        an ID that is not a host parameter (a programming error). Any thread. */
    float getParameterValue (const juce::String& parameterID) const;

    /** The name of the start-up preset still to load (empty once the first asynchronous update
        ran). Message thread. */
    const juce::String& getPendingPresetName() const noexcept { return pendingPresetName; }

    bool isLoadInProgress() const noexcept { return isLoading.load(); }

protected:
    /** Called by the concrete processor at the end of its constructor, once parameterState
        exists: listens to the tree, resolves the parameters for MIDI learn, the wheels and the
        block's forwarding, publishes the first host view and starts the message-thread pump.
        Thread of the construction. */
    void completeConstruction();

    /** The concrete processor's destructor calls this first: nothing of the processor runs on
        the message thread afterwards. Waits only for such work running at that moment. */
    void beginDestruction();

    /** The normalised values the next block will give the engine (by engine index; empty
        where it changes nothing): what a save stores for a change the host made after the last
        block. Any thread but the audio thread. */
    std::vector<std::optional<float>> getPendingEngineValues() const
    {
        return forwarder.getPendingEngineValues();
    }

    /** A change of the engine's sound (a restore, a load, a program change in the block): the
        values written in between are held back from the sounding notes; after the commit the
        engine fades the old sound out, takes them and starts afresh. Any thread; never waits for
        audio, allocates nothing. */
    virtual void beginEngineChange() = 0;
    virtual void commitEngineChange() = 0;

    /** The real engine values stored engine data sets, by engine index (NaN where it leaves a
        parameter as it is): what loadEngineData writes. Any thread but the audio thread. */
    virtual std::vector<float> readEngineData (const juce::XmlElement& engineData) = 0;

    /** Sets the engine's parameters to real values (NaN: left as they are). Any thread, the
        audio thread included: allocates nothing. */
    virtual void setEngineValues (const std::vector<float>& realValues) noexcept = 0;

    // ValueTree::Listener: the road from the tree to the engine. Message thread.
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int index) override;
    void valueTreeChildOrderChanged (juce::ValueTree& parent, int oldIndex, int newIndex) override;

    // KQPresetHandler: work handed over by host threads comes first.
    void beforePresetSelection() override;
    // KQPresetHandler: a host state saved on a host thread names the preset's new position.
    void currentPresetMoved() override;

    /** Loads the start-up preset after the first prepareToPlay (through the link, so never
        after destruction began). Message thread. */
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
    /** Serialises the engine's part of loads and restores, whatever their thread. */
    juce::CriticalSection parameterSyncLock;

private:
    /** What getCurrentProgram returns, read by this processor itself. */
    int currentProgram() const;
    static constexpr int kChunkSize = 32;  // the engine's sub-block
    static constexpr int kLoadingMs = 300; // the loading phase after a restore or load
    // Room for the host's MIDI and the on-screen keyboard's notes of one block, reserved before
    // audio runs (9 bytes a short event: about 3600 of them).
    static constexpr int kBlockMidiBytes = 32768;

    /** What host threads read of the message thread's data, published whole. */
    struct HostView
    {
        /** Copies of the parameter tree's children other than the parameters (the mapping
            tables), in the tree's order, under one holder. */
        juce::ValueTree mappingTrees{"MappingTrees"};
        int presetIndex = 0;
        juce::String presetName;
    };

    /** A host program: the factory preset at that position, as selecting it would find it. */
    struct ProgramRecord
    {
        juce::String name;
        juce::String bank;
        juce::String filePath;
        int position = -1;
    };

    /** A load's writing: the loading phase begins and the block holds its forwarding until
        the scope ends, once the load's engine values, parameters and mapping tables are in
        place. Any thread but the audio thread; on a host thread the load then hands the rest of
        its work over (handOver), once: it is under way until that work has been taken up. */
    class LoadWrite
    {
    public:
        /** `isStartupPresetLoad`: the start-up preset, which gives way to any restore.
            `continuedGeneration`: the number of a load the block began (a program change),
            whose message-thread part this is; 0 for a new load. */
        explicit LoadWrite (AudioProcessorBase& processorToLoad, bool isStartupPresetLoad = false,
                            int continuedGeneration = 0);
        ~LoadWrite();

        /** This load's number: a load begun after it has the last word on the engine. */
        const int generation;
        const bool isStartupPreset;
        const bool isOnHostThread;

    private:
        AudioProcessorBase& processor;
        JUCE_DECLARE_NON_COPYABLE (LoadWrite)
    };

    /** A parameter of the tree, in the tree's order, for the host state. */
    struct StateParameter
    {
        juce::String id;
        juce::RangedAudioParameter* parameter = nullptr;
        std::atomic<float>* rawValue = nullptr; // what the tree holds once flushed
    };

    /** A preset file read (any thread). */
    struct PresetFile
    {
        bool exists = false;
        PresetFileReader::Problem problem = PresetFileReader::Problem::none;
        juce::String name;
        std::shared_ptr<juce::XmlElement> root;
        juce::ValueTree tree; // the parameter tree, invalid when the file has none
    };

    /** A factory program read ahead, so that a MIDI program change plays it in its block. */
    struct ProgramData
    {
        bool isPlayable = false;         // a preset file with engine data and mapping tables
        std::vector<float> engineValues; // readEngineData's
        MacroRoutes::Snapshot routes;    // the macros as its mapping tables set them
    };

    int beginLoading();
    int continueLoading (int generation);
    void scheduleLoadingEnd();
    static bool isMessageThread() noexcept;
    void publishProgram();
    bool isFactoryPosition (int position) const noexcept;
    /** The factory program a block asked for last, as of `request`, or -1 (see LoadSequencer). */
    int askedProgram (const LoadSequencer::Request& request) const noexcept;
    /** After a load under `generation` that named no factory program: the host's program is
        `asked`, if a block asked for one before it. Message thread. */
    void keepAskedProgram (int asked, int generation);
    /** The host's program is `index`, played or asked for by a block and loaded under
        `generation`, unless a later load has the last word: told once publishing is possible.
        Message thread. */
    void takeHostProgram (int index, int generation);
    int factoryProgramFor (int storedIndex, const juce::String& storedName) const;
    void takeRestoredPreset (int storedIndex, const juce::String& storedName);
    void dispatchMidi (juce::MidiBufferIterator begin, juce::MidiBufferIterator end) noexcept;
    void toggleRefresh();
    bool pumpMessageThread();
    bool flushParameterTree();
    void selectProgram (int index);
    bool playProgramInBlock (int index) noexcept;
    void followProgramChange();
    void readFactoryPrograms();
    /** Routes of their own, to work out what mapping tables make of the macros. */
    std::unique_ptr<MacroRoutes> makeRoutes();
    /** What a save names while the message thread has not followed factory program `index`
        played in a block. Any thread but the audio thread. */
    std::shared_ptr<const HostView> programView (int index);
    /** Inside a plug-in host, whose parameters a load's values reach and may come back from. */
    bool isHosted() const noexcept;
    void publishLoad() noexcept;
    double getHostTempo (double& ppqPosition) const noexcept;
    int resolveRestoredIndex (int storedIndex, const juce::String& storedName) const;
    bool writePresetFile (const juce::File& file, const PresetData& info);
    void loadMappingTables (const juce::ValueTree& stateTree);
    void saveMappingTables();
    /** `keepHostMoves`: a program a block asked for, loaded later; a parameter the host set
        since keeps its value, which the engine takes instead of the program's. */
    void setParametersFromEngine (bool keepHostMoves = false);
    /** Tells the listeners (the host among them) of every engine parameter's value;
        `isRestore`: the framework's wrapper passes nothing on to the host meanwhile, so nothing
        can come back. `isStartupPreset`: the host is told nothing more once a restore or the
        host's pick overtook the start-up preset. */
    void notifyEngineParameters (bool isRestore, bool isStartupPreset = false);
    /** A load's engine part: under parameterSyncLock the engine data (when there is any), then
        its values into the parameters (also without engine data when asked to), and the host
        told of them. Nothing, when a load begun after `load` has been under way meanwhile: its
        values stand. */
    void applyEngineValues (const LoadWrite& load, const juce::XmlElement* engineData, bool pushWithoutEngineData,
                            bool isRestore, bool keepHostMoves = false);
    /** A load's macro positions, from its stored parameter tree (null: none), set and told like
        its engine values: not when a load begun after `load` has set its values meanwhile.
        `keepHostMoves`: a program change in a block (played there, or loaded later), whose
        positions skip a macro the host moved since. */
    void applyMacroPositions (const LoadWrite& load, const juce::XmlElement* storedTree, bool isRestore,
                              bool keepHostMoves = false);
    PresetFile readPresetFile (const juce::String& filePath);
    void finishPresetLoad (const PresetFile& file);
    void restoreOnHostThread (std::unique_ptr<juce::XmlElement> root);
    void selectProgramOnHostThread (int index);
    juce::ValueTree mappingTreesFrom (const juce::ValueTree& stateTree, const HostView& current,
                                      MacroRoutes& routesToPublish);
    void captureHostFacts();
    void publishHostView();
    std::shared_ptr<const HostView> readHostView() const;
    /** Work of load `generation`, begun on a host thread, for the message thread; dropped there
        when a later load has written the engine since (that load brings its own name, tables and
        program). */
    void handOver (int generation, std::shared_ptr<const HostView> view, std::optional<int> program,
                   std::function<void()> work);
    void requestHostViewRefresh();
    void drainHandOvers();
    juce::ValueTree assembleStateTree (const HostView& view);
    static void forwardHook (void* context, const KQUtilities::ParameterData& record,
                             juce::RangedAudioParameter* parameter);

    std::array<float, kChunkSize> scratchLeft{};
    std::array<float, kChunkSize> scratchRight{};
    juce::AudioProcessLoadMeasurer loadMeasurer;
    std::atomic<float> cpuLoadPercent{0.0f};
    /** The block's MIDI: the host's events with the on-screen keyboard's merged in. */
    juce::MidiBuffer blockMidi;

    EngineParameterForwarder forwarder;
    /** In which order loads stand, the work they hand to the message thread, and the programs
        selected, played and current: its contract holds the rules. */
    LoadSequencer sequencer;
    /** What the preset load the message thread runs is: a plain selection, the start-up preset
        (host threads' hand-overs wait until it has ended), or a program a block asked for (see
        pendingRequest: the host's changes since the program change stand). */
    enum class PresetLoad
    {
        selection,
        startupPreset,
        blockRequest
    };
    PresetLoad presetLoad = PresetLoad::selection; // message thread
    /** The number of the requested program the message thread loads next (see pendingRequest), 0
        for a load of its own. */
    int requestLoad = 0; // message thread
    /** An edit reached the tree during a loading phase: the macros follow when it ends. */
    bool areMacrosDeferred = false; // message thread
    std::atomic<bool> midiActivityPending{false};

    // Fixed after construction: read by any thread without a lock.
    std::vector<ProgramRecord> factoryPrograms;
    int startupProgram = -1; // the start-up preset's position, -1 when it is no factory preset
    std::vector<StateParameter> stateParameters;
    std::vector<float> flushedValues; // message thread: the tree's values at its last flush

    /** Written once, by the first prepareToPlay (before audio runs), then only read. */
    std::vector<ProgramData> programData;
    std::atomic<bool> areProgramsRead{false};

    /** The host view, under one short lock; hand-overs are queued under it too (the view they
        bring and their place in the queue go together), and the message thread publishes a view
        of its own under it only while no host thread's load is under way. */
    mutable std::mutex hostViewLock;
    std::shared_ptr<const HostView> hostView;
    /** The message thread is publishing: the mapping tables into the tree and a copy for other
        threads, or the program to the host. What comes back meanwhile (the tree's changes, the
        host setting its program parameter from ours) is that publishing's own doing. */
    bool isPublishing = false;         // message thread
    int programReadsWhileTelling = 0;  // message thread, while isPublishing
    bool isTreeTimerStopped = false;   // message thread

    std::shared_ptr<MessageThreadLink> link;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioProcessorBase)
};
} // namespace KQPluginCore
