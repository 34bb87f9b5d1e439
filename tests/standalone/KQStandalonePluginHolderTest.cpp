#include "standalone/KQStandalonePluginHolder.h"

#include "editor/factory/QuorlinEditorFactory.h"
#include "plugin_core/mapping/MemoryBlockText.h"
#include "plugin_core/processor/AnalogPluginProcessor.h"
#include "tests/standalone/StandaloneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace
{
using quorlin::test::JackDummyServer;
using quorlin::test::pumpUntil;

const juce::String kChangedParameter{"Amp1 Pan"};
constexpr float kChangedNorm = 0.8f; // -50..50: 30

AnalogPluginProcessor& processorOf (KQStandalonePluginHolder& holder)
{
    return dynamic_cast<AnalogPluginProcessor&> (*holder.getProcessor());
}

/** The start-up preset loaded and its loading phase over: the processor's start-up sound. */
bool reachesStartupSound (KQStandalonePluginHolder& holder)
{
    auto& p = processorOf (holder);
    return pumpUntil (
        [&] {
            return p.getCurrentPresetName() == AnalogPluginProcessor::startupPresetName &&
                   !p.isLoadInProgress();
        });
}

class Holder : public ::testing::Test
{
protected:
    quorlin::test::StandaloneProcess standalone;
    juce::PropertySet settings;
};

TEST_F (Holder, FirstStartReachesTheStartupSoundAndKeepsTheDeviceDefaults)
{
    {
        KQStandalonePluginHolder holder (&settings);
        auto& p = *holder.getProcessor();
        EXPECT_EQ (p.wrapperType, juce::AudioProcessor::wrapperType_Standalone);
        EXPECT_NE (dynamic_cast<QuorlinEditorFactory*> (processorOf (holder).getEditorFactory()), nullptr)
            << "the editor comes from the editor layer";
        EXPECT_EQ (holder.getNumInputChannels(), 0);
        EXPECT_EQ (holder.getNumOutputChannels(), 2);
        EXPECT_FALSE (holder.getProcessorHasPotentialFeedbackLoop());
        // Even without a sound card the processor reaches its start-up preset.
        EXPECT_TRUE (reachesStartupSound (holder));
        EXPECT_FALSE (settings.containsKey ("filterState")) << "stored on quit, not by the holder";
    }

    EXPECT_TRUE (settings.getBoolValue ("shouldMuteInput", false));
    ASSERT_TRUE (settings.containsKey ("audioSetup"));
    EXPECT_TRUE (settings.getValue ("audioSetup").isEmpty()) << "no setup was chosen";
}

TEST_F (Holder, AStoredSoundComesBackWithItsPresetAndItsChangedParameter)
{
    juce::String chosenPreset;
    {
        KQStandalonePluginHolder holder (&settings);
        auto& p = processorOf (holder);
        ASSERT_TRUE (reachesStartupSound (holder));

        chosenPreset = p.getFactoryPresetNames()[2];
        ASSERT_NE (chosenPreset, AnalogPluginProcessor::startupPresetName);
        p.selectPreset (-1, chosenPreset, {});
        ASSERT_TRUE (pumpUntil ([&] { return !p.isLoadInProgress(); }));

        // No audio runs here, so the engine has not heard the change yet: the save stores it as
        // the engine will hear it.
        p.getParameterState().getParameter (kChangedParameter)->setValueNotifyingHost (kChangedNorm);

        holder.savePluginState();
    }

    const auto stored = MemoryBlockText::decode (settings.getValue ("filterState"));
    ASSERT_TRUE (stored.has_value());
    EXPECT_GT (stored->getSize(), 8u);

    KQStandalonePluginHolder holder (&settings);
    auto& p = processorOf (holder);
    EXPECT_EQ (p.getCurrentPresetName(), chosenPreset);
    EXPECT_NEAR (p.getParameterValue (kChangedParameter), 30.0f, 1e-3f);

    // The restore cancelled the start-up preset: once the loading phase is over, still the same.
    ASSERT_TRUE (pumpUntil ([&] { return !p.isLoadInProgress(); }));
    EXPECT_EQ (p.getCurrentPresetName(), chosenPreset);
    EXPECT_NEAR (p.getParameterValue (kChangedParameter), 30.0f, 1e-3f);
}

// A damaged "filterState" used to fail at every start (the framework's decoder allocating
// whatever count it read); now it is ignored and the processor starts as if none were stored.
TEST_F (Holder, ADamagedStoredStateLeavesTheStartupSound)
{
    juce::MemoryBlock notAState ("not a state at all, no magic", 28);
    juce::MemoryBlock wrongRoot;
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("otherTag"), wrongRoot);

    const juce::String damaged[] = {"",
                                    "garbage",
                                    "-5.AAAA",
                                    "2147483647.AAAA",
                                    "99999999999999999999.AAAA",
                                    "12.AAAA",
                                    "3.@@@@",
                                    notAState.toBase64Encoding(),
                                    wrongRoot.toBase64Encoding()};

    for (const auto& value : damaged)
    {
        SCOPED_TRACE (value);
        settings.setValue ("filterState", value);
        KQStandalonePluginHolder holder (&settings);
        EXPECT_TRUE (processorOf (holder).isStartupPresetPending());
        EXPECT_TRUE (reachesStartupSound (holder));
    }
}

TEST_F (Holder, KeepsItsStoredChoicesEvenWhereTheyDoNotApply)
{
    // This processor has no audio input, so the mute flag never matters; it survives all the same.
    settings.setValue ("shouldMuteInput", false);
    // Not a device setup, and not XML at all: the default devices open.
    for (const auto* audioSetup : {"<NOTDEVICESETUP deviceType=\"ALSA\"/>", "<DEVICESETUP", "plain text"})
    {
        SCOPED_TRACE (audioSetup);
        settings.setValue ("audioSetup", audioSetup);
        {
            KQStandalonePluginHolder holder (&settings);
            EXPECT_FALSE ((bool)holder.getMuteInputValue().getValue());
        }
        EXPECT_FALSE (settings.getBoolValue ("shouldMuteInput", true));
    }
}

TEST_F (Holder, WithoutSettingsNothingIsReadOrStored)
{
    KQStandalonePluginHolder holder (nullptr);
    EXPECT_TRUE (reachesStartupSound (holder));
    holder.savePluginState(); // stores nowhere, and the destructor the devices nowhere
}

// The device callbacks come from a JACK server on its dummy backend: the default device opens
// with the processor's channels and prepares the processor with the device's rate and period,
// MIDI reaches the processor through the player, and a setup chosen on the settings page is
// stored and opened again.
TEST_F (Holder, PlaysOnTheDefaultDeviceAndStoresAChosenSetup)
{
    constexpr int kJackReportMs = 30000;
    JackDummyServer jack (48000, 256);
    ASSERT_TRUE (jack.waitUntilReady());

    {
        KQStandalonePluginHolder holder (&settings);
        auto& devices = holder.getDeviceManager();
        auto* device = devices.getCurrentAudioDevice();
        ASSERT_NE (device, nullptr);
        EXPECT_EQ (device->getTypeName(), "JACK");
        EXPECT_EQ (device->getActiveInputChannels().countNumberOfSetBits(), 0);
        // The JACK device counts a channel active once its port's connection is reported back,
        // which reaches the message thread after open returns.
        // A JACK server on a loaded machine reports late (it drops cycles): up to half a minute.
        EXPECT_TRUE (pumpUntil ([&] { return device->getActiveOutputChannels().countNumberOfSetBits() == 2; },
                                kJackReportMs));

        auto& p = processorOf (holder);
        EXPECT_TRUE (pumpUntil ([&] { return p.getSampleRate() == 48000.0 && p.getBlockSize() == 256; }));
        EXPECT_TRUE (reachesStartupSound (holder));

        int midiNotifications = 0;
        struct Counter : juce::Value::Listener
        {
            explicit Counter (int& c) : count (c) {}
            void valueChanged (juce::Value&) override { ++count; }
            int& count;
        } counter (midiNotifications);
        p.getMidiActivityValue().addListener (&counter);
        holder.getPlayer().getMidiMessageCollector().addMessageToQueue (
            juce::MidiMessage::noteOn (1, 60, 0.8f)
                .withTimeStamp (juce::Time::getMillisecondCounterHiRes() * 0.001));
        EXPECT_TRUE (pumpUntil ([&] { return midiNotifications > 0; })) << "the note reached the block";
        p.getMidiActivityValue().removeListener (&counter);

        // The user picks a single output channel on the settings page.
        EXPECT_TRUE (settings.getValue ("audioSetup").isEmpty());
        auto setup = devices.getAudioDeviceSetup();
        setup.useDefaultOutputChannels = false;
        setup.outputChannels.clear();
        setup.outputChannels.setBit (0);
        EXPECT_TRUE (devices.setAudioDeviceSetup (setup, true).isEmpty());
        ASSERT_TRUE (pumpUntil ([&] { return p.getMainBusNumOutputChannels() == 1; }))
            << "the processor follows";
    }

    const auto stored = settings.getXmlValue ("audioSetup");
    ASSERT_NE (stored, nullptr);
    EXPECT_TRUE (stored->hasTagName ("DEVICESETUP"));
    EXPECT_EQ (stored->getStringAttribute ("deviceType"), "JACK");

    // Opened again with the stored setup. What it asked for, not the server's report of the
    // port's connection: a dummy server dropping cycles on a loaded machine was seen never to
    // send that report for the second client (the wait ran out after half a minute).
    KQStandalonePluginHolder again (&settings);
    auto* device = again.getDeviceManager().getCurrentAudioDevice();
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->getTypeName(), "JACK");
    const auto reopened = again.getDeviceManager().getAudioDeviceSetup();
    EXPECT_FALSE (reopened.useDefaultOutputChannels);
    EXPECT_EQ (reopened.outputChannels.countNumberOfSetBits(), 1)
        << "outputs " << device->getOutputChannelNames().joinIntoString (",") << ", stored "
        << stored->toString (juce::XmlElement::TextFormat().singleLine());
    EXPECT_TRUE (reopened.outputChannels[0]);
}

/** Runs one of JACK's own command-line clients (on the server the environment names): its
    output, or nothing when it failed. */
std::optional<juce::String> runJackTool (const juce::StringArray& command)
{
    juce::ChildProcess tool;
    if (!tool.start (command))
        return std::nullopt;
    const auto output = tool.readAllProcessOutput();
    return tool.getExitCode() == 0 ? std::optional<juce::String> (output) : std::nullopt;
}

// The device manager writes a chosen setup down when the device opens, with the channels the
// JACK device counted active then; the device counts what is connected, and reports connections
// made later (by the server on a loaded machine, or by the user's patchbay). The setup stored at
// the quit is what played then: a stored setup that had fallen behind once named no output at
// all, and the next start was silent.
TEST_F (Holder, StoresTheChannelsAsTheyPlayAtTheQuit)
{
    JackDummyServer jack (48000, 256);
    ASSERT_TRUE (jack.waitUntilReady());

    {
        KQStandalonePluginHolder holder (&settings);
        auto& devices = holder.getDeviceManager();
        auto& p = processorOf (holder);
        ASSERT_NE (devices.getCurrentAudioDevice(), nullptr);

        // The user picks the first output alone; then a patchbay connects the second as well.
        auto setup = devices.getAudioDeviceSetup();
        setup.useDefaultOutputChannels = false;
        setup.outputChannels.clear();
        setup.outputChannels.setBit (0);
        ASSERT_TRUE (devices.setAudioDeviceSetup (setup, true).isEmpty());
        ASSERT_TRUE (pumpUntil ([&] { return p.getMainBusNumOutputChannels() == 1; }, 30000));

        const auto listing = runJackTool ({"/usr/bin/jack_lsp"});
        ASSERT_TRUE (listing.has_value());
        const auto ports = juce::StringArray::fromLines (*listing);
        juce::String secondOutput;
        for (const auto& port : ports)
            if (port.endsWith (":out_2") && !port.startsWith ("system:"))
                secondOutput = port.trim();
        ASSERT_TRUE (secondOutput.isNotEmpty()) << ports.joinIntoString (", ");
        ASSERT_TRUE (runJackTool ({"/usr/bin/jack_connect", secondOutput, "system:playback_2"}).has_value());
        ASSERT_TRUE (pumpUntil ([&] { return p.getMainBusNumOutputChannels() == 2; }, 30000))
            << "the processor plays what is connected";
    }

    const auto stored = settings.getXmlValue ("audioSetup");
    ASSERT_NE (stored, nullptr);
    EXPECT_EQ (stored->getStringAttribute ("audioDeviceOutChans"), juce::String ("11"));

    KQStandalonePluginHolder again (&settings);
    EXPECT_EQ (again.getDeviceManager().getAudioDeviceSetup().outputChannels.countNumberOfSetBits(), 2);
}
} // namespace
