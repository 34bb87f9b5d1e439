#pragma once

#include <juce_core/juce_core.h>

/** Folder listings of the preset library. Listing order is the file system's; nothing is sorted
    here. Hidden files and folders are included. Thread: any.
*/
namespace PresetFolderScanner
{
/** Deeper factory folders are not searched: installed banks are a level or two deep. */
constexpr int maxFolderDepth = 32;

/** Every preset file (regular file matching "*.Quorlin") in the folder and all its sub-folders,
    depth first in listing order. Symbolic links to folders are followed, but a folder already
    visited (by its real path) is not entered again, so link cycles end. */
juce::Array<juce::File> findPresetFilesRecursively (const juce::File& folder);

/** The preset files directly in the folder, in listing order. */
juce::Array<juce::File> findPresetFiles (const juce::File& folder);

/** The direct sub-folders of the folder, in listing order. */
juce::Array<juce::File> findSubFolders (const juce::File& folder);

/** True for a regular file, following a link to its target: a pipe or a device at a file's place
    would block a read, or never end. */
bool isRegularFile (const juce::File& file);

/** True when the folder holds no entry at all (hidden ones count). */
bool isEmptyFolder (const juce::File& folder);
} // namespace PresetFolderScanner
