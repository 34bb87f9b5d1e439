/*
 * Lists preset files and sub-folders without letting the framework recurse or follow links itself:
 * listChildren gives one level, and collectRecursively walks deeper on its own. A set of resolved
 * paths, shared across the whole walk, makes sure a folder reached twice (through links or a
 * cycle) is entered only once. A child counts as a preset only when its name ends with the preset
 * extension and it is a regular file once links are followed.
 */
#include "plugin_core/presets/PresetFolderScanner.h"

#include "plugin_core/presets/PresetPaths.h"

#include <filesystem>
#include <set>
#include <string>

namespace PresetFolderScanner
{
namespace
{
/** The folder's real path (links resolved), or empty when it cannot be resolved. */
std::string realPathOf (const juce::File& folder)
{
    std::error_code error;
    // canonical resolves every link and relative step and fails when the folder does not exist;
    // the error_code overload reports that failure instead of throwing.
    auto path = std::filesystem::canonical (folder.getFullPathName().toStdString(), error);
    return error ? std::string() : path.string();
}

juce::Array<juce::File> listChildren (const juce::File& folder, int whatToFind)
{
    if (!folder.isDirectory())
        return {};

    // No recursion and no symlink following by the framework: recursion is ours.
    return folder.findChildFiles (whatToFind, false, "*", juce::File::FollowSymlinks::no);
}

bool isPresetFileName (const juce::File& file)
{
    return file.getFileName().endsWith (PresetPaths::presetExtension);
}

void collectRecursively (const juce::File& folder, int depth, std::set<std::string>& visited,
                         juce::Array<juce::File>& found)
{
    const auto realPath = realPathOf (folder);

    // The short-circuit order records the real path before the depth test, so a folder first met
    // too deep is still marked visited. Depth 0 is the starting folder, so levels 0 through
    // maxFolderDepth are listed.
    if (realPath.empty() || !visited.insert (realPath).second || depth > maxFolderDepth)
        return;

    for (const auto& child : listChildren (folder, juce::File::findFilesAndDirectories))
    {
        // isDirectory follows a link, so a link to a folder recurses here, and only the visited
        // set stops a cycle.
        if (child.isDirectory())
            collectRecursively (child, depth + 1, visited, found);
        else if (isPresetFileName (child) && isRegularFile (child))
            found.add (child);
    }
}
} // namespace

juce::Array<juce::File> findPresetFilesRecursively (const juce::File& folder)
{
    juce::Array<juce::File> found;
    std::set<std::string> visited;
    collectRecursively (folder, 0, visited, found);
    return found;
}

juce::Array<juce::File> findPresetFiles (const juce::File& folder)
{
    juce::Array<juce::File> found;

    for (const auto& child : listChildren (folder, juce::File::findFiles))
        if (isPresetFileName (child) && isRegularFile (child))
            found.add (child);

    return found;
}

juce::Array<juce::File> findSubFolders (const juce::File& folder)
{
    return listChildren (folder, juce::File::findDirectories);
}

bool isRegularFile (const juce::File& file)
{
    std::error_code error;
    return std::filesystem::is_regular_file (file.getFullPathName().toStdString(), error) && !error;
}

bool isEmptyFolder (const juce::File& folder)
{
    return folder.isDirectory() &&
           folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*") == 0;
}
} // namespace PresetFolderScanner
