#pragma once

#include "plugin_core/presets/FavouritesFile.h"
#include "plugin_core/presets/UserDataEntries.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

/** The user's favourites and tag vocabularies: one set per user. Every preset handler of a
    process shares one instance (held through juce::SharedResourcePointer); other processes (the
    standalone program beside a host, two hosts) share the files.

    The four files ("Presets/Favorites" and the three "Presets/UserStyles" files) are read from
    the user data folder, or, while a file is not there yet, from its fallback copy below the
    resources folder; writes always go to the user data folder.

    Every change is made on the file as it stands at that moment: under a lock that other
    processes take too, the file is read again when it changed since this process last read or
    wrote it, the change is applied to what it holds, and the whole file is written (a temporary
    file, then renamed over it, the file's mode and group kept: FileReplacement). So an instance
    never writes an old copy over another's change. A change that cannot be written (the file is a
    folder, the folder is read-only, the disk is full) is taken back: what the model holds is what the file holds, and
    the caller says so. Nothing is written at start-up; when a handler goes, only a file that the
    user data folder does not hold yet is written (see writeMissingFiles).

    A file that is a symbolic link (kept with the user's other configuration) is read and written
    through the link: the file it points to is replaced, the link stays (FileLinks). A link that
    leads to anything but a regular file is not written through.

    Entries are kept as the bytes read (UserDataEntries): a damaged entry (a NUL byte, broken
    UTF-8) is never offered, but stays in the file with everything after it.

    Thread: any; one lock guards everything. Listeners are told on the message thread only, and
    synchronously, about every change another handler of this process made there; a handler that
    changes something refreshes itself.
*/
class SharedUserData
{
public:
    /** The four files; the tag files carry TagVocabulary's kind numbers. */
    enum FileId
    {
        favouritesFile = 0,
        genresFile = 1,
        characteristicsFile = 2,
        stylesFile = 3
    };

    /** What an operation did. */
    enum class Change
    {
        none,      // nothing to change (already so)
        written,   // changed and written
        notWritten // the file could not be written: nothing changed, here either
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** The favourites or tags changed (another handler's change, or another process's seen
            at a refresh). Message thread. */
        virtual void userDataChanged() = 0;
    };

    SharedUserData();
    ~SharedUserData();

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** Reads again every file that changed on disk since it was last read or written. True when
        some content changed; the other listeners are told (on the message thread). */
    bool refresh (Listener* caller);

    /** The favourites entries in file order: name and bank of every clean entry, trimmed. */
    std::vector<FavouritesFile::Entry> getFavourites() const;

    /** Adds "name|bank;" unless an entry with that name and bank is there. */
    Change addFavourite (const juce::String& name, const juce::String& bank, Listener* caller);

    /** Removes the first entry with that name and bank. */
    Change removeFavourite (const juce::String& name, const juce::String& bank, Listener* caller);

    /** A tag kind's text as the preset browser uses it: "|" before each tag, damaged entries
        left out. Empty for an unknown kind. */
    juce::String getUserTags (int kind) const;

    /** Makes the kind's tags those of the text (the text the caller last read, with its edits):
        entries it no longer has are removed, entries it adds are appended; entries that other
        instances added meanwhile stay. */
    Change setUserTags (int kind, const juce::String& text, Listener* caller);

    /** Removes every tag of the kind equal to the word (exact). */
    Change removeUserTag (int kind, const juce::String& word, Listener* caller);

    /** The file a change of this file is written to: its place in the user data folder, or the
        file a link there points to. What a message about a change that was not written names. */
    juce::File getFileToWrite (FileId id) const;

    /** Writes each of the four files that the user data folder does not hold yet, with what was
        read (its fallback copy, or nothing), so that the user data folder holds all four after a
        first run. A file that is there is never touched. */
    void writeMissingFiles();

private:
    /** Identifies a file's content on disk without reading it: the file replaced (another
        inode), resized or touched (nanoseconds) reads as changed. */
    struct Stamp
    {
        juce::String path;
        bool isFile = false;
        std::uint64_t id = 0;
        std::int64_t size = 0;
        std::int64_t modifiedNs = 0;

        bool operator== (const Stamp& other) const;
    };

    struct Slot
    {
        juce::String relativePath;
        UserDataEntries entries;
        Stamp stamp;
        bool isRead = false;
        /** The file is there but could not be read (no permission): it is never written over. */
        bool isUnreadable = false;
    };

    using Edit = std::function<bool (UserDataEntries&)>;

    static Stamp stampOf (const juce::File& file);
    static juce::File userFile (const Slot& slot);
    static juce::File sourceFile (const Slot& slot);
    /** Reads the slot again when its file changed; true when the entries changed. */
    bool sync (Slot& slot);
    bool write (Slot& slot);
    Change change (FileId id, Listener* caller, const Edit& edit);
    void tellOthers (Listener* caller);
    Slot* slotOfKind (int kind);
    const Slot* slotOfKind (int kind) const;

    mutable juce::CriticalSection lock;
    std::array<Slot, 4> slots;
    juce::Array<Listener*> listeners;

    JUCE_DECLARE_NON_COPYABLE (SharedUserData)
};
