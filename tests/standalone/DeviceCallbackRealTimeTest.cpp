// The device's road to the processor (enforcer, holder, player, processor) must never allocate:
// a device's audio thread may not wait on the heap. This binary counts every allocation the
// audio thread makes while a callback runs, and measures the sound the callbacks render.
#include "standalone/KQStandalonePluginHolder.h"

#include "plugin_core/processor/AnalogPluginProcessor.h"
#include "tests/standalone/StandaloneTestSupport.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/AudioAnalysis.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>
#include <vector>

namespace
{
using quorlin::test::FakeAudioDevice;
using quorlin::test::pumpUntil;

constexpr int kDeviceBufferSize = 256;
constexpr int kCallbackSize = 1000; // longer than the device said: cut into 256, 256, 256, 232
constexpr int kWarmUpCallbacks = 8;
constexpr int kCountedCallbacks = 40;

/** MIDI as a keyboard player sends it, varied per callback. */
void sendMidi (juce::MidiMessageCollector& collector, int callback)
{
    const auto now = juce::Time::getMillisecondCounterHiRes() * 0.001;
    const int note = 48 + callback % 12;
    collector.addMessageToQueue (juce::MidiMessage::noteOn (1, note, (juce::uint8)100).withTimeStamp (now));
    collector.addMessageToQueue (juce::MidiMessage::pitchWheel (1, 8192 + callback * 50).withTimeStamp (now));
    collector.addMessageToQueue (
        juce::MidiMessage::controllerEvent (1, 1, callback % 128).withTimeStamp (now));
    if (callback % 3 == 2)
        collector.addMessageToQueue (juce::MidiMessage::noteOff (1, note - 2).withTimeStamp (now));
}

TEST (DeviceCallback, RendersTheNotesItIsSentAndAllocatesNothing)
{
    quorlin::test::StandaloneProcess standalone;
    juce::PropertySet settings;
    KQStandalonePluginHolder holder (&settings);
    auto& processor = dynamic_cast<AnalogPluginProcessor&> (*holder.getProcessor());
    ASSERT_TRUE (
        pumpUntil ([&] { return !processor.isStartupPresetPending() && !processor.isLoadInProgress(); }));

    FakeAudioDevice device (kDeviceBufferSize, 0, 2, 48000.0);
    auto& callback = holder.getDeviceCallback();
    callback.audioDeviceAboutToStart (&device);
    EXPECT_EQ (processor.getSampleRate(), 48000.0);
    EXPECT_EQ (processor.getBlockSize(), kDeviceBufferSize);
    ASSERT_TRUE (pumpUntil ([&] { return !processor.isLoadInProgress(); }));

    juce::AudioBuffer<float> output (2, kCallbackSize);
    std::vector<float> left;
    left.reserve ((size_t)(kWarmUpCallbacks + kCountedCallbacks) * kCallbackSize);
    int allocations = 0;

    // The device's thread. The first callbacks let the framework's player size its MIDI buffer
    // for this traffic (it grows once, the first time MIDI arrives); the rest are counted.
    std::thread audioThread (
        [&]
        {
            for (int i = 0; i < kWarmUpCallbacks + kCountedCallbacks; ++i)
            {
                sendMidi (holder.getPlayer().getMidiMessageCollector(), i);
                const auto render = [&]
                {
                    callback.audioDeviceIOCallbackWithContext (nullptr, 0, output.getArrayOfWritePointers(),
                                                               2, kCallbackSize, {});
                };
                if (i >= kWarmUpCallbacks)
                    allocations += quorlin::test::countAllocationsDuring (render);
                else
                    render();
                left.insert (left.end(), output.getReadPointer (0),
                             output.getReadPointer (0) + kCallbackSize);
            }
        });
    audioThread.join();
    callback.audioDeviceStopped();

    EXPECT_EQ (allocations, 0);
    EXPECT_TRUE (quorlin::test::allFinite (left));
    EXPECT_GT (quorlin::test::rms (left), 0.01) << "the notes sound";
}
} // namespace
