#pragma once

#include "plugin_core/mapping/MacroMappingManager.h"
#include "plugin_core/mapping/MappingRules.h"
#include "plugin_core/mapping/MidiMappingManager.h"
#include "plugin_core/parameters/ParameterMap.h"
#include "plugin_core/parameters/ProcessorParameters.h"
#include "tests/support/TestParameterProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace quorlin::test
{
inline KQUtilities::ParameterData makeRecord (const juce::String& id, float minimum, float maximum,
                                              int engineIndex = 0)
{
    KQUtilities::ParameterData record;
    record.id = record.name = id;
    record.minimum = record.macroMinimum = minimum;
    record.maximum = record.macroMaximum = maximum;
    record.defaultValue = minimum;
    record.isEngineParameter = true;
    record.engineIndex = engineIndex;
    return record;
}

/** A few engine-like parameters followed by the processor's six. */
inline std::vector<KQUtilities::ParameterData> makeSmallRecordList()
{
    std::vector<KQUtilities::ParameterData> records{
        makeRecord ("Filter1 Frequency", 0.0f, 1.0f, 0), makeRecord ("Osc1 Level", 0.0f, 1.0f, 1),
        makeRecord ("Osc1 Detune", 0.0f, 100.0f, 2), makeRecord ("1group_Selection", 0.0f, 10.0f, 3)};
    ProcessorParameters::appendProcessorParameterRecords (records);
    return records;
}

/** A real processor with a parameter-tree state, wired as the synth's processor wires its
    mapping models: the tree listener lets the macros follow every change. */
class MappingTestProcessor : public SilentProcessor,
                             public MappingRules,
                             private juce::ValueTree::Listener
{
public:
    explicit MappingTestProcessor (std::vector<KQUtilities::ParameterData> records = makeSmallRecordList())
        : SilentProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
          parameterMap (records), macros (parameterMap, *this), midi (parameterMap, *this),
          state (*this, nullptr, "enginewrapperstate", makeLayout (records))
    {
        state.state.addListener (this);
        midi.attachParameters (state);
    }

    ~MappingTestProcessor() override { state.state.removeListener (this); }

    bool canBeMacroMapped (const juce::String& id) override
    {
        return ProcessorParameters::isMacroMappable (id);
    }

    /** Everything but `midiRefused` (the synth refuses nothing beyond the section selector). */
    bool canBeMidiMapped (const juce::String& id) override { return !midiRefused.contains (id); }

    /** Plain value of a parameter. */
    float value (const juce::String& id) { return state.getRawParameterValue (id)->load(); }

    /** Sets a parameter's plain value as a host or knob would, then lets the state flush it
        into the tree (which runs the listener, as the state's timer would). */
    void setFromHost (const juce::String& id, float plainValue)
    {
        auto* parameter = state.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
        state.copyState();
    }

    KQUtilities::ParameterMap parameterMap;
    MacroMappingManager macros;
    MidiMappingManager midi;
    juce::AudioProcessorValueTreeState state;
    juce::StringArray midiRefused;
    int treeChanges = 0;
    std::function<void (juce::ValueTree&)> extraListener;

private:
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier&) override
    {
        ++treeChanges;
        if (extraListener)
            extraListener (tree);
        macros.applyMacros (state);
    }

    static juce::AudioProcessorValueTreeState::ParameterLayout
    makeLayout (const std::vector<KQUtilities::ParameterData>& records)
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        for (const auto& record : records)
            if (record.isEngineParameter)
                layout.add (std::make_unique<juce::AudioParameterFloat> (
                    juce::ParameterID{record.id, 1}, record.id,
                    juce::NormalisableRange<float> (record.minimum, record.maximum), record.defaultValue));
        ProcessorParameters::addProcessorParamsToParameterLayout (layout, records);
        return layout;
    }
};
} // namespace quorlin::test
