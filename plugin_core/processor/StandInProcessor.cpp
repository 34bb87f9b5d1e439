/*
 * Runs the engine as a plugin. The constructor builds one host parameter per engine parameter and
 * records, by engine index, which host parameter feeds it. processBlock first forwards changed
 * parameter values. It then renders up to each MIDI event in chunks of at most kMaxChunk through a
 * stereo scratch buffer, before applying that event. Host state is the parameter tree as XML.
 */
#include "plugin_core/processor/StandInProcessor.h"

#include "plugin_core/parameters/EngineParameterUtilities.h"

namespace
{
juce::AudioProcessorValueTreeState::ParameterLayout makeLayout (
    std::map<juce::String, juce::RangedAudioParameter*>& parametersById)
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // A separate local engine, not the member one, is handed to the layout builder and destroyed
    // when the layout is returned.
    Analog tableSource;
    KQEngineUtilities::addEngineParamsToParameterLayout (layout, tableSource, parametersById);
    return layout;
}
} // namespace

StandInProcessor::StandInProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      state (*this, nullptr, "enginewrapperstate", makeLayout (parametersById))
{
    // Two channels of kMaxChunk samples suffice, because renderChunk is never asked for more.
    scratch.setSize (2, kMaxChunk);
    const int count = engine.getNumParameters();
    engineParameters.resize (size_t (count), nullptr);
    // Normalized parameter values lie in 0..1, so -1 never matches and the first forward sends
    // every value.
    lastSentValues.assign (size_t (count), -1.0f);
    for (int i = 0; i < count; ++i)
        engineParameters[size_t (i)] = state.getParameter (engine.getParameterIdForName (engine.getParameterName (i)));
}

StandInProcessor::~StandInProcessor() = default;

void StandInProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    engine.prepare (float (sampleRate));
    // Clearing the sent values makes the engine receive every current value right after prepare,
    // whatever it held before.
    std::fill (lastSentValues.begin(), lastSentValues.end(), -1.0f);
    forwardChangedParameters();
}

bool StandInProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    return layouts.getMainInputChannelSet().isDisabled()
           && (out == juce::AudioChannelSet::stereo() || out == juce::AudioChannelSet::mono());
}

void StandInProcessor::forwardChangedParameters() noexcept
{
    for (size_t i = 0; i < engineParameters.size(); ++i)
    {
        if (auto* parameter = engineParameters[i])
        {
            const float value = parameter->getValue();
            // Only values that differ exactly from the last one sent reach the engine, so an
            // unchanged parameter costs one comparison per block.
            if (value != lastSentValues[i])
            {
                lastSentValues[i] = value;
                engine.setParameter (int (i), value);
            }
        }
    }
}

void StandInProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    forwardChangedParameters();

    // 120 is used whenever the host gives no play head, no position or no tempo.
    double tempo = 120.0;
    if (auto* host = getPlayHead())
        if (const auto position = host->getPosition())
            if (const auto bpm = position->getBpm())
                tempo = *bpm;

    const int numSamples = buffer.getNumSamples();
    int done = 0;
    for (const auto metadata : midi)
    {
        // Clamping keeps an event stamped past the block from rendering beyond its end. With an
        // event at 600 in a 512-sample block, rendering stops at 512 before the note is applied.
        const int eventPosition = juce::jlimit (0, numSamples, metadata.samplePosition);
        while (done < eventPosition)
        {
            // With done at 0 and an event at 70, the chunks are 32, 32 and 6. The note then starts
            // at sample 70.
            const int chunk = std::min (kMaxChunk, eventPosition - done);
            renderChunk (buffer, done, chunk, tempo);
            done += chunk;
        }

        const auto message = metadata.getMessage();
        if (message.isNoteOn())
            engine.noteOn (message.getChannel(), std::uint8_t (message.getNoteNumber()), message.getVelocity());
        else if (message.isNoteOff())
            engine.noteOff (message.getChannel(), std::uint8_t (message.getNoteNumber()));
    }

    // Renders what follows the last event, or the whole block when there are no events.
    while (done < numSamples)
    {
        const int chunk = std::min (kMaxChunk, numSamples - done);
        renderChunk (buffer, done, chunk, tempo);
        done += chunk;
    }
}

void StandInProcessor::renderChunk (juce::AudioBuffer<float>& buffer, int start, int numSamples, double tempo) noexcept
{
    auto* left = scratch.getWritePointer (0);
    auto* right = scratch.getWritePointer (1);
    engine.render (left, right, numSamples, tempo, 0.0);

    // With more than two channels, only the first two are written.
    if (buffer.getNumChannels() >= 2)
    {
        buffer.copyFrom (0, start, left, numSamples);
        buffer.copyFrom (1, start, right, numSamples);
    }
    else if (buffer.getNumChannels() == 1)
    {
        // Mono: the average of the two channels.
        buffer.copyFrom (0, start, left, numSamples, 0.5f);
        buffer.addFrom (0, start, right, numSamples, 0.5f);
    }
}

juce::AudioProcessorEditor* StandInProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

void StandInProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    // No state is written when the tree cannot be turned into XML.
    if (auto xml = state.copyState().createXml())
        copyXmlToBinary (*xml, destination);
}

void StandInProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Unreadable blocks and XML whose tag differs from the tree's type are ignored, leaving the
    // current state as it is.
    if (auto xml = getXmlFromBinary (data, sizeInBytes))
        if (xml->hasTagName (state.state.getType()))
            state.replaceState (juce::ValueTree::fromXml (*xml));
}

// The framework calls this to create each plugin instance, and it takes ownership of the returned
// processor.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new StandInProcessor();
}
