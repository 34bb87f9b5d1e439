/*
 * Tests deleting and forgetting presets and banks through RecordingPresetHandler. It checks what
 * the lists, favourites and current preset hold afterwards and how many loads happen. It also
 * checks that a failed or partial deletion leaves the handler in step with the disk, and that
 * names or links reaching outside the presets folder are refused without touching any file. SetUp
 * writes decoy presets and loads the library, and tests that add files call loadUserData again.
 */
#include "tests/plugin_core/presets/PresetTestSupport.h"
#include "tests/plugin_core/presets/ReadOnlyFolder.h"

namespace quorlin::test
{
namespace
{
/** Path and content of everything below a folder (links are listed, not followed). */
std::map<juce::String, juce::String> snapshot (const juce::File& folder)
{
    std::map<juce::String, juce::String> entries;
    for (const auto& entry : juce::RangedDirectoryIterator (
             folder, true, "*", juce::File::findFilesAndDirectories, juce::File::FollowSymlinks::no))
    {
        const auto& file = entry.getFile();
        // Folders map to a marker rather than to content, so a folder that appears or goes also
        // changes the snapshot.
        entries[file.getFullPathName()] =
            file.isDirectory() ? juce::String ("<folder>") : file.loadFileAsString();
    }
    return entries;
}
} // namespace

class PresetDeletionTest : public PresetLibraryTest
{
protected:
    // Factory holds Victim, User holds Mine and Other holds Theirs; the tests below refer to these
    // by name and bank.
    void SetUp() override
    {
        PresetLibraryTest::SetUp();
        writePreset (factoryFolder(), "Victim");
        writePreset (presetsFolder().getChildFile ("User"), "Mine");
        writePreset (presetsFolder().getChildFile ("Other"), "Theirs");

        // Files named like presets at every place a hostile name could reach.
        writePreset (home.getFolder(), "Victim");
        writePreset (presetsFolder().getParentDirectory(), "Victim");
        writePreset (presetsFolder(), "Victim");
        handler.loadUserData();
    }

    // Each test gets its own handler, whose loadedPaths the tests count to see whether a deletion
    // loaded a preset.
    RecordingPresetHandler handler;
};

TEST_F (PresetDeletionTest, DeletingTheCurrentUserPresetDropsItEverywhereAndSelectsTheFirst)
{
    handler.addFavourite ("Mine", "User");
    handler.selectPreset (-1.0f, "Mine", "User");
    // The favourites counter is read after the favourite was added, so the later equality shows
    // that deleting a favourite does not bump it.
    const auto changes = (int)handler.getFavouritesChangedValue().getValue();

    EXPECT_TRUE (handler.deletePreset (handler.getPreset ("Mine", "User")));
    EXPECT_FALSE (presetsFolder().getChildFile ("User/Mine.Quorlin").exists());
    EXPECT_EQ (handler.indexOfUserPreset ("Mine", "User"), -1);
    // The combined list stays the sum of the factory and user counts, so no stale entry remains.
    EXPECT_EQ (handler.getAllPresets().size(), handler.getNumFactoryPresets() + handler.getNumUserPresets());
    EXPECT_FALSE (handler.isFavourite ("Mine", "User"));
    EXPECT_EQ ((int)handler.getFavouritesChangedValue().getValue(), changes);
    // The current preset was deleted, so position 0 becomes current and its file is the last one
    // loaded.
    EXPECT_EQ (handler.getCurrentIndex(), 0);
    EXPECT_EQ (handler.lastLoadedPath(), handler.getPresetAt (0).filePath);
}

TEST_F (PresetDeletionTest, DeletingABankRemovesItsFolderNameAndPresets)
{
    EXPECT_TRUE (handler.deleteBank ("Other"));
    EXPECT_FALSE (presetsFolder().getChildFile ("Other").exists());
    EXPECT_FALSE (handler.getBankNames().contains ("Other"));
    EXPECT_EQ (handler.indexOfUserPreset ("Theirs", "Other"), -1);

    EXPECT_FALSE (handler.deleteBank ("Never There"));
}

// Deleting anything but the current preset (or its bank) loads nothing: the current preset keeps
// its sound and edits, and its position follows the presets that left before it.
TEST_F (PresetDeletionTest, DeletingAnotherPresetOrBankKeepsTheCurrentOne)
{
    // Other now holds Theirs and Second, and Spaced holds a lone preset, so deletions can fall
    // before, within and outside the current preset's bank.
    writePreset (presetsFolder().getChildFile ("Other"), "Second");
    writePreset (presetsFolder().getChildFile ("Spaced"), "Far");
    handler.loadUserData();
    handler.selectPreset (-1.0f, "Theirs", "Other");
    // Loads are counted after the selection, so any later load caused by a deletion shows up as a
    // difference.
    const auto loads = handler.loadedPaths.size();

    const auto expectTheirsCurrent = [&] (const char* after)
    {
        EXPECT_EQ (handler.getCurrentPresetName(), "Theirs") << after;
        EXPECT_EQ (handler.getCurrentBank(), "Other") << after;
        // The index is checked against a fresh lookup, because deletions ahead of Theirs shift its
        // position in the list.
        EXPECT_EQ (handler.getCurrentIndex(), handler.getPresetIndex ("Theirs", "Other")) << after;
        EXPECT_EQ (handler.getPresetAt (handler.getCurrentIndex()).name, "Theirs") << after;
        EXPECT_EQ (handler.loadedPaths.size(), loads) << after;
    };

    EXPECT_TRUE (handler.deletePreset (handler.getPreset ("Mine", "User")));
    expectTheirsCurrent ("another bank's preset");
    EXPECT_TRUE (handler.deletePreset (handler.getPreset ("Second", "Other")));
    expectTheirsCurrent ("a preset of its own bank");
    EXPECT_TRUE (handler.deleteBank ("Spaced"));
    expectTheirsCurrent ("another bank");
    EXPECT_EQ (handler.getNumUserPresets(), 1);

    // A factory preset current: no user bank's deletion moves it.
    writePreset (presetsFolder().getChildFile ("Spaced"), "Far");
    handler.loadUserData();
    // With no name or bank, position 0 is selected and loaded; this is the one extra load counted
    // below.
    handler.selectPreset (0.0f, {}, {});
    EXPECT_TRUE (handler.deleteBank ("Spaced"));
    EXPECT_EQ (handler.getCurrentIndex(), 0);
    EXPECT_EQ (handler.loadedPaths.size(), loads + 1);

    // The current preset's own bank: position 0 is loaded, as for the current preset itself.
    handler.selectPreset (-1.0f, "Theirs", "Other");
    // The +3 comes from the factory selection, the reselection of Theirs, and the load of position
    // 0 after the bank goes.
    EXPECT_TRUE (handler.deleteBank ("Other"));
    EXPECT_EQ (handler.getCurrentIndex(), 0);
    EXPECT_EQ (handler.lastLoadedPath(), handler.getPresetAt (0).filePath);
    EXPECT_EQ (handler.loadedPaths.size(), loads + 3);
}

/** What a test needs to see that nothing of the library changed. */
struct LibraryState
{
    // Holds the names of all presets, user presets, favourites and banks, compared in order, so a
    // reshuffle also counts as a change.
    juce::StringArray all, user, favourites, banks;
    int current;
    int loads;

    bool operator== (const LibraryState& o) const
    {
        return all == o.all && user == o.user && favourites == o.favourites && banks == o.banks &&
               current == o.current && loads == o.loads;
    }
};

LibraryState stateOf (const RecordingPresetHandler& handler)
{
    return {namesOf (handler.getAllPresets()), handler.getUserPresetNames(),
            handler.getFavouriteNames(),       handler.getBankNames(),
            handler.getCurrentIndex(),         handler.loadedPaths.size()};
}

TEST_F (PresetDeletionTest, ADeleteThatFailsChangesNothingAndTheFileStaysListed)
{
    handler.addFavourite ("Mine", "User");
    handler.selectPreset (-1.0f, "Theirs", "Other");
    const auto file = presetsFolder().getChildFile ("User/Mine.Quorlin");
    const auto before = stateOf (handler);

    {
        // When the folder does not actually refuse writes, no delete can fail, so the test is
        // skipped.
        ScopedReadOnlyFolder readOnly (file.getParentDirectory());
        if (!readOnly.isInForce())
            GTEST_SKIP() << "this system lets every write through a read-only folder";

        EXPECT_FALSE (handler.deletePreset (handler.getPreset ("Mine", "User")));
        EXPECT_FALSE (handler.deleteBank ("User"));
    }

    EXPECT_TRUE (file.existsAsFile());
    // The lists, favourites, current index and load count all match the state before the failed
    // deletes.
    EXPECT_TRUE (stateOf (handler) == before);
    EXPECT_EQ (handler.getCurrentPresetName(), "Theirs");

    // What the next start finds is what the lists still show.
    RecordingPresetHandler restarted;
    restarted.loadUserData();
    EXPECT_EQ (restarted.indexOfUserPreset ("Mine", "User"), handler.indexOfUserPreset ("Mine", "User"));
}

TEST_F (PresetDeletionTest, ABankDeletedOnlyInPartKeepsWhatStaysOnDisk)
{
    writePreset (presetsFolder().getChildFile ("Other"), "Second");
    handler.loadUserData();
    handler.selectPreset (-1.0f, "Theirs", "Other");
    const auto loads = handler.loadedPaths.size();

    // The presets folder is read-only: the bank's files go, its folder stays.
    {
        ScopedReadOnlyFolder readOnly (presetsFolder());
        if (!readOnly.isInForce())
            GTEST_SKIP() << "this system lets every write through a read-only folder";

        // The call reports failure because the folder could not be removed, even though the
        // presets inside it already were.
        EXPECT_FALSE (handler.deleteBank ("Other"));
    }

    EXPECT_TRUE (presetsFolder().getChildFile ("Other").isDirectory());
    EXPECT_FALSE (presetsFolder().getChildFile ("Other/Theirs.Quorlin").exists());
    EXPECT_TRUE (handler.getBankNames().contains ("Other")) << "its folder is still there";
    EXPECT_EQ (handler.indexOfUserPreset ("Theirs", "Other"), -1);
    EXPECT_EQ (handler.indexOfUserPreset ("Second", "Other"), -1);
    EXPECT_NE (handler.indexOfUserPreset ("Mine", "User"), -1);

    // The current preset went with the files: the first preset is loaded, as after a deletion.
    EXPECT_EQ (handler.getCurrentIndex(), 0);
    // The single extra load is position 0, chosen because Theirs was among the removed files.
    EXPECT_EQ (handler.loadedPaths.size(), loads + 1);
}

TEST_F (PresetDeletionTest, APresetWhoseFileWentIsForgottenWithoutLoadingAnything)
{
    handler.addFavourite ("Mine", "User");
    handler.selectPreset (-1.0f, "Theirs", "Other");
    const auto loads = handler.loadedPaths.size();
    const auto mine = handler.getPreset ("Mine", "User");

    // Still on disk, or a factory preset (its position is a host program): nothing is dropped.
    EXPECT_FALSE (handler.forgetMissingPreset (mine));
    // The factory file really is removed, so the refusal next comes from it being a factory
    // preset, not from its file still existing.
    ASSERT_TRUE (factoryFolder().getChildFile ("Victim.Quorlin").deleteFile());
    EXPECT_FALSE (handler.forgetMissingPreset (handler.getPreset ("Victim", "")));
    EXPECT_EQ (handler.findPreset ("Victim").name, "Victim");

    ASSERT_TRUE (juce::File (mine.filePath).deleteFile());
    // deletePreset fails on a missing file, so dropping such an entry takes forgetMissingPreset.
    EXPECT_FALSE (handler.deletePreset (mine)) << "nothing left to delete";
    EXPECT_TRUE (handler.forgetMissingPreset (mine));
    EXPECT_EQ (handler.indexOfUserPreset ("Mine", "User"), -1);
    EXPECT_EQ (handler.getAllPresets().size(), handler.getNumFactoryPresets() + handler.getNumUserPresets());
    EXPECT_FALSE (handler.isFavourite ("Mine", "User"));
    EXPECT_FALSE (handler.forgetMissingPreset (mine)) << "already forgotten";

    // The current preset keeps its place although the positions behind the dropped one moved.
    EXPECT_EQ (handler.getCurrentPresetName(), "Theirs");
    EXPECT_EQ (handler.getCurrentBank(), "Other");
    // No load happened: forgetting a preset that is not current leaves the current one as it was.
    EXPECT_EQ (handler.loadedPaths.size(), loads);

    // When the current preset is the one gone, no preset is current.
    ASSERT_TRUE (presetsFolder().getChildFile ("Other/Theirs.Quorlin").deleteFile());
    // Forgetting the current preset clears its name and bank rather than loading another, unlike
    // deletePreset.
    EXPECT_TRUE (handler.forgetMissingPreset (handler.getPreset ("Theirs", "Other")));
    EXPECT_EQ (handler.getCurrentPresetName(), "");
    EXPECT_EQ (handler.getCurrentBank(), "");
    EXPECT_EQ (handler.loadedPaths.size(), loads);
}

struct HostileName
{
    const char* text;
};

class HostileNames : public PresetDeletionTest, public ::testing::WithParamInterface<HostileName>
{
};

TEST_P (HostileNames, TouchNothingAnywhere)
{
    const juce::String name (GetParam().text);
    // Shaped like the hostile name /tmp/x, so a path taken literally would show here as a file
    // appearing or going.
    const auto outsideFile = juce::File ("/tmp/x");
    const auto outsideExisted = outsideFile.exists();
    // Snapshot of the whole home folder, which holds the decoys from SetUp; it is compared again
    // at the end.
    const auto before = snapshot (home.getFolder());
    const auto loadsBefore = handler.loadedPaths.size();

    // The empty bank is valid (the presets folder itself); every other entry is refused.
    if (name.isNotEmpty())
    {
        EXPECT_FALSE (PresetPaths::getBankFolder (name).has_value());
        EXPECT_FALSE (PresetPaths::getPresetFile ("Victim", name).has_value());
    }
    // Every entry, the empty one included, is refused as a preset name.
    EXPECT_FALSE (PresetPaths::getPresetFile (name, "User").has_value());

    EXPECT_FALSE (handler.deleteBank (name));

    PresetData asBank;
    asBank.name = "Victim";
    asBank.bank = name;
    // With the empty bank, Victim names the decoy SetUp wrote in the presets folder itself, which
    // is a valid target, so only non-empty entries are tried.
    if (name.isNotEmpty())
    {
        EXPECT_FALSE (handler.deletePreset (asBank));
    }

    PresetData asName;
    asName.name = name;
    asName.bank = "User";
    EXPECT_FALSE (handler.deletePreset (asName));

    // Nothing below home changed, nothing at /tmp/x appeared or went, and nothing was loaded.
    EXPECT_EQ (snapshot (home.getFolder()), before);
    EXPECT_EQ (outsideFile.exists(), outsideExisted);
    EXPECT_EQ (handler.loadedPaths.size(), loadsBefore);
}

// Covers dot names, tilde forms, absolute paths, both kinds of slash, empty and blank text, a
// climb back into the presets folder, and a control character.
INSTANTIATE_TEST_SUITE_P (PresetPaths, HostileNames,
                          ::testing::Values (HostileName{".."}, HostileName{"."}, HostileName{"~"},
                                             HostileName{"~x"}, HostileName{"/tmp/x"}, HostileName{"a/b"},
                                             HostileName{""}, HostileName{"   "}, HostileName{"a\\b"},
                                             HostileName{"../Presets"}, HostileName{"tab\there"}));

TEST_F (PresetDeletionTest, LinkedBankFoldersAndPresetFilesAreRefused)
{
    // The outside folder holds a real Victim file, reached through both a linked bank and a linked
    // preset file.
    const auto outside = home.getFolder().getChildFile ("Elsewhere");
    writePreset (outside, "Victim");
    ASSERT_TRUE (outside.createSymbolicLink (presetsFolder().getChildFile ("Linked"), true));
    ASSERT_TRUE (outside.getChildFile ("Victim.Quorlin")
                     .createSymbolicLink (presetsFolder().getChildFile ("User/Link.Quorlin"), true));

    // Links are refused even when their target is a well-formed bank or preset, so nothing outside
    // can be reached through them.
    EXPECT_FALSE (PresetPaths::getBankFolder ("Linked").has_value());
    EXPECT_FALSE (PresetPaths::getPresetFile ("Link", "User").has_value());

    PresetData linked;
    linked.name = "Victim";
    linked.bank = "Linked";
    EXPECT_FALSE (handler.deletePreset (linked));
    EXPECT_FALSE (handler.deleteBank ("Linked"));
    EXPECT_TRUE (outside.getChildFile ("Victim.Quorlin").existsAsFile());
}

TEST (PresetPathsRules, PlainNamesAndTheEmptyBank)
{
    // Names with dots, a leading dot, a trailing tilde and non-ASCII letters are all plain names
    // for both kinds.
    for (const auto* good : {"User", "Pad 1", "My.Lead", ".hidden", "...", "Ünïcode", "a~"})
    {
        EXPECT_TRUE (PresetPaths::isValidPresetName (good)) << good;
        EXPECT_TRUE (PresetPaths::isValidBankName (good)) << good;
    }
    // The empty bank stands for the presets folder, but a preset needs a name.
    EXPECT_TRUE (PresetPaths::isValidBankName (""));
    EXPECT_FALSE (PresetPaths::isValidPresetName (""));

    // ";" and "|" stay valid in existing names, but a new preset or bank may not hold them.
    for (const auto* separated : {"Lead;2", "A|B", ";", "|"})
    {
        EXPECT_TRUE (PresetPaths::isValidPresetName (separated)) << separated;
        EXPECT_FALSE (PresetPaths::isValidNewPresetName (separated)) << separated;
        EXPECT_FALSE (PresetPaths::isValidNewBankName (separated)) << separated;
    }
    EXPECT_TRUE (PresetPaths::isValidNewPresetName ("Pad 1"));
    EXPECT_TRUE (PresetPaths::isValidNewBankName (""));
    EXPECT_FALSE (PresetPaths::isValidNewPresetName ("../x"));

    const auto file = PresetPaths::getPresetFile ("Pad 1", "User");
    ASSERT_TRUE (file.has_value());
    // A preset file is a child of its bank folder, named with the .Quorlin extension; the empty
    // bank puts it straight in the presets folder.
    EXPECT_EQ (*file, PresetPaths::getPresetsFolder().getChildFile ("User").getChildFile ("Pad 1.Quorlin"));
    EXPECT_EQ (*PresetPaths::getPresetFile ("Pad 1", ""),
               PresetPaths::getPresetsFolder().getChildFile ("Pad 1.Quorlin"));
}
} // namespace quorlin::test
