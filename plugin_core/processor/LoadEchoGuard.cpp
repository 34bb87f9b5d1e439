#include "plugin_core/processor/LoadEchoGuard.h"

#include <cmath>
#include <limits>

namespace
{
constexpr float kNone = std::numeric_limits<float>::quiet_NaN();

/** Equal, counting two NaNs as equal (a host may set one). */
bool isSame (float a, float b) noexcept
{
    return a == b || (std::isnan (a) && std::isnan (b));
}
} // namespace

LoadEchoGuard::~LoadEchoGuard()
{
    for (auto* parameter : parameters)
        if (parameter != nullptr)
            parameter->removeListener (this);
}

void LoadEchoGuard::attach (const std::vector<juce::RangedAudioParameter*>& slotParameters,
                            std::function<void()> retellNeeded)
{
    parameters = slotParameters;
    onRetell = std::move (retellNeeded);
    slots = std::make_unique<Slot[]> (parameters.size());

    for (size_t i = 0; i < parameters.size(); ++i)
    {
        auto& slot = slots[i];
        slot.held.store (parameters[i] != nullptr ? parameters[i]->getValue() : kNone);
        slot.loadValue.store (kNone);
        slot.echo.store (kNone);
        slot.earlierEcho.store (kNone);
        slot.echoBlock.store (0);
        slot.told.store (kNone);
        slot.retell.store (false);

        if (auto* parameter = parameters[i])
        {
            const int index = parameter->getParameterIndex();
            if (index >= (int)slotOfParameterIndex.size())
                slotOfParameterIndex.resize ((size_t)index + 1, -1);
            if (index >= 0)
                slotOfParameterIndex[(size_t)index] = (int)i;
            parameter->addListener (this);
        }
    }
}

void LoadEchoGuard::RecentThreads::add (juce::Thread::ThreadID thread) noexcept
{
    if (!contains (thread))
        threads[next.fetch_add (1) % threads.size()].store (thread);
}

bool LoadEchoGuard::RecentThreads::contains (juce::Thread::ThreadID thread) const noexcept
{
    for (const auto& known : threads)
        if (known.load() == thread)
            return true;
    return false;
}

void LoadEchoGuard::beginBlock() noexcept
{
    blockThreads.add (juce::Thread::getCurrentThreadId());
    blocksBegun.fetch_add (1);
}

void LoadEchoGuard::hostCalled() noexcept
{
    hostThreads.add (juce::Thread::getCurrentThreadId());
}

void LoadEchoGuard::pushed (size_t slot, float value) noexcept
{
    if (slot >= parameters.size() || parameters[slot] == nullptr)
        return;
    slots[slot].held.store (value);
    slots[slot].loadValue.store (value);
}

void LoadEchoGuard::announced (size_t slot, float value) noexcept
{
    if (slot >= parameters.size() || parameters[slot] == nullptr)
        return;
    auto& state = slots[slot];
    // A value told before, since the same block, may still be on its way: the host sends the
    // block beginning now with whichever of the two it held then. The earlier one is kept
    // first, so that a reader meanwhile always finds the value that is on its way.
    const auto block = blocksBegun.load();
    const float previous = state.echo.load();
    if (state.echoBlock.load() != block)
        state.earlierEcho.store (kNone);
    else if (!std::isnan (previous) && !isSame (previous, value))
        state.earlierEcho.store (previous);
    state.echoBlock.store (block);
    state.echo.store (value);
    state.told.store (value);
    state.retell.store (false);
}

bool LoadEchoGuard::canReturn (const Slot& slot, float value) const noexcept
{
    // NaN (none) equals nothing.
    return (slot.echo.load() == value || slot.earlierEcho.load() == value) && slot.echoBlock.load() == blocksBegun.load();
}

bool LoadEchoGuard::canReturnThroughController (const Slot& slot, float value) noexcept
{
    return slot.retell.load() && slot.told.load() == value;
}

bool LoadEchoGuard::takeRetell (size_t slot) noexcept
{
    return slot < parameters.size() && slots[slot].retell.exchange (false);
}

float LoadEchoGuard::read (size_t slot, float value) const noexcept
{
    if (slot >= parameters.size() || parameters[slot] == nullptr)
        return value;
    const auto& state = slots[slot];
    const float held = state.held.load();
    if (isSame (value, held))
        return value;
    // Between the value's arrival and its being put back: what its arrival will leave.
    return canReturn (state, value) || canReturnThroughController (state, value) ? held : value;
}

bool LoadEchoGuard::isLoadValue (size_t slot, float value) const noexcept
{
    return slot < parameters.size() && parameters[slot] != nullptr && isSame (slots[slot].loadValue.load(), value);
}

void LoadEchoGuard::parameterValueChanged (int parameterIndex, float newValue)
{
    if (!juce::isPositiveAndBelow (parameterIndex, (int)slotOfParameterIndex.size()))
        return;
    const int index = slotOfParameterIndex[(size_t)parameterIndex];
    if (index < 0)
        return;

    // Compared as the parameter holds it: snapped to its steps.
    auto* parameter = parameters[(size_t)index];
    const float value = parameter->convertTo0to1 (parameter->convertFrom0to1 (newValue));
    auto& slot = slots[(size_t)index];
    const float held = slot.held.load();
    if (isSame (value, held))
        return;

    const auto thread = juce::Thread::getCurrentThreadId();
    const bool withBlock = blockThreads.isEmpty() || blockThreads.contains (thread);
    const bool isBlockEcho = withBlock && canReturn (slot, value);
    if (!isBlockEcho && !(!withBlock && canReturnThroughController (slot, value)))
    {
        // The host's value. The copy the host kept is this one now: nothing told before comes
        // back with a block. Through the controller the value told last may still come, until
        // the host is told this one back.
        slot.echo.store (kNone);
        slot.earlierEcho.store (kNone);
        slot.held.store (value);
        slot.loadValue.store (kNone);
        const float told = slot.told.load();
        // Asked for at once where the host's controller calls arrive (its message thread may
        // render too); on a thread that only renders, the processor's pump asks.
        if (!std::isnan (told) && !isSame (told, value) && !slot.retell.exchange (true) &&
            (!withBlock || hostThreads.contains (thread)) && onRetell)
            onRetell();
        return;
    }

    // The plug-in's own value came back over a later one. Put back before the echo is cleared:
    // a thread telling the host this parameter meanwhile reads what it stands for (read).
    parameter->setValue (held);
    if (!isBlockEcho)
        return; // told back soon: the request stands
    if (slot.echo.load() == value)
        slot.echo.store (kNone);
    else
        slot.earlierEcho.store (kNone); // the later one may still follow
}
