#pragma once

#include "engine/Analog.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <map>

/** A minimal processor that keeps both deliverables real until the synth processor lands:
    one host parameter per engine parameter, MIDI notes straight into the engine, host state
    as the parameter tree, and the framework's generic editor.

    Threads: processBlock on the audio thread; state calls on the host's thread.
*/
class StandInProcessor final : public juce::AudioProcessor
{
public:
    StandInProcessor();
    ~StandInProcessor() override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    const juce::String getName() const override { return "Quorlin"; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    juce::AudioProcessorValueTreeState& getParameterState() noexcept { return state; }

private:
    static constexpr int kMaxChunk = 32; // the engine's sub-block

    void forwardChangedParameters() noexcept;
    void renderChunk (juce::AudioBuffer<float>& buffer, int start, int numSamples, double tempo) noexcept;

    Analog engine;
    std::map<juce::String, juce::RangedAudioParameter*> parametersById;
    juce::AudioProcessorValueTreeState state;
    std::vector<juce::RangedAudioParameter*> engineParameters; // by engine index
    std::vector<float> lastSentValues;
    juce::AudioBuffer<float> scratch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StandInProcessor)
};
