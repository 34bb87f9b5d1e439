/*
 * Converts a parameter's plain host value to the value shown for it, and back again. Both
 * directions look up the engine's record behind the processor's parameter-map record and apply the
 * engine utilities' conversion to it. The value passes through unchanged in four cases: the index
 * is outside the map, there is no engine, the record is not an engine parameter, or its engine
 * index is out of the engine's range.
 */
#include "editor/mapping/MappingUnits.h"

#include "plugin_core/parameters/EngineParameterUtilities.h"
#include "plugin_core/processor/AudioProcessorBase.h"

#include <optional>

namespace MappingUnits
{
namespace
{
/** The engine's record behind parameter record `recordIndex`, or none for a record the engine
    does not drive. */
std::optional<EngineParameter> engineRecord (KQPluginCore::AudioProcessorBase& processor, int recordIndex)
{
    auto& map = processor.getParameterMap();
    const auto* engine = processor.getEngine();
    // isPositiveAndBelow also rejects negative indexes, so -1 from a failed lookup gives no
    // record.
    if (!juce::isPositiveAndBelow (recordIndex, map.size()) || engine == nullptr)
        return std::nullopt;

    const auto& record = map.getDefault (recordIndex);
    if (!record.isEngineParameter ||
        !juce::isPositiveAndBelow (record.engineIndex, engine->getNumParameters()))
        return std::nullopt;
    return engine->getParameterRecord (record.engineIndex);
}
} // namespace

float toShown (KQPluginCore::AudioProcessorBase& processor, int recordIndex, float hostValue)
{
    if (const auto record = engineRecord (processor, recordIndex))
        return KQEngineUtilities::engineValueForHostValue (*record, hostValue);
    return hostValue;
}

float toHost (KQPluginCore::AudioProcessorBase& processor, int recordIndex, float shownValue)
{
    if (const auto record = engineRecord (processor, recordIndex))
        return KQEngineUtilities::hostValueForEngineValue (*record, shownValue);
    return shownValue;
}
} // namespace MappingUnits
