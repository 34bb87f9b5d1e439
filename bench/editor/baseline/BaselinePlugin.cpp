// The benchmarks' baseline: a VST3 module built on the same framework library as the synth's,
// whose editor is a plain framework editor of the synth editor's size filled with one colour.
// What a host pays for opening, drawing, resizing and closing it is what any editor of this
// framework costs; the hosted benchmarks (HostedEditorProbe) measure the synth's editor beside it
// in the same run.
//
// The probe that hosts it tells it the size and resize limits through the environment variable
// QUORLIN_BASELINE_EDITOR ("width height minWidth minHeight maxWidth maxHeight"), the ones the
// synth's editor chooses on the same display.
#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdlib>

namespace
{
/** The editor's size and limits from the probe, or the synth's on a 1920 x 1080 display. */
juce::Array<int> editorGeometry()
{
    juce::Array<int> geometry{1728, 768, 900, 520, 1920, 1080};
    if (const char* given = std::getenv ("QUORLIN_BASELINE_EDITOR"))
    {
        const auto numbers = juce::StringArray::fromTokens (given, " ", {});
        if (numbers.size() == geometry.size())
            for (int i = 0; i < geometry.size(); ++i)
                geometry.set (i, numbers[i].getIntValue());
    }
    return geometry;
}

class BaselineEditor final : public juce::AudioProcessorEditor
{
public:
    explicit BaselineEditor (juce::AudioProcessor& processor) : juce::AudioProcessorEditor (processor)
    {
        const auto geometry = editorGeometry();
        setOpaque (true);
        setResizable (true, true);
        setResizeLimits (geometry[2], geometry[3], geometry[4], geometry[5]);
        setSize (geometry[0], geometry[1]);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff2b2f36)); }
};

class BaselineProcessor final : public juce::AudioProcessor
{
public:
    BaselineProcessor()
        : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    {
    }

    const juce::String getName() const override { return "Quorlin bench baseline"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override { buffer.clear(); }

    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override { return new BaselineEditor (*this); }

    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};
} // namespace

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new BaselineProcessor();
}
