#include "standalone/KQStandalonePluginHolder.h"

using Enforcer = KQStandalonePluginHolder::CallbackMaxSizeEnforcer;

void Enforcer::audioDeviceAboutToStart (juce::AudioIODevice* device)
{
    maximumSize = device->getCurrentBufferSizeSamples();
    storedInputChannels.resize ((size_t)device->getActiveInputChannels().countNumberOfSetBits());
    storedOutputChannels.resize ((size_t)device->getActiveOutputChannels().countNumberOfSetBits());

    inner.audioDeviceAboutToStart (device);
}

void Enforcer::audioDeviceIOCallbackWithContext (const float* const* inputChannelData, int numInputChannels,
                                                 float* const* outputChannelData, int numOutputChannels,
                                                 int numSamples,
                                                 const juce::AudioIODeviceCallbackContext& context)
{
    // The pointer vectors were sized when the device started; a device that now passes fewer
    // channels gets only its own passed on, one that passes more only those it started with.
    const int numInputs = juce::jmin (numInputChannels, (int)storedInputChannels.size());
    const int numOutputs = juce::jmin (numOutputChannels, (int)storedOutputChannels.size());

    // Without a buffer size from the device there is nothing to cut to; the processor renders
    // blocks of any length.
    const int chunkLimit = maximumSize > 0 ? maximumSize : numSamples;

    for (int position = 0; position < numSamples; position += chunkLimit)
    {
        const int chunkLength = juce::jmin (chunkLimit, numSamples - position);

        for (int channel = 0; channel < numInputs; ++channel)
            storedInputChannels[(size_t)channel] = inputChannelData[channel] + position;
        for (int channel = 0; channel < numOutputs; ++channel)
            storedOutputChannels[(size_t)channel] = outputChannelData[channel] + position;

        inner.audioDeviceIOCallbackWithContext (storedInputChannels.data(), numInputs,
                                                storedOutputChannels.data(), numOutputs, chunkLength,
                                                context);
    }
}

void Enforcer::audioDeviceStopped()
{
    inner.audioDeviceStopped();
}
