#include "plugin_core/presets/FileReplacement.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace FileReplacement
{
namespace
{
bool isReadOnly (const std::string& path, const struct stat& status)
{
    // Root may write anything: a file without a single write permission is read-only to it too.
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access (path.c_str(), W_OK) != 0;
}

bool writeAll (int descriptor, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*> (data);
    while (size > 0)
    {
        const auto count = ::write (descriptor, bytes, size);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        bytes += count;
        size -= (std::size_t)count;
    }
    return true;
}

/** A new file beside `target`, hidden, that no one else made: its descriptor and path. */
int createBeside (const std::string& target, mode_t mode, std::string& path)
{
    const auto slash = target.find_last_of ('/');
    const auto folder = target.substr (0, slash + 1);
    const auto name = target.substr (slash + 1);

    juce::Random random;
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        path = folder + "." + name + "." + juce::String::toHexString (random.nextInt64()).toStdString();
        const auto descriptor =
            ::open (path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    return -1;
}
} // namespace

Obstacle findObstacle (const juce::File& file, ReadOnlyFiles readOnly)
{
    Obstacle obstacle;
    obstacle.link = FileLinks::resolveForWriting (file);
    if (!obstacle.link.target.has_value())
    {
        obstacle.kind = Obstacle::Kind::link;
        return obstacle;
    }

    obstacle.file = *obstacle.link.target;
    const auto path = obstacle.file.getFullPathName().toStdString();
    struct stat status
    {
    };
    if (::stat (path.c_str(), &status) != 0)
        return obstacle; // a new file

    if (!S_ISREG (status.st_mode))
        obstacle.kind = Obstacle::Kind::notAFile;
    else if (readOnly == ReadOnlyFiles::keep && isReadOnly (path, status))
        obstacle.kind = Obstacle::Kind::readOnly;
    return obstacle;
}

bool replace (const juce::File& file, const void* data, std::size_t size, ReadOnlyFiles readOnly)
{
    const auto obstacle = findObstacle (file, readOnly);
    if (obstacle.kind != Obstacle::Kind::none)
        return false;

    const auto target = obstacle.file.getFullPathName().toStdString();
    struct stat old
    {
    };
    const bool existed = ::stat (target.c_str(), &old) == 0;

    // A new file gets the mode every new file of the process gets (the umask applied); the
    // replacement of an existing one starts private and takes the old one's mode once written.
    std::string temporary;
    const auto descriptor = createBeside (target, existed ? S_IRUSR | S_IWUSR : 0666, temporary);
    if (descriptor < 0)
        return false;

    bool written = writeAll (descriptor, data, size) && ::fsync (descriptor) == 0;
    if (written && existed)
    {
        // Owner and group first: a change of owner may clear the set-id bits the mode then sets.
        if (::fchown (descriptor, old.st_uid, old.st_gid) != 0)
            (void)::fchown (descriptor, (uid_t)-1, old.st_gid); // a group the user is in
        written = ::fchmod (descriptor, old.st_mode & 07777) == 0;
    }
    written = ::close (descriptor) == 0 && written;

    if (written && ::rename (temporary.c_str(), target.c_str()) == 0)
        return true;

    (void)::unlink (temporary.c_str());
    return false;
}

bool replaceWithXml (const juce::File& file, const juce::XmlElement& document, ReadOnlyFiles readOnly,
                     const juce::XmlElement::TextFormat& format)
{
    juce::MemoryOutputStream text;
    document.writeTo (text, format);
    return replace (file, text.getData(), text.getDataSize(), readOnly);
}
} // namespace FileReplacement
