#pragma once

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace quorlin::test
{
/** The bundle folder Quorlin.vst3 as the build left it. */
inline juce::File builtVst3Bundle()
{
    // The binary sits in Quorlin.vst3/Contents/<architecture>/.
    return juce::File (QUORLIN_VST3_BINARY_DIR).getParentDirectory().getParentDirectory();
}

/** Loads the built module through the framework's own VST3 host, as a host would. */
inline std::unique_ptr<juce::AudioPluginInstance> loadBuiltVst3 (double sampleRate = 44100.0, int blockSize = 512)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, builtVst3Bundle().getFullPathName());
    if (types.isEmpty())
        return nullptr;

    juce::String error;
    auto instance = format.createInstanceFromDescription (*types[0], sampleRate, blockSize, error);
    EXPECT_TRUE (error.isEmpty()) << error;
    return instance;
}
} // namespace quorlin::test
