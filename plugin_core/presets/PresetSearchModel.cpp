/*
 * Runs the browser's tag search over the handler's factory and user lists, fetched afresh on each
 * search. addedNames holds the names already taken during one search, so addResult lists each name
 * at most once.
 */
#include "plugin_core/presets/PresetSearchModel.h"

#include "plugin_core/presets/KQPresetHandler.h"

void PresetSearchModel::addTerm (const juce::String& term)
{
    terms.addIfNotAlreadyThere (term);
}

void PresetSearchModel::removeTerm (const juce::String& term)
{
    terms.removeString (term);
}

bool PresetSearchModel::matches (const PresetData& record, const juce::String& term)
{
    for (const auto* text :
         {&record.designer, &record.types, &record.genres, &record.styles, &record.characteristics})
        if (text->contains (term))
            return true;

    return false;
}

void PresetSearchModel::search()
{
    results.clear();
    addedNames.clear();

    const auto factory = handler.getFactoryPresets();
    const auto user = handler.getUserPresets();

    if (terms.isEmpty())
    {
        // Every preset, duplicates of a name included: nothing was filtered.
        results.addArray (factory);
        results.addArray (user);
        return;
    }

    // The terms form the outer loop, so a preset matching several terms appears at its first
    // term's place. For example, with terms A then B, a user preset matching both appears among
    // A's results, after A's factory matches.
    for (const auto& term : terms)
        for (const auto* list : {&factory, &user})
            for (const auto& record : *list)
                if (matches (record, term))
                    addResult (record);
}

void PresetSearchModel::addResult (const PresetData& record)
{
    if (addedNames.contains (record.name))
        return;

    results.add (record);
    addedNames.add (record.name);
}
