/*
 * Turns bank and preset names into files below a per-user presets folder, built from four fixed
 * levels under the user documents folder. Every name passes isPlainName first, so no separator,
 * dot entry or leading tilde can lead out of that folder. getBankFolder and getPresetFile also
 * refuse a symbolic link in the target's place, while getPresetFileToWrite checks names only.
 * isPresetFileOf compares a held path against getPresetFile's answer.
 */
#include "plugin_core/presets/PresetPaths.h"

#include "plugin_core/presets/FavouritesFile.h"

namespace PresetPaths
{
namespace
{
bool hasControlCharacter (const juce::String& name)
{
    for (auto p = name.getCharPointer(); !p.isEmpty(); ++p)
    {
        const auto c = *p;
        // Values below 0x20 are the C0 control characters, tab and newline included, and 0x7f is
        // delete.
        if (c < 0x20 || c == 0x7f)
            return true;
    }
    return false;
}
} // namespace

juce::File childFolderCreated (const juce::File& parent, const juce::String& name)
{
    auto child = parent.getChildFile (name);

    if (!child.isDirectory())
        (void)child.createDirectory();

    return child;
}

namespace
{
// The maker and product folder names are fixed here on purpose: the presets folder does not
// depend on what a processor wrote into the resource locator.
constexpr const char* kPresetsFolderLevels[] = {"Kestrovan", "Quorlin", "Resources", "Presets"};
} // namespace

juce::File presetsFolderPath()
{
    auto folder = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    for (auto* level : kPresetsFolderLevels)
        folder = folder.getChildFile (level);
    return folder;
}

juce::File getPresetsFolder()
{
    auto folder = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    // Each level goes through childFolderCreated, so every call makes missing levels top-down;
    // presetsFolderPath walks the same levels without touching the disk.
    for (auto* level : kPresetsFolderLevels)
        folder = childFolderCreated (folder, level);
    return folder;
}

bool isPlainName (const juce::String& name)
{
    // The trim is only for this test: a name such as " Pad " passes and is used with its spaces.
    if (name.trim().isEmpty())
        return false;

    if (name == "." || name == "..")
        return false;

    if (name.containsChar ('/') || name.containsChar ('\\'))
        return false;

    if (name.startsWithChar ('~'))
        return false;

    return !hasControlCharacter (name);
}

bool isValidBankName (const juce::String& bank)
{
    return bank.isEmpty() || isPlainName (bank);
}

bool isValidPresetName (const juce::String& name)
{
    return isPlainName (name);
}

bool isValidNewPresetName (const juce::String& name)
{
    // Both checks must pass, so a name that is a valid preset name but that
    // FavouritesFile::canHold refuses can still be read, but cannot be given to a new preset.
    return isValidPresetName (name) && FavouritesFile::canHold (name);
}

bool isValidNewBankName (const juce::String& bank)
{
    return isValidBankName (bank) && FavouritesFile::canHold (bank);
}

std::optional<juce::File> getBankFolder (const juce::String& bank)
{
    if (!isValidBankName (bank))
        return std::nullopt;

    // getPresetsFolder creates any missing level, so even a lookup that ends in nullopt below may
    // create the presets folders.
    const auto presets = getPresetsFolder();

    if (bank.isEmpty())
        return presets;

    const auto folder = presets.getChildFile (bank);

    // Belt and braces: a plain name can only give a direct child, but the check is cheap and
    // keeps this function safe if the name rules are ever loosened.
    if (folder.getParentDirectory() != presets || folder.isSymbolicLink())
        return std::nullopt;

    return folder;
}

std::optional<juce::File> getPresetFile (const juce::String& name, const juce::String& bank)
{
    if (!isValidPresetName (name))
        return std::nullopt;

    const auto folder = getBankFolder (bank);

    if (!folder.has_value())
        return std::nullopt;

    const auto file = folder->getChildFile (name + presetExtension);

    // These are the same parent and link tests as for the bank folder, now applied to the file: a
    // link at the preset's name is refused even when it points into the bank.
    if (file.getParentDirectory() != *folder || file.isSymbolicLink())
        return std::nullopt;

    return file;
}

std::optional<juce::File> getPresetFileToWrite (const juce::String& name, const juce::String& bank)
{
    if (!isValidPresetName (name) || !isValidBankName (bank))
        return std::nullopt;

    const auto presets = getPresetsFolder();
    // Only the presets folder levels are created here; a named bank folder is only named, never
    // made.
    return (bank.isEmpty() ? presets : presets.getChildFile (bank)).getChildFile (name + presetExtension);
}

bool isPresetFileOf (const juce::File& file, const juce::String& name, const juce::String& bank)
{
    // juce::File equality compares path names, so the same file reached through a different path
    // (for example through a link) does not match.
    const auto expected = getPresetFile (name, bank);
    return expected.has_value() && *expected == file;
}
} // namespace PresetPaths
