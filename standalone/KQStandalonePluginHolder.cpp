#include "standalone/KQStandalonePluginHolder.h"

#include "plugin_core/mapping/MemoryBlockText.h"
#include "standalone/SettingsComponent.h"
#include "standalone/SettingsKeys.h"

namespace
{
// Until a device prepares the processor it runs at the engine's own rate and a common block.
constexpr double kInitialSampleRate = 44100.0;
constexpr int kInitialBlockSize = 512;
// The settings page's size before it takes its recommended size.
constexpr int kSettingsPageWidth = 500;
constexpr int kSettingsPageHeight = 550;
} // namespace

KQStandalonePluginHolder::KQStandalonePluginHolder (juce::PropertySet* settingsToUse,
                                                    const juce::String& preferredDefaultDeviceName,
                                                    const juce::Array<PluginInOuts>& channels)
    : settings (settingsToUse), channelConfiguration (channels)
{
    shouldMuteInput.addListener (this);
    shouldMuteInput = true;

    createPlugin();
    init (getNumInputChannels() > 0, preferredDefaultDeviceName);
}

KQStandalonePluginHolder::~KQStandalonePluginHolder()
{
    deletePlugin();
    saveAudioDeviceState();

    deviceManager.removeMidiInputDeviceCallback ({}, &player);
    deviceManager.removeAudioCallback (&maxSizeEnforcer);
    shouldMuteInput.removeListener (this);
}

void KQStandalonePluginHolder::createPlugin()
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    processor.reset (createPluginFilter());
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

    processor->disableNonMainBuses();
    processor->setRateAndBufferSizeDetails (kInitialSampleRate, kInitialBlockSize);

    processorHasPotentialFeedbackLoop = getNumInputChannels() > 0 && getNumOutputChannels() > 0;
}

void KQStandalonePluginHolder::deletePlugin()
{
    stopPlaying();
    releaseIfPreparedWithoutDevice();
    processor = nullptr;
}

void KQStandalonePluginHolder::init (bool enableAudioInput, const juce::String& preferredDefaultDeviceName)
{
    deviceManager.addAudioCallback (&maxSizeEnforcer);
    deviceManager.addMidiInputDeviceCallback ({}, &player);

    reloadAudioDeviceState (enableAudioInput, preferredDefaultDeviceName);
    reloadPluginState();
    startPlaying();

    // Without a device nothing prepares the processor, and it would never reach its start-up
    // sound; the state stored on quit would then keep the next start from it too.
    if (deviceManager.getCurrentAudioDevice() == nullptr)
    {
        processor->prepareToPlay (kInitialSampleRate, kInitialBlockSize);
        preparedWithoutDevice = true;
    }
}

void KQStandalonePluginHolder::releaseIfPreparedWithoutDevice()
{
    if (preparedWithoutDevice && processor != nullptr)
        processor->releaseResources();
    preparedWithoutDevice = false;
}

void KQStandalonePluginHolder::reloadAudioDeviceState (bool enableAudioInput,
                                                       const juce::String& preferredDefaultDeviceName)
{
    std::unique_ptr<juce::XmlElement> savedState;

    if (settings != nullptr)
    {
        savedState = settings->getXmlValue (SettingsKeys::audioSetup);
        shouldMuteInput.setValue (settings->getBoolValue (SettingsKeys::shouldMuteInput, true));
    }

    const int inputChannels = getNumInputChannels();
    int outputChannels = getNumOutputChannels();

    // A MIDI effect without audio still needs one channel to be called at all.
    if (inputChannels == 0 && outputChannels == 0 && processor->isMidiEffect())
        outputChannels = 1;

    // A stored setup that is not a device setup, or names a device that is gone, opens the
    // default devices; the error text is of no use to anyone here.
    (void)deviceManager.initialise (enableAudioInput ? inputChannels : 0, outputChannels, savedState.get(),
                                    true, preferredDefaultDeviceName, nullptr);
}

void KQStandalonePluginHolder::saveAudioDeviceState()
{
    if (settings == nullptr)
        return;

    const auto state = deviceManager.createStateXml();
    if (state != nullptr)
        keepChannelsAsTheyPlay (*state);
    settings->setValue (SettingsKeys::audioSetup, state.get());
    settings->setValue (SettingsKeys::shouldMuteInput, (bool)shouldMuteInput.getValue());
}

void KQStandalonePluginHolder::keepChannelsAsTheyPlay (juce::XmlElement& state) const
{
    // The device manager writes a chosen setup down the moment the device opens, with the
    // channels the device counts as active then. A JACK device counts a channel once the server
    // reports its port's connection back, which on a loaded machine comes after the open: the
    // setup written down then names no channel, and the next start would open without output.
    // The manager's current setup follows the device's report, so the channels are taken from it,
    // for as long as it is the device the setup names.
    const auto* device = deviceManager.getCurrentAudioDevice();
    const auto current = deviceManager.getAudioDeviceSetup();
    if (device == nullptr || state.getStringAttribute ("deviceType") != device->getTypeName() ||
        state.getStringAttribute ("audioOutputDeviceName") != current.outputDeviceName ||
        state.getStringAttribute ("audioInputDeviceName") != current.inputDeviceName)
        return;

    // Present only where the user chose channels rather than the defaults.
    if (state.hasAttribute ("audioDeviceInChans"))
        state.setAttribute ("audioDeviceInChans", current.inputChannels.toString (2));
    if (state.hasAttribute ("audioDeviceOutChans"))
        state.setAttribute ("audioDeviceOutChans", current.outputChannels.toString (2));
}

void KQStandalonePluginHolder::reloadPluginState()
{
    if (settings == nullptr || processor == nullptr)
        return;

    const auto data = MemoryBlockText::decode (settings->getValue (SettingsKeys::filterState));
    if (data.has_value() && data->getSize() > 0)
        processor->setStateInformation (data->getData(), (int)data->getSize());
}

void KQStandalonePluginHolder::savePluginState()
{
    if (settings == nullptr || processor == nullptr)
        return;

    juce::MemoryBlock data;
    processor->getStateInformation (data);
    settings->setValue (SettingsKeys::filterState, data.toBase64Encoding());
}

void KQStandalonePluginHolder::startPlaying()
{
    player.setProcessor (processor.get());
}

void KQStandalonePluginHolder::stopPlaying()
{
    player.setProcessor (nullptr);
}

int KQStandalonePluginHolder::getNumInputChannels() const
{
    if (processor == nullptr)
        return 0;
    return channelConfiguration.isEmpty() ? processor->getMainBusNumInputChannels()
                                          : channelConfiguration.getReference (0).numIns;
}

int KQStandalonePluginHolder::getNumOutputChannels() const
{
    if (processor == nullptr)
        return 0;
    return channelConfiguration.isEmpty() ? processor->getMainBusNumOutputChannels()
                                          : channelConfiguration.getReference (0).numOuts;
}

std::unique_ptr<KQStandalonePluginHolder::SettingsComponent>
KQStandalonePluginHolder::createSettingsComponent()
{
    int maxInputs = 0;
    int maxOutputs = 0;

    if (!channelConfiguration.isEmpty())
    {
        maxInputs = juce::jmax (0, (int)channelConfiguration.getReference (0).numIns);
        maxOutputs = juce::jmax (0, (int)channelConfiguration.getReference (0).numOuts);
    }

    if (processor != nullptr)
    {
        if (auto* bus = processor->getBus (true, 0))
            maxInputs = juce::jmax (0, bus->getDefaultLayout().size());
        if (auto* bus = processor->getBus (false, 0))
            maxOutputs = juce::jmax (0, bus->getDefaultLayout().size());
    }

    auto page = std::make_unique<SettingsComponent> (*this, deviceManager, maxInputs, maxOutputs);
    page->setSize (kSettingsPageWidth, kSettingsPageHeight);
    page->setToRecommendedSize();
    return page;
}

void KQStandalonePluginHolder::valueChanged (juce::Value& value)
{
    muteInput.store ((bool)value.getValue());
}

//==============================================================================
void KQStandalonePluginHolder::audioDeviceIOCallbackWithContext (
    const float* const* inputChannelData, int numInputChannels, float* const* outputChannelData,
    int numOutputChannels, int numSamples, const juce::AudioIODeviceCallbackContext& context)
{
    // A muted input reaches the processor as silence: the stand-in channels sized when the
    // device started, or no input channels at all (the player then feeds silence itself) when a
    // block does not fit them.
    if (muteInput.load())
    {
        if (numInputChannels <= emptyBuffer.getNumChannels() && numSamples <= emptyBuffer.getNumSamples())
        {
            emptyBuffer.clear();
            inputChannelData = emptyBuffer.getArrayOfReadPointers();
        }
        else
        {
            numInputChannels = 0;
        }
    }

    player.audioDeviceIOCallbackWithContext (inputChannelData, numInputChannels, outputChannelData,
                                             numOutputChannels, numSamples, context);
}

void KQStandalonePluginHolder::audioDeviceAboutToStart (juce::AudioIODevice* device)
{
    emptyBuffer.setSize (device->getActiveInputChannels().countNumberOfSetBits(),
                         device->getCurrentBufferSizeSamples());
    emptyBuffer.clear();

    releaseIfPreparedWithoutDevice();
    player.audioDeviceAboutToStart (device);
    player.setMidiOutput (deviceManager.getDefaultMidiOutput());
}

void KQStandalonePluginHolder::audioDeviceStopped()
{
    player.setMidiOutput (nullptr);
    player.audioDeviceStopped();
    emptyBuffer.setSize (0, 0);
}
