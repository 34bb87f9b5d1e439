/*
 * Tests how the preset handler stores favourites and user tags on disk. The favourites file holds
 * name|bank; entries, with an empty bank for factory presets, and each tag file holds entries that
 * begin with "|". Both live in the user data folder, and installed copies are read when the user
 * folder has none. FavouritesTest builds a small preset library and helpers that read and write
 * raw bytes. The tests check byte-exact output, that unknown or damaged entries are kept, that
 * names holding a separator are refused and that each change is written at once. Later tests cover
 * two processors and another program sharing the files under a lock, writes through symbolic
 * links, and UserDataEntries and TagVocabulary on their own.
 */
#include "plugin_core/presets/TagVocabulary.h"
#include "plugin_core/presets/UserDataEntries.h"
#include "plugin_core/processor/AnalogPluginProcessor.h"
#include "tests/plugin_core/presets/PresetTestSupport.h"

#include <fcntl.h>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace quorlin::test
{
using Result = KQPresetHandler::UserDataResult;

/** Factory preset "Pad 1", user preset "Bass" in bank "User" and a factory and a user preset
    both called "Twin". */
class FavouritesTest : public PresetLibraryTest
{
protected:
    void SetUp() override
    {
        PresetLibraryTest::SetUp();
        writePreset (factoryFolder(), "Pad 1");
        // Twin exists both as a factory preset and in bank User, so a lookup that ignored the bank
        // would mix the two up.
        writePreset (factoryFolder(), "Twin");
        writePreset (presetsFolder().getChildFile ("User"), "Bass");
        writePreset (presetsFolder().getChildFile ("User"), "Twin");
    }

    juce::File userFavourites() const { return userDataFolder().getChildFile ("Presets/Favorites"); }
    // The three tag files, presetStyles, presetStylesGenres and presetStylesCharacteristics, sit
    // together in UserStyles.
    juce::File userTagFile (const char* name) const
    {
        return userDataFolder().getChildFile ("Presets/UserStyles").getChildFile (name);
    }

    // A missing file fails the test through the EXPECT but still returns an empty block, so the
    // caller's comparison also fails.
    static juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock block;
        EXPECT_TRUE (file.loadFileAsData (block));
        return block;
    }

    // strlen stops at the first NUL, so texts with NUL bytes must be built as std::string instead.
    static juce::MemoryBlock bytes (const char* text) { return juce::MemoryBlock (text, std::strlen (text)); }

    // A std::string keeps every byte, NUL and invalid UTF-8 included, so damaged content can be
    // compared exactly.
    static std::string rawBytesOf (const juce::File& file)
    {
        const auto block = bytesOf (file);
        return {static_cast<const char*> (block.getData()), block.getSize()};
    }

    // Only the write is checked; the folder may already exist.
    static void writeRaw (const juce::File& file, const std::string& content)
    {
        (void)file.getParentDirectory().createDirectory();
        EXPECT_TRUE (file.replaceWithData (content.data(), content.size()));
    }
};

TEST_F (FavouritesTest, FileRoundTripsByteExact)
{
    // An empty bank after "|" marks a factory preset.
    writeText (userFavourites(), "Pad 1|;Bass|User;");
    {
        RecordingPresetHandler handler;
        handler.loadUserData();
        EXPECT_EQ (handler.getFavouriteNames(), juce::StringArray ({"Pad 1", "Bass"}));
        EXPECT_TRUE (handler.isFavourite ("Bass", "User"));
        // The bank is part of the key: Bass in bank User is a favourite, but Bass as a factory
        // preset is not.
        EXPECT_FALSE (handler.isFavourite ("Bass", ""));
    }
    // Loading and then destroying the handler leaves the file byte for byte as it was.
    EXPECT_EQ (bytesOf (userFavourites()), bytes ("Pad 1|;Bass|User;"));
}

TEST_F (FavouritesTest, LenientEntriesAreRead)
{
    // No "|" means a factory preset; a last entry without ";" still counts; spaces are trimmed.
    writeText (userFavourites(), "Pad 1; Bass | User ");

    RecordingPresetHandler handler;
    handler.loadUserData();
    EXPECT_TRUE (handler.isFavourite ("Pad 1", ""));
    EXPECT_TRUE (handler.isFavourite ("Bass", "User"));
}

TEST_F (FavouritesTest, EntriesOfPresetsNotFoundAreKeptVerbatim)
{
    // Two of the three entries name no listed preset; only Pad 1 is counted.
    writeText (userFavourites(), "Gone|Renamed Bank;Pad 1|;Missing Factory|;");
    {
        RecordingPresetHandler handler;
        handler.loadUserData();
        EXPECT_EQ (handler.getFavourites().size(), 1);
        // An empty name and bank never match an entry.
        EXPECT_FALSE (handler.isFavourite ("", ""));
    }
    EXPECT_EQ (userFavourites().loadFileAsString(), "Gone|Renamed Bank;Pad 1|;Missing Factory|;")
        << "nothing is written when nothing changed";

    RecordingPresetHandler handler;
    handler.loadUserData();
    handler.addFavourite ("Bass", "User");
    handler.removeFavourite ("Pad 1", "");
    // Unknown entries keep their order, the removed Pad 1 entry goes, and the new entry is
    // appended at the end.
    EXPECT_EQ (userFavourites().loadFileAsString(), "Gone|Renamed Bank;Missing Factory|;Bass|User;");
}

TEST_F (FavouritesTest, ChangesAreWrittenAtOnceWhole)
{
    RecordingPresetHandler handler;
    handler.loadUserData();

    // The changed value counts calls, so adding the same favourite twice raises it by 2 while the
    // list still holds one entry.
    const auto before = (int)handler.getFavouritesChangedValue().getValue();
    handler.addFavourite ("Bass", "User");
    handler.addFavourite ("Bass", "User");
    EXPECT_EQ ((int)handler.getFavouritesChangedValue().getValue(), before + 2);
    EXPECT_EQ (handler.getFavourites().size(), 1);
    // The file is rewritten whole after each call, not only when the handler is destroyed.
    EXPECT_EQ (userFavourites().loadFileAsString(), "Bass|User;");

    handler.addFavourite ("Pad 1", "");
    EXPECT_EQ (userFavourites().loadFileAsString(), "Bass|User;Pad 1|;");

    // Not a listed preset: nothing nameless is added.
    handler.addFavourite ("Nobody", "User");
    EXPECT_EQ (userFavourites().loadFileAsString(), "Bass|User;Pad 1|;");

    handler.removeFavourite ("Bass", "User");
    EXPECT_EQ (userFavourites().loadFileAsString(), "Pad 1|;");
}

// The favourites file splits at ";" and "|": a preset whose name or bank holds one (made by
// another program, or before new names refused them) is refused instead of written as an entry
// that reads back as another preset, or none.
TEST_F (FavouritesTest, PresetsWhoseNamesHoldTheSeparatorsAreRefused)
{
    writePreset (presetsFolder().getChildFile ("User"), "Lead;2");
    writePreset (presetsFolder().getChildFile ("Odd|Bank"), "Keys");
    writePreset (factoryFolder(), "Pad|Wide");

    RecordingPresetHandler handler;
    handler.loadUserData();
    ASSERT_FALSE (handler.getPreset ("Lead;2", "User").filePath.isEmpty());

    const auto before = (int)handler.getFavouritesChangedValue().getValue();
    EXPECT_EQ (handler.addFavourite ("Lead;2", "User"), Result::refused);
    EXPECT_EQ (handler.addFavourite ("Keys", "Odd|Bank"), Result::refused);
    EXPECT_EQ (handler.addFavourite ("Pad|Wide", ""), Result::refused);
    EXPECT_EQ (handler.addFavourite ("Bass", "User"), Result::done);
    // Refused calls raise the counter as well: four calls, +4.
    EXPECT_EQ ((int)handler.getFavouritesChangedValue().getValue(), before + 4);

    EXPECT_FALSE (handler.isFavourite ("Lead;2", "User"));
    EXPECT_EQ (handler.getFavourites().size(), 1);
    // Only the accepted entry reaches the file.
    EXPECT_EQ (userFavourites().loadFileAsString(), "Bass|User;");
}

TEST_F (FavouritesTest, SameNameInFactoryAndUserBankAreSeparateFavourites)
{
    RecordingPresetHandler handler;
    handler.loadUserData();
    handler.addFavourite ("Twin", "");
    handler.addFavourite ("Twin", "User");

    // Removing the factory Twin leaves the User Twin, and the reverse holds below.
    handler.removeFavourite ("Twin", "");
    EXPECT_TRUE (handler.isFavourite ("Twin", "User"));
    EXPECT_FALSE (handler.isFavourite ("Twin", ""));

    handler.addFavourite ("Twin", "");
    handler.removeFavourite ("Twin", "User");
    EXPECT_TRUE (handler.isFavourite ("Twin", ""));
}

TEST_F (FavouritesTest, InstalledCopiesAreReadAndTheUserFolderIsWritten)
{
    // The installed copies sit in the resources folder under Presets, beside the UserStyles
    // folder.
    const auto installed = resourcesFolder().getChildFile ("Presets");
    writeText (installed.getChildFile ("Favorites"), "Pad 1|;");
    writeText (installed.getChildFile ("UserStyles/presetStylesGenres"), "|Shoegaze");
    {
        RecordingPresetHandler handler;
        handler.loadUserData();
        EXPECT_TRUE (handler.isFavourite ("Pad 1", ""));
        EXPECT_EQ (handler.getUserGenres(), "|Shoegaze");
        // Reading the installed copies writes nothing while the handler lives; the user folder's
        // copies appear when the handler is destroyed at the end of this scope.
        EXPECT_FALSE (userFavourites().exists());
    }
    EXPECT_EQ (userFavourites().loadFileAsString(), "Pad 1|;");
    EXPECT_EQ (userTagFile ("presetStylesGenres").loadFileAsString(), "|Shoegaze");

    // The user folder's copy now wins over the installed one, which stays as it was.
    writeText (userFavourites(), "Bass|User;");
    RecordingPresetHandler again;
    again.loadUserData();
    EXPECT_TRUE (again.isFavourite ("Bass", "User"));
    EXPECT_FALSE (again.isFavourite ("Pad 1", ""));
    // The installed copy is never written.
    EXPECT_EQ (installed.getChildFile ("Favorites").loadFileAsString(), "Pad 1|;");
}

TEST_F (FavouritesTest, AllFourFilesExistAfterTheFirstRunAndNoneWithoutLoading)
{
    {
        // A handler that never loads writes nothing, even when it is destroyed.
        RecordingPresetHandler neverLoaded;
    }
    EXPECT_FALSE (userFavourites().exists());

    {
        RecordingPresetHandler handler;
        handler.loadUserData();
    }
    // One load and close creates all four user files, each empty because nothing was set.
    for (const auto& file : {userFavourites(), userTagFile ("presetStylesGenres"),
                             userTagFile ("presetStylesCharacteristics"), userTagFile ("presetStyles")})
    {
        EXPECT_TRUE (file.existsAsFile()) << file.getFullPathName();
        EXPECT_EQ (file.getSize(), 0);
    }
}

TEST_F (FavouritesTest, TagFilesAreUtf8WithCrLfAndWrittenWhenTheyChange)
{
    RecordingPresetHandler handler;
    handler.loadUserData();

    // The newline is written as CRLF and the non-ASCII text as UTF-8.
    handler.setUserStyles (juce::String (juce::CharPointer_UTF8 ("|Gl\xc3\xa4sern|Two\nLines")));
    EXPECT_EQ (bytesOf (userTagFile ("presetStyles")), bytes ("|Gl\xc3\xa4sern|Two\r\nLines"));

    handler.setUserCharacteristics ("|Tape");
    // Without a newline the text is written unchanged.
    EXPECT_EQ (bytesOf (userTagFile ("presetStylesCharacteristics")), bytes ("|Tape"));
}

TEST_F (FavouritesTest, RemovingATagRemovesWholeEntriesOnly)
{
    RecordingPresetHandler handler;
    handler.loadUserData();
    // Two equal "Glitch" entries and a "Glitch Hop" entry that begins with the same word.
    handler.setUserGenres ("|Glitch|Glitch Hop|Glitch");

    // Both exact "Glitch" entries go, while "Glitch Hop" stays because only whole entries match.
    EXPECT_EQ (handler.removeTag ("Glitch", TagVocabulary::genres), Result::done);
    EXPECT_EQ (handler.getUserGenres(), "|Glitch Hop");
    // "Hop" matches no whole entry: the call still reports done and nothing changes.
    EXPECT_EQ (handler.removeTag ("Hop", TagVocabulary::genres), Result::done);
    EXPECT_EQ (handler.getUserGenres(), "|Glitch Hop");
    EXPECT_EQ (userTagFile ("presetStylesGenres").loadFileAsString(), "|Glitch Hop");

    const auto before = userTagFile ("presetStylesGenres").getLastModificationTime();
    // This vocabulary value is refused: the genres stay as they were and the file's modification
    // time shows it was not rewritten.
    EXPECT_EQ (handler.removeTag ("Glitch Hop", 4), Result::refused);
    EXPECT_EQ (handler.getUserGenres(), "|Glitch Hop");
    EXPECT_EQ (userTagFile ("presetStylesGenres").getLastModificationTime(), before);
}

// Two instances in one process (two plug-ins in a project) and another program (the standalone
// beside the host) share one set of favourites and tags: what one changes, the others show, and
// no start-up, change or closing of one writes an old copy over another's change.
TEST_F (FavouritesTest, TwoProcessorsAndAnotherProgramNeverUndoEachOthersChanges)
{
    auto a = std::make_unique<AnalogPluginProcessor>();
    auto b = std::make_unique<AnalogPluginProcessor>();
    // Constructing two processors writes no file.
    EXPECT_FALSE (userFavourites().exists()) << "nothing is written at start-up";

    EXPECT_EQ (a->addFavourite ("Pad 1", ""), Result::done);
    EXPECT_TRUE (b->isFavourite ("Pad 1", "")) << "the other instance shows it at once";
    b->setUserGenres (b->getUserGenres() + "|Tape");
    // The final "|Tape|Dust" after b closes shows that a's change was made on top of b's, not on
    // its own older copy.
    a->setUserGenres (a->getUserGenres() + "|Dust");

    // Closing b must not write its own older copy over a's later tag.
    b.reset();
    EXPECT_EQ (userFavourites().loadFileAsString(), "Pad 1|;");
    EXPECT_EQ (userTagFile ("presetStylesGenres").loadFileAsString(), "|Tape|Dust");

    // The other program writes its own changes; A's next changes are made on top of them.
    writeText (userFavourites(), "Pad 1|;Bass|User;");
    writeText (userTagFile ("presetStylesGenres"), "|Tape|Dust|Vinyl");
    // A's change starts from what the other program wrote, so Bass stays, Tape goes and Vinyl
    // stays.
    EXPECT_EQ (a->addFavourite ("Twin", ""), Result::done);
    EXPECT_EQ (a->removeTag ("Tape", TagVocabulary::genres), Result::done);
    EXPECT_EQ (userFavourites().loadFileAsString(), "Pad 1|;Bass|User;Twin|;");
    EXPECT_TRUE (a->isFavourite ("Bass", "User"));
    EXPECT_EQ (a->getUserGenres(), "|Dust|Vinyl");

    // Seen without a change of A's own too, when the editor shows the library.
    writeText (userFavourites(), "Twin|User;");
    // Picks up the other program's file without any change of A's own.
    a->refreshUserData();
    EXPECT_TRUE (a->isFavourite ("Twin", "User"));
    EXPECT_FALSE (a->isFavourite ("Pad 1", ""));

    // Closing A leaves the other program's favourites and the last tags as they are.
    a.reset();
    EXPECT_EQ (userFavourites().loadFileAsString(), "Twin|User;");
    EXPECT_EQ (userTagFile ("presetStylesGenres").loadFileAsString(), "|Dust|Vinyl");
}

// Another program of the same user (the standalone beside a host) holds the user data lock while
// it writes the favourites: a change here waits for it and is made on top of what it wrote.
TEST_F (FavouritesTest, AChangeWaitsForAnotherProgramWritingUnderTheLock)
{
    writeText (userFavourites(), "Pad 1|;");
    auto a = std::make_unique<AnalogPluginProcessor>();
    ASSERT_TRUE (a->isFavourite ("Pad 1", ""));

    // The promise makes sure the lock is held before A's change begins.
    std::promise<void> locked;
    std::thread otherProgram (
        [this, &locked]
        {
            const auto lockFile = userDataFolder().getChildFile (".user-data.lock");
            // Takes an exclusive flock on the lock file in the user data folder, as another
            // program would, and keeps it for 200 ms.
            const int descriptor = ::open (lockFile.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC,
                                           S_IRUSR | S_IWUSR);
            ASSERT_GE (descriptor, 0);
            ASSERT_EQ (::flock (descriptor, LOCK_EX), 0);
            locked.set_value();
            juce::Thread::sleep (200); // the other program's write takes its time
            writeText (userFavourites(), "Pad 1|;Bass|User;");
            ::close (descriptor);
        });
    // Waits until the lock is held, so addFavourite starts while the lock is taken.
    locked.get_future().wait();

    // The change waits for the lock to be released; the expectations below show it then read the
    // Bass entry written meanwhile.
    EXPECT_EQ (a->addFavourite ("Twin", ""), Result::done);
    otherProgram.join();

    EXPECT_EQ (userFavourites().loadFileAsString(), "Pad 1|;Bass|User;Twin|;");
    EXPECT_TRUE (a->isFavourite ("Bass", "User"));
}

// A NUL byte or broken UTF-8 (a damaged disk, another program's file) used to cut the file at
// that point on the next write: 20,000 bytes became 711. Such entries are never offered, but they
// and everything after them stay.
TEST_F (FavouritesTest, DamagedEntriesAndEverythingAfterThemAreKept)
{
    // One entry holds a NUL byte and one holds bytes that are not valid UTF-8.
    std::string favourites = "Pad 1|;Bro" + std::string (1, '\0') + "ken|;\xff\xfe|;";
    // Numbered entries pad the file to 20000 bytes: i = 42 gives "Preset 00042|User;", 18 bytes
    // each; none of these presets exists in the library.
    for (int i = 0; favourites.size() < 20000; ++i)
        favourites += "Preset " + juce::String (i).paddedLeft ('0', 5).toStdString() + "|User;";
    favourites += "Bass|User;";
    writeRaw (userFavourites(), favourites);

    // A tag entry with a NUL byte and one that holds a lone UTF-8 lead byte.
    const std::string genres = "|Tape|Br" + std::string (1, '\0') + "ken|\xc3|Dust";
    writeRaw (userTagFile ("presetStylesGenres"), genres);

    RecordingPresetHandler handler;
    handler.loadUserData();
    // Only the two entries that decode and name a listed preset are offered; the numbered entries
    // name no preset.
    EXPECT_EQ (handler.getFavouriteNames(), juce::StringArray ({"Pad 1", "Bass"}));
    EXPECT_EQ (handler.getUserGenres(), "|Tape|Dust");

    handler.addFavourite ("Twin", "User");
    // The whole original byte string, damaged entries included, comes back with the new entry
    // appended.
    EXPECT_EQ (rawBytesOf (userFavourites()), favourites + "Twin|User;");
    handler.removeFavourite ("Pad 1", "");
    // substr (7) drops exactly "Pad 1|;", which is 7 bytes; every byte after it stays.
    EXPECT_EQ (rawBytesOf (userFavourites()), favourites.substr (7) + "Twin|User;");

    handler.removeTag ("Tape", TagVocabulary::genres);
    // substr (5) drops "|Tape", 5 bytes, and keeps the damaged entries.
    EXPECT_EQ (rawBytesOf (userTagFile ("presetStylesGenres")), genres.substr (5));
}

/** What lies at a path, a link not followed (0 when nothing). */
mode_t kindAt (const juce::File& path)
{
    struct stat status
    {
    };
    // lstat does not follow the link, so S_IFLNK proves the link itself is still there.
    return ::lstat (path.getFullPathName().toRawUTF8(), &status) == 0 ? (status.st_mode & S_IFMT) : 0;
}

juce::String linkText (const juce::File& link)
{
    // readlink writes no terminating NUL; the zeroed buffer and the size minus one leave room for
    // one.
    char text[4096] = {};
    const auto length = ::readlink (link.getFullPathName().toRawUTF8(), text, sizeof (text) - 1);
    return length > 0 ? juce::String (juce::CharPointer_UTF8 (text)) : juce::String();
}

bool makeLink (const juce::File& link, const juce::String& target)
{
    (void)link.getParentDirectory().createDirectory();
    // The target text is stored as given; a relative target is resolved from the link's own
    // folder.
    return ::symlink (target.toRawUTF8(), link.getFullPathName().toRawUTF8()) == 0;
}

struct LinkCase
{
    // Used to build the test's name.
    const char* what;
    /** Puts a link at `file` that is meant to lead to `target`, a file kept in a dotfiles folder
        (written with `content` when the case has one there). */
    std::function<void (const juce::File& file, const juce::File& target, const juce::String& content)> make;
    // Whether the change is expected to reach the target file (done) or to be left unmade
    // (notWritten).
    bool isWritten;
};

class LinkedUserData : public FavouritesTest, public ::testing::WithParamInterface<LinkCase>
{
};

// Favourites and tags kept in a dotfiles folder and linked into the user data folder: a change
// used to replace the link by a plain file (the dotfiles copy stopped being used). Now it goes
// into the file the link leads to and the link stays; a link that leads to no place a file can
// be written is left as it is and the change is not made.
TEST_P (LinkedUserData, ChangesGoThroughTheLinkWhichStays)
{
    const auto& c = GetParam();
    // The dotfiles folder is made under the test's home folder.
    const auto dotfiles = home.getFolder().getChildFile ("dotfiles/quorlin");
    ASSERT_TRUE (dotfiles.createDirectory());

    const auto favourites = userFavourites(), genres = userTagFile ("presetStylesGenres");
    const auto favouritesTarget = dotfiles.getChildFile ("Favorites");
    const auto genresTarget = dotfiles.getChildFile ("genres");
    // Favourites and genres are linked the same way in every case.
    c.make (favourites, favouritesTarget, "Pad 1|;");
    c.make (genres, genresTarget, "|Tape");
    // The link texts are recorded to show that they are unchanged afterwards.
    const auto favouritesLink = linkText (favourites), genresLink = linkText (genres);
    ASSERT_EQ (kindAt (favourites), S_IFLNK);

    RecordingPresetHandler handler;
    handler.loadUserData();
    const auto wasFavourite = handler.isFavourite ("Pad 1", "");
    const auto tags = handler.getUserGenres();
    const auto expected = c.isWritten ? Result::done : Result::notWritten;
    EXPECT_EQ (handler.addFavourite ("Bass", "User"), expected);
    EXPECT_EQ (handler.setUserGenres (tags + "|Dust"), expected);

    EXPECT_EQ (kindAt (favourites), S_IFLNK);
    EXPECT_EQ (linkText (favourites), favouritesLink);
    EXPECT_EQ (kindAt (genres), S_IFLNK);
    EXPECT_EQ (linkText (genres), genresLink);
    EXPECT_EQ (handler.isFavourite ("Bass", "User"), c.isWritten);
    EXPECT_EQ (handler.getUserGenres(), c.isWritten ? tags + "|Dust" : tags);

    if (!c.isWritten)
        return;

    // The case that links to a file not made yet starts without Pad 1, so only Bass is written.
    EXPECT_EQ (favouritesTarget.loadFileAsString(), wasFavourite ? "Pad 1|;Bass|User;" : "Bass|User;");
    EXPECT_EQ (genresTarget.loadFileAsString(), tags + "|Dust");
    // The handler reports the file the link leads to, not the link.
    EXPECT_EQ (handler.getFavouritesFile(), favouritesTarget);

    // A fresh handler reads the change back through the same link.
    RecordingPresetHandler nextStart;
    nextStart.loadUserData();
    EXPECT_TRUE (nextStart.isFavourite ("Bass", "User"));
    EXPECT_EQ (nextStart.getUserGenres(), tags + "|Dust");
}

INSTANTIATE_TEST_SUITE_P (
    Cases, LinkedUserData,
    ::testing::Values (
        LinkCase{"absolute",
                 [] (const juce::File& file, const juce::File& target, const juce::String& content)
                 {
                     ASSERT_TRUE (target.replaceWithText (content));
                     ASSERT_TRUE (makeLink (file, target.getFullPathName()));
                 },
                 true},
        // "linked/.." is the parent of the folder the link leads to, not the home folder.
        LinkCase{"through a linked folder and back up",
                 [] (const juce::File& file, const juce::File& target, const juce::String& content)
                 {
                     ASSERT_TRUE (target.replaceWithText (content));
                     // With the target at home/dotfiles/quorlin/Favorites, "linked" is home/linked
                     // and leads to home/dotfiles/quorlin; the favourites link holds
                     // home/linked/../quorlin/Favorites, which reaches the target only when ".."
                     // is taken after following "linked". The result of making "linked" is ignored
                     // because the genres call finds it already made.
                     const auto linked = target.getParentDirectory().getParentDirectory().getSiblingFile ("linked");
                     (void)makeLink (linked, target.getParentDirectory().getFullPathName());
                     ASSERT_TRUE (makeLink (file, linked.getFullPathName() + "/../quorlin/" + target.getFileName()));
                 },
                 true},
        LinkCase{"a chain of two relative links",
                 [] (const juce::File& file, const juce::File& target, const juce::String& content)
                 {
                     ASSERT_TRUE (target.replaceWithText (content));
                     // The middle link beside the target holds only the target's file name; the
                     // outer link holds the path from the user data folder to the middle link.
                     const auto middle = target.getSiblingFile (target.getFileName() + ".link");
                     ASSERT_TRUE (makeLink (middle, target.getFileName()));
                     ASSERT_TRUE (makeLink (file, middle.getRelativePathFrom (file.getParentDirectory())));
                 },
                 true},
        LinkCase{"to a file not made yet",
                 [] (const juce::File& file, const juce::File& target, const juce::String&)
                 { ASSERT_TRUE (makeLink (file, target.getFullPathName())); },
                 true},
        LinkCase{"in a loop",
                 [] (const juce::File& file, const juce::File&, const juce::String&)
                 {
                     // Two links that lead to each other, so following them never reaches a file.
                     const auto other = file.getSiblingFile (file.getFileName() + ".other");
                     ASSERT_TRUE (makeLink (other, file.getFullPathName()));
                     ASSERT_TRUE (makeLink (file, other.getFullPathName()));
                 },
                 false},
        LinkCase{"to a folder",
                 [] (const juce::File& file, const juce::File& target, const juce::String&)
                 {
                     // The link leads to a folder, where no file can be written.
                     ASSERT_TRUE (target.createDirectory());
                     ASSERT_TRUE (makeLink (file, target.getFullPathName()));
                 },
                 false},
        // The dotfiles folder on a drive that is not mounted: nothing is made in its place.
        LinkCase{"into a missing folder",
                 [] (const juce::File& file, const juce::File& target, const juce::String&)
                 {
                     // The target's parent folder "unmounted" does not exist.
                     ASSERT_TRUE (makeLink (file, target.getSiblingFile ("unmounted/" + target.getFileName())
                                                      .getFullPathName()));
                 },
                 false}),
    [] (const ::testing::TestParamInfo<LinkCase>& testCase)
    {
        // Test names may hold only letters, so "to a folder" becomes "toafolder".
        return juce::String (testCase.param.what).retainCharacters (
                                                     "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ")
            .toStdString();
    });

TEST (UserDataEntries, SplitAndJoinKeepEveryByte)
{
    using Layout = UserDataEntries::Layout;
    struct Case
    {
        Layout layout;
        std::string bytes, head;
        std::vector<std::string> entries;
        std::string written; // every terminated entry ends with ";"
    };

    // Terminated lists split at ";": "a|;;b|B" gives "a|", "" and "b|B" and is written back with a
    // closing ";". Prefixed lists keep whatever precedes the first "|" as the head ("x|a" gives
    // head "x"), and text with no "|", even with a NUL in it, is all head and comes back
    // unchanged.
    for (const auto& c : std::vector<Case>{{Layout::terminated, "", "", {}, ""},
                                           {Layout::terminated, "a|;;b|B", "", {"a|", "", "b|B"}, "a|;;b|B;"},
                                           {Layout::terminated, ";", "", {""}, ";"},
                                           {Layout::prefixed, "", "", {}, ""},
                                           {Layout::prefixed, "|a||b|", "", {"a", "", "b", ""}, "|a||b|"},
                                           {Layout::prefixed, "x|a", "x", {"a"}, "x|a"},
                                           {Layout::prefixed,
                                            std::string ("n\0l", 3),
                                            std::string ("n\0l", 3),
                                            {},
                                            std::string ("n\0l", 3)}})
    {
        const auto list = UserDataEntries::fromBytes (c.layout, c.bytes.data(), c.bytes.size());
        EXPECT_EQ (list.head, c.head) << c.bytes;
        EXPECT_EQ (list.entries, c.entries) << c.bytes;
        EXPECT_EQ (list.toBytes(), c.written) << c.bytes;
    }

    EXPECT_EQ (UserDataEntries::decode ("Gl\xc3\xa4ser"),
               juce::String (juce::CharPointer_UTF8 ("Gl\xc3\xa4ser")));
    // decode returns an empty string for a NUL byte or an incomplete UTF-8 sequence.
    EXPECT_EQ (UserDataEntries::decode (std::string ("a\0b", 3)), juce::String());
    EXPECT_EQ (UserDataEntries::decode ("\xc3"), juce::String());
}

TEST (TagVocabulary, BuiltInTextsAndTypeTable)
{
    EXPECT_EQ (juce::StringArray::fromTokens (TagVocabulary::builtInGenres, "|", {}).size(), 48);
    EXPECT_EQ (juce::StringArray::fromTokens (TagVocabulary::builtInStyles, "|", {}).size(), 25);
    // The characteristics text ends with "|", while the genres text does not.
    EXPECT_TRUE (TagVocabulary::builtInCharacteristics.endsWith ("|Wah|"));
    EXPECT_FALSE (TagVocabulary::builtInGenres.endsWith ("|"));

    // The type table parses to 12 types, each mapped to its list of names.
    const auto types = TagVocabulary::parseTypeTable (TagVocabulary::builtInTypes);
    EXPECT_EQ (types.size(), 12u);
    EXPECT_EQ (types.at ("Brass and Winds"), juce::StringArray ({"Brass and Winds"}));
    EXPECT_EQ (types.at ("Pad"), juce::StringArray ({"Pad"}));
}
} // namespace quorlin::test
