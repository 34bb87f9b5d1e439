#include "plugin_core/processor/AnalogPluginProcessor.h"

#include "plugin_core/Constants.h"
#include "plugin_core/parameters/EngineParameterUtilities.h"
#include "plugin_core/parameters/ProcessorParameters.h"
#include "plugin_core/presets/ResourceLocator.h"
#include "plugin_core/processor/DummySynth.h"
#include "plugin_core/processor/ProcessorStateFormat.h"

#include <cmath>
#include <limits>

namespace
{
const char* const commonDataTag = "CommonData";
const char* const versionText = "Version 1.0.1+128";
} // namespace

const char* const AnalogPluginProcessor::startupPresetName = "Quorlin Classic";

AnalogPluginProcessor::AnalogPluginProcessor (juce::AudioProcessorValueTreeState::ParameterLayout layout)
    : AudioProcessorBase (createParameterDataList(), &analogEngine)
{
    parameterState = std::make_unique<juce::AudioProcessorValueTreeState> (
        *this, nullptr, juce::Identifier (getStateTreeType()), createParameterLayout (std::move (layout)));

    pitchBendParameter =
        dynamic_cast<juce::AudioParameterFloat*> (parametersById.at (KQConstants::pitchBendParameterId));
    modWheelParameter =
        dynamic_cast<juce::AudioParameterFloat*> (parametersById.at (KQConstants::modWheelParameterId));

    ResourceLocator::getInstance().setNames ("Kestrovan", "Quorlin");
    loadUserData();
    pendingPresetName = startupPresetName;
    completeConstruction();
}

AnalogPluginProcessor::~AnalogPluginProcessor()
{
    // Before the engine goes: the processor's message-thread work may use it until then.
    beginDestruction();
}

std::vector<KQUtilities::ParameterData> AnalogPluginProcessor::createParameterDataList()
{
    std::vector<KQUtilities::ParameterData> records;
    // On the heap: the engine is about 250 KB, more than the stack some hosts give the thread
    // that creates their plug-ins.
    const auto tableSource = std::make_unique<const Analog>();
    KQEngineUtilities::addEngineParamsToParameterInfos (records, *tableSource);
    ProcessorParameters::appendProcessorParameterRecords (records);
    return records;
}

juce::AudioProcessorValueTreeState::ParameterLayout
AnalogPluginProcessor::createParameterLayout (juce::AudioProcessorValueTreeState::ParameterLayout layout)
{
    KQEngineUtilities::addEngineParamsToParameterLayout (layout, analogEngine, parametersById);
    ProcessorParameters::addProcessorParamsToParameterLayout (layout, parameterMap.parameters,
                                                              &parametersById);
    return layout;
}

juce::AudioProcessorEditor* AnalogPluginProcessor::createEditor()
{
    auto* factory = getEditorFactory();
    if (factory == nullptr)
        return new juce::GenericAudioProcessorEditor (*this);

    if (firstEditorPending)
    {
        firstEditorPending = false;
        const auto splashFile =
            ResourceLocator::getInstance().getResourcesFolder().getChildFile ("Images").getChildFile (
                "Splash.png");
        factory->showSplashScreen (splashFile, versionText);
    }

    return factory->createEditor (*this);
}

bool AnalogPluginProcessor::canBeMacroMapped (const juce::String& parameterID)
{
    return ProcessorParameters::isMacroMappable (parameterID);
}

void AnalogPluginProcessor::allNotesOff()
{
    // Requested rather than done: off the audio thread the engine's note calls may not run. The
    // engine releases every held key at its next note call or render, before a note that follows.
    analogEngine.requestAllNotesOff();
    dummySynth->clearHeldNotes();
}

void AnalogPluginProcessor::beginEngineChange()
{
    analogEngine.beginPresetChange();
}

void AnalogPluginProcessor::commitEngineChange()
{
    analogEngine.commitPresetChange();
}

void AnalogPluginProcessor::onParameterChanged (const KQUtilities::ParameterData& record,
                                                juce::RangedAudioParameter* parameter)
{
    juce::ignoreUnused (record);

    // Compared by pointer and read through the typed parameter: this runs in the block. A
    // host's NaN passes the framework's clamp and has no whole number: the wheel stays put.
    if (parameter == pitchBendParameter && pitchBendParameter != nullptr)
    {
        if (std::isfinite (pitchBendParameter->get()))
            analogEngine.setPitchBend ((int)pitchBendParameter->get());
    }
    else if (parameter == modWheelParameter && modWheelParameter != nullptr)
    {
        if (std::isfinite (modWheelParameter->get()))
            analogEngine.setModWheel (0, (std::uint8_t)juce::jlimit (0, 127, (int)modWheelParameter->get()));
    }
}

std::unique_ptr<juce::XmlElement> AnalogPluginProcessor::createEngineData()
{
    auto engineData = std::make_unique<juce::XmlElement> (ProcessorStateFormat::kEngineDataTag);
    auto commonData = std::make_unique<juce::XmlElement> (commonDataTag);

    // A change the block has not carried over yet (no audio since) is saved as the engine will
    // hear it.
    const auto pending = getPendingEngineValues();
    for (int i = 0; i < analogEngine.getNumParameters(); ++i)
    {
        float value = analogEngine.getParameterValue (i);
        if (i < (int)pending.size() && pending[(size_t)i].has_value())
        {
            auto record = analogEngine.getParameterRecord (i);
            record.setNormalised (*pending[(size_t)i]);
            value = record.getValue();
        }
        commonData->setAttribute (analogEngine.getParameterName (i).removeCharacters (" "), (double)value);
    }

    engineData->addChildElement (commonData.release());
    return engineData;
}

void AnalogPluginProcessor::loadEngineData (const juce::XmlElement& engineData)
{
    setEngineValues (readEngineData (engineData));
}

std::vector<float> AnalogPluginProcessor::readEngineData (const juce::XmlElement& engineData)
{
    std::vector<float> values ((size_t)analogEngine.getNumParameters(),
                               std::numeric_limits<float>::quiet_NaN());
    const auto* commonData = engineData.getChildByName (commonDataTag);
    if (commonData == nullptr)
        return values;

    // Read by position, not by name. A short list leaves the remaining parameters as they are;
    // text that is empty or not a number gives the parameter its default, so a damaged file
    // cannot drag a parameter to 0 whatever its range.
    const int count = juce::jmin (analogEngine.getNumParameters(), commonData->getNumAttributes());
    for (int i = 0; i < count; ++i)
    {
        const auto value = ProcessorStateFormat::parseStoredValue (commonData->getAttributeValue (i));
        values[(size_t)i] = value.has_value() ? *value : analogEngine.getParameterRecord (i).getDefault();
    }
    return values;
}

void AnalogPluginProcessor::setEngineValues (const std::vector<float>& realValues) noexcept
{
    const int count = juce::jmin (analogEngine.getNumParameters(), (int)realValues.size());
    for (int i = 0; i < count; ++i)
        if (!std::isnan (realValues[(size_t)i]))
            analogEngine.setParameterValue (i, realValues[(size_t)i]);
}
