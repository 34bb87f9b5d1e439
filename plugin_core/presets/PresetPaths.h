#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** The one place that turns preset and bank names into files, and that decides whether a name
    may reach the file system at all.

    User presets live in bank folders directly below the presets folder; a bank name and a preset
    name come from the user (the save form), from other programs' files (favourites, scans) or from
    host state, so every operation that writes or deletes below the presets folder resolves its
    target here first and refuses anything that would leave that folder: "..", "/", a leading
    "~" (the framework reads it as the home folder), control characters, or a symbolic link
    standing where a bank folder or preset file is expected.

    The preset handler, the processor's preset writer and the preset browser all call these.
    Thread: any (only the folder creation of getPresetsFolder touches the disk).
*/
namespace PresetPaths
{
/** The extension of every preset file, with its dot. */
inline const char* const presetExtension = ".Quorlin";

/** `parent`'s child folder `name` (one level, never a path), created when it is not a folder
    yet; a failure to create it is not reported. */
juce::File childFolderCreated (const juce::File& parent, const juce::String& name);

/** Where the per-user presets folder is (user documents, "Kestrovan", "Quorlin", "Resources",
    "Presets"), nothing made. */
juce::File presetsFolderPath();

/** The per-user presets folder: user documents, "Kestrovan", "Quorlin", "Resources", "Presets".
    Every level that is not an existing folder is created, on every call, so a folder removed
    while the program runs comes back; failures are not reported. */
juce::File getPresetsFolder();

/** True for one plain, non-empty file or folder name: not "." or "..", no "/" or "\\", no
    control character, not starting with "~", not only white space. */
bool isPlainName (const juce::String& name);

/** A bank name is either empty (the presets folder itself, used for factory presets and for
    saving without a bank) or a plain name. */
bool isValidBankName (const juce::String& bank);

/** A preset name must be a plain name (it becomes the file name before the extension). */
bool isValidPresetName (const juce::String& name);

/** The names a new preset may get: valid ones without ";" or "|", which would make an entry
    of the favourites file that cannot be read back. Existing presets with such names stay
    usable (they cannot become favourites). */
bool isValidNewPresetName (const juce::String& name);
bool isValidNewBankName (const juce::String& bank);

/** The bank's folder: the presets folder itself for an empty bank, else its direct child of that
    name. Empty when the name is not valid or a symbolic link stands at that place. The folder
    need not exist. */
std::optional<juce::File> getBankFolder (const juce::String& bank);

/** The preset's file: name plus extension, directly in the bank's folder. Empty when either name
    is not valid, or a symbolic link stands at the bank folder's or the file's place. The file
    need not exist. */
std::optional<juce::File> getPresetFile (const juce::String& name, const juce::String& bank);

/** Where a preset of that name and bank is written: name plus extension, in the bank's folder
    directly below the presets folder. Unlike getPresetFile, a bank folder or preset file that is a
    symbolic link the user made there (a bank kept on another disk) is no reason to refuse: the
    writer follows it to the file it leads to, as it follows a presets folder that is a link. The
    names themselves still cannot lead anywhere else. Empty when either name is not valid. */
std::optional<juce::File> getPresetFileToWrite (const juce::String& name, const juce::String& bank);

/** True when the file is exactly where getPresetFile would put a preset of that name and bank
    (for callers that hold a full path and want to write or delete it). */
bool isPresetFileOf (const juce::File& file, const juce::String& name, const juce::String& bank);
} // namespace PresetPaths
