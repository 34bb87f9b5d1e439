/*
 * Implements ChannelBuffer storage with calloc, realloc and free. init makes a zeroed array of
 * channel pointers, resize gives every channel one common sample length, releaseChannels frees the
 * sample arrays but keeps the pointer array, and free releases both. resize needs init to have
 * succeeded first.
 */
#include "engine/dsp/ChannelBuffer.h"

#include <cstdlib>

ChannelBuffer::~ChannelBuffer()
{
    free();
}

void ChannelBuffer::init (int newChannelCount)
{
    free();
    if (newChannelCount <= 0)
        return;

    // calloc leaves every channel pointer null, so the first realloc in resize acts as a fresh
    // allocation.
    channels = static_cast<float**> (std::calloc (static_cast<size_t> (newChannelCount), sizeof (float*)));
    if (channels != nullptr)
        channelCount = newChannelCount;
}

bool ChannelBuffer::resize (int numSamples)
{
    if (channels == nullptr)
        return false;

    if (numSamples <= 0)
    {
        releaseChannels();
        // Storage is released for zero and for negative sizes, but only zero counts as success.
        return numSamples == 0;
    }

    // For example, 512 samples gives 2048 bytes per channel.
    const auto bytes = static_cast<size_t> (numSamples) * sizeof (float);
    for (int i = 0; i < channelCount; ++i)
    {
        auto* grown = static_cast<float*> (std::realloc (channels[i], bytes));
        if (grown == nullptr)
        {
            releaseChannels(); // realloc left the old block in place: release it too
            return false;
        }
        channels[i] = grown;
        // A grown tail starts silent, so a reader never sees stale memory.
        for (int s = sampleCount; s < numSamples; ++s)
            grown[s] = 0.0f;
    }
    sampleCount = numSamples;
    return true;
}

void ChannelBuffer::free()
{
    if (channels == nullptr)
        return;
    releaseChannels();
    std::free (channels);
    channels = nullptr;
    channelCount = 0;
}

void ChannelBuffer::releaseChannels() noexcept
{
    for (int i = 0; i < channelCount; ++i)
    {
        // std::free ignores null, so channels that never got storage are fine here.
        std::free (channels[i]);
        channels[i] = nullptr;
    }
    sampleCount = 0;
}
