#pragma once

#include "plugin_core/presets/FileLinks.h"

#include <juce_core/juce_core.h>

/** Replacing one of the user's files (favourites, tags, presets, the standalone settings) as a
    whole: the new content is written beside the file and renamed over it, so a crash or a full
    disk leaves the old file whole and another program reading it sees the old or the new one.

    The replacement keeps what the user set on the file it replaces: its mode (a private 0600
    file stays private, a 0660 file shared with a group stays writable by the group) and its
    group (and owner) where the process may set them. A new file gets the mode any new file
    of the process gets. Through a symbolic link, the file the link leads to is replaced and the
    link stays (FileLinks). Only a regular file (or none yet) is replaced: not a folder in the
    file's place, not a pipe. Thread: any.
*/
namespace FileReplacement
{
/** What keeps a file from being replaced, found on disk before anything is written. */
struct Obstacle
{
    enum class Kind
    {
        none,
        link,     // a link that leads nowhere a file can be written (see `link`)
        notAFile, // a folder, a pipe or a device where the file should be
        readOnly  // a file the user made read-only (only when asked to keep those)
    };

    Kind kind = Kind::none;
    /** Where the write would go, or why it cannot go anywhere. */
    FileLinks::Resolved link;
    /** notAFile, readOnly: the file itself (a link's target). */
    juce::File file;
};

/** Whether a file the user made read-only is replaced all the same (its mode kept) or left. */
enum class ReadOnlyFiles
{
    replace,
    keep
};

/** What stands in the way of replacing `file`; Kind::none when nothing is known to. A file is
    read-only when it has no write permission for anyone, or the process may not write it. */
Obstacle findObstacle (const juce::File& file, ReadOnlyFiles readOnly);

/** Replaces `file` (through links) by the bytes; false when nothing was replaced: an obstacle,
    a folder that cannot be written, a full disk. */
bool replace (const juce::File& file, const void* data, std::size_t size, ReadOnlyFiles readOnly);

/** The document written as the framework writes XML files (its default format unless another is
    given), replacing `file` as replace() does. */
bool replaceWithXml (const juce::File& file, const juce::XmlElement& document, ReadOnlyFiles readOnly,
                     const juce::XmlElement::TextFormat& format = {});
} // namespace FileReplacement
