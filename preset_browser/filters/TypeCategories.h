#pragma once

#include "plugin_core/presets/PresetData.h"
#include "plugin_core/presets/TagVocabulary.h"

/** The order in which the preset system lists type categories (types pane, suggestions, the save
    form's types box): the built-in table's order, then any other key of the map in name order.
    The handler's type map is a hash map, whose own order would change between builds.
    Thread: any. */
namespace TypeCategories
{
inline juce::StringArray ordered (const PresetTypeMap& types)
{
    juce::StringArray keys;

    juce::StringArray entries;
    entries.addTokens (TagVocabulary::builtInTypes, "|", {});
    for (const auto& entry : entries)
    {
        const auto key = entry.upToFirstOccurrenceOf (",", false, false).trim();
        if (key.isNotEmpty() && types.count (key) != 0)
            keys.addIfNotAlreadyThere (key);
    }

    juce::StringArray others;
    for (const auto& [key, labels] : types)
        if (!keys.contains (key))
            others.add (key);
    others.sort (false);
    keys.addArray (others);
    return keys;
}
} // namespace TypeCategories
