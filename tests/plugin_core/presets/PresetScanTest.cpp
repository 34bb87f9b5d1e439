/*
 * Checks what loading the user data lists, by writing preset files into a temporary factory folder
 * and user presets folder and then querying a `RecordingPresetHandler`. The factory folder is
 * searched through all sub-folders. User banks are taken only one folder deep. Each file becomes a
 * record whose fields come from its "Info" element, or from the record defaults when the file
 * cannot be read. Files that could stall or crash a reader must still end up in the list.
 */
#include "plugin_core/presets/PresetFileReader.h"
#include "tests/plugin_core/presets/PresetTestSupport.h"

#include <unistd.h>

namespace quorlin::test
{
using PresetScanTest = PresetLibraryTest;

TEST_F (PresetScanTest, FactoryPresetsAreFoundRecursivelyAndSortedByCodePoint)
{
    writePreset (factoryFolder(), "b");
    writePreset (factoryFolder(), "Pad 2");
    writePreset (factoryFolder().getChildFile ("Keys/Vintage"), "a");
    writePreset (factoryFolder().getChildFile ("Pads"), "Pad 10");
    writePreset (factoryFolder(), "B");
    writeText (factoryFolder().getChildFile ("readme.txt"), "not a preset");
    writeText (factoryFolder().getChildFile ("lower.quorlin"), "wrong case of the extension");

    RecordingPresetHandler handler;
    handler.loadUserData();

    // The order is by code point, so upper case sorts before lower case. "Pad 10" sorts before
    // "Pad 2" because '1' < '2'. Neither "readme.txt" nor "lower.quorlin" is listed, so the
    // extension must match ".Quorlin" exactly.
    const juce::StringArray expected{"B", "Pad 10", "Pad 2", "a", "b"};
    EXPECT_EQ (handler.getFactoryPresetNames(), expected);
    EXPECT_EQ (namesOf (handler.getAllPresets()), expected);

    const auto deep = handler.findPreset ("a");
    // A factory preset found in a sub-folder still has no bank; the folder shows only in its file
    // path.
    EXPECT_TRUE (deep.bank.isEmpty());
    EXPECT_EQ (deep.filePath, factoryFolder().getChildFile ("Keys/Vintage/a.Quorlin").getFullPathName());
}

TEST_F (PresetScanTest, RecordsTakeInfoAttributesWithTheirFallbacks)
{
    writePreset (factoryFolder(), "  Spaced  ",
                 {{"Category", "Factory"},
                  {"Designer", "Ada"},
                  {"Description", "Warm"},
                  {"Types", "Pad"},
                  {"Genres", "Ambient|"},
                  {"Styles", "Warm|Soft|"},
                  {"Characteristics", "Analogue|"}});
    writePreset (factoryFolder(), "No Designer", {{"Category", "Factory"}});
    writeText (factoryFolder().getChildFile ("Garbage.Quorlin"), "this is not xml <<<");
    writeText (factoryFolder().getChildFile ("No Info.Quorlin"), "<Other><EngineData/></Other>");

    RecordingPresetHandler handler;
    handler.loadUserData();

    // The lookup uses the bare name, yet it finds the preset written as "  Spaced  ".
    const auto full = handler.findPreset ("Spaced");
    EXPECT_EQ (full.category, "Factory");
    EXPECT_EQ (full.designer, "Ada");
    EXPECT_EQ (full.description, "Warm");
    EXPECT_EQ (full.types, "Pad");
    // Tag lists are kept as stored, trailing '|' included.
    EXPECT_EQ (full.genres, "Ambient|");
    EXPECT_EQ (full.styles, "Warm|Soft|");
    EXPECT_EQ (full.characteristics, "Analogue|");

    // "Info" without attributes: empty texts except the designer.
    const auto bare = handler.findPreset ("No Designer");
    // An "Info" element without a designer falls back to "Kestrovan", while its description stays
    // empty. Compare the file without "Info" below, whose description is "Classic music.".
    EXPECT_EQ (bare.designer, "Kestrovan");
    EXPECT_TRUE (bare.description.isEmpty());

    // Unreadable or without "Info": listed with the record defaults.
    for (const auto* name : {"Garbage", "No Info"})
    {
        const auto r = handler.findPreset (name);
        EXPECT_EQ (r.name, name);
        // Category, designer and description all take their defaults here, even for the file that
        // is not XML at all.
        EXPECT_EQ (r.category, "Factory");
        EXPECT_EQ (r.designer, "Kestrovan");
        EXPECT_EQ (r.description, "Classic music.");
    }
}

TEST_F (PresetScanTest, HostileFilesAreListedWithDefaultsWithoutStallingTheScan)
{
    // Nested far beyond what the XML reader's recursion survives, yet under the size limit.
    const auto deep = juce::String::repeatedString ("<a>", 200000);
    writeText (factoryFolder().getChildFile ("Deep.Quorlin"), deep);

    // Over the size limit, though valid.
    juce::String big ("<QuorlinAU><Info Category=\"User\" Description=\"");
    // The padding alone is maxPresetFileBytes long, so the file exceeds the limit. Its Category
    // "User" must therefore not be read.
    big << juce::String::repeatedString ("x", (int)PresetFileReader::maxPresetFileBytes)
        << "\"/></QuorlinAU>";
    writeText (factoryFolder().getChildFile ("Big.Quorlin"), big);

    // An entity that expands itself would recurse without end inside the reader.
    writeText (factoryFolder().getChildFile ("Entity.Quorlin"),
               "<!DOCTYPE QuorlinAU [<!ENTITY a \"&a;\">]><QuorlinAU><Info Category=\"&a;\"/></QuorlinAU>");

    // A named pipe would block the reader forever: it is not a preset file.
    const auto pipe = factoryFolder().getChildFile ("Pipe.Quorlin");
    // 0600 gives the owner read and write access. The test stops here if the pipe cannot be made,
    // since the check below would then prove nothing.
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);

    writePreset (factoryFolder(), "Fine", {{"Category", "User"}});

    RecordingPresetHandler handler;
    handler.loadUserData();

    // The pipe is absent from the list, while the three hostile regular files are listed.
    EXPECT_EQ (handler.getFactoryPresetNames(), juce::StringArray ({"Big", "Deep", "Entity", "Fine"}));
    for (const auto* name : {"Big", "Deep", "Entity"})
        EXPECT_EQ (handler.findPreset (name).description, "Classic music.") << name;
    EXPECT_EQ (handler.findPreset ("Fine").category, "User");
}

TEST_F (PresetScanTest, SymbolicLinkCyclesEndAndLinkedFoldersAreSearchedOnce)
{
    writePreset (factoryFolder().getChildFile ("Real"), "Only Once");
    // The link Real/Loop points back at the factory folder, making a cycle. Alias, created next,
    // points at Real, so "Only Once" can be reached by three paths but must be listed just once.
    ASSERT_TRUE (factoryFolder().createSymbolicLink (factoryFolder().getChildFile ("Real/Loop"), true));
    ASSERT_TRUE (factoryFolder().getChildFile ("Real").createSymbolicLink (
        factoryFolder().getChildFile ("Alias"), true));

    RecordingPresetHandler handler;
    handler.loadUserData();

    EXPECT_EQ (handler.getFactoryPresetNames(), juce::StringArray ({"Only Once"}));
}

TEST_F (PresetScanTest, UserBanksOneLevelDeepUserFirstEmptyFoldersRemoved)
{
    writePreset (presetsFolder().getChildFile ("Alpha"), "A1");
    writePreset (presetsFolder().getChildFile ("User"), "U1");
    writePreset (presetsFolder().getChildFile ("user"), "lower");
    writePreset (presetsFolder().getChildFile ("Alpha/Nested"), "Hidden Away");
    // This folder holds only a hidden file. It is kept and named as a bank, but it gets no entry
    // in the bank map.
    writeText (presetsFolder().getChildFile ("OnlyHidden/.keep"), "");
    ASSERT_TRUE (presetsFolder().getChildFile ("Empty").createDirectory());

    RecordingPresetHandler handler;
    handler.loadUserData();

    // Loading the user data deletes a bank folder that is completely empty.
    EXPECT_FALSE (presetsFolder().getChildFile ("Empty").exists());
    EXPECT_TRUE (presetsFolder().getChildFile ("OnlyHidden").isDirectory());

    const auto banks = handler.getBankNames();
    // "User" comes first. "user" is a separate bank, because bank names are compared with case.
    EXPECT_EQ (banks[0], "User");
    EXPECT_TRUE (banks.contains ("user") && banks.contains ("Alpha") && banks.contains ("OnlyHidden"));
    EXPECT_FALSE (banks.contains ("Empty"));
    // Four banks: User, user, Alpha and OnlyHidden.
    EXPECT_EQ (banks.size(), 4);

    const auto map = handler.getBankMap();
    EXPECT_EQ (map.count ("OnlyHidden"), 0u);
    EXPECT_EQ (namesOf (map.at ("Alpha")), juce::StringArray ({"A1"}));

    // Sub-folders of a bank are not searched; names are case-sensitive.
    EXPECT_EQ (handler.getNumUserPresets(), 3);
    // A preset in a sub-folder of a bank cannot be found under that bank either.
    EXPECT_EQ (handler.indexOfUserPreset ("Hidden Away", "Alpha"), -1);
    EXPECT_EQ (handler.findPresetInBank ("lower", "user").name, "lower");
    EXPECT_TRUE (handler.findPresetInBank ("lower", "User").name.isEmpty());
}
} // namespace quorlin::test
