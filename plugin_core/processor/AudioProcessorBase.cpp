#include "plugin_core/processor/AudioProcessorBase.h"

#include "plugin_core/Constants.h"
#include "plugin_core/ScopedFlag.h"
#include "plugin_core/parameters/ProcessorParameters.h"
#include "plugin_core/presets/FileReplacement.h"
#include "plugin_core/presets/PresetFileReader.h"
#include "plugin_core/presets/PresetPaths.h"
#include "plugin_core/processor/DummySynth.h"
#include "plugin_core/processor/ProcessorStateFormat.h"

#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>

namespace KQPluginCore
{
namespace
{
const juce::Identifier windowWidthId ("windowWidth");
const juce::Identifier windowHeightId ("windowHeight");
const juce::Identifier presetInfoType ("PresetInfo");
const juce::Identifier presetIndexId ("presetIndex");
const juce::Identifier presetNameId ("presetName");
const juce::Identifier parameterIdProperty ("id");
// The parameter-tree state's own names for its parameter children.
const juce::Identifier parameterType ("PARAM");
const juce::Identifier parameterValueProperty ("value");
const char* const presetRootTag = "QuorlinAU";
const char* const infoTag = "Info";

constexpr int kMaxShortMessageBytes = 3;

/** Equal, counting two NaNs as equal (a host may set one; it must not look changed forever). */
bool isSameValue (float a, float b) noexcept
{
    return a == b || (std::isnan (a) && std::isnan (b));
}

/** The parameter-tree state flushes its parameters into its tree on a timer of its own. A host
    thread destroying the processor could not stop that timer safely while the message thread
    might be inside it, so the processor's gated pump flushes the tree instead (see
    flushParameterTree). The framework keeps that Timer base private; a C-style cast is the one
    conversion that still reaches an inaccessible base. */
void stopOwnFlushTimer (juce::AudioProcessorValueTreeState& state)
{
    auto* timer = (juce::Timer*)&state;
    timer->stopTimer();
}
} // namespace

AudioProcessorBase::AudioProcessorBase (std::vector<KQUtilities::ParameterData> parameterData,
                                        KQEngine* engineToUse)
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameterMap (std::move (parameterData)), macroMappingManager (parameterMap, *this),
      midiMappingManager (parameterMap, *this), engine (engineToUse)
{
    dummySynth = std::make_unique<DummySynth> (engine, parametersById, midiMappingManager, *this);
    blockMidi.ensureSize (kBlockMidiBytes);

    link = MessageThreadLink::create ({[this] { return pumpMessageThread(); }, [this] { completeLoading(); },
                                       [this] { publishHostView(); }, [this] { handleAsyncUpdate(); }});
    for (auto* value : {&getRefreshValue(), &getFavouritesChangedValue(), &midiActivityValue})
        link->keepAlive (*value);
}

AudioProcessorBase::~AudioProcessorBase()
{
    beginDestruction(); // a no-op when the concrete processor did it already
    cancelPendingUpdate();
    if (parameterState != nullptr)
        parameterState->state.removeListener (this);
}

void AudioProcessorBase::completeConstruction()
{
    jassert (parameterState != nullptr);
    parameterState->state.addListener (this);
    // A host constructing the processor on a thread of its own leaves the tree's timer to the
    // message thread's first pump: stopped from here it would race with its callback, which
    // reads its interval without the timer's lock.
    if (isMessageThread())
        stopOwnFlushTimer (*parameterState);
    midiMappingManager.attachParameters (*parameterState);
    midiMappingManager.setRangesPublishedCallback ([this] { requestHostViewRefresh(); });
    dummySynth->attachParameters();
    macroMappingManager.attachRoutes (*parameterState);
    forwarder.attach (parameterMap, parametersById, macroMappingManager.getRoutes());
    forwarder.setRetellListener ([this] { link->triggerPump(); });
    captureHostFacts();

    // Until it has loaded, the start-up preset is the host's current program: the framework's
    // wrapper passes a host's pick on only when it differs from the current program.
    startupProgram = factoryProgramFor (-1, pendingPresetName);

    // Still the constructing thread's alone: the first view, with the mapping tables attached
    // to the tree so that their later edits reach the tree listener.
    publishHostView();
    publishProgram();
    link->start();
}

void AudioProcessorBase::beginDestruction()
{
    MessageThreadLink::release (link);
}

void AudioProcessorBase::captureHostFacts()
{
    for (const auto& child : parameterState->state)
    {
        if (!child.hasType (parameterType))
            continue;
        const auto id = child.getProperty (parameterIdProperty).toString();
        auto* parameter = parameterState->getParameter (id);
        auto* rawValue = parameterState->getRawParameterValue (id);
        if (parameter != nullptr && rawValue != nullptr)
            stateParameters.push_back ({id, parameter, rawValue});
    }
    for (const auto& entry : stateParameters)
        flushedValues.push_back (entry.rawValue->load());

    // The factory presets are fixed once the library is loaded: host threads select them
    // without reading the lists.
    for (int i = 0; i < getNumFactoryPresets(); ++i)
    {
        const auto atPosition = getPresetAt (i);
        const auto record = getPreset (atPosition.name, atPosition.bank);
        factoryPrograms.push_back ({record.name, record.bank, record.filePath, getPresetIndex (record.name, record.bank)});
    }
}

//==============================================================================
juce::String AudioProcessorBase::mapParameterName (const juce::String& engineParameterName)
{
    return engineParameterName;
}

bool AudioProcessorBase::canBeMacroMapped (const juce::String&)
{
    return true;
}
bool AudioProcessorBase::canBeMidiMapped (const juce::String&)
{
    return true;
}
bool AudioProcessorBase::canBeLinked (const KQUtilities::ParameterData&)
{
    return true;
}
void AudioProcessorBase::onParameterChanged (const KQUtilities::ParameterData&, juce::RangedAudioParameter*)
{
}
void AudioProcessorBase::onMidiBlock (juce::MidiBuffer&) {}
void AudioProcessorBase::onStateSaving() {}
void AudioProcessorBase::onStateRestored (juce::XmlElement*) {}
void AudioProcessorBase::onParameterPushing (const KQUtilities::ParameterData&, juce::RangedAudioParameter*&)
{
}
void AudioProcessorBase::onParameterPushed (const KQUtilities::ParameterData&) {}

void AudioProcessorBase::setEditorSize (float width, float height) noexcept
{
    editorWidth.store (width);
    editorHeight.store (height);
}

void AudioProcessorBase::setGuiResources (std::unique_ptr<GuiResources> resources)
{
    guiResources = std::move (resources);
}

void AudioProcessorBase::setEditorFactory (std::unique_ptr<EditorFactory> factory)
{
    editorFactory = std::move (factory);
}

float AudioProcessorBase::getParameterValue (const juce::String& parameterID) const
{
    auto* parameter = parametersById.at (parameterID);
    if (auto* floatParameter = dynamic_cast<juce::AudioParameterFloat*> (parameter))
        return floatParameter->get();
    return -1.0f;
}

//==============================================================================
// Audio

void AudioProcessorBase::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    readFactoryPrograms();
    engine->prepare ((float)sampleRate);
    dummySynth->setCurrentPlaybackSampleRate (sampleRate);
    loadMeasurer.reset (sampleRate, samplesPerBlock);
    keyboardState.reset();
    blockMidi.ensureSize (kBlockMidiBytes);
    link->triggerStartup();
}

void AudioProcessorBase::releaseResources()
{
    keyboardState.reset();
}

bool AudioProcessorBase::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    return output == juce::AudioChannelSet::mono() || output == juce::AudioChannelSet::stereo();
}

void AudioProcessorBase::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;
    // The thread inside this processor's block, for the block's own program changes.
    const LoadSequencer::InsideBlock insideBlock (sequencer);
    const int numSamples = buffer.getNumSamples();
    forwarder.beginBlock();

    for (int channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        if (channel < buffer.getNumChannels())
            buffer.clear (channel, 0, numSamples);

    // An empty block has no duration to measure; registering it would divide by zero.
    std::optional<juce::AudioProcessLoadMeasurer::ScopedTimer> timer;
    if (numSamples > 0)
        timer.emplace (loadMeasurer, numSamples);

    if (soundOff.load())
    {
        buffer.clear();
        engine->reset();
        publishLoad();
        return;
    }

    // The on-screen keyboard's notes join the host's in a buffer reserved before audio runs:
    // merged into the host's own buffer they would make it grow here, on the heap.
    blockMidi.clear();
    blockMidi.addEvents (midi, 0, -1, 0);
    keyboardState.processNextMidiBuffer (blockMidi, 0, numSamples, true);
    onMidiBlock (blockMidi);

    if (!blockMidi.isEmpty())
        midiActivityPending.store (true);

    // The host's automation for this block; the MIDI's own changes follow chunk by chunk.
    forwarder.process (*engine, &AudioProcessorBase::forwardHook, this);

    renderEngine (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), numSamples, blockMidi);
    publishLoad();
    blockMidi.clear();
    midi.clear();
}

void AudioProcessorBase::dispatchMidi (juce::MidiBufferIterator begin, juce::MidiBufferIterator end) noexcept
{
    // A program change goes first among the events on its own sample: which of them a sequencer
    // writes first is its choice, and notes that start with the program belong to it, not to the
    // notes it releases.
    const auto isProgramChange = [] (const juce::MidiMessageMetadata& event)
    { return event.numBytes >= 2 && (event.data[0] & 0xf0) == 0xc0; };
    for (auto sample = begin; sample != end;)
    {
        auto sampleEnd = sample;
        while (sampleEnd != end && (*sampleEnd).samplePosition == (*sample).samplePosition)
            ++sampleEnd;
        for (const bool programChanges : {true, false})
            for (auto it = sample; it != sampleEnd; ++it)
            {
                // The synth answers channel messages only; a longer one (system exclusive) would
                // be copied to the heap to be looked at.
                const auto event = *it;
                if (event.numBytes <= kMaxShortMessageBytes && isProgramChange (event) == programChanges)
                    dummySynth->dispatch (event.getMessage());
            }
        sample = sampleEnd;
    }

    midiMappingManager.processMidi (begin, end);

    // Notes went straight to the engine; wheels and learned controllers set host parameters,
    // which reach the engine here, before the chunk renders.
    forwarder.process (*engine, &AudioProcessorBase::forwardHook, this);
}

void AudioProcessorBase::forwardHook (void* context, const KQUtilities::ParameterData& record,
                                      juce::RangedAudioParameter* parameter)
{
    static_cast<AudioProcessorBase*> (context)->onParameterChanged (record, parameter);
}

void AudioProcessorBase::publishLoad() noexcept
{
    const auto proportion = juce::jlimit (0.0, 1.0, loadMeasurer.getLoadAsProportion());
    cpuLoadPercent.store ((float)(proportion * 100.0));
}

double AudioProcessorBase::getHostTempo (double& ppqPosition) const noexcept
{
    double tempo = 120.0; // what a host without a transport gets
    ppqPosition = 0.0;

    if (auto* hostPlayHead = getPlayHead())
    {
        if (const auto position = hostPlayHead->getPosition())
        {
            if (const auto bpm = position->getBpm())
                if (*bpm > 0.0)
                    tempo = *bpm;
            if (const auto ppq = position->getPpqPosition())
                ppqPosition = *ppq;
        }
    }
    return tempo;
}

void AudioProcessorBase::renderEngine (float* const* channels, int numChannels, int numSamples,
                                       const juce::MidiBuffer& midi) noexcept
{
    if (numChannels != 1 && numChannels != 2)
        return;

    double ppqPosition = 0.0;
    const double tempo = getHostTempo (ppqPosition);

    auto event = midi.findNextSamplePosition (0);
    const auto end = midi.cend();

    for (int start = 0; start < numSamples; start += kChunkSize)
    {
        const int chunk = juce::jmin (kChunkSize, numSamples - start);
        const bool isLastChunk = start + chunk >= numSamples;

        // Events past the block's end (a host's mistake) act in its last chunk.
        auto chunkEnd = event;
        while (chunkEnd != end && (isLastChunk || (*chunkEnd).samplePosition < start + chunk))
            ++chunkEnd;
        if (chunkEnd != event)
        {
            dispatchMidi (event, chunkEnd);
            event = chunkEnd;
        }

        engine->render (scratchLeft.data(), scratchRight.data(), chunk, tempo, ppqPosition);

        if (numChannels == 2)
        {
            for (int i = 0; i < chunk; ++i)
            {
                channels[0][start + i] += scratchLeft[(size_t)i];
                channels[1][start + i] += scratchRight[(size_t)i];
            }
        }
        else
        {
            for (int i = 0; i < chunk; ++i)
                channels[0][start + i] += 0.5f * (scratchLeft[(size_t)i] + scratchRight[(size_t)i]);
        }
    }

    // A block without samples still delivers its MIDI.
    if (event != end)
        dispatchMidi (event, end);
}

//==============================================================================
// Parameters and engine

void AudioProcessorBase::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier&)
{
    const auto id = tree.getProperty (parameterIdProperty).toString();
    const bool loading = isLoading.load(); // one answer for the whole change

    if (!loading)
    {
        if (!ProcessorParameters::isWheelParameter (id))
            isModified = true;
        toggleRefresh();
    }

    // A mapping table changed (the editor, a learn): host threads must see it.
    if (!tree.hasType (parameterType))
        requestHostViewRefresh();

    if (parameterMap.indexOf (id) < 0 || parametersById.find (id) == parametersById.end())
        return;

    // While a load runs, macros applied here would write their targets as edits, which reach
    // the engine when the phase ends: on the load's own values, or with the previous sound's
    // tables while a host thread's restore still hands them over. A restored sound would not be
    // what was saved. The targets' parameters follow an edit made meanwhile when the phase ends
    // (the block moves their engine values as ever).
    if (loading)
    {
        if (!forwarder.holdsLoadValue (parameterMap.indexOf (id)))
            areMacrosDeferred = true;
        return;
    }

    // The engine hears this change from the block, which saw the host value first; writing
    // it here too would put back a value older than one the block has forwarded since.
    macroMappingManager.applyMacros (*parameterState);
}

void AudioProcessorBase::valueTreeChildAdded (juce::ValueTree&, juce::ValueTree& child)
{
    if (!child.hasType (parameterType))
        requestHostViewRefresh();
}

void AudioProcessorBase::valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree& child, int)
{
    if (!child.hasType (parameterType))
        requestHostViewRefresh();
}

void AudioProcessorBase::valueTreeChildOrderChanged (juce::ValueTree&, int, int)
{
    requestHostViewRefresh();
}

void AudioProcessorBase::requestHostViewRefresh()
{
    // The view's own publishing moves the tables in the tree; that is no edit.
    if (!isPublishing && link != nullptr)
        link->triggerHostViewRefresh();
}

void AudioProcessorBase::setParametersFromEngine (bool keepHostMoves)
{
    for (int i = 0; i < parameterMap.size(); ++i)
    {
        const auto& record = parameterMap[i];
        juce::RangedAudioParameter* parameter = parameterState->getParameter (record.id);
        onParameterPushing (record, parameter);

        if (parameter != nullptr && record.isEngineParameter && keepHostMoves && !forwarder.takeProgramValue (i))
        {
            // Set by the host after the program change it stands for: the host's value plays.
            engine->setParameter (record.engineIndex, record.applyInversion (parameter->getValue()));
        }
        else if (parameter != nullptr && record.isEngineParameter)
        {
            parameter->setValue (record.applyInversion (engine->getParameter (record.engineIndex)));
            // The engine holds this already: the block must not send its snapped image back.
            forwarder.remember (i);
        }
    }
}

void AudioProcessorBase::notifyEngineParameters (bool isRestore, bool isStartupPreset)
{
    // Outside parameterSyncLock: the listeners include the host, which may take locks of its
    // own. Each notification carries the value at that moment, so the last one is current.
    const bool announce = isHosted() && !isRestore;
    const bool isHostEdit = isMessageThread(); // the framework's wrapper makes these the host's edits
    for (int i = 0; i < parameterMap.size(); ++i)
    {
        const auto& record = parameterMap[i];
        auto* parameter = parameterState->getParameter (record.id);
        if (parameter == nullptr)
            continue;
        // A load on a host's thread leaves the telling to the message thread, which takes its
        // hand-over up. Told from here, the values would reach the host with a block's output,
        // which may come after a change the host made meanwhile has been told back to it, and
        // the host would pass the load's value on to the plug-in as its own.
        if (announce && !isHostEdit && record.isEngineParameter)
        {
            onParameterPushed (record);
            continue;
        }
        // The start-up preset stands only for a sound nobody chose. Once a restore on another
        // thread overtook it, its values told the host would come back over the restored ones
        // (and race with the restore's own writes to the parameters): it tells no more.
        if (record.isEngineParameter && !(isStartupPreset && !startupPresetPending))
        {
            if (announce)
                forwarder.tell (i, *parameter, isHostEdit);
            else
                parameter->sendValueChangedMessageToListeners (parameter->getValue());
        }
        onParameterPushed (record);
    }
}

bool AudioProcessorBase::isHosted() const noexcept
{
    return wrapperType != wrapperType_Undefined && wrapperType != wrapperType_Standalone;
}

void AudioProcessorBase::pushEngineValuesToParameters()
{
    {
        const juce::ScopedLock lock (parameterSyncLock);
        setParametersFromEngine();
    }
    notifyEngineParameters (false);
}

void AudioProcessorBase::applyEngineValues (const LoadWrite& load, const juce::XmlElement* engineData,
                                            bool pushWithoutEngineData, bool isRestore, bool keepHostMoves)
{
    const bool push = engineData != nullptr || pushWithoutEngineData;
    {
        const juce::ScopedLock lock (parameterSyncLock);
        // A load on another thread that began later (a host restoring a project while the
        // start-up preset loads) has the last word, whichever of the two gets here first. The
        // start-up preset gives way to any restore that began meanwhile: it stands only for a
        // sound nobody chose.
        if (load.isStartupPreset && !startupPresetPending)
            return;
        if (!sequencer.claimEngine (load.generation))
            return;
        beginEngineChange();
        if (engineData != nullptr)
            loadEngineData (*engineData);
        if (push)
            setParametersFromEngine (keepHostMoves);
        commitEngineChange();
    }

    if (push)
        notifyEngineParameters (isRestore, load.isStartupPreset);
}

void AudioProcessorBase::applyMacroPositions (const LoadWrite& load, const juce::XmlElement* storedTree,
                                              bool isRestore, bool keepHostMoves)
{
    // The macros come back where they were stored (a file without a position leaves its macro
    // where it is); the wheels stay where they are.
    std::array<juce::RangedAudioParameter*, MacroMappingManager::kNumMacros> moved{};
    {
        const juce::ScopedLock lock (parameterSyncLock);
        if (!sequencer.isWrittenLast (load.generation))
            return; // a load begun later has set its own
        for (int n = 1; n <= MacroMappingManager::kNumMacros; ++n)
        {
            const auto& id = macroMappingManager.getMacroParameterId (n);
            auto* parameter = parameterState->getParameter (id);
            const auto position = ProcessorStateFormat::readStoredParameter (storedTree, id);
            if (parameter == nullptr || !position.has_value())
                continue;
            if (keepHostMoves && !forwarder.takeProgramValue (parameterMap.indexOf (id)))
                continue;
            parameter->setValue (parameter->convertTo0to1 (*position));
            forwarder.remember (parameterMap.indexOf (id));
            moved[(size_t)n - 1] = parameter;
        }
    }

    // Told like the engine values: the host may hand a position back later, over a newer one.
    const bool announce = isHosted() && !isRestore;
    const bool isHostEdit = isMessageThread();
    for (int n = 1; n <= MacroMappingManager::kNumMacros; ++n)
    {
        auto* parameter = moved[(size_t)n - 1];
        if (parameter == nullptr || (load.isStartupPreset && !startupPresetPending))
            continue;
        const int record = parameterMap.indexOf (macroMappingManager.getMacroParameterId (n));
        if (announce)
            forwarder.tell (record, *parameter, isHostEdit);
        else
            parameter->sendValueChangedMessageToListeners (parameter->getValue());
    }
}

void AudioProcessorBase::syncAllParametersToEngine()
{
    forwarder.resendAll();
    macroMappingManager.applyMacros (*parameterState);
}

void AudioProcessorBase::toggleRefresh()
{
    refreshValue.setValue (!(bool)refreshValue.getValue());
}

int AudioProcessorBase::beginLoading()
{
    const int generation = sequencer.begin();
    isLoading = true;
    return generation;
}

int AudioProcessorBase::continueLoading (int generation)
{
    isLoading = true;
    return generation;
}

AudioProcessorBase::LoadWrite::LoadWrite (AudioProcessorBase& processorToLoad, bool isStartupPresetLoad,
                                          int continuedGeneration)
    : generation (continuedGeneration > 0 ? processorToLoad.continueLoading (continuedGeneration)
                                          : processorToLoad.beginLoading()),
      isStartupPreset (isStartupPresetLoad), isOnHostThread (!isMessageThread()), processor (processorToLoad)
{
    if (isOnHostThread)
        processor.sequencer.hostLoadBegan();
    processor.forwarder.hold(); // from here on the engine's values are the load's
    processor.forwarder.beginLoadingPhase();
    if (continuedGeneration <= 0)
        processor.forwarder.loadBegan();
}

AudioProcessorBase::LoadWrite::~LoadWrite()
{
    {
        // The load's values, macro positions and mapping tables are in place: its targets keep
        // what it gave them until their macros move. Only the load whose values stand.
        const juce::ScopedLock lock (processor.parameterSyncLock);
        if (processor.sequencer.isWrittenLast (generation))
            processor.macroMappingManager.getRoutes().holdLoadedValues();
    }
    processor.forwarder.resume();
}

void AudioProcessorBase::scheduleLoadingEnd()
{
    link->scheduleLoadingPhaseEnd (kLoadingMs);
}

void AudioProcessorBase::completeLoading()
{
    // A load still on its way here (a host thread's, a program change a block played) is taken
    // up later, which schedules the end again; the end is put off meanwhile all the same, as a
    // host's call counted under way may end without a load.
    if (!sequencer.mayEndLoading())
    {
        scheduleLoadingEnd();
        return;
    }

    // Values pushed by the load reach the tree only when it is flushed; flush them while the
    // phase still runs, so they cannot arrive afterwards as edits.
    flushParameterTree();

    isLoading = false;
    isModified = false;
    toggleRefresh();

    if (std::exchange (areMacrosDeferred, false))
        macroMappingManager.applyMacros (*parameterState);
}

void AudioProcessorBase::handleAsyncUpdate()
{
    if (pendingPresetName.isEmpty())
        return;

    // A restore a host thread handed over comes first: it cancels the start-up preset.
    drainHandOvers();
    if (startupPresetPending)
    {
        // A restore on a host thread may begin while the preset loads: its hand-over waits until
        // the load has ended, so its name and mapping tables come last, and the engine values
        // give way to it (applyEngineValues).
        const ScopedValue<PresetLoad> startup (presetLoad, PresetLoad::startupPreset);
        loadPresetByName (pendingPresetName);
    }

    pendingPresetName = {};
}

bool AudioProcessorBase::flushParameterTree()
{
    bool changed = false;
    for (size_t i = 0; i < stateParameters.size(); ++i)
    {
        const float value = stateParameters[i].rawValue->load();
        if (!isSameValue (value, flushedValues[i]))
        {
            flushedValues[i] = value;
            changed = true;
        }
    }

    if (changed)
        (void)parameterState->copyState(); // the state's one public flush
    return changed;
}

bool AudioProcessorBase::pumpMessageThread()
{
    // Stopped once more here, where none of its callbacks can be running: one that ran while
    // the constructing thread stopped it may have started it again.
    if (!isTreeTimerStopped)
    {
        stopOwnFlushTimer (*parameterState);
        isTreeTimerStopped = true;
    }

    drainHandOvers();
    bool news = flushParameterTree();
    forwarder.retell();

    const auto request = sequencer.pendingRequest();
    if (request.index >= 0)
    {
        // Under the request's number: a load begun since (a restore on a host's thread, which
        // takes the request over: see askedProgram) has the last word, whether it wrote already
        // (its hand-overs run first) or writes while this one loads.
        drainHandOvers();
        if (!sequencer.isSuperseded (request.load))
        {
            const ScopedValue<PresetLoad> fromBlock (presetLoad,
                                                     request.byBlock ? PresetLoad::blockRequest : presetLoad);
            const ScopedValue<int> asRequested (requestLoad, request.load);
            selectProgram (request.index);
            keepAskedProgram (request.askedBefore, request.load);
        }
        sequencer.endRequest (request);
        news = true;
    }

    if (midiActivityPending.exchange (false))
    {
        midiActivityValue.setValue (!(bool)midiActivityValue.getValue());
        news = true;
    }

    if (midiMappingManager.hasPendingLearns())
    {
        midiMappingManager.handlePendingLearns();
        publishHostView();
        news = true;
    }

    publishProgram();
    return news;
}

bool AudioProcessorBase::isMessageThread() noexcept
{
    // Asks under the framework's lock for the message thread's identity, which a VST3 wrapper
    // moves when an editor is attached.
    return juce::MessageManager::existsAndIsCurrentThread();
}

bool AudioProcessorBase::isFactoryPosition (int position) const noexcept
{
    return juce::isPositiveAndBelow (position, (int)factoryPrograms.size());
}

int AudioProcessorBase::askedProgram (const LoadSequencer::Request& request) const noexcept
{
    return LoadSequencer::askedProgram (request,
                                        [this] (int position) { return isFactoryPosition (position); });
}

void AudioProcessorBase::keepAskedProgram (int asked, int generation)
{
    // The load named no factory program (a user preset, another sound restored): the host's
    // program is the one a block asked for before it, as after the follow-up of a played one.
    if (asked >= 0 && !isFactoryPosition (currentIndex))
        takeHostProgram (asked, generation);
}

void AudioProcessorBase::publishProgram()
{
    int previous = -1;
    int current = -1;
    {
        // While host threads' work waits, or a load on a host thread has not handed its work over
        // yet (its values may stand already, and the work it superseded was dropped), the program
        // they set stands; while a program a block played waits to be followed, the selection
        // here is an older one (a restore the block's program change superseded never set it),
        // and told to the host it would come back through the host's program parameter and be
        // loaded over the program playing.
        // Nor while a requested program waits (a block's program change the message thread takes
        // up after the one it follows now): the selection here is older, and would come back
        // over it the same way. The request's own load, which wrote the engine last under its
        // number, publishes it.
        const std::lock_guard<std::mutex> lock (hostViewLock);
        const int played = sequencer.programPlayedInBlock();
        const auto request = sequencer.pendingRequest();
        const bool mayPublish = !sequencer.isHostLoadUnderWay() && (played < 0 || played == currentIndex) &&
                                (request.index < 0 || sequencer.isWrittenLast (request.load));
        if (mayPublish && isFactoryPosition (currentIndex))
        {
            current = currentIndex;
            previous = sequencer.setHostProgram (current);
        }
        else if (mayPublish && played < 0 && currentProgram() == sequencer.hostProgram())
        {
            // A preset that is no factory program (a user preset, a restored sound) leaves the
            // host's program where the last load put it: told again only when an older one of
            // ours came back over it (below).
            current = previous = sequencer.hostProgram();
        }
    }

    // The framework's wrapper then sets the host's program parameter from getCurrentProgram.
    // Only for a change made here: a host thread's selection came from the host itself, and a
    // restore is followed by the host's own setComponentState. Again when the host was handed
    // back an older program of ours over the current one (takeReturningProgram).
    if (current < 0 || !isMessageThread())
        return;
    const bool retell = sequencer.takeProgramRetell();
    if (current != previous || retell)
    {
        // The wrapper reads the program, sets its program parameter and that parameter selects
        // the program it holds when it differs from the one it reads then. A block's program
        // change in between makes the two reads differ, and the program read first would be
        // loaded over the one the block plays: what comes back from here is our own.
        const ScopedFlag publishing (isPublishing, true);
        programReadsWhileTelling = 0;
        sequencer.toldProgram (current, juce::Time::getMillisecondCounter(), retell);
        updateHostDisplay (ChangeDetails().withProgramChanged (true));
        // The wrapper reads the program once to compare it with its program parameter, and once
        // more only as it sets that parameter and tells the host (the framework's host may hand
        // the telling straight back to the controller, comparing its value as a float: more
        // reads, still our own).
        sequencer.toldProgram (current, juce::Time::getMillisecondCounter(), retell, true,
                               programReadsWhileTelling > 1);
    }
}

//==============================================================================
// What host threads see

void AudioProcessorBase::saveMappingTables()
{
    macroMappingManager.saveToState (*parameterState);
    midiMappingManager.saveToState (*parameterState);
    parameterMap.saveToState (*parameterState);
}

void AudioProcessorBase::loadMappingTables (const juce::ValueTree& stateTree)
{
    // The managers take the tables out of a copy of the message thread's own. The tree given
    // may be one a host thread's load handed over and still holds: when that thread lets its
    // last reference go while the tables are moved into the state here, the tree's end
    // unparents the very tables being moved (seen under the thread sanitizer).
    const auto own = stateTree.createCopy();
    midiMappingManager.loadFromState (own);
    macroMappingManager.loadFromState (own);
    parameterMap.loadFromState (own);
    midiMappingManager.publishRanges();
    macroMappingManager.publishRoutes(); // with the ranges just loaded
}

void AudioProcessorBase::publishHostView()
{
    if (isPublishing)
        return;
    const ScopedFlag publishing (isPublishing, true);

    // The tables into the tree (also after a load, so later edits reach the listener), then a
    // copy of them for other threads.
    saveMappingTables();

    auto view = std::make_shared<HostView>();
    for (const auto& child : parameterState->state)
        if (!child.hasType (parameterType))
            view->mappingTrees.appendChild (child.createCopy(), nullptr);
    view->presetIndex = currentIndex;
    view->presetName = getCurrentPresetName();

    const std::lock_guard<std::mutex> lock (hostViewLock);
    if (!sequencer.isHostLoadUnderWay())
        hostView = std::move (view);
}

std::shared_ptr<const AudioProcessorBase::HostView> AudioProcessorBase::readHostView() const
{
    const std::lock_guard<std::mutex> lock (hostViewLock);
    return hostView;
}

void AudioProcessorBase::handOver (int generation, std::shared_ptr<const HostView> view, std::optional<int> program,
                                   std::function<void()> work)
{
    {
        const std::lock_guard<std::mutex> lock (hostViewLock);
        sequencer.handOver (generation, std::move (work));
        if (view != nullptr)
            hostView = std::move (view);
        if (program.has_value() && isFactoryPosition (*program))
            sequencer.setHostProgram (*program);
    }
    link->post ([this] { drainHandOvers(); });
}

void AudioProcessorBase::drainHandOvers()
{
    if (presetLoad == PresetLoad::startupPreset)
        return;

    // A program change the block played comes before anything the message thread does next.
    followProgramChange();

    if (sequencer.runHandOvers() == 0)
        return;
    // Taken up, run or dropped, the host threads' loads let the loading phase end.
    scheduleLoadingEnd();
    publishProgram();
    publishHostView();
}

void AudioProcessorBase::beforePresetSelection()
{
    drainHandOvers();
}

void AudioProcessorBase::currentPresetMoved()
{
    publishHostView();
}

juce::ValueTree AudioProcessorBase::mappingTreesFrom (const juce::ValueTree& stateTree, const HostView& current,
                                                     MacroRoutes& routesToPublish)
{
    // What the message thread's models will make of the stored tables (defaults for missing
    // ones, the ranges in force kept when the tree carries none, duplicates dropped), worked out
    // now on models of this thread's own, so that a get right after the set returns exactly
    // what the message thread will publish once it took the tables over. The models take the
    // trees they load as their own and move them when saving: they get copies.
    KQUtilities::ParameterMap map (parameterMap.defaultParameters);
    map.loadFromState (current.mappingTrees.createCopy());
    MacroMappingManager macros (map, *this);
    MidiMappingManager midi (map, *this);

    const auto stored = stateTree.createCopy();
    midi.loadFromState (stored);
    macros.loadFromState (stored);
    map.loadFromState (stored);

    // The block drives the new targets from now on, before the message thread takes over.
    macros.publishRoutesTo (routesToPublish);

    juce::ValueTree holder (current.mappingTrees.getType());
    macros.saveToState (holder);
    midi.saveToState (holder);
    map.saveToState (holder);
    return holder;
}

juce::ValueTree AudioProcessorBase::assembleStateTree (const HostView& view)
{
    // What a copy of the flushed parameter tree holds, built from the parameters themselves
    // and the published tables, so no thread but the message thread touches the live tree.
    juce::ValueTree tree (getStateTreeType());
    tree.setProperty (windowWidthId, (double)editorWidth.load(), nullptr);
    tree.setProperty (windowHeightId, (double)editorHeight.load(), nullptr);

    for (const auto& entry : stateParameters)
    {
        juce::ValueTree parameter (parameterType);
        parameter.setProperty (parameterIdProperty, entry.id, nullptr);
        parameter.setProperty (parameterValueProperty,
                               entry.parameter->convertFrom0to1 (entry.parameter->getValue()), nullptr);
        tree.appendChild (parameter, nullptr);
    }

    for (const auto& child : view.mappingTrees)
        tree.appendChild (child.createCopy(), nullptr);

    juce::ValueTree presetInfo (presetInfoType);
    presetInfo.setProperty (presetIndexId, view.presetIndex, nullptr);
    presetInfo.setProperty (presetNameId, view.presetName, nullptr);
    tree.appendChild (presetInfo, nullptr);
    return tree;
}

//==============================================================================
// Programs

int AudioProcessorBase::getNumPrograms()
{
    return juce::jmax (1, (int)factoryPrograms.size());
}

int AudioProcessorBase::getCurrentProgram()
{
    // The framework reads the program here for every program the host hands its controller; on
    // the message thread while it tells, only as part of our telling (the second read: it sets
    // its program parameter, the setting the host hears).
    if (isMessageThread() && isPublishing)
        ++programReadsWhileTelling;
    else
        sequencer.programHandedOn();
    return currentProgram();
}

int AudioProcessorBase::currentProgram() const
{
    // Always one of the host's programs: the framework's wrapper clamps anything else into its
    // range and selects that program.
    // A factory program requested after the one a block played (a later block's program change,
    // which the message thread takes up after following that one) is the later of the two.
    const auto request = sequencer.pendingRequest();
    const bool isFactoryRequest = isFactoryPosition (request.index);
    if (const int played = sequencer.programPlayedInBlock (isFactoryRequest ? request : LoadSequencer::Request{});
        played >= 0)
        return played;
    if (isFactoryRequest)
        return request.index;
    // A user preset a block asked for after a factory program: the host's program stays that one
    // (keepAskedProgram), and read as another meanwhile, the framework's wrapper would hand it
    // back to us as the host's pick, which drops the request.
    if (const int asked = askedProgram (request); asked >= 0)
        return asked;
    if (startupPresetPending && startupProgram >= 0)
        return startupProgram;
    return sequencer.hostProgram();
}

const juce::String AudioProcessorBase::getProgramName (int index)
{
    // Without factory presets (a module installed without its resources) hosts still see one
    // program, and they refuse a program without a name.
    if (factoryPrograms.empty())
        return index == 0 ? "Default" : juce::String();

    return juce::isPositiveAndBelow (index, (int)factoryPrograms.size()) ? factoryPrograms[(size_t)index].name
                                                                          : juce::String();
}

void AudioProcessorBase::setCurrentProgram (int index)
{
    // Only a call from inside this processor's block is the audio thread's: a host that renders
    // on its main thread also picks programs there, between blocks, and its pick plays from the
    // next block as anywhere else.
    if (sequencer.isInsideBlock())
    {
        // A MIDI program change plays in its block when the program was read ahead; otherwise
        // (a user preset, a host's program parameter) the load reads files and changes the
        // lists, so it runs on the message thread, at the pump's next turn.
        if (index < 0)
            return;
        startupPresetPending = false;
        if (!playProgramInBlock (index))
        {
            // What the host sets from here on stands over the program when the message thread
            // loads it (the marks first: the request publishes them).
            forwarder.awaitProgram();
            // A user preset superseding a factory program a block asked for: the host's
            // program stays the one asked for (see LoadSequencer).
            const int asked = isFactoryPosition (index) ? -1 : askedProgram (sequencer.pendingRequest());
            sequencer.requestProgram (index, true, asked);
        }
        return;
    }

    // A host thread's pick is under way from its call on, before its file is read and its load
    // begins: the host passed it on already, and a program the message thread told the host now
    // would reach the host after it, to come back later (see toldProgram).
    const bool isHostThread = !isMessageThread();
    if (isHostThread)
        sequencer.hostLoadBegan();
    const juce::ScopeGuard called{[this, isHostThread]
                                  {
                                      if (isHostThread)
                                          sequencer.hostLoadEnded();
                                  }};

    // The wrapper tells the host a program as an edit, from the message thread; a host may keep
    // it and hand it to the wrapper's program parameter later: the framework's host does, at its
    // next timer tick or state call, from the copy it keeps of every edit made off its own main
    // thread. By then a later load may have made another program current, and the parameter
    // would select the one we told over it.
    if (isHostThread &&
        sequencer.takeReturningProgram (index, currentProgram(), juce::Time::getMillisecondCounter()))
    {
        // Not the host's pick: the current program stands, and the host learns it again.
        forwarder.hostCalled();
        link->post ([this] { publishProgram(); });
        return;
    }

    // The host picked it: a start-up preset not loaded yet gives way, as it does to a restore.
    if (index >= 0)
        startupPresetPending = false;

    if (!isMessageThread())
    {
        forwarder.hostCalled (true);
        if (juce::isPositiveAndBelow (index, (int)factoryPrograms.size()))
            selectProgramOnHostThread (index);
        else if (index >= 0)
            sequencer.requestProgram (index); // a user preset: only the message thread knows them
        return;
    }

    if (isPublishing)
        return;
    drainHandOvers();
    // A request still waiting for the pump is older than this one: drop it, or the pump would
    // undo this selection.
    sequencer.dropRequestedProgram();
    selectProgram (index);
    publishProgram();
}

void AudioProcessorBase::changeProgramName (int index, const juce::String&)
{
    setCurrentProgram (index);
}

void AudioProcessorBase::selectProgram (int index)
{
    // A position past every preset would select nothing and load an empty path: ignore it.
    if (index < 0 || index >= getNumFactoryPresets() + getNumUserPresets())
        return;

    setCurrentIndex (index);
    selectPreset ((float)index, {}, {});
}

bool AudioProcessorBase::playProgramInBlock (int index) noexcept
{
    if (!areProgramsRead.load (std::memory_order_acquire) ||
        !juce::isPositiveAndBelow (index, (int)programData.size()))
        return false;
    const auto& program = programData[(size_t)index];
    // A load writing right now: the message thread takes the change up after it.
    if (!program.isPlayable || !forwarder.tryWrite())
        return false;

    // A load of its own, written by the block: one begun later has the last word, and the
    // message thread finishes it under this number (its follow-up waits for this write to end).
    sequencer.playInBlock (index);
    beginEngineChange();
    setEngineValues (program.engineValues);
    forwarder.takeProgram (*engine, program.routes);
    commitEngineChange();
    forwarder.endWrite();

    // The notes held until now end here; the engine plays those that follow after its fade.
    allNotesOff();
    sequencer.dropRequestedProgram();
    return true;
}

void AudioProcessorBase::followProgramChange()
{
    // Set aside only once the program's view is published (or a later load has the last word):
    // a save a host makes meanwhile on its own thread still names the program the block played.
    // A program change a later block played stays, for the next turn.
    const auto played = sequencer.playedProgram();
    if (played.token == 0)
        return;
    const juce::ScopeGuard followed{[this, played] { sequencer.followed (played); }};
    const int generation = played.load;
    const int index = played.index;

    // The file again, for its macro positions and mapping tables: the block had only what it
    // needed read ahead.
    const auto& record = factoryPrograms[(size_t)index];
    const auto file = readPresetFile (record.filePath);

    scheduleLoadingEnd();
    {
        // Held until the program's tables are published, so that its macro targets keep the
        // program's values (the block meanwhile leaves a program change to the message thread).
        const LoadWrite load (*this, false, generation);
        {
            const juce::ScopedLock lock (parameterSyncLock);
            // A load written after the program change has the last word, its tables and name too.
            if (sequencer.isSuperseded (generation))
                return;

            // The parameters take the program's values, except where the host changed one since.
            for (int i = 0; i < parameterMap.size(); ++i)
            {
                const auto& parameterRecord = parameterMap[i];
                auto* parameter = parameterState->getParameter (parameterRecord.id);
                if (parameter != nullptr && parameterRecord.isEngineParameter &&
                    forwarder.takeProgramValue (i))
                {
                    parameter->setValue (
                        parameterRecord.applyInversion (engine->getParameter (parameterRecord.engineIndex)));
                    forwarder.remember (i);
                }
            }
        }
        // Every value, the host's own changes included: telling the host the program changed
        // makes it read every parameter back from its controller, which must hold them all.
        notifyEngineParameters (false);
        if (file.root != nullptr)
            applyMacroPositions (load, file.root->getChildByName (getStateTreeType()), false, true);

        PresetData selected;
        selected.name = record.name;
        selected.bank = record.bank;
        selected.filePath = record.filePath;
        markSelected (record.position, selected);
        loadedPresetName = file.exists ? file.name : record.name;
        finishPresetLoad (file.problem == PresetFileReader::Problem::none ? file : PresetFile{});
    }

    takeHostProgram (index, generation);
}

void AudioProcessorBase::takeHostProgram (int index, int generation)
{
    // Not published while a host thread's load it superseded was still under way: the program is
    // the host's all the same (a restore naming no factory preset, coming meanwhile, leaves it
    // where it is), told once publishing is possible.
    const std::lock_guard<std::mutex> lock (hostViewLock);
    if (!sequencer.isSuperseded (generation) && sequencer.hostProgram() != index)
    {
        sequencer.setHostProgram (index);
        sequencer.retellProgram();
    }
}

std::unique_ptr<MacroRoutes> AudioProcessorBase::makeRoutes()
{
    auto routes = std::make_unique<MacroRoutes> (parameterMap.size());
    routes->attach (parameterMap, *parameterState,
                    {KQConstants::macro1ParameterId, KQConstants::macro2ParameterId,
                     KQConstants::macro3ParameterId, KQConstants::macro4ParameterId});
    return routes;
}

std::shared_ptr<const AudioProcessorBase::HostView> AudioProcessorBase::programView (int index)
{
    const auto& record = factoryPrograms[(size_t)index];
    const auto current = readHostView();
    auto view = std::make_shared<HostView>();
    view->presetIndex = record.position;
    view->presetName = record.name;
    const auto file = readPresetFile (record.filePath);
    view->mappingTrees =
        file.tree.isValid() ? mappingTreesFrom (file.tree, *current, *makeRoutes()) : current->mappingTrees;
    return view;
}

void AudioProcessorBase::readFactoryPrograms()
{
    if (areProgramsRead.load())
        return;

    // What the block needs of each program, and no more: many instances may run.
    const auto routes = makeRoutes();
    const auto current = readHostView();
    for (const auto& record : factoryPrograms)
    {
        ProgramData program;
        const auto file = readPresetFile (record.filePath);
        const auto* engineData =
            file.root != nullptr ? file.root->getChildByName (ProcessorStateFormat::kEngineDataTag) : nullptr;
        // A program without engine data or without mapping tables (which keeps those in force)
        // is left to the message thread.
        program.isPlayable =
            file.problem == PresetFileReader::Problem::none && engineData != nullptr && file.tree.isValid();
        if (program.isPlayable)
        {
            program.engineValues = readEngineData (*engineData);
            (void)mappingTreesFrom (file.tree, *current, *routes);
            routes->read (program.routes);
        }
        programData.push_back (std::move (program));
    }
    areProgramsRead.store (true, std::memory_order_release);
}

void AudioProcessorBase::selectProgramOnHostThread (int index)
{
    const auto program = factoryPrograms[(size_t)index];
    sequencer.dropRequestedProgram();

    // As a load from the library: a file that is no preset changes nothing.
    const auto file = readPresetFile (program.filePath);
    if (file.problem != PresetFileReader::Problem::none)
        return;

    const LoadWrite load (*this);
    if (file.root != nullptr)
    {
        applyEngineValues (load, file.root->getChildByName (ProcessorStateFormat::kEngineDataTag), false,
                           false);
        applyMacroPositions (load, file.root->getChildByName (getStateTreeType()), false);
    }
    allNotesOff();

    const auto current = readHostView();
    auto view = std::make_shared<HostView>();
    view->mappingTrees = file.root != nullptr && file.tree.isValid()
                             ? mappingTreesFrom (file.tree, *current, macroMappingManager.getRoutes())
                             : current->mappingTrees;
    view->presetIndex = program.position;
    view->presetName = program.name;

    handOver (load.generation, std::move (view), program.position,
              [this, program, file]
              {
                  PresetData record;
                  record.name = program.name;
                  record.bank = program.bank;
                  record.filePath = program.filePath;
                  markSelected (program.position, record);
                  if (file.exists)
                      loadedPresetName = file.name;
                  finishPresetLoad (file);
                  // Told on the host's thread, the values reached only the host's controller
                  // (with the next block); told here, they are the host's own values as well.
                  notifyEngineParameters (false);
              });
}

//==============================================================================
// Host state

void AudioProcessorBase::getStateInformation (juce::MemoryBlock& destData)
{
    sequencer.endProgramWatch (false, juce::Time::getMillisecondCounter());
    forwarder.stateCalled (false);
    if (isMessageThread())
    {
        drainHandOvers();
        flushParameterTree();
        publishHostView();
    }
    else if (!sequencer.isInsideBlock())
    {
        forwarder.hostCalled();
    }

    onStateSaving();
    auto view = readHostView();
    // A program change the block played, which the message thread has not followed yet.
    if (const int played = sequencer.programPlayedInBlock(); played >= 0)
        view = programView (played);

    juce::XmlElement root (getStateRootTag());
    if (auto treeXml = assembleStateTree (*view).createXml())
        root.addChildElement (treeXml.release());
    if (auto engineData = createEngineData())
        root.addChildElement (engineData.release());

    copyXmlToBinary (root, destData);
}

void AudioProcessorBase::setStateInformation (const void* data, int sizeInBytes)
{
    sequencer.endProgramWatch (true, juce::Time::getMillisecondCounter());
    forwarder.stateCalled (true);
    // The framework's wrapper passes nothing on to the host meanwhile.
    const EngineParameterForwarder::HostRestore restoring (forwarder);
    auto root = ProcessorStateFormat::readStateBlock (data, sizeInBytes);
    if (!isMessageThread())
    {
        forwarder.hostCalled (true);
        restoreOnHostThread (std::move (root));
        return;
    }

    drainHandOvers();
    // A program change still waiting for the pump came before this restore: it must not
    // overturn it afterwards.
    const int asked = askedProgram (sequencer.takeRequest());
    const bool matches = root != nullptr && root->hasTagName (getStateRootTag());
    if (matches)
        startupPresetPending = false; // before the load begins: see applyEngineValues
    const LoadWrite load (*this);
    scheduleLoadingEnd();

    if (!matches)
        return;

    auto* treeXml = root->getChildByName (getStateTreeType());
    applyEngineValues (load, root->getChildByName (ProcessorStateFormat::kEngineDataTag), true, true);
    applyMacroPositions (load, treeXml, true);
    allNotesOff();

    if (treeXml == nullptr)
        return;

    const auto tree = juce::ValueTree::fromXml (*treeXml);
    editorWidth.store ((float)tree.getProperty (windowWidthId, 0.0));
    editorHeight.store ((float)tree.getProperty (windowHeightId, 0.0));
    if (!std::isfinite (editorWidth.load()) || !std::isfinite (editorHeight.load()))
        setEditorSize (0.0f, 0.0f);

    const auto presetInfo = tree.getChildWithName (presetInfoType);
    takeRestoredPreset ((int)presetInfo.getProperty (presetIndexId, 0),
                        presetInfo.getProperty (presetNameId).toString());

    loadMappingTables (tree);
    onStateRestored (root.get());
    keepAskedProgram (asked, load.generation);
    publishProgram();
    publishHostView();
}

void AudioProcessorBase::restoreOnHostThread (std::unique_ptr<juce::XmlElement> rootToUse)
{
    const int asked = askedProgram (sequencer.takeRequest());
    const std::shared_ptr<juce::XmlElement> root (std::move (rootToUse));
    const bool matches = root != nullptr && root->hasTagName (getStateRootTag());
    if (matches)
        startupPresetPending = false; // before the load begins: see applyEngineValues
    const LoadWrite load (*this);
    // A program a block played before this restore, which the message thread has not followed
    // yet (it never will: this load supersedes it), is where the host's program was.
    const int playedBefore = sequencer.programPlayedInBlock();

    juce::ValueTree tree;
    std::shared_ptr<HostView> view;
    std::optional<int> program;
    int storedIndex = 0;
    juce::String storedName;

    if (matches)
    {
        auto* treeXml = root->getChildByName (getStateTreeType());
        applyEngineValues (load, root->getChildByName (ProcessorStateFormat::kEngineDataTag), true, true);
        applyMacroPositions (load, treeXml, true);
        allNotesOff();

        if (treeXml != nullptr)
        {
            tree = juce::ValueTree::fromXml (*treeXml);
            const auto width = (float)tree.getProperty (windowWidthId, 0.0);
            const auto height = (float)tree.getProperty (windowHeightId, 0.0);
            if (std::isfinite (width) && std::isfinite (height))
                setEditorSize (width, height);
            else
                setEditorSize (0.0f, 0.0f);

            const auto presetInfo = tree.getChildWithName (presetInfoType);
            storedIndex = (int)presetInfo.getProperty (presetIndexId, 0);
            storedName = presetInfo.getProperty (presetNameId).toString();

            // What was set is what a get returns from now on; the message thread checks the
            // stored position against its lists when it takes the rest over.
            view = std::make_shared<HostView>();
            view->mappingTrees = mappingTreesFrom (tree, *readHostView(), macroMappingManager.getRoutes());
            view->presetIndex = storedIndex;
            view->presetName = storedName;
            if (const int factory = factoryProgramFor (storedIndex, storedName); factory >= 0)
                program = factory;
        }
    }
    // A state naming no factory preset leaves the host's program where it was: at a program a
    // block asked for last, or played (a request after it would have come later).
    if (!program.has_value() && asked >= 0)
        program = asked;
    else if (!program.has_value() && playedBefore >= 0)
        program = playedBefore;

    handOver (load.generation, std::move (view), program,
              [this, root, tree, storedIndex, storedName]
              {
                  if (!tree.isValid())
                      return;
                  takeRestoredPreset (storedIndex, storedName);
                  loadMappingTables (tree);
                  onStateRestored (root.get());
              });
}

void AudioProcessorBase::takeRestoredPreset (int storedIndex, const juce::String& storedName)
{
    currentIndex = resolveRestoredIndex (storedIndex, storedName);
    loadedPresetName = storedName;

    // A preset this machine lacks, or none at all, keeps the name the state gave it: the header
    // shows it and the next save stores it again.
    if (currentIndex == -1)
        unlistedPresetName = storedName;
    else
        unlistedPresetName.reset();
}

int AudioProcessorBase::factoryProgramFor (int storedIndex, const juce::String& storedName) const
{
    // resolveRestoredIndex for the factory presets alone, which any thread may read.
    if (isFactoryPosition (storedIndex) && factoryPrograms[(size_t)storedIndex].name == storedName)
        return storedIndex;
    if (storedName.isEmpty())
        return -1;
    for (size_t i = 0; i < factoryPrograms.size(); ++i)
        if (factoryPrograms[i].name == storedName)
            return (int)i;
    return -1;
}

int AudioProcessorBase::resolveRestoredIndex (int storedIndex, const juce::String& storedName) const
{
    // Presets come and go between sessions: a stored position is only trusted while it still
    // holds the stored preset; otherwise the name decides, factory presets first.
    const int numPresets = getNumFactoryPresets() + getNumUserPresets();
    if (storedIndex >= 0 && storedIndex < numPresets && getPresetAt (storedIndex).name == storedName)
        return storedIndex;

    if (storedName.isEmpty())
        return -1;

    const int factoryIndex = getFactoryPresetNames().indexOf (storedName);
    if (factoryIndex >= 0)
        return factoryIndex;

    const int userIndex = getUserPresetNames().indexOf (storedName);
    if (userIndex >= 0)
        return getNumFactoryPresets() + userIndex;

    return -1;
}

//==============================================================================
// Preset files

void AudioProcessorBase::setBrowserVisible (bool visible)
{
    if (auto* requests = dynamic_cast<PresetEditorRequests*> (getActiveEditor()))
        requests->showPresetBrowser (visible);
}

void AudioProcessorBase::requestSavePresetDialog()
{
    if (auto* requests = dynamic_cast<PresetEditorRequests*> (getActiveEditor()))
        requests->showSavePresetDialog();
}

void AudioProcessorBase::loadPresetByName (const juce::String& name)
{
    selectPreset (-1.0f, name, getCurrentBank());
    startupPresetPending = false;
}

AudioProcessorBase::PresetFile AudioProcessorBase::readPresetFile (const juce::String& filePath)
{
    PresetFile result;

    // A relative path would be resolved against the working folder; only absolute paths name
    // preset files.
    const auto file = juce::File::isAbsolutePath (filePath) ? juce::File (filePath) : juce::File();
    if (!file.existsAsFile())
        return result;

    result.exists = true;
    result.name = ProcessorStateFormat::presetNameFromPath (file.getFullPathName());

    // A file that does not parse is not applied; the problem says why.
    result.root = PresetFileReader::parsePresetFile (file, &result.problem);
    if (result.root == nullptr)
        return result;

    if (auto* treeXml = result.root->getChildByName (getStateTreeType()))
        result.tree = juce::ValueTree::fromXml (*treeXml);

    // Some other XML document: loading it would change nothing, yet name it the current preset.
    if (!result.tree.isValid() &&
        result.root->getChildByName (ProcessorStateFormat::kEngineDataTag) == nullptr)
    {
        result.root.reset();
        result.problem = PresetFileReader::Problem::notAPreset;
    }
    return result;
}

KQPresetHandler::LoadProblem AudioProcessorBase::loadPreset (const juce::String& filePath)
{
    drainHandOvers();

    // Read before anything changes: a file that is no preset leaves the sound, the current
    // preset and the editor as they are.
    const auto file = readPresetFile (filePath);
    if (file.problem != PresetFileReader::Problem::none)
        return file.problem;

    // A program a block asked for: the host's changes since stand, as over one it played.
    const bool keepHostMoves = presetLoad == PresetLoad::blockRequest;
    if (keepHostMoves)
        presetLoad = PresetLoad::selection; // for this load alone
    const LoadWrite load (*this, presetLoad == PresetLoad::startupPreset, std::exchange (requestLoad, 0));
    if (keepHostMoves)
        forwarder.beginAwaitedProgram();
    scheduleLoadingEnd();

    if (file.exists)
        loadedPresetName = file.name;
    if (file.root != nullptr)
    {
        applyEngineValues (load, file.root->getChildByName (ProcessorStateFormat::kEngineDataTag), false,
                           false, keepHostMoves);
        applyMacroPositions (load, file.root->getChildByName (getStateTreeType()), false, keepHostMoves);
    }

    finishPresetLoad (file);
    allNotesOff();
    return PresetFileReader::Problem::none;
}

void AudioProcessorBase::finishPresetLoad (const PresetFile& file)
{
    if (file.root != nullptr)
    {
        // A file without a parameter tree keeps the mapping tables; it ends like any other.
        if (file.tree.isValid())
            loadMappingTables (file.tree);
        afterPresetLoad (*file.root);
    }

    toggleRefresh();
    publishProgram();
    publishHostView();
}

bool AudioProcessorBase::writePresetFile (const juce::File& file, const PresetData& preset)
{
    auto folder = file.getParentDirectory();
    if (!folder.isDirectory() && !folder.createDirectory().wasOk())
        return false;

    saveMappingTables();
    const auto tree = parameterState->copyState();

    juce::XmlElement root (presetRootTag);
    auto* info = root.createNewChildElement (infoTag);
    writePresetInfo (info, preset);
    if (auto treeXml = tree.createXml())
        root.addChildElement (treeXml.release());
    beforePresetSave();
    if (auto engineData = createEngineData())
        root.addChildElement (engineData.release());

    // Through links the user made (a bank kept elsewhere), with the replaced file's mode kept; a
    // file the user made read-only is left as it is.
    const bool existed = file.existsAsFile();
    if (!FileReplacement::replaceWithXml (file, root, FileReplacement::ReadOnlyFiles::keep))
        return false;

    if (!existed)
        file.setCreationTime (juce::Time::getCurrentTime());
    return true;
}

bool AudioProcessorBase::savePreset (const PresetData& preset)
{
    drainHandOvers();

    // The names come from the save form: they must stay inside the presets folder, an empty name
    // would write a hidden ".Quorlin" file, and a new preset must be able to become a favourite.
    if (!PresetPaths::isValidNewPresetName (preset.name) || !PresetPaths::isValidNewBankName (preset.bank))
        return false;

    const auto file = PresetPaths::getPresetFileToWrite (preset.name, preset.bank);
    if (!file.has_value() || !writePresetFile (*file, preset))
        return false;

    auto saved = preset;
    saved.filePath = file->getFullPathName();
    addOrUpdatePreset (saved);

    currentIndex = getPresetIndex (saved.name, saved.bank);
    unlistedPresetName.reset();
    isModified = false;
    toggleRefresh();
    publishProgram();
    publishHostView();
    return true;
}

bool AudioProcessorBase::saveCurrentPreset()
{
    drainHandOvers();

    const auto preset = getPreset (getCurrentPresetName(), getCurrentBank());
    if (preset.name.isEmpty() || preset.filePath.isEmpty())
        return false;

    const auto file = PresetPaths::getPresetFileToWrite (preset.name, preset.bank);
    if (!file.has_value() || !writePresetFile (*file, preset))
        return false;

    isModified = false;
    toggleRefresh();
    return true;
}
} // namespace KQPluginCore
