#pragma once

#include "plugin_core/presets/PresetData.h"

#include <memory>

/** Reads preset files safely: the library scans files that other programs (or other people) put
    into the preset folders, so a file that is huge, not XML, nested without end, a named pipe, or
    that asks the XML reader to expand a document type definition is treated as unreadable
    instead of stalling or crashing the scan. The processor's preset loader reads through here
    too. Thread: any.
*/
namespace PresetFileReader
{
/** Larger files are not read: a preset is a few kilobytes. */
constexpr juce::int64 maxPresetFileBytes = 1024 * 1024;

/** Deeper element nesting is refused before parsing: the framework's reader recurses once per
    level, and real presets are four levels deep. */
constexpr int maxElementDepth = 256;

/** Why a file could not be read as a preset. */
enum class Problem
{
    none,
    missing,    // not there any more (deleted behind the program's back)
    unreadable, // not a regular file (a folder, a pipe) or not readable
    tooLarge,   // over maxPresetFileBytes
    notAPreset  // not XML (junk, truncated), a document type definition, nested too deeply; the
                // processor also refuses a document with neither engine values nor parameters
};

/** The parsed root element, or nullptr when the file is not a readable regular file within the
    size limit, carries a document type definition, nests too deeply or does not parse; then
    `problem`, when given, says which. */
std::unique_ptr<juce::XmlElement> parsePresetFile (const juce::File& file, Problem* problem = nullptr);

/** The same checks on text already in memory. */
std::unique_ptr<juce::XmlElement> parsePresetText (const juce::String& text);

/** The library's record of one file: name from the file name (trimmed), the full path, the bank
    as given, and the "Info" attributes of the first "Info" child of the root. An unreadable file
    or one without "Info" keeps the record defaults. */
PresetData readPresetRecord (const juce::File& file, const juce::String& bank);

/** Writes the seven "Info" attributes in their fixed order; "Category" is always "User" because
    the program only ever writes user presets. */
void writePresetInfo (juce::XmlElement& info, const PresetData& preset);
} // namespace PresetFileReader
