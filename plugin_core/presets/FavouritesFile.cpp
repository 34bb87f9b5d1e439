#include "plugin_core/presets/FavouritesFile.h"

namespace FavouritesFile
{
std::vector<Entry> parse (const juce::String& text)
{
    std::vector<Entry> entries;
    auto rest = text;

    while (rest.isNotEmpty())
    {
        Entry entry;
        entry.raw = rest.upToFirstOccurrenceOf (";", false, false);
        entry.name = entry.raw.upToFirstOccurrenceOf ("|", false, false).trim();
        entry.bank = entry.raw.fromFirstOccurrenceOf ("|", false, false).trim();
        entries.push_back (entry);

        rest = rest.fromFirstOccurrenceOf (";", false, false);
    }

    return entries;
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
