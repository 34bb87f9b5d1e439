/*
 * Holds at most one pending event per key, plus each key's held state and a count of held keys.
 * add folds each new event into the key's queued one. clearEvents runs after every sub-block and
 * keeps only the deferred note-offs. releaseAllKeys turns everything into note-offs. findEvent is
 * the linear search that keeps the one-per-key rule, which also keeps count within the 128 slots.
 */
#include "engine/voice/NoteEventQueue.h"

void NoteEventQueue::add (int note, bool on, int velocity) noexcept
{
    if (note < 0 || note >= kNumKeys)
        return;

    auto& key = keyState[static_cast<std::size_t> (note)];

    // A note-off for a key that is not held is dropped, so each later decrement of heldCount
    // matches a held key.
    if (!on && !key.on)
        return;

    const auto vel = static_cast<std::uint8_t> (velocity);
    const auto index = findEvent (note);

    if (index >= 0)
    {
        auto& queued = events[static_cast<std::size_t> (index)];

        if (!on && queued.on)
        {
            // The key goes down and up before the sub-block that would start it. Folding
            // this into a bare note-off would drop the note, so keep the note-on and let
            // clearEvents queue its note-off for the following sub-block.
            queued.releaseNextSubBlock = true;
            key.on = false;
            --heldCount;
            return;
        }

        // Example: a queued note-off followed by a note-on becomes a retrigger, so the old voices
        // are released first. A note-on already flagged retrigger or releaseNextSubBlock stays a
        // retrigger when another note-on arrives, and the new event clears releaseNextSubBlock.
        const bool retrigger = !queued.on || queued.retrigger || queued.releaseNextSubBlock;
        queued = Event{static_cast<std::uint8_t> (note), on, vel, on && retrigger, false};
    }
    else
    {
        // The key has no queued event yet; one slot per key bounds count by kNumKeys.
        events[static_cast<std::size_t> (count++)] =
            Event{static_cast<std::uint8_t> (note), on, vel, false, false};
    }

    if (on && !key.on)
        ++heldCount;
    else if (!on && key.on)
        --heldCount;

    key = KeyState{on, vel};
}

void NoteEventQueue::clearEvents() noexcept
{
    int kept = 0;

    for (int i = 0; i < count; ++i)
    {
        const auto& event = events[static_cast<std::size_t> (i)];

        // kept never passes i, so writing back at kept compacts in place; every other event is
        // dropped.
        if (event.on && event.releaseNextSubBlock)
            events[static_cast<std::size_t> (kept++)] = Event{event.note, false, 0, false, false};
    }

    count = kept;
}

void NoteEventQueue::releaseAllKeys() noexcept
{
    for (int i = 0; i < count; ++i)
    {
        auto& event = events[static_cast<std::size_t> (i)];
        event = Event{event.note, false, 0, false, false};
    }

    // Keys with a queued event were already turned into note-offs above, and findEvent keeps them
    // from getting a second one.
    for (int note = 0; note < kNumKeys; ++note)
        if (keyState[static_cast<std::size_t> (note)].on && findEvent (note) < 0)
            events[static_cast<std::size_t> (count++)] =
                Event{static_cast<std::uint8_t> (note), false, 0, false, false};

    keyState.fill (KeyState{});
    heldCount = 0;
}

void NoteEventQueue::reset() noexcept
{
    count = 0;
    events.fill (Event{});
    keyState.fill (KeyState{});
    heldCount = 0;
}

int NoteEventQueue::findEvent (int note) const noexcept
{
    for (int i = 0; i < count; ++i)
        if (events[static_cast<std::size_t> (i)].note == note)
            return i;

    return -1;
}
