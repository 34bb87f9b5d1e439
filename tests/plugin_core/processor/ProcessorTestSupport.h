#pragma once

#include "engine/Analog.h"
#include "engine/dsp/EngineRandom.h"
#include "plugin_core/presets/PresetPaths.h"
#include "plugin_core/presets/ResourceLocator.h"
#include "plugin_core/processor/AnalogPluginProcessor.h"
#include "plugin_core/processor/DummySynth.h"
#include "tests/support/TempHome.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace quorlin::test
{
/** Engine parameter index by name. */
inline int engineIndexOf (const juce::String& name)
{
    static const Analog table;
    for (int i = 0; i < table.getNumParameters(); ++i)
        if (table.getParameterName (i) == name)
            return i;
    ADD_FAILURE() << "no engine parameter " << name;
    return 0;
}

/** Lets timers and asynchronous updates run on this (the message) thread. */
inline void pumpMessages (int milliseconds)
{
    quorlin::test::runDispatchLoopUntil (milliseconds);
}

/** A fresh HOME and resources root per test, with fixture factory presets written on demand;
    the processor is built on request so a test can lay out its files first. */
class ProcessorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResourceLocator::setResourcesRootForTesting (home.getFolder().getChildFile ("opt"));
    }

    void TearDown() override
    {
        processor.reset();
        ResourceLocator::setResourcesRootForTesting (juce::File());
    }

    juce::File factoryFolder() const
    {
        return home.getFolder().getChildFile ("opt/Kestrovan/Quorlin/Resources/Presets/Factory");
    }

    /** A preset file as the program writes them, with the default sound except `values` (engine
        index -> real value) and, optionally, extra children in its parameter tree. */
    static juce::File writePresetFile (const juce::File& folder, const juce::String& name,
                                       const std::map<int, float>& values = {},
                                       const juce::String& rootTag = "QuorlinAU",
                                       std::unique_ptr<juce::XmlElement> tree = nullptr)
    {
        Analog engine;
        for (const auto& [index, value] : values)
            engine.setParameterValue (index, value);

        juce::XmlElement root (rootTag);
        root.createNewChildElement ("Info")->setAttribute ("Category", "Factory");
        root.addChildElement (tree != nullptr ? tree.release() : new juce::XmlElement ("enginewrapperstate"));
        auto* common = root.createNewChildElement ("EngineData")->createNewChildElement ("CommonData");
        for (int i = 0; i < engine.getNumParameters(); ++i)
            common->setAttribute (engine.getParameterName (i).removeCharacters (" "),
                                  (double)engine.getParameterValue (i));

        (void)folder.createDirectory();
        const auto file = folder.getChildFile (name + ".Quorlin");
        EXPECT_TRUE (root.writeTo (file));
        return file;
    }

    AnalogPluginProcessor& makeProcessor()
    {
        processor = std::make_unique<AnalogPluginProcessor>();
        return *processor;
    }

    /** Renders `numBlocks` blocks (MIDI in the first) and returns the left channel. */
    static std::vector<float> render (juce::AudioProcessor& p, juce::MidiBuffer midi, int numBlocks,
                                      int numChannels = 2, int blockSize = 256,
                                      std::vector<float>* right = nullptr)
    {
        std::vector<float> left;
        juce::AudioBuffer<float> buffer (numChannels, blockSize);
        for (int block = 0; block < numBlocks; ++block)
        {
            buffer.clear();
            juce::MidiBuffer blockMidi;
            if (block == 0)
                blockMidi = midi;
            p.processBlock (buffer, blockMidi);
            for (int i = 0; i < blockSize; ++i)
            {
                left.push_back (buffer.getSample (0, i));
                if (right != nullptr && numChannels > 1)
                    right->push_back (buffer.getSample (1, i));
            }
        }
        return left;
    }

    static juce::MidiBuffer notesOn (std::initializer_list<int> notes, int channel = 1)
    {
        juce::MidiBuffer midi;
        for (auto note : notes)
            midi.addEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8)100), 0);
        return midi;
    }

    /** The engine's normalised value of a host parameter's engine index. */
    float engineValueOf (const juce::String& id)
    {
        return processor->getEngine()->getParameter (engineIndexOf (id));
    }

    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        return *processor->getParametersById().at (id);
    }

    ScopedTemporaryHome home;
    std::unique_ptr<AnalogPluginProcessor> processor;
};
} // namespace quorlin::test
