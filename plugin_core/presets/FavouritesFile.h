#pragma once

#include <juce_core/juce_core.h>

/** The text form of one favourites entry: name, "|", bank (empty for a factory preset); in the
    file every entry is followed by ";", with no line breaks and no header (the file as a whole is
    UserDataEntries' business).
    Thread: any (pure functions).
*/
namespace FavouritesFile
{
struct Entry
{
    juce::String name; // trimmed
    juce::String bank; // trimmed; empty for a factory preset
};

/** Reads one entry (without its ";"): the name before the first "|", the bank after it; an
    entry without "|" is a factory preset name. */
Entry parseEntry (const juce::String& entry);

/** One entry as stored: name, "|", bank, ";". */
juce::String formatEntry (const juce::String& name, const juce::String& bank);

/** False for text holding either separator, ";" or "|": a name or bank with one would be cut
    apart when the file is read back. */
bool canHold (const juce::String& text);
} // namespace FavouritesFile
