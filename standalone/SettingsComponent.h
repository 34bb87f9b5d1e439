#pragma once

#include "standalone/KQStandalonePluginHolder.h"
#include "ui_kit/lookandfeel/KQDefaultLookAndFeel.h"
#include "ui_kit/widgets/KQLabel.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <memory>

/** The audio and MIDI settings page: the heading "Plugin Settings" over the framework's device
    selector (device type, output device and channels, sample rate, buffer size, MIDI inputs;
    audio inputs and a MIDI output only where the processor has them), in the program's dark
    style. Every choice acts on the holder's device manager at once. Made by
    KQStandalonePluginHolder::createSettingsComponent and shown inside the editor.

    Message thread.
*/
class KQStandalonePluginHolder::SettingsComponent : public juce::Component
{
public:
    static constexpr int kHeadingHeight = 44;
    static constexpr juce::uint32 kPageArgb = 0xff2e2e2e;
    static constexpr juce::uint32 kHeadingArgb = 0xff141313;
    static constexpr juce::uint32 kSelectorBackgroundArgb = 0xff3c3c3c;

    SettingsComponent (KQStandalonePluginHolder& holder, juce::AudioDeviceManager& deviceManager,
                       int maxAudioInputChannels, int maxAudioOutputChannels);
    ~SettingsComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void childBoundsChanged (juce::Component* child) override;

    /** The page's current size, taller by one and a half of the selector's item height when the
        holder reports a possible feedback loop between input and output (room for a mute row). */
    void setToRecommendedSize();

    juce::AudioDeviceSelectorComponent& getDeviceSelector() noexcept { return deviceSelector; }

private:
    KQStandalonePluginHolder& owner;
    juce::AudioDeviceSelectorComponent deviceSelector;
    bool isResizing = false;
    KQDefaultLookAndFeel pageLookAndFeel;
    std::unique_ptr<KQLabel> headingLabel;
    std::unique_ptr<KQLabel> backgroundLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsComponent)
};
