#pragma once

#include "plugin_core/presets/PresetData.h"

/** Name order of preset lists: case-sensitive by code point ("B" before "a", "Pad 10" before
    "Pad 2"), no natural ordering. Used with the framework array's (unstable) sort.
    Thread: whichever thread sorts.
*/
class PresetDataComparator
{
public:
    explicit PresetDataComparator (juce::String columnName) : column (std::move (columnName)) {}

    /** -1, 0 or +1 by name when the column is "Name"; 0 for any other column. */
    int compareElements (const PresetData& first, const PresetData& second) const;

private:
    juce::String column;
};
