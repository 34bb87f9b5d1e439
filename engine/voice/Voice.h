#pragma once

/*  Voices and their allocation.

    NoteEventQueue  collects note-ons and note-offs between two 32-sample sub-blocks,
                    one event per key, and keeps which keys are held.
    VoiceManager    once per sub-block turns the queued events into voice starts and
                    releases: held-key lists, unison, polyphony, priority stealing and
                    handing voices back to keys that are still held.
    Voice           the interface the manager sees; AnalogVoice renders one voice.

    Everything here runs on the audio thread only, inside the engine's render, and
    allocates nothing after the engine's prepare.
*/

#include <cstdint>

class EngineParameter;
class NoteEventQueue;

class Voice
{
public:
    virtual ~Voice() = default;

    // audio thread: takes the voice for a key; the base stores the values and opens the gate
    virtual void startNote (int noteNumber, int noteVelocity, int position, int zone,
                            NoteEventQueue* keyOwner, std::uint64_t age) noexcept
    {
        note = static_cast<std::uint8_t> (noteNumber);
        velocity = static_cast<std::uint8_t> (noteVelocity);
        unisonPosition = static_cast<std::int8_t> (position);
        group = static_cast<std::uint8_t> (zone);
        owner = keyOwner;
        keyAge = age;
        gate = true;
    }

    // audio thread: closes the gate; the envelopes react in the next sub-block
    virtual void noteOff() noexcept { gate = false; }

    // audio thread
    virtual bool getGate() const noexcept { return gate; }
    virtual int getNote() const noexcept { return note; }
    virtual int getVelocity() const noexcept { return velocity; }
    virtual int getUnisonPosition() const noexcept { return unisonPosition; }
    virtual int getGroup() const noexcept { return group; }
    virtual NoteEventQueue* getOwner() const noexcept { return owner; }
    virtual std::uint64_t getKeyAge() const noexcept { return keyAge; }

    // audio thread: true when the voice makes no sound and may be given to any key
    virtual bool isFree() const noexcept { return !gate; }

protected:
    bool gate = false;
    std::uint8_t note = 0;
    std::uint8_t velocity = 0;
    // 2k - n + 1 for voice k of a unison group of n: -1, +1 for two; 0 for a single voice
    std::int8_t unisonPosition = 0;
    std::uint8_t group = 0;
    NoteEventQueue* owner = nullptr;
    std::uint64_t keyAge = 0;
    const EngineParameter* parameters = nullptr;
};
