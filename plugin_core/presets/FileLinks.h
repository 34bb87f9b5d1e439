#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** Writing the user's own files (favourites, tags, the standalone settings) where a symbolic link
    points. Such a file is written whole beside itself and then renamed over the old one; a
    rename over a link would replace the link by a plain file, and the file the user keeps with
    the rest of their configuration would silently stop being used. Thread: any.
*/
namespace FileLinks
{
/** The system's own limit on links followed in one path (MAXSYMLINKS). */
constexpr int kMaxLinks = 40;

/** The file a write to `file` must replace: `file` itself when it is no link, otherwise the end
    of its chain of links (a relative link read from the folder it lies in, as the system reads
    it). A link to nothing yields the file it names, which the write then creates in that
    (existing) folder. The result names its folder by its real path, so a temporary file made
    beside it can be renamed over it.

    None when the chain cannot be followed to a folder that exists: a loop, more than kMaxLinks
    links, a link that cannot be read or that names a folder (ends with "/"), or a folder on the
    way that is missing or cannot be searched. What the result is (a regular file, a folder, a
    pipe) is for the caller to check. */
std::optional<juce::File> targetForWriting (const juce::File& file);
} // namespace FileLinks
