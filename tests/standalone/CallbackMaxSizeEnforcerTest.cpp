/*
 * Checks that the standalone holder's CallbackMaxSizeEnforcer splits one device callback into
 * blocks no longer than the buffer size the device reported at start. Each case starts the
 * enforcer on a fake device with 1 input and 2 outputs and sends it one callback. A Recorder
 * stands behind the enforcer and logs every block it passes on. The test then walks the log,
 * checking each block's length, its channel counts and where its channel pointers sit inside the
 * device's buffers.
 */
#include "standalone/KQStandalonePluginHolder.h"

#include "tests/standalone/StandaloneTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using quorlin::test::FakeAudioDevice;

/** What the enforcer passed on: per call the length, the channel counts and the offset of each
    channel pointer from the device's own. */
struct Recorder : juce::AudioIODeviceCallback
{
    // One entry per block the enforcer passed on, in the order they arrived.
    struct Call
    {
        int numSamples, numInputs, numOutputs;
        std::vector<long> inputOffsets, outputOffsets;
    };

    void audioDeviceIOCallbackWithContext (const float* const* ins, int numIns, float* const* outs,
                                           int numOuts, int numSamples,
                                           const juce::AudioIODeviceCallbackContext&) override
    {
        // An offset is the distance from the device's own channel pointer. A block that starts 256
        // samples into the callback therefore records 256 for every channel.
        Call call{numSamples, numIns, numOuts, {}, {}};
        for (int c = 0; c < numIns; ++c)
            call.inputOffsets.push_back (ins[c] - deviceInputs[(size_t)c]);
        for (int c = 0; c < numOuts; ++c)
            call.outputOffsets.push_back (outs[c] - deviceOutputs[(size_t)c]);
        calls.push_back (call);
    }
    void audioDeviceAboutToStart (juce::AudioIODevice*) override { ++starts; }
    void audioDeviceStopped() override { ++stops; }

    // Filled by the test before the callback, so offsets can be measured against the device's
    // buffers.
    std::vector<const float*> deviceInputs;
    std::vector<float*> deviceOutputs;
    std::vector<Call> calls;
    // Let the test check that start and stop each reach the wrapped callback exactly once.
    int starts = 0, stops = 0;
};

struct ChunkCase
{
    int startBufferSize;
    int callbackSize;
    int deviceInputs, deviceOutputs; // channels the callback brings (the device started with 1 in, 2 out)
    std::vector<int> expectedChunks;
};

class EnforcerChunks : public ::testing::TestWithParam<ChunkCase>
{
};

TEST_P (EnforcerChunks, PassesOnBlocksNoLongerThanTheStartBufferSize)
{
    const auto& c = GetParam();
    Recorder recorder;
    KQStandalonePluginHolder::CallbackMaxSizeEnforcer enforcer (recorder);
    // Sets the start buffer size and the channels the enforcer is started with: 1 in, 2 out.
    FakeAudioDevice device (c.startBufferSize, 1, 2);
    enforcer.audioDeviceAboutToStart (&device);
    EXPECT_EQ (recorder.starts, 1);

    // Buffers are at least one sample long, so the zero-sample case still has channel pointers to
    // hand over.
    juce::AudioBuffer<float> in (2, juce::jmax (1, c.callbackSize)), out (2, juce::jmax (1, c.callbackSize));
    for (int ch = 0; ch < 2; ++ch)
    {
        recorder.deviceInputs.push_back (in.getReadPointer (ch));
        recorder.deviceOutputs.push_back (out.getWritePointer (ch));
    }
    enforcer.audioDeviceIOCallbackWithContext (in.getArrayOfReadPointers(), c.deviceInputs,
                                               out.getArrayOfWritePointers(), c.deviceOutputs, c.callbackSize,
                                               {});

    ASSERT_EQ (recorder.calls.size(), c.expectedChunks.size());
    // Running sum of the block lengths, which is where the next block must begin. For 600 samples
    // the blocks start at 0, 256 and 512.
    long position = 0;
    for (size_t i = 0; i < recorder.calls.size(); ++i)
    {
        const auto& call = recorder.calls[i];
        EXPECT_EQ (call.numSamples, c.expectedChunks[i]) << "chunk " << i;
        // The block carries the smaller of the started and the supplied channel counts. Two inputs
        // supplied gives 1, and none supplied gives 0.
        EXPECT_EQ (call.numInputs, juce::jmin (1, c.deviceInputs));
        EXPECT_EQ (call.numOutputs, juce::jmin (2, c.deviceOutputs));
        for (auto offset : call.inputOffsets)
            EXPECT_EQ (offset, position);
        for (auto offset : call.outputOffsets)
            EXPECT_EQ (offset, position);
        position += call.numSamples;
    }

    enforcer.audioDeviceStopped();
    EXPECT_EQ (recorder.stops, 1);
}

// A zero-length callback must pass nothing on. A remainder, such as 600 - 2 × 256 = 88, goes out
// as a shorter last block.
INSTANTIATE_TEST_SUITE_P (
    Cases, EnforcerChunks,
    ::testing::Values (ChunkCase{256, 1024, 1, 2, {256, 256, 256, 256}},
                       ChunkCase{256, 600, 1, 2, {256, 256, 88}}, ChunkCase{256, 100, 1, 2, {100}},
                       ChunkCase{256, 256, 1, 2, {256}}, ChunkCase{256, 0, 1, 2, {}},
                       // A device that reported no buffer size: the block goes on whole, once.
                       ChunkCase{0, 300, 1, 2, {300}},
                       // Fewer channels than at start: only those; more: only the started ones.
                       ChunkCase{256, 300, 0, 1, {256, 44}}, ChunkCase{256, 300, 2, 2, {256, 44}}));
} // namespace
