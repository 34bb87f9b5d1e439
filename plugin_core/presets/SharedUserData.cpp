#include "plugin_core/presets/SharedUserData.h"

#include "plugin_core/presets/FileLinks.h"
#include "plugin_core/presets/FileReplacement.h"
#include "plugin_core/presets/PresetFolderScanner.h"
#include "plugin_core/presets/ResourceLocator.h"
#include "plugin_core/presets/TagVocabulary.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace
{
/** Another process holds the lock only while it reads and writes one small file; past this it is
    stuck, and the change goes ahead without it. */
constexpr juce::uint32 kUserDataLockTimeoutMs = 1000;
constexpr int kUserDataLockPollMs = 5;

/** Held while a file is read and written again; the program's other processes of the same user
    take it too. The lock file lives in the user's own data folder, never in a temporary folder
    that every user shares, where another user's file of the same name could block the lock or
    stand in for it. */
class HeldUserDataLock
{
public:
    HeldUserDataLock()
    {
        const auto file = ResourceLocator::getInstance().getUserDataFolder().getChildFile (".user-data.lock");
        descriptor = ::open (file.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW,
                             S_IRUSR | S_IWUSR);
        if (descriptor < 0)
            return;

        const auto deadline = juce::Time::getMillisecondCounter() + kUserDataLockTimeoutMs;
        while (::flock (descriptor, LOCK_EX | LOCK_NB) != 0)
        {
            const bool mayWait = errno == EWOULDBLOCK || errno == EINTR;
            if (!mayWait || juce::Time::getMillisecondCounter() >= deadline)
                break;
            juce::Thread::sleep (kUserDataLockPollMs);
        }
    }

    ~HeldUserDataLock()
    {
        if (descriptor >= 0)
            ::close (descriptor); // releases the lock
    }

private:
    int descriptor = -1;

    JUCE_DECLARE_NON_COPYABLE (HeldUserDataLock)
};

bool sameTag (const std::string& entry, const juce::String& word)
{
    return UserDataEntries::isClean (entry) && UserDataEntries::decode (entry) == word;
}

bool isFavouriteEntry (const std::string& entry, const juce::String& name, const juce::String& bank)
{
    if (!UserDataEntries::isClean (entry))
        return false;

    const auto parsed = FavouritesFile::parseEntry (UserDataEntries::decode (entry));
    return parsed.name == name && parsed.bank == bank;
}

/** The clean entries as text, in order. */
juce::StringArray cleanTags (const UserDataEntries& list)
{
    juce::StringArray tags;
    for (const auto& entry : list.entries)
        if (UserDataEntries::isClean (entry))
            tags.add (UserDataEntries::decode (entry));
    return tags;
}
} // namespace

bool SharedUserData::Stamp::operator== (const Stamp& other) const
{
    return path == other.path && isFile == other.isFile && id == other.id && size == other.size &&
           modifiedNs == other.modifiedNs;
}

SharedUserData::SharedUserData()
{
    slots[favouritesFile].relativePath = "Presets/Favorites";
    slots[favouritesFile].entries.layout = UserDataEntries::Layout::terminated;

    for (auto id : {genresFile, characteristicsFile, stylesFile})
    {
        slots[(size_t)id].relativePath = "Presets/UserStyles/" + TagVocabulary::fileNameOfKind (id);
        slots[(size_t)id].entries.layout = UserDataEntries::Layout::prefixed;
    }
}

SharedUserData::~SharedUserData() = default;

void SharedUserData::addListener (Listener* listener)
{
    const juce::ScopedLock sl (lock);
    listeners.addIfNotAlreadyThere (listener);
}

void SharedUserData::removeListener (Listener* listener)
{
    const juce::ScopedLock sl (lock);
    listeners.removeFirstMatchingValue (listener);
}

//==============================================================================
SharedUserData::Stamp SharedUserData::stampOf (const juce::File& file)
{
    Stamp stamp;
    stamp.path = file.getFullPathName();
    stamp.isFile = PresetFolderScanner::isRegularFile (file);

    if (stamp.isFile)
    {
        std::error_code error;
        const auto path = stamp.path.toStdString();
        stamp.id = file.getFileIdentifier();
        stamp.size = (std::int64_t)std::filesystem::file_size (path, error);
        const auto written = std::filesystem::last_write_time (path, error);
        stamp.modifiedNs =
            (std::int64_t)std::chrono::duration_cast<std::chrono::nanoseconds> (written.time_since_epoch())
                .count();
    }

    return stamp;
}

juce::File SharedUserData::userFile (const Slot& slot)
{
    return ResourceLocator::getInstance().getUserDataFolder().getChildFile (slot.relativePath);
}

juce::File SharedUserData::sourceFile (const Slot& slot)
{
    const auto user = userFile (slot);
    if (user.existsAsFile())
        return user;

    return ResourceLocator::getInstance().getResourcesFolder().getChildFile (slot.relativePath);
}

bool SharedUserData::sync (Slot& slot)
{
    const auto source = sourceFile (slot);
    const auto stamp = stampOf (source);

    if (slot.isRead && stamp == slot.stamp)
        return false;

    juce::MemoryBlock bytes;
    slot.isUnreadable = stamp.isFile && !source.loadFileAsData (bytes);
    if (slot.isUnreadable)
        return false;

    auto read = UserDataEntries::fromBytes (slot.entries.layout, bytes.getData(), bytes.getSize());
    const bool changed = read.head != slot.entries.head || read.entries != slot.entries.entries;

    slot.entries = std::move (read);
    slot.stamp = stamp;
    slot.isRead = true;
    return changed;
}

juce::File SharedUserData::getFileToWrite (FileId id) const
{
    const auto file = userFile (slots[(size_t)id]);
    return FileLinks::targetForWriting (file).value_or (file);
}

bool SharedUserData::write (Slot& slot)
{
    const auto file = userFile (slot);
    // Only the user data folder's own folders are made; never those a link leads to.
    (void)file.getParentDirectory().createDirectory();

    // Written beside the file and then put in its place, so a crash or a full disk leaves the old
    // file whole; through a link, the file it points to is replaced and the link stays; the
    // replaced file's mode and group stay. Nothing but a regular file (or none yet) is replaced:
    // not a folder in the file's place, not a pipe.
    const auto bytes = slot.entries.toBytes();
    if (!FileReplacement::replace (file, bytes.data(), bytes.size(), FileReplacement::ReadOnlyFiles::replace))
        return false;

    slot.stamp = stampOf (file);
    return true;
}

SharedUserData::Change SharedUserData::change (FileId id, Listener* caller, const Edit& edit)
{
    const juce::ScopedLock sl (lock);
    auto& slot = slots[(size_t)id];
    bool readChanges = false;
    auto result = Change::none;

    {
        const HeldUserDataLock shared;
        readChanges = sync (slot);

        // A change that does not reach the file is taken back, so nothing shows what the next
        // start will not find. A file that is there but cannot be read is never replaced by what
        // this process holds.
        auto unchanged = slot.entries;
        if (edit (slot.entries))
        {
            result = !slot.isUnreadable && write (slot) ? Change::written : Change::notWritten;
            if (result == Change::notWritten)
                slot.entries = std::move (unchanged);
        }
    }

    if (readChanges || result == Change::written)
        tellOthers (caller);

    return result;
}

void SharedUserData::tellOthers (Listener* caller)
{
    // Handlers live on the message thread; one that is built or destroyed on a host's thread
    // catches up at its next refresh.
    if (!juce::MessageManager::existsAndIsCurrentThread())
        return;

    for (auto* listener : listeners)
        if (listener != caller)
            listener->userDataChanged();
}

bool SharedUserData::refresh (Listener* caller)
{
    const juce::ScopedLock sl (lock);

    bool changed = false;
    for (auto& slot : slots)
        changed = sync (slot) || changed;

    if (changed)
        tellOthers (caller);

    return changed;
}

void SharedUserData::writeMissingFiles()
{
    const juce::ScopedLock sl (lock);

    const HeldUserDataLock shared;

    for (auto& slot : slots)
        if (!userFile (slot).exists())
            (void)write (slot);
}

//==============================================================================
std::vector<FavouritesFile::Entry> SharedUserData::getFavourites() const
{
    const juce::ScopedLock sl (lock);
    const auto& entries = slots[favouritesFile].entries.entries;

    std::vector<FavouritesFile::Entry> favourites;
    favourites.reserve (entries.size());

    for (const auto& entry : entries)
        if (UserDataEntries::isClean (entry))
            favourites.push_back (FavouritesFile::parseEntry (UserDataEntries::decode (entry)));

    return favourites;
}

SharedUserData::Change SharedUserData::addFavourite (const juce::String& name, const juce::String& bank,
                                                     Listener* caller)
{
    return change (favouritesFile, caller,
                   [&] (UserDataEntries& list)
                   {
                       for (const auto& entry : list.entries)
                           if (isFavouriteEntry (entry, name, bank))
                               return false;

                       auto stored = UserDataEntries::encode (FavouritesFile::formatEntry (name, bank));
                       stored.pop_back(); // the list adds the ";" itself
                       list.entries.push_back (std::move (stored));
                       return true;
                   });
}

SharedUserData::Change SharedUserData::removeFavourite (const juce::String& name, const juce::String& bank,
                                                        Listener* caller)
{
    return change (favouritesFile, caller,
                   [&] (UserDataEntries& list)
                   {
                       for (auto it = list.entries.begin(); it != list.entries.end(); ++it)
                       {
                           if (isFavouriteEntry (*it, name, bank))
                           {
                               list.entries.erase (it);
                               return true;
                           }
                       }
                       return false;
                   });
}

//==============================================================================
SharedUserData::Slot* SharedUserData::slotOfKind (int kind)
{
    return kind >= genresFile && kind <= stylesFile ? &slots[(size_t)kind] : nullptr;
}

const SharedUserData::Slot* SharedUserData::slotOfKind (int kind) const
{
    return kind >= genresFile && kind <= stylesFile ? &slots[(size_t)kind] : nullptr;
}

juce::String SharedUserData::getUserTags (int kind) const
{
    const juce::ScopedLock sl (lock);
    const auto* slot = slotOfKind (kind);
    if (slot == nullptr)
        return {};

    auto text = UserDataEntries::decode (slot->entries.head);
    for (const auto& tag : cleanTags (slot->entries))
        text << "|" << tag;
    return text;
}

SharedUserData::Change SharedUserData::setUserTags (int kind, const juce::String& text, Listener* caller)
{
    const juce::ScopedLock sl (lock);
    const auto* slot = slotOfKind (kind);
    if (slot == nullptr)
        return Change::none;

    // What the caller changed, against what it could have read: applied to the file as it is
    // now, so tags another process added meanwhile are not taken away.
    const auto before = cleanTags (slot->entries);
    const auto beforeHead = slot->entries.head;
    const auto wanted = UserDataEntries::fromBytes (UserDataEntries::Layout::prefixed, text.toRawUTF8(),
                                                    text.getNumBytesAsUTF8());
    const auto after = cleanTags (wanted);

    return change ((FileId)kind, caller,
                   [&] (UserDataEntries& list)
                   {
                       bool changed = false;

                       if (wanted.head != beforeHead && UserDataEntries::isClean (wanted.head))
                       {
                           list.head = UserDataEntries::encode (UserDataEntries::decode (wanted.head));
                           changed = true;
                       }

                       for (const auto& gone : before)
                       {
                           if (after.contains (gone))
                               continue;

                           const auto count = list.entries.size();
                           list.entries.erase (std::remove_if (list.entries.begin(), list.entries.end(),
                                                               [&gone] (const std::string& entry)
                                                               { return sameTag (entry, gone); }),
                                               list.entries.end());
                           changed = changed || list.entries.size() != count;
                       }

                       auto present = cleanTags (list);
                       for (const auto& added : after)
                       {
                           if (before.contains (added) || present.contains (added))
                               continue;

                           list.entries.push_back (UserDataEntries::encode (added));
                           present.add (added);
                           changed = true;
                       }

                       return changed;
                   });
}

SharedUserData::Change SharedUserData::removeUserTag (int kind, const juce::String& word, Listener* caller)
{
    if (slotOfKind (kind) == nullptr)
        return Change::none;

    return change ((FileId)kind, caller,
                   [&word] (UserDataEntries& list)
                   {
                       const auto count = list.entries.size();
                       list.entries.erase (std::remove_if (list.entries.begin(), list.entries.end(),
                                                           [&word] (const std::string& entry)
                                                           { return sameTag (entry, word); }),
                                           list.entries.end());
                       return list.entries.size() != count;
                   });
}
