#pragma once

#include "plugin_core/presets/FileReplacement.h"
#include "plugin_core/presets/PresetFileReader.h"
#include "plugin_core/presets/PresetPaths.h"

#include <juce_core/juce_core.h>

#include <optional>

/** Texts and dialog titles the preset browser's panels and the preset bar share in their alert
    panels. */
namespace BrowserMessages
{
inline const juce::String loadTitle{"Load Preset"};
inline const juce::String saveTitle{"Save Preset"};
inline const juce::String favouritesTitle{"Favourites"};
inline const juce::String tagsTitle{"Tags"};

/** Said when a chosen preset's file is gone (deleted behind the program's back). */
inline const juce::String presetGone{"The preset file is gone.\n It has been removed from the list."};

/** A path as the user knows it: below the presets folder, from its name "Presets" (the preset
    menu reveals that folder); elsewhere below the home folder, from "~". */
inline juce::String shownPath (const juce::File& file)
{
    const auto presets = PresetPaths::presetsFolderPath();
    if (file.isAChildOf (presets))
        return presets.getFileName() + "/" + file.getRelativePathFrom (presets);

    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    return file.isAChildOf (home) ? "~/" + file.getRelativePathFrom (home) : file.getFullPathName();
}

/** Why `file` could not be replaced, as the lines that end a message beginning "... could not be
    saved": what stands in its way on disk (a link in a loop or into a folder that is not there, no
    file in its place, a file made read-only), else where to look (its folder's rights, a full
    disk). Each line starts with a space, as the alert panels lay their lines out. */
inline juce::String whyNotWritten (const juce::File& file, FileReplacement::ReadOnlyFiles readOnly)
{
    using Kind = FileReplacement::Obstacle::Kind;
    using Problem = FileLinks::Resolved::Problem;

    const auto obstacle = FileReplacement::findObstacle (file, readOnly);
    const auto& link = obstacle.link;
    switch (obstacle.kind)
    {
        case Kind::link:
            if (link.problem == Problem::loop)
                return ":\n " + shownPath (link.where) + "\n is a link in a loop.";
            if (link.problem == Problem::missingFolder && link.isLink)
                return ":\n " + shownPath (link.where) + "\n is a link into a folder that is not there:\n " +
                       shownPath (link.missingFolder);
            if (link.problem == Problem::missingFolder)
                return ":\n the folder " + shownPath (link.where) + "\n is not there.";
            if (link.problem == Problem::notAFolder)
                return ":\n " + shownPath (link.where) + "\n is not a folder.";
            return ":\n " + shownPath (link.where) +
                   (link.isLink ? "\n is a link that cannot be followed (" : "\n cannot be reached (") +
                   link.reason + ").";
        case Kind::notAFile:
            return ":\n " + shownPath (obstacle.file) + "\n is not a file.";
        case Kind::readOnly:
            return ":\n " + shownPath (obstacle.file) + "\n is read-only.";
        case Kind::none:
        default:
            break;
    }

    const auto folder =
        obstacle.file != juce::File() ? obstacle.file.getParentDirectory() : file.getParentDirectory();
    return ". Please check that\n " + shownPath (folder) + "\n can be written and the disk is not full.";
}

/** Said when a preset could not be written to `file` (where the preset of that name and bank is
    written; none when its names cannot be a file): nothing was saved. */
inline juce::String presetNotSaved (const std::optional<juce::File>& file)
{
    if (!file.has_value())
        return "The preset could not be saved:\n its name cannot be a file name.";
    return "The preset could not be saved" + whyNotWritten (*file, FileReplacement::ReadOnlyFiles::keep);
}

/** Said when a change to the favourites or the tags (`what`) could not be written to `file`
    (the handler's getFavouritesFile or getTagFile): nothing changed. */
inline juce::String userDataNotWritten (const juce::String& what, const juce::File& file)
{
    return "The change to the " + what + "\n could not be saved" +
           whyNotWritten (file, FileReplacement::ReadOnlyFiles::replace);
}

/** What is wrong with a preset file that could not be loaded, as the end of a sentence about it. */
inline juce::String whatIsWrong (PresetFileReader::Problem problem)
{
    switch (problem)
    {
        case PresetFileReader::Problem::missing:
            return "is gone";
        case PresetFileReader::Problem::unreadable:
            return "cannot be read";
        case PresetFileReader::Problem::tooLarge:
            return "is too large to be a preset";
        case PresetFileReader::Problem::notAPreset:
        case PresetFileReader::Problem::none:
        default:
            return "is damaged or not a preset";
    }
}

/** Said when a chosen preset's file is no preset, or gone: nothing of it was loaded. A gone
    file of the current preset stays listed (saving writes it again), so the text promises only
    what holds either way. */
inline juce::String presetRefused (PresetFileReader::Problem problem)
{
    return "The preset file " + whatIsWrong (problem) + ".\n The current preset stays loaded.";
}

/** Said once when the preset bar's arrows met presets that cannot be loaded, naming each of them
    (past kNamesShown, the first ones and how many more): `loadedBeyond` when the step went on to
    one that loaded, else the current preset stayed. */
inline juce::String presetsSkipped (const juce::StringArray& names, PresetFileReader::Problem firstProblem,
                                    bool loadedBeyond)
{
    constexpr int kNamesShown = 3;

    juce::String why;
    if (names.size() == 1)
    {
        why = names[0].quoted() + " " + whatIsWrong (firstProblem) + ".";
    }
    else
    {
        const auto shown =
            juce::jmin (names.size(), names.size() > kNamesShown ? kNamesShown - 1 : kNamesShown);
        juce::StringArray quoted;
        for (int i = 0; i < shown; ++i)
            quoted.add (names[i].quoted());
        const auto rest = names.size() - shown;
        why = rest > 0
                  ? quoted.joinIntoString (", ") + "\n and " + juce::String (rest) + " more cannot be loaded."
                  : quoted.joinIntoString (", ", 0, shown - 1) + "\n and " + quoted[shown - 1] +
                        " cannot be loaded.";
    }

    if (!loadedBeyond)
        return why + "\n The current preset stays loaded.";

    return why + (names.size() > 1 ? "\n They were skipped." : "\n It was skipped.");
}
} // namespace BrowserMessages
