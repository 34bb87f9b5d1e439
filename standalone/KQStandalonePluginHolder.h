#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

#include <atomic>
#include <memory>
#include <vector>

/** Owns what the program needs to make sound: the processor, the audio device manager, the
    player that runs the processor from the device callback, and the link to the settings file.

    Construction makes the processor, opens the devices as they were stored (the default ones
    otherwise), restores the stored processor state and starts playing. When no device opens,
    the processor is prepared at 44100 Hz and 512 samples all the same, so that it reaches its
    start-up state (its start-up preset) as it would with a device. The application and the
    window store the processor state on quit; the destructor deletes the processor and only then
    stores the device state.

    Settings keys: "audioSetup" (the device manager's state, empty until the user chose a setup),
    "shouldMuteInput" (default true), "filterState" (the processor's host state in the
    memory-block text encoding).

    Threads: message thread, except the device callbacks (audio thread).
*/
class KQStandalonePluginHolder : public juce::AudioIODeviceCallback, private juce::Value::Listener
{
public:
    /** Preferred input and output channel counts. */
    struct PluginInOuts
    {
        short numIns, numOuts;
    };

    class SettingsComponent;

    /** Sits between the device and the holder and never passes on a block longer than the
        device's buffer size when it started: a longer callback reaches `inner` as consecutive
        chunks, the channel pointers advanced by the chunk's position. A device that reported no
        buffer size gets its blocks passed on whole. Only as many channels as the device had
        active at start are passed on. Audio thread for the callback; allocates nothing there. */
    class CallbackMaxSizeEnforcer : public juce::AudioIODeviceCallback
    {
    public:
        explicit CallbackMaxSizeEnforcer (juce::AudioIODeviceCallback& innerCallback) : inner (innerCallback)
        {
        }

        void audioDeviceIOCallbackWithContext (const float* const* inputChannelData, int numInputChannels,
                                               float* const* outputChannelData, int numOutputChannels,
                                               int numSamples,
                                               const juce::AudioIODeviceCallbackContext& context) override;
        void audioDeviceAboutToStart (juce::AudioIODevice* device) override;
        void audioDeviceStopped() override;

    private:
        juce::AudioIODeviceCallback& inner;
        int maximumSize = 0;
        std::vector<const float*> storedInputChannels;
        std::vector<float*> storedOutputChannels;
    };

    /** `settings` (not owned) may be null: then nothing is read or stored. */
    KQStandalonePluginHolder (juce::PropertySet* settings,
                              const juce::String& preferredDefaultDeviceName = {},
                              const juce::Array<PluginInOuts>& channels = {});
    ~KQStandalonePluginHolder() override;

    /** Makes the processor through createPluginFilter as a standalone plug-in, at 44100 Hz and
        512 samples until a device prepares it. */
    virtual void createPlugin();
    /** Stops playing and deletes the processor. */
    virtual void deletePlugin();

    void reloadAudioDeviceState (bool enableAudioInput, const juce::String& preferredDefaultDeviceName);
    void saveAudioDeviceState();
    /** Restores "filterState" when it decodes to at least one byte; anything else leaves the
        processor as it was built (with its start-up preset still to come). */
    void reloadPluginState();
    void savePluginState();

    void startPlaying();
    void stopPlaying();

    /** 0 without processor; else the first channel configuration's count, or the processor's
        main bus's. */
    int getNumInputChannels() const;
    int getNumOutputChannels() const;

    /** The audio and MIDI settings page for this holder, at its recommended size, owned by the
        caller. */
    std::unique_ptr<SettingsComponent> createSettingsComponent();

    juce::AudioProcessor* getProcessor() const noexcept { return processor.get(); }
    juce::AudioDeviceManager& getDeviceManager() noexcept { return deviceManager; }
    juce::AudioProcessorPlayer& getPlayer() noexcept { return player; }
    juce::PropertySet* getSettings() const noexcept { return settings; }
    const juce::Array<PluginInOuts>& getChannelConfiguration() const noexcept { return channelConfiguration; }
    bool getProcessorHasPotentialFeedbackLoop() const noexcept { return processorHasPotentialFeedbackLoop; }
    juce::Value& getMuteInputValue() noexcept { return shouldMuteInput; }
    /** The device's side of the audio path (what the device manager calls). */
    juce::AudioIODeviceCallback& getDeviceCallback() noexcept { return maxSizeEnforcer; }

    // juce::AudioIODeviceCallback, called through the enforcer. Audio thread for the first.
    void audioDeviceIOCallbackWithContext (const float* const* inputChannelData, int numInputChannels,
                                           float* const* outputChannelData, int numOutputChannels,
                                           int numSamples,
                                           const juce::AudioIODeviceCallbackContext& context) override;
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override;
    void audioDeviceStopped() override;

private:
    /** Rewrites a stored setup's chosen channels as the device plays them now. */
    void keepChannelsAsTheyPlay (juce::XmlElement& state) const;
    void init (bool enableAudioInput, const juce::String& preferredDefaultDeviceName);
    /** Undoes the preparation init gives the processor when no device opened. */
    void releaseIfPreparedWithoutDevice();
    void valueChanged (juce::Value& value) override;

    juce::PropertySet* settings;
    std::unique_ptr<juce::AudioProcessor> processor;
    juce::AudioDeviceManager deviceManager;
    juce::AudioProcessorPlayer player;
    juce::Array<PluginInOuts> channelConfiguration;
    bool processorHasPotentialFeedbackLoop = false;
    std::atomic<bool> muteInput{true};
    juce::Value shouldMuteInput;
    juce::AudioBuffer<float> emptyBuffer;
    CallbackMaxSizeEnforcer maxSizeEnforcer{*this};
    bool preparedWithoutDevice = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KQStandalonePluginHolder)
};
