#pragma once

#include "engine/voice/NoteEventQueue.h"

#include <array>
#include <cstdint>

class Voice;

/*  Turns queued note events into voice starts and releases, once per sub-block.

    Held keys are kept in press order and in pitch order. A new key gets voicesPerNote
    voices (its unison group); when that would exceed the polyphony the priority mode
    decides which key loses its voices, and a released key hands its voices back to the
    best other key that is still held and silent, so a mono patch returns to the
    previous key.

    Audio thread only; fixed storage, nothing allocates.
*/
class VoiceManager
{
public:
    static constexpr int kMaxVoices = 32;
    static constexpr int kNumKeys = NoteEventQueue::kNumKeys;

    enum Mode : int
    {
        lowNoteWins = 0,
        highNoteWins = 1,
        lastNoteWins = 3
    };

    // Voice indices, in voice order, that are to be released.
    struct ReleaseList
    {
        std::array<std::int8_t, kMaxVoices> indices{};
        int count = 0;
    };

    VoiceManager() noexcept;

    // message or audio thread, before any render: the voices the manager hands out;
    // the array of pointers is copied, the voices must outlive the manager
    void setVoices (Voice* const* voicePointers, int numVoices) noexcept;

    // audio thread: all held keys forgotten, press stamps start again at 1
    void reset() noexcept;

    // audio thread: settings written before every render call. Polyphony is bounded to
    // 1..number of voices and voices per note to 1..polyphony: a group of no voices
    // would leave a held key that is never served and never given up.
    void setPolyphony (int newPolyphony) noexcept;
    void setMaxVoicesPerNote (int newMax) noexcept;
    void setVoicesPerNote (int newVoicesPerNote) noexcept;
    void setMode (int newMode) noexcept;

    int getPolyphony() const noexcept { return polyphony; }
    int getVoicesPerNote() const noexcept { return voicesPerNote; }
    int getMode() const noexcept { return mode; }

    // audio thread: starts and releases voices for every queued event, in order
    void processEvents (NoteEventQueue& queue) noexcept;

    // audio thread: gives voices to a key; note -1 means the best held key that has no
    // sounding voice. Returns whether voices were started; on true releaseList holds
    // the voices to release, on false nothing has changed.
    bool allocate (NoteEventQueue* owner, int note, ReleaseList& releaseList) noexcept;

    // audio thread: the held key of this owner that should sound next, or -1
    int nextHeldKey (const NoteEventQueue* owner) const noexcept;

private:
    struct HeldKey
    {
        std::int8_t note = 0;
        const NoteEventQueue* owner = nullptr;
        std::uint64_t age = 0;
    };

    // Intrusive list over the 128 keys: node n belongs to key n.
    struct KeyList
    {
        static constexpr std::int16_t none = -1;
        std::array<std::int16_t, kNumKeys> previous{};
        std::array<std::int16_t, kNumKeys> next{};
        std::array<bool, kNumKeys> linked{};
        std::int16_t head = none;
        std::int16_t tail = none;

        void clear() noexcept;
        void unlink (int key) noexcept;
        void append (int key) noexcept;
        void insertBefore (int key, int before) noexcept;
    };

    enum class Mark : std::uint8_t
    {
        open,
        release,
        taken
    };

    using Marks = std::array<Mark, kMaxVoices>;

    struct Pick
    {
        int note = -1;
        std::uint64_t age = 0;
        bool found = false;
    };

    void releaseKey (NoteEventQueue& queue, int note) noexcept;
    void pressKey (NoteEventQueue& queue, int note) noexcept;
    void resumeHeldKeys (NoteEventQueue& queue, ReleaseList& releaseList) noexcept;
    void releaseVoices (const ReleaseList& releaseList) noexcept;

    bool belongsTo (int voiceIndex, const NoteEventQueue* owner) const noexcept;
    bool isBetterSounding (int note, std::uint64_t age, const Pick& best, const HeldKey& key) const noexcept;
    bool isBetterReleased (int note, std::uint64_t age, const Pick& best) const noexcept;
    bool limitGatedVoices (Marks& marks, const NoteEventQueue* owner, const HeldKey& key, int h,
                           int limit) const noexcept;
    int markPicked (Marks& marks, const Pick& pick, const NoteEventQueue* owner, bool releasedOnly,
                    int needed) const noexcept;
    int findUnisonSlot (const Marks& marks, const HeldKey& key, int h) const noexcept;

    std::array<HeldKey, kNumKeys> keys{};
    std::array<Voice*, kMaxVoices> voices{};
    int voiceCount = 0;
    int polyphony = 1;
    int mode = lastNoteWins;
    int voicesPerNote = 1;
    int maxVoicesPerNote = 1;
    KeyList pressList;
    KeyList pitchList;
    std::uint64_t ageCounter = 1;
};
