#pragma once

/** Sample storage of the engine: a fixed number of channels, each a float array
    of one common length. The engine's output FIFO and the voices' work buffers.

    init(), resize() and free() allocate and release: prepare time, never during
    a render. Reading and writing samples is fine on the audio thread.
*/
class ChannelBuffer
{
public:
    ChannelBuffer() = default;
    ~ChannelBuffer();

    ChannelBuffer (const ChannelBuffer&) = delete;
    ChannelBuffer& operator= (const ChannelBuffer&) = delete;

    /** Creates `channelCount` channels without sample storage. On failure there are no channels.
        Releases any earlier storage first. */
    void init (int channelCount);

    /** Gives every channel room for `numSamples` samples, keeping existing samples up
        to the new length. 0 releases the storage and succeeds. Returns false when
        there are no channels (init failed or not called) or any allocation fails;
        then no channel has storage. */
    [[nodiscard]] bool resize (int numSamples);

    /** Releases the channel storage and the channels themselves. */
    void free();

    int getNumChannels() const noexcept { return channelCount; }
    int getNumSamples() const noexcept { return sampleCount; }

    /** True when the channels have sample storage. */
    bool hasStorage() const noexcept
    {
        return channels != nullptr && channelCount > 0 && channels[0] != nullptr;
    }

    /** A channel's samples; nullptr while it has no storage. */
    float* getChannel (int index) noexcept { return channels[index]; }
    const float* getChannel (int index) const noexcept { return channels[index]; }

private:
    void releaseChannels() noexcept;

    float** channels = nullptr;
    int channelCount = 0;
    int sampleCount = 0;
};
