/*
 * Turns queued events into key-list updates and voice starts or releases. processEvents calls
 * releaseKey or pressKey, and both call allocate. allocate plans on a local Marks array (open,
 * release, taken) and commits only on success, by starting the taken voices and rewriting
 * releaseList. Held keys sit in two intrusive lists, press order and ascending pitch, which
 * nextHeldKey walks to find a silent held key. Freed or stolen voices pass through resumeHeldKeys
 * before releaseVoices closes their gates, so they can move to another key without a note-off.
 */
#include "engine/voice/VoiceManager.h"

#include "engine/voice/Voice.h"

#include <algorithm>

namespace
{
// Each hand-over serves one held key that had no sounding voice, so a correct run
// ends long before this; the bound only keeps a fault from hanging the audio thread.
constexpr int kMaxHandOvers = VoiceManager::kNumKeys + VoiceManager::kMaxVoices;
} // namespace

//==============================================================================
void VoiceManager::KeyList::clear() noexcept
{
    previous.fill (none);
    next.fill (none);
    linked.fill (false);
    head = tail = none;
}

void VoiceManager::KeyList::unlink (int key) noexcept
{
    const auto k = static_cast<std::size_t> (key);

    // Unlinking a key that is not in the list does nothing, so releaseKey may unlink keys that
    // were never pressed.
    if (!linked[k])
        return;

    const auto before = previous[k];
    const auto after = next[k];

    if (before != none)
        next[static_cast<std::size_t> (before)] = after;
    else
        head = after;

    if (after != none)
        previous[static_cast<std::size_t> (after)] = before;
    else
        tail = before;

    // Clearing the links and the flag lets the key be appended or inserted again later.
    previous[k] = next[k] = none;
    linked[k] = false;
}

void VoiceManager::KeyList::append (int key) noexcept
{
    // The key must not be linked already: pressKey unlinks it first, otherwise its old neighbours
    // would still point at it.
    const auto k = static_cast<std::size_t> (key);
    previous[k] = tail;
    next[k] = none;

    if (tail != none)
        next[static_cast<std::size_t> (tail)] = static_cast<std::int16_t> (key);
    else
        head = static_cast<std::int16_t> (key);

    tail = static_cast<std::int16_t> (key);
    linked[k] = true;
}

void VoiceManager::KeyList::insertBefore (int key, int before) noexcept
{
    const auto k = static_cast<std::size_t> (key);
    const auto b = static_cast<std::size_t> (before);
    // before must be linked. tail needs no update because the new node never becomes the last one.
    const auto prior = previous[b];

    previous[k] = prior;
    next[k] = static_cast<std::int16_t> (before);
    previous[b] = static_cast<std::int16_t> (key);

    if (prior != none)
        next[static_cast<std::size_t> (prior)] = static_cast<std::int16_t> (key);
    else
        head = static_cast<std::int16_t> (key);

    linked[k] = true;
}

//==============================================================================
VoiceManager::VoiceManager() noexcept
{
    // Each slot records its own note, so code holding a list node can read key.note.
    for (int n = 0; n < kNumKeys; ++n)
        keys[static_cast<std::size_t> (n)].note = static_cast<std::int8_t> (n);

    reset();
}

void VoiceManager::setVoices (Voice* const* voicePointers, int numVoices) noexcept
{
    // Slots past voiceCount are nulled, and every loop over voices stops at voiceCount.
    voiceCount = std::clamp (numVoices, 0, kMaxVoices);
    voices.fill (nullptr);
    std::copy (voicePointers, voicePointers + voiceCount, voices.begin());
}

void VoiceManager::reset() noexcept
{
    for (auto& key : keys)
    {
        key.owner = nullptr;
        // Age 0 marks a key not pressed since reset; nextHeldKey lets such a key match any voice
        // on its note.
        key.age = 0;
    }

    pressList.clear();
    pitchList.clear();
    // Stamps restart at 1, so a pressed key's age is never 0.
    ageCounter = 1;
}

void VoiceManager::setPolyphony (int newPolyphony) noexcept
{
    // This clamps against the current voiceCount, so setVoices must come first; with no voices the
    // polyphony is still 1.
    polyphony = std::clamp (newPolyphony, 1, std::max (1, voiceCount));
}

void VoiceManager::setMaxVoicesPerNote (int newMax) noexcept
{
    maxVoicesPerNote = std::clamp (newMax, 1, kMaxVoices);
}

void VoiceManager::setVoicesPerNote (int newVoicesPerNote) noexcept
{
    // This clamps against the current polyphony, so it must follow setPolyphony. If polyphony is
    // lowered later, allocate refuses every key until this is set again.
    voicesPerNote = std::clamp (newVoicesPerNote, 1, polyphony);
}

void VoiceManager::setMode (int newMode) noexcept
{
    // Any other value, 2 included, falls back to lastNoteWins.
    mode = (newMode == lowNoteWins || newMode == highNoteWins) ? newMode : lastNoteWins;
}

//==============================================================================
void VoiceManager::processEvents (NoteEventQueue& queue) noexcept
{
    for (int i = 0; i < queue.getNumEvents(); ++i)
    {
        const auto& event = queue.getEvent (i);

        // A retrigger releases the key's old voices before pressKey gives it new ones with a fresh
        // age.
        if (!event.on || event.retrigger)
            releaseKey (queue, event.note);

        if (event.on)
            pressKey (queue, event.note);
    }
}

void VoiceManager::releaseKey (NoteEventQueue& queue, int note) noexcept
{
    // Taking the key out of both lists first keeps nextHeldKey from handing the freed voices
    // straight back to it.
    pressList.unlink (note);
    pitchList.unlink (note);

    ReleaseList releaseList;

    for (int i = 0; i < voiceCount; ++i)
    {
        const auto* voice = voices[static_cast<std::size_t> (i)];

        if (voice->getNote() == note && voice->getOwner() == &queue && voice->getGate())
            releaseList.indices[static_cast<std::size_t> (releaseList.count++)] =
                static_cast<std::int8_t> (i);
    }

    // Hand-over runs before the note-offs. allocate treats these voices as marked release and may
    // restart them for another held key; on success it shrinks the list to the voices nobody took.
    resumeHeldKeys (queue, releaseList);
    releaseVoices (releaseList);
}

void VoiceManager::pressKey (NoteEventQueue& queue, int note) noexcept
{
    pressList.unlink (note);
    pressList.append (note);

    // Pitch order stays ascending. A key pressed again keeps its place there, while the press list
    // moves it to the tail.
    if (!pitchList.linked[static_cast<std::size_t> (note)])
    {
        auto node = pitchList.head;

        // Example: with list 40, 64 and note 52, the walk passes 40 and stops at 64, giving 40,
        // 52, 64.
        while (node != KeyList::none && node < note)
            node = pitchList.next[static_cast<std::size_t> (node)];

        if (node == KeyList::none)
            pitchList.append (note);
        else
            pitchList.insertBefore (note, node);
    }

    auto& key = keys[static_cast<std::size_t> (note)];
    key.owner = &queue;
    // Later presses get larger ages, which lastNoteWins compares. The age also tells this press's
    // voices apart from those of an earlier press of the same note.
    key.age = ageCounter++;

    ReleaseList releaseList;

    // Stolen voices are offered to other held keys only after a successful start; on failure
    // releaseList is still empty.
    if (allocate (&queue, note, releaseList))
        resumeHeldKeys (queue, releaseList);

    releaseVoices (releaseList);
}

void VoiceManager::resumeHeldKeys (NoteEventQueue& queue, ReleaseList& releaseList) noexcept
{
    // Each successful allocate serves one silent held key and leaves releaseList holding only what
    // remains; the first failure ends the loop.
    for (int i = 0; i < kMaxHandOvers && allocate (&queue, -1, releaseList); ++i)
    {
    }
}

void VoiceManager::releaseVoices (const ReleaseList& releaseList) noexcept
{
    for (int i = 0; i < releaseList.count; ++i)
        voices[static_cast<std::size_t> (releaseList.indices[static_cast<std::size_t> (i)])]->noteOff();
}

//==============================================================================
int VoiceManager::nextHeldKey (const NoteEventQueue* owner) const noexcept
{
    // lastNoteWins walks the press list from the tail (newest first). highNoteWins walks the pitch
    // list from the tail (highest first), and lowNoteWins from the head (lowest first).
    const bool walkPitch = mode != lastNoteWins;
    const auto& list = walkPitch ? pitchList : pressList;
    const bool fromHead = mode == lowNoteWins;

    auto node = fromHead ? list.head : list.tail;
    int found = -1;

    while (node != KeyList::none && found < 0)
    {
        const auto& key = keys[static_cast<std::size_t> (node)];

        if (key.owner == owner)
        {
            bool sounding = false;

            for (int i = 0; i < voiceCount && !sounding; ++i)
            {
                const auto* voice = voices[static_cast<std::size_t> (i)];
                // A voice counts only if it carries this press's age, so a leftover voice from an
                // earlier press of the same note does not make the key look served.
                sounding = !voice->isFree() && voice->getOwner() == owner && voice->getNote() == key.note &&
                           (key.age == 0 || voice->getKeyAge() == key.age);
            }

            if (!sounding)
                found = key.note;
        }

        node = fromHead ? list.next[static_cast<std::size_t> (node)]
                        : list.previous[static_cast<std::size_t> (node)];
    }

    if (found < 0)
        return -1;

    // The key is returned only while some voice is still busy; with every voice free nothing is
    // resumed.
    for (int i = 0; i < voiceCount; ++i)
        if (!voices[static_cast<std::size_t> (i)]->isFree())
            return found;

    return -1;
}

bool VoiceManager::belongsTo (int voiceIndex, const NoteEventQueue* owner) const noexcept
{
    const auto* voice = voices[static_cast<std::size_t> (voiceIndex)];
    return !voice->isFree() && voice->getOwner() == owner;
}

bool VoiceManager::isBetterSounding (int note, std::uint64_t age, const Pick& best,
                                     const HeldKey& key) const noexcept
{
    // A voice is a candidate only if it loses to the incoming key, and the weakest candidate wins
    // the pick. Example for lastNoteWins: with key age 7 and voices aged 3 and 5, both qualify and
    // 3 is picked. The key's own voices never qualify, since they share its note and age.
    switch (mode)
    {
        case lowNoteWins:
            return note > key.note && (!best.found || note > best.note);
        case highNoteWins:
            return note < key.note && (!best.found || note < best.note);
        default:
            return age < key.age && (!best.found || age < best.age);
    }
}

bool VoiceManager::isBetterReleased (int note, std::uint64_t age, const Pick& best) const noexcept
{
    // Releasing voices are taken regardless of the key's priority; the mode only orders them:
    // highest note, lowest note, or oldest press first.
    if (!best.found)
        return true;

    switch (mode)
    {
        case lowNoteWins:
            return note > best.note;
        case highNoteWins:
            return note < best.note;
        default:
            return age < best.age;
    }
}

bool VoiceManager::limitGatedVoices (Marks& marks, const NoteEventQueue* owner, const HeldKey& key, int h,
                                     int limit) const noexcept
{
    const auto isGated = [&] (int i)
    {
        return marks[static_cast<std::size_t> (i)] == Mark::open && belongsTo (i, owner) &&
               voices[static_cast<std::size_t> (i)]->getGate();
    };

    int gated = 0;

    for (int i = 0; i < voiceCount; ++i)
        gated += isGated (i) ? 1 : 0;

    // Example: limit 4, h 2, four gated voices gives 4 + 2 - 4 = 2, so one two-voice group is
    // marked release, leaving 2 and ending the loop.
    while (gated + h - limit > 0)
    {
        Pick pick;

        for (int i = 0; i < voiceCount; ++i)
        {
            if (!isGated (i))
                continue;

            const auto* voice = voices[static_cast<std::size_t> (i)];

            if (isBetterSounding (voice->getNote(), voice->getKeyAge(), pick, key))
                pick = Pick{voice->getNote(), voice->getKeyAge(), true};
        }

        // No voice loses to this key. Since marks is local to allocate, nothing has changed yet.
        if (!pick.found)
            return false;

        for (int i = 0; i < voiceCount; ++i)
        {
            const auto* voice = voices[static_cast<std::size_t> (i)];

            // Every voice of the picked press is marked, so a unison group is given up whole.
            if (isGated (i) && voice->getNote() == pick.note && voice->getKeyAge() == pick.age)
            {
                marks[static_cast<std::size_t> (i)] = Mark::release;
                --gated;
            }
        }
    }

    return true;
}

int VoiceManager::markPicked (Marks& marks, const Pick& pick, const NoteEventQueue* owner, bool releasedOnly,
                              int needed) const noexcept
{
    int taken = 0;

    for (int i = 0; i < voiceCount; ++i)
    {
        auto& mark = marks[static_cast<std::size_t> (i)];
        const auto* voice = voices[static_cast<std::size_t> (i)];

        if (mark == Mark::taken || !belongsTo (i, owner))
            continue;

        if (releasedOnly && mark != Mark::release && voice->getGate())
            continue;

        if (voice->getNote() != pick.note || voice->getKeyAge() != pick.age)
            continue;

        // The first needed voices are taken and the rest of the group is released. Example: with
        // needed 1 and a group of two, one voice is taken and the other is marked release.
        mark = taken < needed ? Mark::taken : Mark::release;
        taken += mark == Mark::taken ? 1 : 0;
    }

    return taken;
}

int VoiceManager::findUnisonSlot (const Marks& marks, const HeldKey& key, int h) const noexcept
{
    int u = 0;

    // Looks for the smallest u whose pair 2u-h and 2u-h+1 holds no started voice of this press,
    // then returns 2u-h+1. Example for h 2: the first call returns -1; once that voice has
    // started, the next call returns +1.
    for (bool occupied = true; occupied;)
    {
        occupied = false;

        for (int i = 0; i < voiceCount && !occupied; ++i)
        {
            const auto* voice = voices[static_cast<std::size_t> (i)];
            const auto position = voice->getUnisonPosition();

            occupied = marks[static_cast<std::size_t> (i)] == Mark::taken && !voice->isFree() &&
                       voice->getGate() && voice->getNote() == key.note && voice->getKeyAge() == key.age &&
                       (position == 2 * u - h || position == 2 * u - h + 1);
        }

        u += occupied ? 1 : 0;
    }

    return 2 * u - h + 1;
}

bool VoiceManager::allocate (NoteEventQueue* owner, int note, ReleaseList& releaseList) noexcept
{
    const int h = voicesPerNote;

    // Fails without changes if the group is larger than the per-note limit or the polyphony.
    if (h < 1 || h > maxVoicesPerNote || h > polyphony)
        return false;

    if (note < 0)
        note = nextHeldKey (owner);

    if (note < 0)
        return false;

    const auto& key = keys[static_cast<std::size_t> (note)];

    Marks marks;
    marks.fill (Mark::open);

    // Voices the caller is releasing start marked release, so they are not counted as gated and
    // may be taken back in the releasing pass.
    for (int i = 0; i < releaseList.count; ++i)
        marks[static_cast<std::size_t> (releaseList.indices[static_cast<std::size_t> (i)])] = Mark::release;

    // Held voices beyond the limit: the priority rule names the key that gives its voices up.
    if (!limitGatedVoices (marks, owner, key, h, maxVoicesPerNote) ||
        !limitGatedVoices (marks, owner, key, h, polyphony))
        return false;

    // Free voices, as far as the limit on the owner's sounding voices allows.
    int active = 0;

    for (int i = 0; i < voiceCount; ++i)
        active += belongsTo (i, owner) ? 1 : 0;

    // room is zero or negative when the owner already has maxVoicesPerNote busy voices; then no
    // free voice is taken.
    const int room = std::min (h, maxVoicesPerNote - active);
    int taken = 0;

    for (int i = 0; i < voiceCount && taken < room; ++i)
    {
        if (voices[static_cast<std::size_t> (i)]->isFree())
        {
            marks[static_cast<std::size_t> (i)] = Mark::taken;
            ++taken;
        }
    }

    // Voices that are releasing or about to be released.
    while (taken < h)
    {
        Pick pick;

        for (int i = 0; i < voiceCount; ++i)
        {
            const auto mark = marks[static_cast<std::size_t> (i)];
            const auto* voice = voices[static_cast<std::size_t> (i)];

            if (mark != Mark::taken && belongsTo (i, owner) && (mark == Mark::release || !voice->getGate()) &&
                isBetterReleased (voice->getNote(), voice->getKeyAge(), pick))
                pick = Pick{voice->getNote(), voice->getKeyAge(), true};
        }

        if (!pick.found)
            break;

        // The picked voice itself qualifies, so each pass takes at least one voice and the loop
        // ends.
        taken += markPicked (marks, pick, owner, true, h - taken);
    }

    // Any voice of the owner the priority rule lets this key take.
    while (taken < h)
    {
        Pick pick;

        for (int i = 0; i < voiceCount; ++i)
        {
            const auto* voice = voices[static_cast<std::size_t> (i)];

            if (marks[static_cast<std::size_t> (i)] != Mark::taken && belongsTo (i, owner) &&
                isBetterSounding (voice->getNote(), voice->getKeyAge(), pick, key))
                pick = Pick{voice->getNote(), voice->getKeyAge(), true};
        }

        if (!pick.found)
            return false;

        taken += markPicked (marks, pick, owner, false, h - taken);
    }

    // From here the plan is committed. releaseList is rebuilt from the marks, including voices the
    // caller passed in that were not taken.
    releaseList.count = 0;

    for (int i = 0; i < voiceCount; ++i)
        if (marks[static_cast<std::size_t> (i)] == Mark::release)
            releaseList.indices[static_cast<std::size_t> (releaseList.count++)] =
                static_cast<std::int8_t> (i);

    const auto velocity = owner->getKeyState (note).velocity;

    for (int i = 0; i < voiceCount; ++i)
    {
        if (marks[static_cast<std::size_t> (i)] != Mark::taken)
            continue;

        // Each taken voice is started before the next search, so findUnisonSlot sees it and hands
        // out the next position.
        const int position = findUnisonSlot (marks, key, h);
        voices[static_cast<std::size_t> (i)]->startNote (note, velocity, position, 0, owner, key.age);
    }

    return true;
}
