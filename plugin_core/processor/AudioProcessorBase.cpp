#include "plugin_core/processor/AudioProcessorBase.h"

#include "plugin_core/Constants.h"
#include "plugin_core/parameters/ProcessorParameters.h"
#include "plugin_core/presets/PresetFileReader.h"
#include "plugin_core/presets/PresetPaths.h"
#include "plugin_core/processor/DummySynth.h"
#include "plugin_core/processor/ProcessorStateFormat.h"

#include <optional>
#include <stdexcept>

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
const char* const presetRootTag = "QuorlinAU";
const char* const infoTag = "Info";

bool isMessageThread()
{
    return juce::MessageManager::existsAndIsCurrentThread();
}

// Set while this thread runs a block: a program change dispatched from the block's MIDI is
// the audio thread's, whichever thread the host renders on.
thread_local bool insideBlock = false;

constexpr int kMaxShortMessageBytes = 3;
} // namespace

AudioProcessorBase::AudioProcessorBase (std::vector<KQUtilities::ParameterData> parameterData,
                                        KQEngine* engineToUse)
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameterMap (std::move (parameterData)), macroMappingManager (parameterMap, *this),
      midiMappingManager (parameterMap, *this), engine (engineToUse)
{
    dummySynth = std::make_unique<DummySynth> (engine, parametersById, midiMappingManager, *this);
}

AudioProcessorBase::~AudioProcessorBase()
{
    beginDestruction(); // a no-op when the concrete processor did it already
    pump.stopTimer();
    cancelPendingUpdate();
    if (parameterState != nullptr)
        parameterState->state.removeListener (this);
}

void AudioProcessorBase::completeConstruction()
{
    jassert (parameterState != nullptr);
    parameterState->state.addListener (this);
    midiMappingManager.attachParameters (*parameterState);
    dummySynth->attachParameters();
    forwarder.attach (parameterMap, parametersById);
    publishProgram();
    pump.startTimer (kPumpIntervalMs);

    // Built: a host thread that is building us lets the message thread run again.
    HostCallLock::release();
}

void AudioProcessorBase::beginDestruction()
{
    HostCallLock::acquire();
    pump.stopTimer();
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
    engine->prepare ((float)sampleRate);
    dummySynth->setCurrentPlaybackSampleRate (sampleRate);
    loadMeasurer.reset (sampleRate, samplesPerBlock);
    keyboardState.reset();
    triggerAsyncUpdate();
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
    const juce::ScopedValueSetter<bool> inBlock (insideBlock, true);
    audioThreadId.store (juce::Thread::getCurrentThreadId(), std::memory_order_relaxed);
    const int numSamples = buffer.getNumSamples();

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

    keyboardState.processNextMidiBuffer (midi, 0, numSamples, true);
    onMidiBlock (midi);

    if (!midi.isEmpty())
        midiActivityPending.store (true);

    // The host's automation for this block; the MIDI's own changes follow chunk by chunk.
    forwarder.process (*engine, &AudioProcessorBase::forwardHook, this);

    renderEngine (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), numSamples, midi);
    publishLoad();
    midi.clear();
}

void AudioProcessorBase::dispatchMidi (juce::MidiBufferIterator begin, juce::MidiBufferIterator end) noexcept
{
    for (auto it = begin; it != end; ++it)
    {
        // The synth answers channel messages only; a longer one (system exclusive) would be
        // copied to the heap to be looked at.
        const auto event = *it;
        if (event.numBytes <= kMaxShortMessageBytes)
            dummySynth->dispatch (event.getMessage());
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

    if (parameterMap.indexOf (id) < 0 || parametersById.find (id) == parametersById.end())
        return;

    // The engine hears this change from the block, which saw the host value first; writing
    // it here too would put back a value older than one the block has forwarded since.
    macroMappingManager.applyMacros (*parameterState);
}

void AudioProcessorBase::pushEngineValuesToParameters()
{
    const juce::ScopedLock lock (parameterSyncLock);

    for (int i = 0; i < parameterMap.size(); ++i)
    {
        const auto& record = parameterMap[i];
        juce::RangedAudioParameter* parameter = parameterState->getParameter (record.id);
        onParameterPushing (record, parameter);

        if (parameter == nullptr)
            continue;

        if (record.isEngineParameter)
        {
            const float value = engine->getParameter (record.engineIndex);
            parameter->setValue (record.applyInversion (value));
            parameter->sendValueChangedMessageToListeners (parameter->getValue());
        }
        onParameterPushed (record);
    }

    // The engine already holds these values; the block must not send their snapped images back.
    forwarder.rememberAll();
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

void AudioProcessorBase::beginLoading()
{
    isLoading = true;
    forwarder.hold(); // from here on the engine's values are the load's
    scheduleLoadingCompletion (++loadGeneration);
}

void AudioProcessorBase::scheduleLoadingCompletion (int generation)
{
    // The processor may be gone when the timer fires: hold it only weakly. A later load
    // started a phase of its own: only its timer ends it.
    juce::WeakReference<KQPresetHandler> weakThis (this);
    juce::Timer::callAfterDelay (kLoadingMs,
                                 [weakThis, generation]
                                 {
                                     if (auto* handler = weakThis.get())
                                     {
                                         auto* processor = static_cast<AudioProcessorBase*> (handler);
                                         if (processor->loadGeneration == generation)
                                             processor->completeLoading();
                                     }
                                 });
}

void AudioProcessorBase::completeLoading()
{
    // Values pushed by the load reach the tree only when it is flushed; flush them while the
    // phase still runs, so the tree timer cannot deliver them afterwards as edits.
    if (parameterState != nullptr)
        parameterState->copyState();

    forwarder.resume();
    isLoading = false;
    isModified = false;
    toggleRefresh();
}

void AudioProcessorBase::handleAsyncUpdate()
{
    if (pendingPresetName.isEmpty())
        return;

    if (startupPresetPending)
        loadPresetByName (pendingPresetName);

    pendingPresetName = {};
}

void AudioProcessorBase::serviceMessageThread()
{
    const int program = pendingProgram.exchange (-1);
    if (program >= 0)
        selectProgram (program);

    if (midiActivityPending.exchange (false))
        midiActivityValue.setValue (!(bool)midiActivityValue.getValue());

    publishProgram();
}

bool AudioProcessorBase::isAudioThread() const noexcept
{
    // The message thread is never taken for the audio thread, even where tests and simple
    // hosts render on it: its selections run at once.
    if (insideBlock)
        return true;
    return !isMessageThread() &&
           juce::Thread::getCurrentThreadId() == audioThreadId.load (std::memory_order_relaxed);
}

void AudioProcessorBase::publishProgram() noexcept
{
    publishedProgram.store (currentIndex);
    publishedNumPrograms.store (juce::jmax (1, getNumFactoryPresets()));
}

//==============================================================================
// Programs

int AudioProcessorBase::getNumPrograms()
{
    if (isAudioThread())
        return publishedNumPrograms.load();

    const HostCallLock hostCall;
    return juce::jmax (1, getNumFactoryPresets());
}

int AudioProcessorBase::getCurrentProgram()
{
    const int pending = pendingProgram.load();
    if (pending >= 0)
        return pending;
    if (isAudioThread())
        return publishedProgram.load();

    const HostCallLock hostCall;
    return currentIndex;
}

const juce::String AudioProcessorBase::getProgramName (int index)
{
    const HostCallLock hostCall;

    // Without factory presets (a module installed without its resources) hosts still see one
    // program, and they refuse a program without a name.
    if (getNumFactoryPresets() == 0)
        return index == 0 ? "Default" : juce::String();

    return getFactoryPresetNames()[index];
}

void AudioProcessorBase::setCurrentProgram (int index)
{
    if (isAudioThread())
    {
        // A MIDI program change or a host's program parameter: the load reads files and
        // changes the lists, so it runs on the message thread, at the pump's next turn.
        if (index >= 0)
            pendingProgram.store (index);
        return;
    }

    const HostCallLock hostCall;

    // A request still waiting for the pump is older than this one: drop it, or the pump would
    // undo this selection.
    pendingProgram.store (-1);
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

//==============================================================================
// Host state

void AudioProcessorBase::saveMappingTables()
{
    macroMappingManager.saveToState (*parameterState);
    midiMappingManager.saveToState (*parameterState);
    parameterMap.saveToState (*parameterState);
}

void AudioProcessorBase::loadMappingTables (const juce::ValueTree& stateTree)
{
    midiMappingManager.loadFromState (stateTree);
    macroMappingManager.loadFromState (stateTree);
    parameterMap.loadFromState (stateTree);
    midiMappingManager.publishRanges();
}

void AudioProcessorBase::getStateInformation (juce::MemoryBlock& destData)
{
    const HostCallLock hostCall;
    const juce::ScopedLock lock (parameterSyncLock);

    saveMappingTables();
    onStateSaving();

    auto tree = parameterState->copyState(); // flushes pending values first, under the state's lock
    tree.setProperty (windowWidthId, (double)editorWidth.load(), nullptr);
    tree.setProperty (windowHeightId, (double)editorHeight.load(), nullptr);

    auto presetInfo = tree.getChildWithName (presetInfoType);
    if (!presetInfo.isValid())
    {
        presetInfo = juce::ValueTree (presetInfoType);
        tree.appendChild (presetInfo, nullptr);
    }
    presetInfo.setProperty (presetIndexId, currentIndex, nullptr);
    presetInfo.setProperty (presetNameId, getCurrentPresetName(), nullptr);

    juce::XmlElement root (getStateRootTag());
    if (auto treeXml = tree.createXml())
        root.addChildElement (treeXml.release());
    if (auto engineData = createEngineData())
        root.addChildElement (engineData.release());

    copyXmlToBinary (root, destData);
}

void AudioProcessorBase::setStateInformation (const void* data, int sizeInBytes)
{
    const HostCallLock hostCall;
    const juce::ScopedLock lock (parameterSyncLock);

    // A program change still waiting for the pump came before this restore: it must not
    // overturn it afterwards.
    pendingProgram.store (-1);
    beginLoading();

    const auto root = ProcessorStateFormat::readStateBlock (data, sizeInBytes);
    if (root == nullptr || !root->hasTagName (getStateRootTag()))
        return;

    startupPresetPending = false;

    if (auto* engineData = root->getChildByName (ProcessorStateFormat::kEngineDataTag))
        loadEngineData (*engineData);
    pushEngineValuesToParameters();

    auto* treeXml = root->getChildByName (getStateTreeType());
    if (treeXml == nullptr)
        return;

    const auto tree = juce::ValueTree::fromXml (*treeXml);
    editorWidth.store ((float)tree.getProperty (windowWidthId, 0.0));
    editorHeight.store ((float)tree.getProperty (windowHeightId, 0.0));
    if (!std::isfinite (editorWidth.load()) || !std::isfinite (editorHeight.load()))
        setEditorSize (0.0f, 0.0f);

    const auto presetInfo = tree.getChildWithName (presetInfoType);
    const auto storedName = presetInfo.getProperty (presetNameId).toString();
    currentIndex = resolveRestoredIndex ((int)presetInfo.getProperty (presetIndexId, 0), storedName);
    loadedPresetName = storedName;

    loadMappingTables (tree);
    onStateRestored (root.get());
    publishProgram();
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

void AudioProcessorBase::loadPreset (const juce::String& filePath)
{
    const juce::ScopedLock lock (parameterSyncLock);

    beginLoading();

    // A relative path would be resolved against the working folder; only absolute paths name
    // preset files.
    const auto file = juce::File::isAbsolutePath (filePath) ? juce::File (filePath) : juce::File();
    if (file.existsAsFile())
    {
        loadedPresetName = ProcessorStateFormat::presetNameFromPath (file.getFullPathName());

        // A file that does not parse is treated like a missing one: nothing is applied.
        if (const auto root = PresetFileReader::parsePresetFile (file))
        {
            if (auto* engineData = root->getChildByName (ProcessorStateFormat::kEngineDataTag))
            {
                loadEngineData (*engineData);
                pushEngineValuesToParameters();
            }

            auto* treeXml = root->getChildByName (getStateTreeType());
            if (treeXml == nullptr)
                return;

            loadMappingTables (juce::ValueTree::fromXml (*treeXml));
            afterPresetLoad (*root);
            requestEngineReset();
        }
    }

    toggleRefresh();
    allNotesOff();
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

    const bool existed = file.existsAsFile();
    if (!root.writeTo (file))
        return false;

    if (!existed)
        file.setCreationTime (juce::Time::getCurrentTime());
    return true;
}

bool AudioProcessorBase::savePreset (const PresetData& preset)
{
    const juce::ScopedLock lock (parameterSyncLock);

    // The names come from the save form: they must stay inside the presets folder, an empty name
    // would write a hidden ".Quorlin" file, and a new preset must be able to become a favourite.
    if (!PresetPaths::isValidNewPresetName (preset.name) || !PresetPaths::isValidNewBankName (preset.bank))
        return false;

    const auto file = PresetPaths::getPresetFile (preset.name, preset.bank);
    if (!file.has_value() || !writePresetFile (*file, preset))
        return false;

    auto saved = preset;
    saved.filePath = file->getFullPathName();
    addOrUpdatePreset (saved);

    currentIndex = getPresetIndex (saved.name, saved.bank);
    isModified = false;
    toggleRefresh();
    return true;
}

bool AudioProcessorBase::saveCurrentPreset()
{
    const juce::ScopedLock lock (parameterSyncLock);

    const auto preset = getPreset (getCurrentPresetName(), getCurrentBank());
    if (preset.name.isEmpty() || preset.filePath.isEmpty())
        return false;

    const auto file = PresetPaths::getPresetFile (preset.name, preset.bank);
    if (!file.has_value() || !writePresetFile (*file, preset))
        return false;

    isModified = false;
    toggleRefresh();
    return true;
}
} // namespace KQPluginCore
