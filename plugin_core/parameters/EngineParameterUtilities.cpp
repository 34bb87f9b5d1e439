#include "plugin_core/parameters/EngineParameterUtilities.h"

#include <cmath>
#include <memory>

namespace KQEngineUtilities
{
namespace
{
// Host read-outs show two decimals, never an exponent ("22000.00", "-18.00").
constexpr int kDisplayDecimals = 2;

/** The host parameter's texts: the engine's real value with two decimals, and back. Text that
    is not a number reads as 0, the framework's rule. Any thread (the record is a private copy, only read). */
struct HostTexts
{
    EngineParameter record;

    juce::String operator() (float hostValue, int /*maximumLength*/) const
    {
        return juce::String (engineValueForHostValue (record, hostValue), kDisplayDecimals, false);
    }

    float operator() (const juce::String& text) const
    {
        // The framework reads "nan" as NaN, which no range limit catches.
        const float typed = text.getFloatValue();
        return hostValueForEngineValue (record, std::isnan (typed) ? 0.0f : typed);
    }
};

/** Calls visit (index, record, id) for every engine parameter the host sees, in table order:
    all but those whose ID is in the engine's hidden list (whole IDs, case-sensitive). */
template <typename Visit> void forEachHostParameter (const KQEngine& engine, Visit&& visit)
{
    const auto hidden = engine.getHiddenParameterNames();
    const int count = engine.getNumParameters();
    for (int i = 0; i < count; ++i)
    {
        const auto record = engine.getParameterRecord (i);
        const auto id = engine.getParameterIdForName (record.getName());
        if (!hidden.contains (id))
            visit (i, record, id);
    }
}
} // namespace

void addEngineParamsToParameterInfos (std::vector<KQUtilities::ParameterData>& list, const KQEngine& engine)
{
    const auto buttons = engine.getButtonParameterNames();
    const auto inverted = engine.getInvertedParameterNames();
    const auto values = engine.getValueParameterNames();

    const auto addRecord = [&] (int index, const EngineParameter& record, const juce::String& id)
    {
        KQUtilities::ParameterData data;
        data.id = record.getName();
        data.minimum = record.getMinimum();
        data.maximum = record.getMaximum();
        // In host units, like the host parameter's own default.
        data.defaultValue = getHostDefaultValue (record);
        data.name = record.getName();
        data.isEngineParameter = true;
        data.isButton = buttons.contains (id);
        data.engineIndex = index;
        data.macroMinimum = record.getMinimum();
        data.macroMaximum = record.getMaximum();
        data.isInverted = inverted.contains (id);
        data.isValueParameter = values.contains (id);
        list.push_back (data);
    };
    forEachHostParameter (engine, addRecord);
}

void addEngineParamsToParameterLayout (juce::AudioProcessorValueTreeState::ParameterLayout& layout,
                                       const KQEngine& engine,
                                       std::map<juce::String, juce::RangedAudioParameter*>& parametersById)
{
    using Parameter = juce::AudioProcessorValueTreeState::Parameter;
    using Attributes = juce::AudioProcessorValueTreeStateParameterAttributes;

    const auto addParameter = [&] (int index, const EngineParameter& record, const juce::String& id)
    {
        // Linear on the host side; the engine skews what it receives.
        const juce::NormalisableRange<float> range (record.getMinimum(), record.getMaximum(),
                                                    record.getStep());
        const HostTexts texts{record};
        const auto attributes = Attributes()
                                    .withLabel (engine.getParameterUnit (index))
                                    .withStringFromValueFunction (texts)
                                    .withValueFromStringFunction (texts);

        auto parameter = std::make_unique<Parameter> (juce::ParameterID{id, 1}, id, range,
                                                      getHostDefaultValue (record), attributes);
        parametersById[id] = parameter.get();
        layout.add (std::move (parameter));
    };
    forEachHostParameter (engine, addParameter);
}

float getEngineValue (const KQEngine& engine, const KQUtilities::ParameterData& record)
{
    return record.applyInversion (engine.getParameter (record.engineIndex));
}

float getHostDefaultValue (const EngineParameter& record)
{
    return hostValueForEngineValue (record, record.getDefault());
}

float engineValueForHostValue (const EngineParameter& record, float hostValue)
{
    // An unskewed host parameter has the engine's range and step: its value is the engine's.
    if (record.getSkew() == 0)
        return hostValue;

    const float linear = (hostValue - record.getMinimum()) / record.getRange();
    return record.valueForNormalised (juce::jlimit (0.0f, 1.0f, linear));
}

float hostValueForEngineValue (const EngineParameter& record, float engineValue)
{
    if (record.getSkew() == 0)
        return engineValue;

    // Divided rather than multiplied by the inverse range so that a value at an end of the
    // range maps exactly to that end; limited to the range, where the skew can be undone.
    const float linear = (engineValue - record.getMinimum()) / record.getRange();
    return record.getMinimum() + record.getRange() * record.removeSkew (juce::jlimit (0.0f, 1.0f, linear));
}
} // namespace KQEngineUtilities
