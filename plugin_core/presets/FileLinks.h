#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** Writing the user's own files (favourites, tags, presets, the standalone settings) where a
    symbolic link points. Such a file is written whole beside itself and then renamed over the old
    one; a rename over a link would replace the link by a plain file, and the file the user keeps
    with the rest of their configuration would silently stop being used. Thread: any.
*/
namespace FileLinks
{
/** The system's own limit on links followed in one path (MAXSYMLINKS). */
constexpr int kMaxLinks = 40;

/** Where a write to a file must go, or why it cannot go anywhere. */
struct Resolved
{
    enum class Problem
    {
        none,
        loop,          // links that lead round in a circle (or more than kMaxLinks of them)
        missingFolder, // a folder on the way is not there (through a link: a drive not mounted)
        notAFolder,    // a file stands where a folder on the way should be
        other          // a link that names a folder, cannot be read, a folder that cannot be searched
    };

    /** The file to replace; none when there is a problem. */
    std::optional<juce::File> target;
    Problem problem = Problem::none;
    /** With a problem: the link at fault (the file itself, or a folder on its way that is a
        link), or, with no link involved, the folder that is missing (notAFolder: the file in
        its place). */
    juce::File where;
    /** With missingFolder: the folder that is not there, as the link names it. */
    juce::File missingFolder;
    /** With other: the system's words. */
    juce::String reason;

    /** Whether `where` is a link (not a plain folder that is missing). */
    bool isLink = false;
};

/** The file a write to `file` must replace: `file` itself when it is no link, otherwise the end
    of its chain of links (a relative link read from the folder it lies in, as the system reads
    it). A link to nothing yields the file it names, which the write then creates in that
    (existing) folder. The result names its folder by its real path, so a temporary file made
    beside it can be renamed over it; folders on the way that are links (a bank kept on another
    disk) are followed too.

    No target when the chain cannot be followed to a folder that exists: a loop, more than
    kMaxLinks links, a link that cannot be read or that names a folder (ends with "/"), or a
    folder on the way that is missing or cannot be searched; the problem says which. What the
    target is (a regular file, a folder, a pipe) is for the caller to check. */
Resolved resolveForWriting (const juce::File& file);

/** resolveForWriting's target alone. */
std::optional<juce::File> targetForWriting (const juce::File& file);
} // namespace FileLinks
