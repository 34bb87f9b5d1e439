#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace quorlin::test
{
/** A real processor that makes no sound: every framework operation answered with the simplest
    value. Test processors derive from it and add what their test needs. */
class SilentProcessor : public juce::AudioProcessor
{
public:
    explicit SilentProcessor (const BusesProperties& buses = BusesProperties()) : juce::AudioProcessor (buses) {}

    const juce::String getName() const override { return "test"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

/** The smallest real processor with a parameter tree: no buses, no audio, the parameters of the
    given layout. For widgets and attachments that bind to host parameters. */
class TestParameterProcessor : public SilentProcessor
{
public:
    explicit TestParameterProcessor (juce::AudioProcessorValueTreeState::ParameterLayout layout)
        : state (*this, nullptr, "state", std::move (layout))
    {
    }

    juce::AudioProcessorValueTreeState state;
};
} // namespace quorlin::test
