/*
 * Defines the processor's six records, builds the matching host parameters, and holds the ID rules
 * for macros and wheels. Records and host parameters are made separately. The wheels' host
 * defaults are scaled from their records so the two agree, while the macro host parameters start
 * at 32 and step by 2 whatever their records hold. The records must exist before the layout is
 * built, because addProcessorParamsToParameterLayout reads them.
 */
#include "plugin_core/parameters/ProcessorParameters.h"

#include "plugin_core/Constants.h"

namespace ProcessorParameters
{
namespace
{
constexpr float kModWheelMaximum = 127.0f;   // MIDI controller range
constexpr float kPitchBendMaximum = 1024.0f; // 512 is the centre: no bend
constexpr float kMacroMaximum = 64.0f;
// On the range 0..64 this allows 33 positions: 0, 2, ..., 64.
constexpr float kMacroInterval = 2.0f;
constexpr float kMacroHostDefault = 32.0f; // the host parameter starts mid-way; its record says 0

KQUtilities::ParameterData makeRecord (const juce::String& id, float maximum, float defaultValue,
                                       bool isButton, int engineIndex, float macroMaximum)
{
    // Every record starts with minimum and macro minimum 0, its ID as its name, not inverted and
    // not marked as an engine parameter.
    KQUtilities::ParameterData record;
    record.id = id;
    record.name = id;
    record.minimum = 0.0f;
    record.maximum = maximum;
    record.defaultValue = defaultValue;
    record.isEngineParameter = false;
    record.isButton = isButton;
    record.engineIndex = engineIndex;
    record.macroMinimum = 0.0f;
    record.macroMaximum = macroMaximum;
    record.isInverted = false;
    record.isValueParameter = false;
    return record;
}

// The pointer points into `records` and stays valid only while that vector is not changed.
const KQUtilities::ParameterData* findRecord (const std::vector<KQUtilities::ParameterData>& records,
                                              const juce::String& id)
{
    for (const auto& record : records)
        if (record.id == id)
            return &record;
    return nullptr;
}

// The wheel's host default, scaled from its record onto the host range 0..hostMaximum.
float wheelDefault (const std::vector<KQUtilities::ParameterData>& records, const juce::String& id,
                    float hostMaximum)
{
    const auto* record = findRecord (records, id);
    jassert (record != nullptr);
    // A missing record, or a range of zero width that would divide by zero, gives 0 in a release
    // build.
    if (record == nullptr || record->maximum == record->minimum)
        return 0.0f;
    // For pitch bend, a record of 0..1024 with default 512 and host maximum 1024 gives (512 - 0) *
    // 1024 / 1024 = 512, the centre; the mod wheel's default of 0 gives 0.
    return (record->defaultValue - record->minimum) * hostMaximum / (record->maximum - record->minimum);
}

std::unique_ptr<juce::RangedAudioParameter> makeParameter (const juce::String& id, float maximum,
                                                           float interval, float defaultValue)
{
    using Parameter = juce::AudioProcessorValueTreeState::Parameter;
    // The range is linear from 0, and an interval of 0 makes it continuous. Values show two
    // decimals (32 reads "32.00"), and typed text is read by getFloatValue, which gives 0 for text
    // that holds no number.
    return std::make_unique<Parameter> (
        juce::ParameterID{id, 1}, id, juce::NormalisableRange<float> (0.0f, maximum, interval), defaultValue,
        juce::AudioProcessorValueTreeStateParameterAttributes()
            .withStringFromValueFunction ([] (float value, int) { return juce::String (value, 2); })
            .withValueFromStringFunction ([] (const juce::String& text) { return text.getFloatValue(); }));
}
} // namespace

std::vector<KQUtilities::ParameterData> createProcessorParameterRecords()
{
    using namespace KQConstants;
    return {
        makeRecord (modWheelParameterId, kModWheelMaximum, 0.0f, false, -1, kModWheelMaximum),
        makeRecord (pitchBendParameterId, kPitchBendMaximum, kPitchBendMaximum / 2.0f, false, -1,
                    kPitchBendMaximum),
        makeRecord (macro1ParameterId, kMacroMaximum, 0.0f, true, 0, 0.0f),
        makeRecord (macro2ParameterId, kMacroMaximum, 0.0f, true, 0, 0.0f),
        makeRecord (macro3ParameterId, kMacroMaximum, 0.0f, true, 0, 0.0f),
        makeRecord (macro4ParameterId, kMacroMaximum, 0.0f, true, 0, 0.0f),
    };
}

void appendProcessorParameterRecords (std::vector<KQUtilities::ParameterData>& records)
{
    for (auto& record : createProcessorParameterRecords())
        records.push_back (std::move (record));
}

void addProcessorParamsToParameterLayout (juce::AudioProcessorValueTreeState::ParameterLayout& layout,
                                          const std::vector<KQUtilities::ParameterData>& records,
                                          std::map<juce::String, juce::RangedAudioParameter*>* parametersById)
{
    using namespace KQConstants;

    auto add = [&] (std::unique_ptr<juce::RangedAudioParameter> parameter)
    {
        // The pointer is taken before the move below empties `parameter`; an ID already in the map
        // has its entry replaced.
        if (parametersById != nullptr)
            (*parametersById)[parameter->getParameterID()] = parameter.get();
        layout.add (std::move (parameter));
    };

    add (makeParameter (modWheelParameterId, kModWheelMaximum, 0.0f,
                        wheelDefault (records, modWheelParameterId, kModWheelMaximum)));
    add (makeParameter (pitchBendParameterId, kPitchBendMaximum, 0.0f,
                        wheelDefault (records, pitchBendParameterId, kPitchBendMaximum)));
    for (const auto* id : {&macro1ParameterId, &macro2ParameterId, &macro3ParameterId, &macro4ParameterId})
        add (makeParameter (*id, kMacroMaximum, kMacroInterval, kMacroHostDefault));
}

bool isMacroMappable (const juce::String& parameterId)
{
    // A case-sensitive prefix test: "1group_Selection3" is excluded, but "1Group_Selection3" is
    // not.
    return !isWheelParameter (parameterId) && !parameterId.startsWith ("1group_Selection");
}

bool isWheelParameter (const juce::String& parameterId)
{
    return parameterId == KQConstants::pitchBendParameterId ||
           parameterId == KQConstants::modWheelParameterId;
}
} // namespace ProcessorParameters
