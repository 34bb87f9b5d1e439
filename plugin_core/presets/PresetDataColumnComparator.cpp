/*
 * Orders preset records by a table column and direction for sorting; the FAV column asks the
 * handler whether each record is a favourite by name and bank.
 */
#include "plugin_core/presets/PresetDataColumnComparator.h"

#include "plugin_core/presets/KQPresetHandler.h"

PresetDataColumnComparator::PresetDataColumnComparator (juce::String columnName, int sortDirection,
                                                        const KQPresetHandler& presetHandler)
    : column (std::move (columnName)), direction (sortDirection), handler (presetHandler)
{
}

int PresetDataColumnComparator::compareTexts (const juce::String& first, const juce::String& second) const
{
    const auto order = first.compare (second);
    // Maps the comparison's sign onto the direction: with direction -1, a first text that orders
    // before the second returns +1, reversing the column.
    return order < 0 ? -direction : (order == 0 ? 0 : direction);
}

int PresetDataColumnComparator::compareElements (const PresetData& first, const PresetData& second) const
{
    if (column == "Name")
        return compareTexts (first.name, second.name);

    if (column == "Type")
        return compareTexts (first.types, second.types);

    if (column == "Designer")
        return compareTexts (first.designer, second.designer);

    if (column == "FAV")
    {
        const auto firstIsFavourite = handler.isFavourite (first.name, first.bank);
        const auto secondIsFavourite = handler.isFavourite (second.name, second.bank);

        // Two favourites, or two non-favourites, tie; otherwise with direction 1 the favourite
        // gets -1 and sorts first.
        if (firstIsFavourite == secondIsFavourite)
            return 0;

        return firstIsFavourite ? -direction : direction;
    }

    return 0;
}
