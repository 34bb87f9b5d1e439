// The user's files the program replaces, as desktops hold them: private or shared modes, read-only
// presets, files and bank folders that are links the user made.
#include "tests/plugin_core/processor/ProcessorTestSupport.h"

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace quorlin::test
{
namespace
{
struct Status
{
    mode_t mode = 0;
    gid_t group = 0;
    bool exists = false;
};

Status statusOf (const juce::File& file)
{
    struct stat status
    {
    };
    if (::stat (file.getFullPathName().toRawUTF8(), &status) != 0)
        return {};
    return {status.st_mode & 07777, status.st_gid, true};
}

bool isLink (const juce::File& file)
{
    struct stat status
    {
    };
    return ::lstat (file.getFullPathName().toRawUTF8(), &status) == 0 && S_ISLNK (status.st_mode);
}

/** A group other than the process's own where the process may give files any group (root, as in
    containers); else its own, which every process may keep. */
gid_t sharedGroup()
{
    return ::geteuid() == 0 ? (gid_t)4242 : ::getgid();
}

enum class Writer
{
    favourites, // a heart clicked: the favourites file
    preset      // a preset saved again: its file
};

struct ModeCase
{
    const char* what;
    Writer writer;
    mode_t mode;
    bool isLinked;
};

class KeptModes : public ProcessorTest, public ::testing::WithParamInterface<ModeCase>
{
};

// Every replace used to write a new 0644 file: a private favourites file (it names the sounds the
// user keeps) became readable by everyone, a file shared with a group lost the group's write, and a
// preset the user made read-only came back writable. Now the replacement takes the replaced
// file's mode and group, through a link as well; a read-only preset is not replaced at all.
TEST_P (KeptModes, AReplacedFileKeepsItsModeAndGroupThroughALinkOrNot)
{
    const auto& c = GetParam();
    auto& p = makeProcessor();
    PresetData preset;
    preset.name = "Pad";
    preset.bank = "User";
    preset.types = "Pad";
    preset.designer = "Tester";
    ASSERT_TRUE (p.savePreset (preset));

    const auto file =
        c.writer == Writer::favourites
            ? ResourceLocator::getInstance().getUserDataFolder().getChildFile ("Presets/Favorites")
            : PresetPaths::getPresetsFolder().getChildFile ("User/Pad.Quorlin");
    if (c.writer == Writer::favourites)
        ASSERT_TRUE (p.addFavourite ("Pad", "User") == KQPresetHandler::UserDataResult::done);
    ASSERT_TRUE (file.existsAsFile());

    // Kept with the user's other files and linked into place, when the case says so.
    auto target = file;
    if (c.isLinked)
    {
        target = home.getFolder().getChildFile ("dotfiles").getChildFile (file.getFileName());
        ASSERT_TRUE (target.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.moveFileTo (target));
        ASSERT_EQ (::symlink (target.getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8()), 0);
    }
    ASSERT_EQ (::chown (target.getFullPathName().toRawUTF8(), (uid_t)-1, sharedGroup()), 0);
    ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), c.mode), 0);
    const auto before = target.loadFileAsString();

    const bool isReadOnlyPreset = c.writer == Writer::preset && (c.mode & 0222) == 0;
    if (c.writer == Writer::favourites)
    {
        EXPECT_EQ (p.removeFavourite ("Pad", "User"), KQPresetHandler::UserDataResult::done);
        EXPECT_FALSE (p.isFavourite ("Pad", "User"));
    }
    else
    {
        parameter ("Osc1 Level").setValueNotifyingHost (0.3f);
        EXPECT_EQ (p.saveCurrentPreset(), !isReadOnlyPreset);
        EXPECT_EQ (p.isPresetModified(), isReadOnlyPreset) << "the edit is still to be saved";
    }

    EXPECT_EQ (target.loadFileAsString() == before, isReadOnlyPreset) << "replaced unless read-only";
    const auto after = statusOf (target);
    EXPECT_EQ (after.mode, c.mode);
    EXPECT_EQ (after.group, sharedGroup());
    EXPECT_EQ (isLink (file), c.isLinked);
    EXPECT_TRUE (target.getParentDirectory().findChildFiles (juce::File::findFiles, false, ".*").isEmpty())
        << "no temporary file left beside it";
}

INSTANTIATE_TEST_SUITE_P (
    Replaced, KeptModes,
    ::testing::Values (ModeCase{"PrivateFavourites", Writer::favourites, 0600, false},
                       ModeCase{"SharedFavouritesThroughALink", Writer::favourites, 0660, true},
                       ModeCase{"ReadOnlyFavouritesThroughALink", Writer::favourites, 0444, true},
                       ModeCase{"PrivatePresetThroughALink", Writer::preset, 0600, true},
                       ModeCase{"SharedPreset", Writer::preset, 0660, false},
                       ModeCase{"ReadOnlyPreset", Writer::preset, 0444, false},
                       ModeCase{"ReadOnlyPresetThroughALink", Writer::preset, 0444, true}),
    [] (const auto& instance) { return std::string (instance.param.what); });

struct LinkCase
{
    const char* what;
    /** Makes the link(s) below the presets folder that lead into `elsewhere`. */
    std::function<void (const juce::File& presets, const juce::File& elsewhere)> make;
    /** The bank and name the user saves under. */
    const char* bank;
    /** Where the saved preset lands; empty when the save is refused. */
    const char* lands;
};

class LinkedPresets : public ProcessorTest, public ::testing::WithParamInterface<LinkCase>
{
};

// A bank folder or a preset file the user linked into the presets folder (a bank kept on another
// disk) could not be saved: the writer refused any link below the presets folder. Now a save goes
// through to the file the link leads to, as through a linked presets folder, and the link stays.
// A link that leads nowhere a file can be written is refused, and nothing is made anywhere.
TEST_P (LinkedPresets, AreSavedThroughTheirLinksOrRefusedLeavingEverythingAsItWas)
{
    const auto& c = GetParam();
    const auto presets = PresetPaths::getPresetsFolder();
    const auto elsewhere = home.getFolder().getChildFile ("other disk");
    ASSERT_TRUE (elsewhere.createDirectory());
    c.make (presets, elsewhere);
    const auto entries = [&] (const juce::File& folder) {
        return folder.findChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles,
                                      true);
    };
    const auto elsewhereBefore = entries (elsewhere);

    auto& p = makeProcessor();
    PresetData preset;
    preset.name = "Keep";
    preset.bank = c.bank;
    preset.types = "Pad";
    preset.designer = "Tester";
    parameter ("Osc1 Level").setValueNotifyingHost (0.3f);

    const bool isSaved = juce::String (c.lands).isNotEmpty();
    EXPECT_EQ (p.savePreset (preset), isSaved);
    EXPECT_EQ (p.getNumUserPresets() > 0, isSaved);
    if (!isSaved)
    {
        EXPECT_EQ (entries (elsewhere), elsewhereBefore);
        EXPECT_FALSE (statusOf (presets.getChildFile (c.bank).getChildFile ("Keep.Quorlin")).exists);
        return;
    }

    const auto landed = elsewhere.getChildFile (c.lands);
    ASSERT_TRUE (landed.existsAsFile());
    EXPECT_TRUE (juce::parseXML (landed) != nullptr);
    EXPECT_EQ (p.getCurrentPresetName(), "Keep");
    EXPECT_FALSE (p.isPresetModified());

    // Saved again from the bar or the menu: the same file, the link still there.
    const auto first = landed.loadFileAsString();
    parameter ("Osc1 Level").setValueNotifyingHost (0.6f);
    EXPECT_TRUE (p.saveCurrentPreset());
    EXPECT_NE (landed.loadFileAsString(), first);
    EXPECT_TRUE (isLink (presets.getChildFile (c.bank)) ||
                 isLink (presets.getChildFile (c.bank).getChildFile ("Keep.Quorlin")));
}

bool link (const juce::File& at, const juce::File& to)
{
    (void)at.getParentDirectory().createDirectory();
    return ::symlink (to.getFullPathName().toRawUTF8(), at.getFullPathName().toRawUTF8()) == 0;
}

INSTANTIATE_TEST_SUITE_P (
    Presets, LinkedPresets,
    ::testing::Values (
        LinkCase{"ABankFolder",
                 [] (const juce::File& presets, const juce::File& elsewhere)
                 {
                     ASSERT_TRUE (elsewhere.getChildFile ("Live Set").createDirectory());
                     ASSERT_TRUE (link (presets.getChildFile ("Live"), elsewhere.getChildFile ("Live Set")));
                 },
                 "Live", "Live Set/Keep.Quorlin"},
        LinkCase{"APresetFile",
                 [] (const juce::File& presets, const juce::File& elsewhere)
                 {
                     ASSERT_TRUE (elsewhere.getChildFile ("kept.Quorlin").replaceWithText ("<QuorlinAU/>"));
                     ASSERT_TRUE (link (presets.getChildFile ("User/Keep.Quorlin"),
                                        elsewhere.getChildFile ("kept.Quorlin")));
                 },
                 "User", "kept.Quorlin"},
        LinkCase{"ABankFolderIntoAFolderThatIsNotThere",
                 [] (const juce::File& presets, const juce::File& elsewhere) {
                     ASSERT_TRUE (
                         link (presets.getChildFile ("Live"), elsewhere.getChildFile ("unmounted/Live Set")));
                 },
                 "Live", ""},
        LinkCase{"APresetFileInALoop",
                 [] (const juce::File& presets, const juce::File&)
                 {
                     const auto file = presets.getChildFile ("User/Keep.Quorlin");
                     ASSERT_TRUE (link (file, file.getSiblingFile ("Other.Quorlin")));
                     ASSERT_TRUE (link (file.getSiblingFile ("Other.Quorlin"), file));
                 },
                 "User", ""}),
    [] (const auto& instance) { return std::string (instance.param.what); });
} // namespace
} // namespace quorlin::test
