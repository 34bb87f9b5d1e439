#include "plugin_core/processor/EngineParameterForwarder.h"

void EngineParameterForwarder::attach (
    const KQUtilities::ParameterMap& parameterMap,
    const std::map<juce::String, juce::RangedAudioParameter*>& parametersById)
{
    entries.clear();
    for (int i = 0; i < parameterMap.size(); ++i)
    {
        const auto& record = parameterMap[i];
        const auto found = parametersById.find (record.id);
        if (found != parametersById.end() && found->second != nullptr)
            entries.push_back ({found->second, &record});
    }

    lastValues = std::make_unique<std::atomic<float>[]> (entries.size());
    rememberAll();
}

void EngineParameterForwarder::process (KQEngine& engine, bool isLoading, HookFunction hook,
                                        void* context) noexcept
{
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& entry = entries[i];
        const float value = entry.parameter->getValue();
        if (value == lastValues[i].load (std::memory_order_relaxed))
            continue;

        lastValues[i].store (value, std::memory_order_relaxed);
        const auto& record = *entry.record;

        if (record.isEngineParameter)
        {
            if (!isLoading)
                engine.setParameter (record.engineIndex, record.applyInversion (value));
        }
        else if (hook != nullptr)
        {
            hook (context, record, entry.parameter);
        }
    }
}

void EngineParameterForwarder::rememberAll() noexcept
{
    for (size_t i = 0; i < entries.size(); ++i)
        lastValues[i].store (entries[i].parameter->getValue(), std::memory_order_relaxed);
}
