#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** The text form of the favourites file: one entry per favourite, "name|bank;" (factory presets
    with an empty bank), every entry ending with ";", no line breaks and no header.
    Thread: any (pure functions).
*/
namespace FavouritesFile
{
struct Entry
{
    juce::String name; // trimmed
    juce::String bank; // trimmed; empty for a factory preset
    juce::String raw;  // the entry exactly as read, without its ";"
};

/** Splits a file's text into entries. An entry without "|" is a factory preset name; a last
    entry without ";" is still read. */
std::vector<Entry> parse (const juce::String& text);

/** One entry as stored: name, "|", bank, ";". */
juce::String formatEntry (const juce::String& name, const juce::String& bank);

/** False for text holding either separator, ";" or "|": a name or bank with one would be cut
    apart when the file is read back. */
bool canHold (const juce::String& text);
} // namespace FavouritesFile
