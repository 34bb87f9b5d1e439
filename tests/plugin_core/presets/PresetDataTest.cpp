/*
 * Tests PresetData records and the two comparators. An index outside the array reads as a default
 * record, and removing at it is ignored. Sorting by name is plain code-point order. The column
 * comparator sorts by type in either direction, and puts favourites, matched by both name and
 * bank, first or last depending on the direction.
 */
#include "plugin_core/presets/PresetDataColumnComparator.h"
#include "plugin_core/presets/PresetDataComparator.h"
#include "tests/plugin_core/presets/PresetTestSupport.h"

namespace quorlin::test
{
namespace
{
// Builds a record with only name, type and bank set; every other field keeps PresetData's default.
PresetData record (const juce::String& name, const juce::String& types = {}, const juce::String& bank = {})
{
    PresetData r;
    r.name = name;
    r.types = types;
    r.bank = bank;
    return r;
}

juce::StringArray typesOf (const PresetDataArray& list)
{
    juce::StringArray types;
    for (const auto& r : list)
        types.add (r.types);
    return types;
}
} // namespace

TEST (PresetData, OutOfRangeReadsAsDefaultRecordAndRemovalIgnoresIt)
{
    PresetDataArray list{record ("a"), record ("b"), record ("c")};

    // Both a past-the-end and a negative index are tried; each reads as a default record, and
    // remove leaves all three entries.
    for (const auto index : {3, -1})
    {
        const auto r = list[index];
        EXPECT_TRUE (r.name.isEmpty());
        EXPECT_EQ (r.category, "Factory");
        EXPECT_EQ (r.designer, "Kestrovan");
        EXPECT_EQ (r.description, "Classic music.");
        EXPECT_TRUE (r.types.isEmpty() && r.genres.isEmpty() && r.styles.isEmpty() &&
                     r.characteristics.isEmpty());
        EXPECT_TRUE (r.filePath.isEmpty() && r.bank.isEmpty());

        list.remove (index);
        EXPECT_EQ (list.size(), 3);
    }
}

TEST (PresetData, NameOrderIsByCodePointWithoutNaturalNumbers)
{
    PresetDataArray list{record ("b"), record ("Pad 2"), record ("B"), record ("Pad 10"), record ("a")};
    PresetDataComparator byName ("Name");
    list.sort (byName);

    // Upper case sorts before lower case, and "Pad 10" before "Pad 2", because digits compare one
    // character at a time and '1' is below '2'.
    EXPECT_EQ (namesOf (list), juce::StringArray ({"B", "Pad 10", "Pad 2", "a", "b"}));

    // Any other column leaves the comparison neutral.
    EXPECT_EQ (PresetDataComparator ("Type").compareElements (record ("a"), record ("b")), 0);
}

class ColumnComparatorTest : public PresetLibraryTest
{
};

TEST_F (ColumnComparatorTest, TypeColumnBothDirections)
{
    RecordingPresetHandler handler;
    PresetDataArray list{record ("x", "Bass"), record ("y", ""), record ("z", "Pad")};

    // Direction -1 reverses the order, so the empty type, which sorts first going forwards, ends
    // last.
    PresetDataColumnComparator backwards ("Type", -1, handler);
    list.sort (backwards);
    EXPECT_EQ (typesOf (list), juce::StringArray ({"Pad", "Bass", ""}));

    PresetDataColumnComparator forwards ("Type", 1, handler);
    list.sort (forwards);
    EXPECT_EQ (typesOf (list), juce::StringArray ({"", "Bass", "Pad"}));
}

TEST_F (ColumnComparatorTest, FavouriteColumnGroupsFavouritesByNameAndBank)
{
    writePreset (factoryFolder(), "Lead");
    writePreset (factoryFolder(), "Keys");
    writePreset (presetsFolder().getChildFile ("User"), "Lead");

    RecordingPresetHandler handler;
    handler.loadUserData();
    handler.addFavourite ("Lead", "User");

    // Same name, other bank: only the user preset is a favourite.
    PresetDataArray list{record ("Lead"), record ("Keys"), record ("Lead", {}, "User")};

    // Only the record in bank User is a favourite, so going forwards it sorts to the front and
    // going backwards to the back.
    PresetDataColumnComparator forwards ("FAV", 1, handler);
    list.sort (forwards);
    EXPECT_EQ (list[0].bank, "User");

    PresetDataColumnComparator backwards ("FAV", -1, handler);
    list.sort (backwards);
    EXPECT_EQ (list[2].bank, "User");
}
} // namespace quorlin::test
