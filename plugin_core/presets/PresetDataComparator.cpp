/*
 * Compares preset records by name alone, reducing the string comparison to -1, 0 or +1.
 */
#include "plugin_core/presets/PresetDataComparator.h"

int PresetDataComparator::compareElements (const PresetData& first, const PresetData& second) const
{
    if (column != "Name")
        return 0;

    const auto order = first.name.compare (second.name);
    return order < 0 ? -1 : (order == 0 ? 0 : 1);
}
