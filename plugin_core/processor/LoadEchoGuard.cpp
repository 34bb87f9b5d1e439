#include "plugin_core/processor/LoadEchoGuard.h"

#include <cmath>
#include <limits>

namespace
{
constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
/** The window of an edit whose telling has not returned yet: the host may have it any time. */
constexpr std::uint64_t kBeingTold = std::numeric_limits<std::uint64_t>::max();
/** No block count: the doubted values came with no block. */
constexpr std::uint64_t kNoBlock = std::numeric_limits<std::uint64_t>::max();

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

void LoadEchoGuard::attach (const std::vector<juce::RangedAudioParameter*>& slotParameters)
{
    parameters = slotParameters;
    slots = std::make_unique<Slot[]> (parameters.size());

    for (size_t i = 0; i < parameters.size(); ++i)
    {
        auto& slot = slots[i];
        slot.held.store (parameters[i] != nullptr ? parameters[i]->getValue() : kNone);
        slot.loadValue.store (kNone);
        slot.blockEcho.store (kNone);
        slot.blockEchoUntil.store (0);
        slot.supersededBlockEcho.store (kNone);
        slot.supersededBlockEchoUntil.store (0);
        slot.controllerEcho.store (kNone);
        slot.controllerEchoTime.store (0);
        slot.controllerEchoOrder.store (0);
        slot.supersededControllerEcho.store (kNone);
        slot.supersededControllerEchoUntil.store (0);
        slot.flags.store (0);
        slot.outputUntil.store (0);
        slot.doubted.store (kNone);
        slot.doubtKind.store (Doubt::withBlockIsPlugins);
        slot.doubtedBlock.store (0);
        slot.doubtedTime.store (0);
        slot.doubtedOrder.store (0);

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

void LoadEchoGuard::beginBlock() noexcept
{
    const auto thread = juce::Thread::getCurrentThreadId();
    blockThreads.add (thread);
    // The first block after a doubted value began on the thread it came on: it came with it.
    // Not asked through doubtPending, which settleDoubts clears while it looks.
    const auto block = blocksBegun.load();
    if (doubtBlock.load() == block && doubtThread.load() == thread)
    {
        doubtConfirmedBlock.store (block);
        takeBackWithBlock (block);
    }
    blocksBegun.fetch_add (1);
}

void LoadEchoGuard::takeBackWithBlock (std::uint64_t block) noexcept
{
    // The host's values that came with this block (Doubt::withBlockIsHosts) play in it.
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        auto& slot = slots[i];
        if (parameters[i] == nullptr || slot.doubtKind.load() != Doubt::withBlockIsHosts ||
            slot.doubtedBlock.load() != block)
            continue;
        const float value = slot.doubted.exchange (kNone);
        if (!std::isnan (value) && isSame (parameters[i]->getValue(), slot.held.load()))
            takeBack (i, value);
    }
}

void LoadEchoGuard::takeBack (size_t i, float value) noexcept
{
    // The host's own change (the host's copy holds it and sends it with its next block,
    // wherever that renders). Told back to the host as an edit, so that it shows what plays.
    auto& slot = slots[i];
    parameters[i]->setValue (value);
    slot.held.store (value);
    slot.loadValue.store (kNone);
    askTellBack (slot, false, controllerMoved, reannounce);
}

void LoadEchoGuard::forgetToldBlockValues (Slot& slot) noexcept
{
    if (slot.blockEchoUntil.load() != kBeingTold)
        slot.blockEcho.store (kNone);
    if (slot.supersededBlockEchoUntil.load() != kBeingTold)
        slot.supersededBlockEcho.store (kNone);
}

void LoadEchoGuard::takeAsHosts (Slot& slot, float value) noexcept
{
    slot.held.store (value);
    slot.loadValue.store (kNone);
    change (slot, controllerMoved | hostChanged);
}

void LoadEchoGuard::markToldValue (Slot& slot, Flag flag, float echo) noexcept
{
    // announced clears the flag once a later value is in place: set before that, it is cleared
    // there; set after, the later value is found here.
    setFlag (slot, flag, true);
    if (!isSame (slot.controllerEcho.load(), echo))
        setFlag (slot, flag, false);
}

void LoadEchoGuard::askTellBack (Slot& slot, bool callListener, unsigned alsoOn, unsigned off) noexcept
{
    change (slot, awaitingRetell | retell | alsoOn, off);
    retellPending.store (true);
    if (callListener && retellListener)
        retellListener();
}

void LoadEchoGuard::keepAsBefore (std::atomic<float>& before, std::atomic<std::uint64_t>& beforeUntil,
                                  float value, std::uint64_t until) noexcept
{
    // Cleared first, so that a reader meanwhile never finds the value with another's window.
    before.store (kNone);
    beforeUntil.store (until);
    before.store (value);
}

void LoadEchoGuard::pushed (size_t slot, float value) noexcept
{
    if (slot >= parameters.size() || parameters[slot] == nullptr)
        return;
    slots[slot].held.store (value);
    slots[slot].loadValue.store (value);
    change (slots[slot], 0, hostChanged); // the load stands over a change before it
    // The host reads a restore's values back into its controller; any other load tells them. The
    // controller then holds the restored value: the told value passed on again reaches the
    // processor only when it is another.
    if (restoring.load() > 0)
    {
        auto& state = slots[slot];
        setFlag (state, controllerMoved, !isSame (value, state.controllerEcho.load()));
        // A value told as an edit that the host has not sent with a block yet stays flagged in
        // its copy, which the restore sets to the restored value: the host's next block sends
        // that one instead, over whatever loads after the restore. The told value goes on as the
        // one before it: a block the host gathered before the restore still carries it.
        const float told = state.blockEcho.load();
        if (!std::isnan (told) && !isSame (told, value) && blocksBegun.load() <= state.blockEchoUntil.load())
        {
            keepAsBefore (state.supersededBlockEcho, state.supersededBlockEchoUntil, told,
                          state.blockEchoUntil.load());
            state.blockEcho.store (value);
        }
    }
}

void LoadEchoGuard::announced (size_t slot, float value, bool isHostEdit) noexcept
{
    if (slot >= parameters.size() || parameters[slot] == nullptr)
        return;
    auto& state = slots[slot];
    // The parameter moved to a value whose notification has not reached the guard yet, and the
    // caller read it as the host's (read): so it is, from now on. Its notification, arriving
    // after this value became the one told, would otherwise pass for the telling coming back.
    if (!isSame (value, state.held.load()))
        takeAsHosts (state, value);
    // A value told as an edit before, whose time has not run out, may still be on its way: the
    // host sends the next block with whichever of the two it held when gathering for it. The
    // superseded one is kept first, so that a reader meanwhile always finds the value that is on
    // its way; this one cannot come back before its notification has left.
    if (isHostEdit)
    {
        const float previous = state.blockEcho.load();
        const auto previousUntil = state.blockEchoUntil.load();
        if (blocksBegun.load() > previousUntil)
        {
            state.supersededBlockEcho.store (kNone); // an older one's time ran out before
        }
        else if (!std::isnan (previous) && !isSame (previous, value))
        {
            keepAsBefore (state.supersededBlockEcho, state.supersededBlockEchoUntil, previous, previousUntil);
        }
        state.blockEcho.store (value);
        state.blockEchoUntil.store (kBeingTold);
    }

    // A block's output on a thread the host also calls outside blocks (its main thread, in a host
    // that renders there) reaches the controller at once, past the copy the host holds to pass
    // on: that copy, the value told before, keeps its window, and this value does not come back.
    const auto thread = juce::Thread::getCurrentThreadId();
    if (!isHostEdit && blockThreads.contains (thread) && hostThreads.contains (thread))
    {
        setFlag (state, controllerMoved, !isSame (value, state.controllerEcho.load()));
        return;
    }

    // Likewise through the controller: the host replaces its copy of the value told before only
    // once it has this one (told off the message thread, with the output of this block or the
    // next), and a pass of the copy it read before goes on.
    const float previousController = state.controllerEcho.load();
    if (!std::isnan (previousController) && !isSame (previousController, value) && hasControllerEcho (state))
    {
        keepAsBefore (state.supersededControllerEcho, state.supersededControllerEchoUntil, previousController,
                      isHostEdit ? kBeingTold : blocksBegun.load() + 2);
    }
    if (!isHostEdit)
        state.outputUntil.store (blocksBegun.load() + 2);
    stampControllerEcho (state, now());
    change (state, 0, controllerMoved);
    state.controllerEcho.store (value);
    // After the new value is in place: a state call marking the one before finds it changed.
    change (state, 0, maybePassed | handedBeforeRestore);
}

void LoadEchoGuard::told (size_t slot) noexcept
{
    if (slot >= parameters.size() || parameters[slot] == nullptr)
        return;
    // The block beginning next may have been gathered before the host had the value; the one
    // after it was gathered later.
    auto& state = slots[slot];
    const auto until = blocksBegun.load() + 1;
    if (state.blockEchoUntil.load() == kBeingTold)
        state.blockEchoUntil.store (until);
    // Its time through the controller counts from when the host had it.
    stampControllerEcho (state, now());
    if (state.supersededControllerEchoUntil.load() == kBeingTold)
    {
        // The copy the host passes on to its controller is this value now: the one told before
        // it comes that way no more, unless a block's output, which reaches the host only when
        // its block ends, still carries one told off the message thread. A pass the host had
        // under way that read the copy before passed the old value on at once; one put aside
        // meanwhile would arrive as a change through the controller, told back to the host.
        if (blocksBegun.load() <= state.outputUntil.load())
            state.supersededControllerEchoUntil.store (until);
        else
            state.supersededControllerEcho.store (kNone);
    }
}

void LoadEchoGuard::stampControllerEcho (Slot& slot, std::uint32_t time) noexcept
{
    slot.controllerEchoTime.store (time);
    slot.controllerEchoOrder.store (++events);
}

void LoadEchoGuard::hostCalled (bool loadFollows) noexcept
{
    const auto thread = juce::Thread::getCurrentThreadId();
    hostThreads.add (thread);
    // A block's values are followed at once by that block: a value in doubt that came on this
    // thread before this call came with none, whenever a block begins here next.
    if (doubtThread.load() != thread)
        return;
    const auto block = doubtBlock.exchange (kNoBlock);
    if (loadFollows || block == kNoBlock || blocksBegun.load() != block)
        return;
    // Settled at once, not by time: while the value stays put back, the host's own change back
    // to the value put back (as a host does once it saw it told) would not reach the processor,
    // and taking the doubted value back later would stand over it. A load that follows stands
    // over the doubt either way.
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        auto& slot = slots[i];
        const auto kind = slot.doubtKind.load();
        if (parameters[i] == nullptr || slot.doubtedBlock.load() != block ||
            (kind != Doubt::withBlockIsPlugins && kind != Doubt::withBlockIsHosts))
            continue;
        const float value = slot.doubted.exchange (kNone);
        if (std::isnan (value) || kind != Doubt::withBlockIsPlugins ||
            !isSame (parameters[i]->getValue(), slot.held.load()))
            continue;
        takeBack (i, value);
        // Set on the thread the host renders on: the blocks it renders there next gather this
        // change, not the values told before it (nothing was told since: see takeReannouncement).
        forgetToldBlockValues (slot);
    }
}

bool LoadEchoGuard::canReturnByBlock (const Slot& slot, float value) const noexcept
{
    return isLastBlockEcho (slot, value) || isSupersededBlockEcho (slot, value);
}

bool LoadEchoGuard::isLastBlockEcho (const Slot& slot, float value) const noexcept
{
    // NaN (none) equals nothing.
    return slot.blockEcho.load() == value && blocksBegun.load() <= slot.blockEchoUntil.load();
}

bool LoadEchoGuard::isSupersededBlockEcho (const Slot& slot, float value) const noexcept
{
    return slot.supersededBlockEcho.load() == value &&
           blocksBegun.load() <= slot.supersededBlockEchoUntil.load();
}

bool LoadEchoGuard::hasControllerEcho (const Slot& slot) const noexcept
{
    // A host change waiting to be told back leaves the host's copy of the told value where it
    // was: the host passes it on at its next turn, which a busy host thread may put off past
    // any time the guard could allow.
    return !std::isnan (slot.controllerEcho.load()) &&
           (has (slot, awaitingRetell) || isWithinEchoLifetime (now() - slot.controllerEchoTime.load()));
}

bool LoadEchoGuard::canReturnByController (const Slot& slot, float value) const noexcept
{
    // The controller holds the value told last until it is given another: passed on again before
    // that, the value changes nothing there and never reaches the processor. So a value equal to
    // it before then is the host's own.
    // A load's value not told yet is one exception: the host may set its controller to it unseen,
    // as the parameter holds it already and nothing reaches the processor (isUnseenMove).
    // A host change waiting to be told back keeps whatever the host may hold to pass on.
    return (slot.controllerEcho.load() == value && (has (slot, controllerMoved) || isUnseenMove (slot)) &&
            hasControllerEcho (slot)) ||
           isSupersededControllerEcho (slot, value);
}

bool LoadEchoGuard::isSupersededControllerEcho (const Slot& slot, float value) const noexcept
{
    return slot.supersededControllerEcho.load() == value &&
           (blocksBegun.load() <= slot.supersededControllerEchoUntil.load() || has (slot, awaitingRetell));
}

bool LoadEchoGuard::isUnseenMove (const Slot& slot) const noexcept
{
    // The parameter holds the latest load's value, unchanged since, and it was not told: were the
    // host to set its controller to it, nothing would reach the processor. NaN (none) equals
    // nothing.
    return !has (slot, controllerMoved) && slot.loadValue.load() == slot.held.load() &&
           !isSame (slot.held.load(), slot.controllerEcho.load());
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
    return canReturnByBlock (state, value) || canReturnByController (state, value) ? held : value;
}

bool LoadEchoGuard::isLoadValue (size_t slot, float value) const noexcept
{
    return slot < parameters.size() && parameters[slot] != nullptr && isSame (slots[slot].loadValue.load(), value);
}

void LoadEchoGuard::settleDoubts() noexcept
{
    if (!doubtPending.exchange (false))
        return;
    const auto time = now();
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        auto& slot = slots[i];
        const float value = slot.doubted.load();
        if (parameters[i] == nullptr || std::isnan (value))
            continue;
        const auto block = slot.doubtedBlock.load();
        const bool blockBegan = blocksBegun.load() > block;
        // One that may have been passed on before a restore waits for the block after the
        // next one, which the host gathered after its change.
        const bool isPassed = slot.doubtKind.load() == Doubt::passedIsHosts;
        const bool blockShows = isPassed ? blocksBegun.load() > block + 1 : blockBegan;
        if (!blockShows && time - slot.doubtedTime.load() < kEchoMs)
        {
            doubtPending.store (true); // not yet seen which
            continue;
        }
        // Taken back by its block meanwhile; or one whose block would have been the host's, come
        // with none: the plug-in's own, it stays put back.
        if (std::isnan (slot.doubted.exchange (kNone)) || slot.doubtKind.load() == Doubt::withBlockIsHosts ||
            slot.doubtKind.load() == Doubt::controllerLegIsHosts || (isPassed && blockShows))
            continue;
        // Came with the block that began next on its thread, or the parameter moved on since; or
        // one no time settles (Doubt::sentAgainIsHosts).
        const float held = slot.held.load();
        if ((blockBegan && doubtConfirmedBlock.load() == block) ||
            !isSame (parameters[i]->getValue(), held) || slot.doubtKind.load() == Doubt::sentAgainIsHosts)
            continue;
        takeBack (i, value);
    }
}

bool LoadEchoGuard::takeHostChange (size_t slot) noexcept
{
    return slot < parameters.size() && take (slots[slot], hostChanged);
}

bool LoadEchoGuard::hasHostChange (size_t slot) const noexcept
{
    return slot < parameters.size() && has (slots[slot], hostChanged);
}

bool LoadEchoGuard::takeReannouncement (size_t slot, bool outsideBlocks) noexcept
{
    if (slot >= parameters.size())
        return false;
    auto& state = slots[slot];
    // One that may have been passed on before a restore, or the host's change unless its block
    // follows at once, is not told until settled: told, it would replace the host's own change
    // in the copy its blocks send (which settles the first).
    if (outsideBlocks && !std::isnan (state.doubted.load()) &&
        (state.doubtKind.load() == Doubt::passedIsHosts ||
         state.doubtKind.load() == Doubt::withBlockIsPlugins ||
         now() - state.doubtedTime.load() < kBlockAfterChangeMs))
        return false;
    return take (state, reannounce);
}

bool LoadEchoGuard::takeRetell (size_t slot) noexcept
{
    if (slot >= parameters.size())
        return false;
    // Taken up: a value arriving from now on no longer stops the telling.
    const bool isDue = take (slots[slot], retell);
    change (slots[slot], 0, restoreRetell);
    return isDue;
}

void LoadEchoGuard::retold (size_t slot) noexcept
{
    if (slot >= parameters.size() || parameters[slot] == nullptr)
        return;
    // What the host held to pass on is the value just told, unless a block's output still
    // carries one told before: that one keeps its window. The value told back is a copy the
    // host now holds to pass on like any other: should the host change the parameter again
    // before passing it on, it comes through the controller over the host's later value, so it
    // stays watched (announced made it the controller's value).
    auto& state = slots[slot];
    change (state, 0, awaitingRetell);
    if (blocksBegun.load() <= state.outputUntil.load())
        return;
    state.supersededControllerEcho.store (kNone);
}

void LoadEchoGuard::stateCalled (bool isRestore) noexcept
{
    const auto time = now();
    const auto passedBefore = isRestore ? kPassedBeforeRestoreMs : HostPass::kBeforeSaveMs;
    // A value whose telling returned before this thread's last state call was in the host's
    // hands before the pass it made for this one, however little time went by.
    const auto thread = juce::Thread::getCurrentThreadId();
    bool followsOwnCall = stateCallThread.load() == thread;
    const auto ownCallOrder = stateCallOrder.load();
    followsOwnCall = followsOwnCall && stateCallThread.load() == thread;
    stateCallThread.store (nullptr);
    stateCallOrder.store (++events);
    stateCallThread.store (thread);
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        auto& slot = slots[i];
        const float echo = slot.controllerEcho.load();
        if (parameters[i] == nullptr || std::isnan (echo))
            continue;
        // Still being told, told so lately that the host may have had it only after its pass, or
        // told off the message thread by a block whose output may not have reached the host yet:
        // still on its way.
        const auto outputUntil = slot.outputUntil.load();
        if (slot.blockEchoUntil.load() == kBeingTold ||
            (outputUntil != 0 && blocksBegun.load() <= outputUntil))
            continue;
        const auto toldBefore = time - slot.controllerEchoTime.load();
        if (toldBefore < passedBefore && !has (slot, handedBeforeRestore) &&
            !(followsOwnCall && (std::int32_t) (ownCallOrder - slot.controllerEchoOrder.load()) > 0))
        {
            // Told before a restore's call, but not so lately that it surely missed the pass:
            // still watched, in doubt when it arrives. Unmarked if a later value was told
            // meanwhile.
            if (isRestore && toldBefore >= HostPass::kBeforeRestoreMs)
                markToldValue (slot, maybePassed, echo);
            continue;
        }
        slot.supersededControllerEcho.store (kNone);
        // Only if still this value: one the message thread told meanwhile stays watched.
        float passed = echo;
        slot.controllerEcho.compare_exchange_strong (passed, kNone);
    }
}

void LoadEchoGuard::loadBegan() noexcept
{
    for (size_t i = 0; i < parameters.size(); ++i)
        slots[i].doubted.store (kNone);
}

void LoadEchoGuard::restoreBegan() noexcept
{
    ++restoring;
    loadBegan();
    restoreBeganTime.store (now());
}

void LoadEchoGuard::restoreEnded() noexcept
{
    --restoring;
    const auto beganTime = restoreBeganTime.load();
    const auto nowTime = now();
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        auto& slot = slots[i];
        const float echo = slot.controllerEcho.load();
        if (std::isnan (echo))
            continue;
        // Told 300 ms or more before the restore began: the host had its time to pass the value
        // on, and the restore had it read every value back. Kept, the value would stay watched,
        // and the host's own change to it would be put back. A host change waiting to be told
        // back keeps it watched until then.
        const auto toldBefore = (std::int32_t) (beganTime - slot.controllerEchoTime.load());
        if (toldBefore >= (std::int32_t)kEchoMs)
        {
            if (!has (slot, awaitingRetell))
            {
                slot.supersededControllerEcho.store (kNone);
                slot.controllerEcho.store (kNone);
            }
            continue;
        }
        // Told during the restore, or before it and still on its way when it began. One told
        // before it is passed on by the pass the host makes before its next state call: the host
        // makes them one at a time, so that pass comes after the restore.
        stampControllerEcho (slot, nowTime);
        if (toldBefore > 0)
            markToldValue (slot, handedBeforeRestore, echo);
        // Whether the host's pass before the call took it or it waits in the host's copy to be
        // passed on over the restored value cannot be seen: told the restored value at once, the
        // host replaces that copy, and the told value arriving afterwards is the host's own
        // change back to it. Until then it is watched as above; a value arriving before the
        // telling is taken up drops it (parameterValueChanged). So also for a host change
        // still waiting to be told back (the message thread tells nothing while the host
        // restores): what it would tell now is the restored value, and the host read that back
        // into its copies, so the told value no longer comes both ways for that change's sake.
        if (!isSame (echo, slot.held.load()) && (!has (slot, awaitingRetell) || has (slot, retell)))
            askTellBack (slot, true, restoreRetell);
    }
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

    // The restored value waits to be told back, and the host acted first: told now, it would
    // replace that in the host's copy. Judged as if no telling had been asked for.
    const bool isFirstAfterRestore = has (slot, restoreRetell);
    if (isFirstAfterRestore)
        change (slot, 0, restoreRetell | retell | awaitingRetell);

    // A thread the host both renders on and calls from outside blocks (its main thread, in a
    // host bouncing there) gets values both ways.
    const auto thread = juce::Thread::getCurrentThreadId();
    const bool isKnown = !blockThreads.isEmpty();
    const bool isBlock = blockThreads.contains (thread);
    const bool isHost = hostThreads.contains (thread);
    const bool byBlock = !isKnown || isBlock;
    const bool byController = !isKnown || !isBlock || isHost;

    // An edit whose telling has not returned, arriving off the threads blocks run on, has not
    // come back: it is the telling itself, its notification read before the parameter moved on,
    // or the wrapper setting the parameter to it as it sets its controller. The telling reaches
    // the host after the change that moved the parameter on, and the host's copies hold it again:
    // put back, it stays watched, and the host is told back what the parameter stands for.
    if (!isBlock && slot.blockEchoUntil.load() == kBeingTold && isSame (slot.blockEcho.load(), value))
    {
        parameter->setValue (held);
        slot.controllerEcho.store (value);
        askTellBack (slot, true);
        return;
    }

    // The value put back in doubt arrives again before a block began: a block brings each value
    // once, so the first came outside a block, and a value the plug-in told the host comes back
    // once each way at most, and both ways only while a host change waits to be told back (the
    // telling may have reached the host's copy after that change). Otherwise the host sent its
    // own value both ways, through its controller and with the block it renders next.
    // So does a value that may have been passed on before a restore, arriving again with a
    // block on any thread, unless the block may bring it back as the plug-in's: the host's copy
    // for its blocks holds it, which a told value passed on before the call does not (the host
    // read the restored one into it, or sent it since).
    // The told value put back as it came through the controller, arriving again with the block
    // that follows on that thread, where no told value can come with a block: the host's own
    // change, sent both ways. What came through the controller was its change, and the told value
    // it was taken for may still come that way: watched again, as it was.
    const bool isControllerLeg = isBlock && isHost && slot.doubtKind.load() == Doubt::controllerLegIsHosts &&
                                 slot.doubtedBlock.load() == blocksBegun.load() &&
                                 isSame (slot.doubted.load(), value) && !canReturnByBlock (slot, value);
    const bool isSentAgain =
        isControllerLeg ||
        (isBlock && isSame (slot.doubted.load(), value) &&
         ((isHost && slot.doubtedBlock.load() == blocksBegun.load() && !has (slot, awaitingRetell)) ||
          (slot.doubtKind.load() == Doubt::passedIsHosts && !canReturnByBlock (slot, value))));
    if (isSentAgain)
    {
        slot.doubted.store (kNone);
        if (isControllerLeg)
            slot.controllerEcho.store (value);
        change (slot, 0, reannounce);
    }
    const bool isBlockEcho = !isSentAgain && byBlock && canReturnByBlock (slot, value);
    const bool isControllerEcho = !isSentAgain && byController && canReturnByController (slot, value);
    if (!isBlockEcho && !isControllerEcho)
    {
        const bool heldLoadValue = !std::isnan (slot.loadValue.load());
        takeAsHosts (slot, value);
        // Set on the thread the host renders on, after it had the values told as edits: the
        // blocks it renders there next gather its own change, not those. (A block another
        // thread gathered meanwhile may still bring one.) Not a value told after this change
        // first came, which is sent again now: the host gathered this block before it had that
        // value, which its next block brings.
        const bool toldSinceFirstCame =
            isSentAgain && (std::int32_t) (slot.controllerEchoOrder.load() - slot.doubtedOrder.load()) > 0;
        if (isBlock && isHost && !toldSinceFirstCame)
            forgetToldBlockValues (slot);
        // The host's own value, handed over with its block, plays: nothing to announce again.
        if (isBlock && !isHost)
            change (slot, 0, reannounce);
        if (hasControllerEcho (slot) || !std::isnan (slot.supersededControllerEcho.load()) ||
            (heldLoadValue && !std::isnan (slot.controllerEcho.load())))
        {
            // Set while the controller may still hold a told value to pass on (the first change
            // after a load, however late: a host whose thread was busy since may not have passed
            // the load's value on yet): told back on the message thread, the host's copy is this
            // value, and the told one can come no more. So also for a change that came only with
            // a block: the framework's host hands a change made on its main thread straight to
            // its controller (which drops it while the host plays), past the copy it holds to
            // pass on later. Not by the block's output: no block may come (a host that paused
            // audio), and a host rendering on its main thread would hand that output straight
            // to its controller, leaving the copy it passes on later as it was.
            askTellBack (slot, !isBlock);
        }
        return;
    }

    // The plug-in's own value came back over a later one. Put back before the echo is cleared:
    // a thread telling the host this parameter meanwhile reads what it stands for (read).
    // The value told before the one told last comes with a block only when the host gathered the
    // block before it had the later one, and that block begins at once on this thread. On a
    // thread the host also calls outside blocks it may as well be the host's own change through
    // its controller: in doubt until it is seen which (settleDoubts).
    // So is any value that the controller could as well have passed on late, but only the host
    // sending it again settles that one.
    // The reverse as well, where it may come either way: the value told last, the controller set
    // to the load's value unseen at most, comes through the controller only as the plug-in's own,
    // and with a block only as the host's (its controller held it already, so only its next block
    // brings it).
    const bool isBlockEchoOnHostThread = isBlockEcho && isBlock && isHost;
    const bool isDoubtedByBlock =
        isBlockEchoOnHostThread && !isLastBlockEcho (slot, value) && !isControllerEcho;
    const bool isBothWays = isBlockEchoOnHostThread && isControllerEcho;
    const bool isUnseenMoveEchoOnly = !isBlockEcho && byBlock && byController && isUnseenMove (slot) &&
                                      !isSupersededControllerEcho (slot, value);
    // The value told last, which the host may have passed on before its last restore, through
    // the controller: it is the plug-in's only if the host still held it to pass on then. The
    // host's change to it comes with the host's next blocks as well; without them, in doubt, the
    // host's value stands. Where it may as well have come with a block, the block following at
    // once on its thread shows that it did.
    const bool isMaybePassed = isControllerEcho && (!isBlockEcho || isBothWays) && !isUnseenMoveEchoOnly &&
                               has (slot, maybePassed) && isSame (slot.controllerEcho.load(), value);
    if (isDoubtedByBlock || isBothWays || isUnseenMoveEchoOnly || isMaybePassed)
    {
        const auto kind = isUnseenMoveEchoOnly ? Doubt::withBlockIsHosts
                          : isMaybePassed      ? Doubt::passedIsHosts
                          : isBothWays         ? Doubt::sentAgainIsHosts
                                               : Doubt::withBlockIsPlugins;
        slot.doubtKind.store (kind);
        slot.doubtedBlock.store (blocksBegun.load());
        slot.doubtedTime.store (now());
        slot.doubtedOrder.store (++events);
        slot.doubted.store (value);
        if (kind != Doubt::sentAgainIsHosts) // which no time settles
        {
            // Whether a block follows at once on its thread shows whether it came with one,
            // where it may have.
            if (kind != Doubt::passedIsHosts || isBothWays)
            {
                doubtThread.store (thread);
                doubtBlock.store (blocksBegun.load());
            }
            doubtPending.store (true);
        }
    }
    parameter->setValue (held);
    // The echo that came back is cleared, the later one first if it was that (the one before it
    // may still follow). Only if it still holds this value: one the message thread told meanwhile
    // stays watched.
    const auto clear = [value] (std::atomic<float>& echo)
    {
        float came = value;
        return echo.compare_exchange_strong (came, kNone);
    };
    const bool clearedControllerEcho = !isBlockEcho && clear (slot.controllerEcho);
    if (isBlockEcho ? !clear (slot.blockEcho) : !clearedControllerEcho)
        clear (isBlockEcho ? slot.supersededBlockEcho : slot.supersededControllerEcho);
    // Put back as the plug-in's, but the host's own change back to it through its controller
    // looks the same there; its next block would bring it again (Doubt::controllerLegIsHosts).
    if (clearedControllerEcho && isBlock && isHost && std::isnan (slot.doubted.load()))
    {
        slot.doubtKind.store (Doubt::controllerLegIsHosts);
        slot.doubtedBlock.store (blocksBegun.load());
        slot.doubtedTime.store (now());
        slot.doubtedOrder.store (++events);
        slot.doubted.store (value);
    }
    // Put back as it may have come through the controller, the first value since a restore: the
    // controller holds it now, and the host reading its controller's values back after the
    // restore, at its next turn, takes it into the copy it sends with its next block and into
    // the one it shows. Only an edit replaces that one: the restored value is told back by the
    // message thread after all (a block's output reaches the controller alone).
    // Not one only blocks settle as passed on before the restore (Doubt::passedIsHosts), and
    // one told only once settled is told then (takeReannouncement).
    if (isFirstAfterRestore && !isMaybePassed)
    {
        if (byController && !isLastBlockEcho (slot, value))
            keepAsBefore (slot.supersededBlockEcho, slot.supersededBlockEchoUntil, value,
                          blocksBegun.load() + 1);
        if (!isDoubtedByBlock)
        {
            change (slot, retell);
            retellPending.store (true);
        }
    }
    change (slot, reannounce);
}
