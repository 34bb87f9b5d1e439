#pragma once

#include "plugin_core/presets/PresetData.h"

class KQPresetHandler;

/** The preset table's column order, built for each sort: "Name", "Type" and "Designer" compare
    those texts case-sensitively by code point; "FAV" puts favourites (by the handler's favourite
    test) before the others. A direction of -1 reverses every column. Unstable with the framework
    array's sort: equal records keep no particular order. Message thread (asks the handler).
*/
class PresetDataColumnComparator
{
public:
    PresetDataColumnComparator (juce::String columnName, int direction, const KQPresetHandler& handler);

    /** Negative, zero or positive; 0 for a column the table does not use. */
    int compareElements (const PresetData& first, const PresetData& second) const;

private:
    int compareTexts (const juce::String& first, const juce::String& second) const;

    juce::String column;
    int direction;
    const KQPresetHandler& handler;
};
