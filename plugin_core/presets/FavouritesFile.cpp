/*
 * Splits one favourites entry into name and bank and joins them back. Parsing cuts at the first
 * "|", so "Pad|" gives the name "Pad" and an empty bank.
 */
#include "plugin_core/presets/FavouritesFile.h"

namespace FavouritesFile
{
Entry parseEntry (const juce::String& entry)
{
    return {entry.upToFirstOccurrenceOf ("|", false, false).trim(),
            entry.fromFirstOccurrenceOf ("|", false, false).trim()};
}

juce::String formatEntry (const juce::String& name, const juce::String& bank)
{
    return name + "|" + bank + ";";
}

bool canHold (const juce::String& text)
{
    return !text.containsAnyOf (";|");
}
} // namespace FavouritesFile
