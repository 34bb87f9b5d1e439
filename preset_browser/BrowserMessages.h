#pragma once

#include "plugin_core/presets/PresetFileReader.h"

#include <juce_core/juce_core.h>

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

/** Said when a preset could not be written (a read-only bank folder, a full disk). */
inline const juce::String saveFailed{
    "The preset could not be saved.\n Please check that the presets folder is writable."};

/** A path as the user knows it: below the home folder, from "~". */
inline juce::String shownPath (const juce::File& file)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    return file.isAChildOf (home) ? "~/" + file.getRelativePathFrom (home) : file.getFullPathName();
}

/** Said when a change to the favourites or the tags (`what`) could not be written to `file`
    (the handler's getFavouritesFile or getTagFile): nothing changed. */
inline juce::String userDataNotWritten (const juce::String& what, const juce::File& file)
{
    const auto head = "The change to the " + what + "\n could not be saved";
    if (file.exists() && !file.existsAsFile())
        return head + ":\n " + shownPath (file) + "\n is not a file.";
    return head + ". Please check that\n " + shownPath (file.getParentDirectory()) +
           "\n can be written and the disk is not full.";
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

/** Said once when the preset bar's arrows met presets that cannot be loaded, naming the first
    of them: `loadedBeyond` when the step went on to one that loaded, else the current preset
    stayed. */
inline juce::String presetsSkipped (const juce::StringArray& names, PresetFileReader::Problem firstProblem,
                                    bool loadedBeyond)
{
    const auto why = names.size() > 1 ? names[0].quoted() + " and " + juce::String (names.size() - 1) +
                                            " more cannot be loaded."
                                      : names[0].quoted() + " " + whatIsWrong (firstProblem) + ".";

    if (!loadedBeyond)
        return why + "\n The current preset stays loaded.";

    return why + (names.size() > 1 ? "\n They were skipped." : "\n It was skipped.");
}
} // namespace BrowserMessages
