#include "standalone/SettingsFileGuard.h"

#include "plugin_core/presets/FileReplacement.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace SettingsFileGuard
{
namespace
{
// The framework's own names in its XML settings format.
const char* const kFileTag = "PROPERTIES";
const char* const kValueTag = "VALUE";
const char* const kNameAttribute = "name";

/** What lies at the settings path, found on one open descriptor: the kind checked and the bytes
    read belong to the same file, whatever happens to the path meanwhile. */
struct Found
{
    enum class Kind
    {
        nothing,    // no file (nor a link to one)
        unreadable, // there, but cannot be opened or read
        notRegular, // a named pipe, a folder, a device...
        tooLarge,
        regular
    };

    Kind kind = Kind::nothing;
    juce::String what; // unreadable: why; notRegular: what it is
    juce::int64 size = 0;
    juce::MemoryBlock bytes; // regular: the whole file
};

juce::String describeKind (mode_t mode)
{
    if (S_ISFIFO (mode))
        return "a named pipe";
    if (S_ISDIR (mode))
        return "a folder";
    if (S_ISCHR (mode) || S_ISBLK (mode))
        return "a device";
    if (S_ISSOCK (mode))
        return "a socket";
    return "a special file";
}

/** The whole file, read until its end or until it is larger than `maximumBytes`. */
Found readFrom (int descriptor, const struct stat& status, juce::int64 maximumBytes)
{
    Found found;
    found.size = status.st_size;
    if (found.size > maximumBytes)
    {
        found.kind = Found::Kind::tooLarge;
        return found;
    }

    // Read on past the size fstat gave: the file may have grown since.
    char chunk[16384];
    for (;;)
    {
        const auto count = ::read (descriptor, chunk, sizeof (chunk));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
        {
            found.kind = Found::Kind::unreadable;
            found.what = std::strerror (errno);
            return found;
        }
        if (count == 0)
            break;

        found.bytes.append (chunk, (size_t)count);
        found.size = (juce::int64)found.bytes.getSize();
        if (found.size > maximumBytes)
        {
            found.kind = Found::Kind::tooLarge;
            return found;
        }
    }

    found.kind = Found::Kind::regular;
    return found;
}

Found examine (const juce::File& file, juce::int64 maximumBytes)
{
    // Opened without waiting and only then looked at: an ordinary open of a named pipe waits for
    // a writer that never comes (before any window, deaf to SIGTERM), and a look at the path
    // before opening it could see another file than the one opened. No terminal device becomes
    // the program's controlling terminal either. A symbolic link is followed: the folder is the
    // user's own, so a link there is the user's choice (a settings file kept with other
    // configuration), and what it points to is checked like the file itself.
    const int descriptor =
        ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
    {
        Found found;
        found.kind = errno == ENOENT ? Found::Kind::nothing : Found::Kind::unreadable;
        found.what = std::strerror (errno);
        return found;
    }

    struct stat status
    {
    };
    Found found;
    if (::fstat (descriptor, &status) != 0)
    {
        found.kind = Found::Kind::unreadable;
        found.what = std::strerror (errno);
    }
    else if (!S_ISREG (status.st_mode))
    {
        found.kind = Found::Kind::notRegular;
        found.what = describeKind (status.st_mode);
    }
    else
        found = readFrom (descriptor, status, maximumBytes);

    ::close (descriptor);
    return found;
}

Outcome setAside (const juce::File& file, const juce::String& suffix, const juce::String& what)
{
    const auto aside =
        file.getParentDirectory().getNonexistentChildFile (file.getFileName() + "." + suffix, {}, true);

    // A plain rename, for any kind of file: the framework's move copies where renaming fails,
    // and copying a named pipe would wait on it.
    if (std::rename (file.getFullPathName().toRawUTF8(), aside.getFullPathName().toRawUTF8()) == 0)
        return told (file, true, what,
                     "It was set aside as " + aside.getFileName() +
                         " and the program starts with its default settings.");

    return told (file, false, what + " and could not be set aside",
                 "The program runs without its settings this time.");
}
} // namespace

Outcome told (const juce::File& file, bool mayBeOpened, const juce::String& problem,
              const juce::String& consequence)
{
    return {mayBeOpened, "the settings file " + file.getFullPathName() + " " + problem + ". " + consequence,
            problem, consequence};
}

Outcome prepare (const juce::File& file, const juce::StringArray& keysInUse, juce::int64 maximumBytes)
{
    const auto found = examine (file, maximumBytes);
    switch (found.kind)
    {
        case Found::Kind::nothing:
            return {};
        case Found::Kind::unreadable:
            return setAside (file, "unreadable", "cannot be read (" + found.what + ")");
        case Found::Kind::notRegular:
            return setAside (file, "not-a-file", "is " + found.what + " rather than an ordinary file");
        case Found::Kind::tooLarge:
            return setAside (file, "too-large",
                             "is " + juce::File::descriptionOfSizeInBytes (found.size) +
                                 ", larger than any settings file of this program (at most " +
                                 juce::File::descriptionOfSizeInBytes (maximumBytes) + ")");
        case Found::Kind::regular:
            break;
    }

    if (found.bytes.isEmpty())
        return {};

    const auto document = juce::parseXMLIfTagMatches (
        juce::String::createStringFromData (found.bytes.getData(), (int)found.bytes.getSize()), kFileTag);
    if (document == nullptr)
        return setAside (file, "unreadable", "is not a settings file this program can read");

    std::map<juce::String, const juce::XmlElement*> lastOfKey;
    bool isAlreadyTrim = true;
    for (const auto* entry : document->getChildIterator())
    {
        const auto name = entry->getStringAttribute (kNameAttribute);
        if (!entry->hasTagName (kValueTag) || !keysInUse.contains (name))
        {
            isAlreadyTrim = false;
            continue;
        }
        const bool isFirstOfKey = lastOfKey.insert_or_assign (name, entry).second;
        isAlreadyTrim = isAlreadyTrim && isFirstOfKey;
    }

    if (isAlreadyTrim)
        return {};

    // The kept entries in the order the file has them; at most one per key in use.
    juce::XmlElement trimmed (kFileTag);
    for (const auto* entry : document->getChildIterator())
        if (const auto kept = lastOfKey.find (entry->getStringAttribute (kNameAttribute));
            kept != lastOfKey.end() && kept->second == entry)
            trimmed.addChildElement (new juce::XmlElement (*entry));

    // As the program writes its settings (a temporary file moved into place, the mode kept);
    // through a link, into the file it points to, so the link stays.
    if (FileReplacement::replaceWithXml (file, trimmed, FileReplacement::ReadOnlyFiles::replace))
        return {};

    return told (file, false,
                 "holds entries this program does not use and could not be rewritten without them",
                 "The program runs without its settings this time.");
}
} // namespace SettingsFileGuard
