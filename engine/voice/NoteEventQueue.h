#pragma once

#include <array>
#include <cstdint>

/*  Note events received between two sub-blocks, at most one per key.

    Repeated events of one key fold into one: a note-off followed by a note-on becomes
    a note-on with retrigger (the old sound is released and the key starts again). A
    note-on followed by a note-off is kept as the note-on and releases itself one
    sub-block later, so a note shorter than a sub-block is still heard.

    Audio thread only; fixed storage, nothing allocates.
*/
class NoteEventQueue
{
public:
    static constexpr int kNumKeys = 128;

    struct Event
    {
        std::uint8_t note = 0;
        bool on = false;
        std::uint8_t velocity = 0;
        // a note-on that first releases the key's sounding voices
        bool retrigger = false;
        // a note-on whose note-off came before the sub-block that starts it
        bool releaseNextSubBlock = false;
    };

    struct KeyState
    {
        bool on = false;
        std::uint8_t velocity = 0;
    };

    // audio thread: queues a note-on (on) or note-off; notes above 127 are ignored
    void add (int note, bool on, int velocity) noexcept;

    // audio thread: after a sub-block has processed the events; the note-offs of notes
    // that were started and released before that sub-block stay queued for the next one
    void clearEvents() noexcept;

    // audio thread: every key up at once. Queued note-ons that have not started yet become
    // note-offs (their key never sounds), and every held key gets its note-off, so the voice
    // manager lets go of them as after ordinary note-offs.
    void releaseAllKeys() noexcept;

    // audio thread: forgets every event and key state
    void reset() noexcept;

    // audio thread
    int getNumEvents() const noexcept { return count; }
    const Event& getEvent (int index) const noexcept { return events[static_cast<std::size_t> (index)]; }
    const KeyState& getKeyState (int note) const noexcept
    {
        return keyState[static_cast<std::size_t> (note)];
    }
    int getHeldCount() const noexcept { return heldCount; }

private:
    int findEvent (int note) const noexcept;

    int count = 0;
    std::array<Event, kNumKeys> events{};
    std::array<KeyState, kNumKeys> keyState{};
    int heldCount = 0;
};
