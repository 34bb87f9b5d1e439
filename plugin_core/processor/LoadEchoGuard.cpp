#include "plugin_core/processor/LoadEchoGuard.h"

#include <limits>

namespace
{
constexpr float kUnused = std::numeric_limits<float>::quiet_NaN();
} // namespace

LoadEchoGuard::~LoadEchoGuard()
{
    for (auto* parameter : parameters)
        if (parameter != nullptr)
            parameter->removeListener (this);
}

void LoadEchoGuard::attach (const std::vector<juce::RangedAudioParameter*>& slotParameters)
{
    parameters = slotParameters;
    pushedValues = std::make_unique<std::atomic<float>[]> (parameters.size() * kLoadsPerPhase);
    edits = std::make_unique<std::atomic<float>[]> (parameters.size());
    returned = std::make_unique<std::atomic<bool>[]> (parameters.size());
    nextPush.assign (parameters.size(), 0);

    for (size_t slot = 0; slot < parameters.size(); ++slot)
    {
        edits[slot].store (kUnused);
        returned[slot].store (false);
        for (size_t i = 0; i < kLoadsPerPhase; ++i)
            pushedValues[slot * kLoadsPerPhase + i].store (kUnused);

        if (auto* parameter = parameters[slot])
        {
            const int index = parameter->getParameterIndex();
            if (index >= (int)slotOfParameterIndex.size())
                slotOfParameterIndex.resize ((size_t)index + 1, -1);
            if (index >= 0)
                slotOfParameterIndex[(size_t)index] = (int)slot;
            parameter->addListener (this);
        }
    }
}

void LoadEchoGuard::beginPhase() noexcept
{
    if (active.exchange (true))
        return;
    for (size_t slot = 0; slot < parameters.size(); ++slot)
    {
        edits[slot].store (kUnused);
        for (size_t i = 0; i < kLoadsPerPhase; ++i)
            pushedValues[slot * kLoadsPerPhase + i].store (kUnused);
    }
}

void LoadEchoGuard::pushed (size_t slot, float value) noexcept
{
    if (slot >= parameters.size() || parameters[slot] == nullptr)
        return;
    pushedValues[slot * kLoadsPerPhase + nextPush[slot]].store (value);
    nextPush[slot] = (nextPush[slot] + 1) % kLoadsPerPhase;
    edits[slot].store (kUnused);
}

bool LoadEchoGuard::isPushedValue (size_t slot, float value) const noexcept
{
    for (size_t i = 0; i < kLoadsPerPhase; ++i)
        if (pushedValues[slot * kLoadsPerPhase + i].load() == value)
            return true;
    return false;
}

float LoadEchoGuard::read (size_t slot, float value, bool& isReturn) const noexcept
{
    isReturn = false;
    if (!isLoadValue (slot, value))
        return value;

    const float edit = edits[slot].load();
    if (!std::isnan (edit))
        return edit;
    isReturn = true;
    return value;
}

bool LoadEchoGuard::isLoadValue (size_t slot, float value) const noexcept
{
    return active.load() && slot < parameters.size() && parameters[slot] != nullptr && isPushedValue (slot, value);
}

void LoadEchoGuard::markReturned (size_t slot) noexcept
{
    if (slot < parameters.size())
        returned[slot].store (true);
}

void LoadEchoGuard::parameterValueChanged (int parameterIndex, float newValue)
{
    if (!active.load() || !juce::isPositiveAndBelow (parameterIndex, (int)slotOfParameterIndex.size()))
        return;
    const int slot = slotOfParameterIndex[(size_t)parameterIndex];
    if (slot < 0)
        return;

    // Compared as the parameter holds it: snapped to its steps.
    auto* parameter = parameters[(size_t)slot];
    const float value = parameter->convertTo0to1 (parameter->convertFrom0to1 (newValue));
    if (isPushedValue ((size_t)slot, value))
    {
        // A load's value over an edit: the parameter is set back to the edit when the phase ends.
        if (!std::isnan (edits[(size_t)slot].load()))
            returned[(size_t)slot].store (true);
        return;
    }
    edits[(size_t)slot].store (value);
}
