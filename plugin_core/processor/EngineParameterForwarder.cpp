#include "plugin_core/processor/EngineParameterForwarder.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <utility>

namespace
{
/** Equal, counting two NaNs as equal (a host may set one; it must not look changed forever). */
bool isUnchanged (float value, float previous) noexcept
{
    return value == previous || (std::isnan (value) && std::isnan (previous));
}
} // namespace

void EngineParameterForwarder::attach (
    const KQUtilities::ParameterMap& parameterMap,
    const std::map<juce::String, juce::RangedAudioParameter*>& parametersById, const MacroRoutes& macroRoutes)
{
    entries.clear();
    entryOfRecord.assign ((size_t)parameterMap.size(), -1);
    maxEngineIndex = -1;
    for (int i = 0; i < parameterMap.size(); ++i)
    {
        const auto& record = parameterMap[i];
        const auto found = parametersById.find (record.id);
        if (found == parametersById.end() || found->second == nullptr)
            continue;
        entryOfRecord[(size_t)i] = (int)entries.size();
        entries.push_back ({found->second, &record, i});
        if (record.isEngineParameter)
            maxEngineIndex = juce::jmax (maxEngineIndex, record.engineIndex);
    }

    lastValues = std::make_unique<std::atomic<float>[]> (entries.size());
    programPending = std::make_unique<std::atomic<bool>[]> (entries.size());
    awaitedPending = std::make_unique<std::atomic<bool>[]> (entries.size());
    hostChangeBlock.assign (entries.size(), 0);
    std::vector<juce::RangedAudioParameter*> guarded;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        lastValues[i].store (entries[i].parameter->getValue(), std::memory_order_relaxed);
        programPending[i].store (false, std::memory_order_relaxed);
        awaitedPending[i].store (false, std::memory_order_relaxed);
        // Loads push the engine's parameters and the macros' positions.
        const bool isPushed =
            entries[i].record->isEngineParameter || macroRoutes.isMacroParameter (entries[i].parameter);
        guarded.push_back (isPushed ? entries[i].parameter : nullptr);
    }
    echoes.attach (guarded);

    routes = &macroRoutes;
    routes->read (blockRoutes);
    routes->prepare (blockRoutesScratch);
}

EngineParameterForwarder::HostRestore::HostRestore (EngineParameterForwarder& forwarderToUse)
    : forwarder (forwarderToUse)
{
    if (forwarder.hostRestores++ == 0)
        forwarder.echoes.restoreBegan();
}

EngineParameterForwarder::HostRestore::~HostRestore()
{
    if (--forwarder.hostRestores == 0)
        forwarder.echoes.restoreEnded();
}

void EngineParameterForwarder::process (KQEngine& engine, HookFunction hook, void* context) noexcept
{
    busy.store (true);
    const bool isHeld = holds.load() > 0;
    const bool resend = !isHeld && resendPending.exchange (false);
    const bool isHostInput = std::exchange (isBlockStart, false); // the block's first look
    if (hostRestores.load() == 0)
        reannounce (false);

    // A publication under way leaves the last copy in use; the next block takes the new one.
    (void)routes->refresh (blockRoutes, blockRoutesScratch);
    std::array<float, MacroRoutes::kNumMacros> macroValues{};
    bool haveMacroValues = false;
    const auto currentMacroValues = [&]() -> const std::array<float, MacroRoutes::kNumMacros>&
    {
        if (!haveMacroValues)
        {
            macroValues = routes->getMacroValues (blockRoutes);
            haveMacroValues = true;
        }
        return macroValues;
    };

    bool anyChange = resend;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& entry = entries[i];
        const auto& record = *entry.record;
        // The load owns the engine's values; a change waits for the next block after it. Taken
        // before the value is read: a change arriving after the read is news to the next block.
        const bool waits = isHeld && record.isEngineParameter;
        const bool isHostChange = !waits && echoes.takeHostChange (i);
        const float value = readEntry (i);
        const bool changed =
            isHostChange || !isUnchanged (value, lastValues[i].load (std::memory_order_relaxed));
        if (!changed && !(resend && record.isEngineParameter))
            continue;
        if (waits)
            continue;

        lastValues[i].store (value, std::memory_order_relaxed);
        if (changed)
        {
            programPending[i].store (false, std::memory_order_relaxed); // the host's value stands
            awaitedPending[i].store (false, std::memory_order_relaxed);
            if (isHostInput)
                hostChangeBlock[i] = blocksBegun;
        }

        if (const auto fromMacro = routes->getTargetValue (blockRoutes, entry.recordIndex, currentMacroValues()))
        {
            // A target takes its macro's value; its host parameter set to that value is no news.
            if (!isUnchanged (*fromMacro, value))
                anyChange = true;
            continue;
        }

        anyChange = true;
        if (record.isEngineParameter)
            engine.setParameter (record.engineIndex, record.applyInversion (value));
        else if (hook != nullptr)
            hook (context, record, entry.parameter);
    }

    if (anyChange || macrosPending.load (std::memory_order_relaxed))
    {
        if (isHeld)
        {
            macrosPending.store (true);
        }
        else
        {
            setMacroTargets (engine, currentMacroValues());
            macrosPending.store (false);
        }
    }

    busy.store (false);
}

void EngineParameterForwarder::setMacroTargets (KQEngine& engine,
                                                const std::array<float, MacroRoutes::kNumMacros>& macroValues) noexcept
{
    for (const auto& entry : entries)
    {
        const auto& record = *entry.record;
        if (!record.isEngineParameter)
            continue;
        if (const auto value = routes->getTargetValue (blockRoutes, entry.recordIndex, macroValues))
            engine.setParameter (record.engineIndex, record.applyInversion (*value));
    }
}

std::vector<std::optional<float>> EngineParameterForwarder::getPendingEngineValues() const
{
    std::vector<std::optional<float>> pending ((size_t)(maxEngineIndex + 1));
    if (routes == nullptr)
        return pending;

    // What the next block does, worked out on a copy of its inputs.
    MacroRoutes::Snapshot table;
    routes->read (table);
    const auto macroValues = routes->getMacroValues (table);
    const bool resend = resendPending.load();
    bool anyChange = resend || macrosPending.load();

    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& entry = entries[i];
        const auto& record = *entry.record;
        const float value = readEntry (i);
        const bool changed =
            echoes.hasHostChange (i) || !isUnchanged (value, lastValues[i].load (std::memory_order_relaxed));
        if (!changed && !(resend && record.isEngineParameter))
            continue;

        if (const auto fromMacro = routes->getTargetValue (table, entry.recordIndex, macroValues))
        {
            if (!isUnchanged (*fromMacro, value))
                anyChange = true;
            continue;
        }

        anyChange = true;
        if (record.isEngineParameter)
            pending[(size_t)record.engineIndex] = record.applyInversion (value);
    }

    if (anyChange)
        for (const auto& entry : entries)
            if (entry.record->isEngineParameter)
                if (const auto value = routes->getTargetValue (table, entry.recordIndex, macroValues))
                    pending[(size_t)entry.record->engineIndex] = entry.record->applyInversion (*value);

    return pending;
}

float EngineParameterForwarder::readEntry (size_t i) const noexcept
{
    return echoes.read (i, entries[i].parameter->getValue());
}

void EngineParameterForwarder::reannounce (bool onMessageThread) noexcept
{
    // A value that came back over a later one was put back without telling anyone: the host's
    // controller and the parameter-tree state still show it. Told through the next block's
    // output, or as an edit by the message thread if it comes first (for a value put back in
    // doubt, once the host's block had its time): with no audio, no block may come, and a host
    // that reads its controller's values back (as after a restore) would show the value put
    // back for good.
    for (size_t i = 0; i < entries.size(); ++i)
    {
        if (!echoes.takeReannouncement (i, onMessageThread))
            continue;
        const float value = readEntry (i);
        echoes.announced (i, value, onMessageThread);
        entries[i].parameter->sendValueChangedMessageToListeners (value);
        if (onMessageThread)
            echoes.told (i);
    }
}

void EngineParameterForwarder::beginBlock() noexcept
{
    ++blocksBegun;
    isBlockStart = true;
    echoes.beginBlock();
}

void EngineParameterForwarder::remember (int recordIndex) noexcept
{
    if (recordIndex < 0 || (size_t)recordIndex >= entryOfRecord.size())
        return;
    const int index = entryOfRecord[(size_t)recordIndex];
    if (index < 0)
        return;

    const float value = entries[(size_t)index].parameter->getValue();
    lastValues[(size_t)index].store (value, std::memory_order_relaxed);
    programPending[(size_t)index].store (false, std::memory_order_relaxed);
    echoes.pushed ((size_t)index, value);
}

void EngineParameterForwarder::tell (int recordIndex, juce::RangedAudioParameter& parameter, bool isHostEdit)
{
    if (recordIndex < 0 || (size_t)recordIndex >= entryOfRecord.size() ||
        entryOfRecord[(size_t)recordIndex] < 0)
    {
        parameter.sendValueChangedMessageToListeners (parameter.getValue());
        return;
    }
    // Not the parameter's value itself: a host handing a superseded value of ours back may have
    // set it this moment, and told as ours it would come back once more, as the host's.
    const auto index = (size_t)entryOfRecord[(size_t)recordIndex];
    // While a host restores a state on its thread, the framework's wrapper passes nothing on to
    // the host (a load's hand-over the message thread runs meanwhile): the host reads the values
    // back from the plug-in afterwards instead. The value told before is still the one the host
    // may hand back, and must stay known as ours.
    if (hostRestores.load() > 0)
    {
        parameter.sendValueChangedMessageToListeners (readEntry (index));
        return;
    }
    echoes.announced (index, readEntry (index), isHostEdit);
    // Read again for the telling: a change the host made meanwhile is what it must be told.
    parameter.sendValueChangedMessageToListeners (readEntry (index));
    if (isHostEdit)
        echoes.told (index);
}

void EngineParameterForwarder::retell()
{
    echoes.settleDoubts();
    // Told while a host restores a state, nothing would reach the host (see tell): the values
    // wait for the pump's turn after it.
    if (hostRestores.load() > 0)
        return;
    reannounce (true);
    if (!echoes.takeRetellPending())
        return;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        if (!echoes.takeRetell (i))
            continue;
        const float value = readEntry (i);
        echoes.announced (i, value, true);
        entries[i].parameter->sendValueChangedMessageToListeners (value);
        echoes.told (i);
        echoes.retold (i);
    }
}

bool EngineParameterForwarder::holdsLoadValue (int recordIndex) const noexcept
{
    if (recordIndex < 0 || (size_t)recordIndex >= entryOfRecord.size())
        return false;
    const int index = entryOfRecord[(size_t)recordIndex];
    return index >= 0 && echoes.isLoadValue ((size_t)index, entries[(size_t)index].parameter->getValue());
}

void EngineParameterForwarder::beginLoadingPhase() noexcept
{
    // A change the block held back before this load began moved the old sound's targets; the
    // load's targets follow only what comes after it.
    macrosPending.store (false);
}

bool EngineParameterForwarder::tryWrite() noexcept
{
    // As process(): busy before holds, so a load either waits for this write or is seen here.
    busy.store (true);
    if (holds.load() == 0)
        return true;
    busy.store (false);
    return false;
}

void EngineParameterForwarder::endWrite() noexcept
{
    busy.store (false);
}

void EngineParameterForwarder::takeProgram (KQEngine& engine, const MacroRoutes::Snapshot& programRoutes) noexcept
{
    // Brought up to the published version first, so the next block keeps these routes until the
    // message thread publishes the program's own.
    (void)routes->refresh (blockRoutes, blockRoutesScratch);
    if (programRoutes.routes.size() == blockRoutes.routes.size())
        std::copy (programRoutes.routes.begin(), programRoutes.routes.end(), blockRoutes.routes.begin());

    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& record = *entries[i].record;
        const bool isHostValue = hostChangeBlock[i] == blocksBegun;
        if (!record.isEngineParameter)
        {
            // The program's macro positions come with the message thread, unless the host moves
            // a macro first.
            if (routes->isMacroParameter (entries[i].parameter))
                programPending[i].store (!isHostValue, std::memory_order_relaxed);
            continue;
        }
        if (isHostValue)
            engine.setParameter (record.engineIndex,
                                 record.applyInversion (lastValues[i].load (std::memory_order_relaxed)));
        programPending[i].store (!isHostValue, std::memory_order_relaxed);
    }
    macrosPending.store (false);
    echoes.loadBegan();
}

bool EngineParameterForwarder::takeProgramValue (int recordIndex) noexcept
{
    if (recordIndex < 0 || (size_t)recordIndex >= entryOfRecord.size())
        return false;
    const int index = entryOfRecord[(size_t)recordIndex];
    if (index < 0 || !programPending[(size_t)index].exchange (false, std::memory_order_relaxed))
        return false;
    // A host change the block has not handed on yet stands as well.
    return !echoes.hasHostChange ((size_t)index) &&
           isUnchanged (readEntry ((size_t)index),
                        lastValues[(size_t)index].load (std::memory_order_relaxed));
}

void EngineParameterForwarder::awaitProgram() noexcept
{
    for (size_t i = 0; i < entries.size(); ++i)
    {
        // A host change a load's hold kept from the blocks came before this program change: the
        // program stands over it, as over one the blocks had handed on.
        if (entries[i].record->isEngineParameter && echoes.takeHostChange (i))
            lastValues[i].store (readEntry (i), std::memory_order_relaxed);
        awaitedPending[i].store (hostChangeBlock[i] != blocksBegun, std::memory_order_relaxed);
    }
    echoes.loadBegan();
}

void EngineParameterForwarder::beginAwaitedProgram() noexcept
{
    for (size_t i = 0; i < entries.size(); ++i)
        programPending[i].store (awaitedPending[i].exchange (false, std::memory_order_relaxed),
                                 std::memory_order_relaxed);
}

void EngineParameterForwarder::resendAll() noexcept
{
    resendPending.store (true);
}

void EngineParameterForwarder::hold() noexcept
{
    holds.fetch_add (1);
    while (busy.load())
        std::this_thread::yield();
}

void EngineParameterForwarder::resume() noexcept
{
    holds.fetch_sub (1);
}
