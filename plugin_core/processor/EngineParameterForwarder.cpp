#include "plugin_core/processor/EngineParameterForwarder.h"

#include <thread>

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

void EngineParameterForwarder::process (KQEngine& engine, HookFunction hook, void* context) noexcept
{
    busy.store (true);
    const bool isHeld = held.load();
    const bool resend = !isHeld && resendPending.exchange (false);

    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& entry = entries[i];
        const auto& record = *entry.record;
        const float value = entry.parameter->getValue();
        const bool changed = value != lastValues[i].load (std::memory_order_relaxed);
        if (!changed && !(resend && record.isEngineParameter))
            continue;

        lastValues[i].store (value, std::memory_order_relaxed);

        if (record.isEngineParameter)
        {
            if (!isHeld)
                engine.setParameter (record.engineIndex, record.applyInversion (value));
        }
        else if (hook != nullptr)
        {
            hook (context, record, entry.parameter);
        }
    }

    busy.store (false);
}

bool EngineParameterForwarder::getUnforwardedValue (int engineIndex, float& normalisedValue) const noexcept
{
    if (held.load())
        return false;

    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& record = *entries[i].record;
        if (!record.isEngineParameter || record.engineIndex != engineIndex)
            continue;

        const float value = entries[i].parameter->getValue();
        if (value == lastValues[i].load (std::memory_order_relaxed))
            return false;
        normalisedValue = record.applyInversion (value);
        return true;
    }
    return false;
}

void EngineParameterForwarder::rememberAll() noexcept
{
    for (size_t i = 0; i < entries.size(); ++i)
        lastValues[i].store (entries[i].parameter->getValue(), std::memory_order_relaxed);
}

void EngineParameterForwarder::resendAll() noexcept
{
    resendPending.store (true);
}

void EngineParameterForwarder::hold() noexcept
{
    held.store (true);
    while (busy.load())
        std::this_thread::yield();
}

void EngineParameterForwarder::resume() noexcept
{
    held.store (false);
}
