#include "plugin_core/presets/TagVocabulary.h"
#include "tests/plugin_core/presets/PresetTestSupport.h"

namespace quorlin::test
{
/** Factory preset "Pad 1", user preset "Bass" in bank "User" and a factory and a user preset
    both called "Twin". */
class FavouritesTest : public PresetLibraryTest
{
protected:
    void SetUp() override
    {
        PresetLibraryTest::SetUp();
        writePreset (factoryFolder(), "Pad 1");
        writePreset (factoryFolder(), "Twin");
        writePreset (presetsFolder().getChildFile ("User"), "Bass");
        writePreset (presetsFolder().getChildFile ("User"), "Twin");
    }

    juce::File userFavourites() const { return userDataFolder().getChildFile ("Presets/Favorites"); }
    juce::File userTagFile (const char* name) const
    {
        return userDataFolder().getChildFile ("Presets/UserStyles").getChildFile (name);
    }

    static juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock block;
        EXPECT_TRUE (file.loadFileAsData (block));
        return block;
    }

    static juce::MemoryBlock bytes (const char* text) { return juce::MemoryBlock (text, std::strlen (text)); }
};

TEST_F (FavouritesTest, FileRoundTripsByteExact)
{
    writeText (userFavourites(), "Pad 1|;Bass|User;");
    {
        RecordingPresetHandler handler;
        handler.loadUserData();
        EXPECT_EQ (handler.getFavouriteNames(), juce::StringArray ({"Pad 1", "Bass"}));
        EXPECT_TRUE (handler.isFavourite ("Bass", "User"));
        EXPECT_FALSE (handler.isFavourite ("Bass", ""));
    }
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
    writeText (userFavourites(), "Gone|Renamed Bank;Pad 1|;Missing Factory|;");
    {
        RecordingPresetHandler handler;
        handler.loadUserData();
        EXPECT_EQ (handler.getFavourites().size(), 1);
        EXPECT_FALSE (handler.isFavourite ("", ""));
    }
    EXPECT_EQ (userFavourites().loadFileAsString(), "Pad 1|;Gone|Renamed Bank;Missing Factory|;");
}

TEST_F (FavouritesTest, ChangesAreWrittenAtOnceWhole)
{
    RecordingPresetHandler handler;
    handler.loadUserData();

    const auto before = (int)handler.getFavouritesChangedValue().getValue();
    handler.addFavourite ("Bass", "User");
    handler.addFavourite ("Bass", "User");
    EXPECT_EQ ((int)handler.getFavouritesChangedValue().getValue(), before + 2);
    EXPECT_EQ (handler.getFavourites().size(), 1);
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
    EXPECT_FALSE (handler.addFavourite ("Lead;2", "User"));
    EXPECT_FALSE (handler.addFavourite ("Keys", "Odd|Bank"));
    EXPECT_FALSE (handler.addFavourite ("Pad|Wide", ""));
    EXPECT_TRUE (handler.addFavourite ("Bass", "User"));
    EXPECT_EQ ((int)handler.getFavouritesChangedValue().getValue(), before + 4);

    EXPECT_FALSE (handler.isFavourite ("Lead;2", "User"));
    EXPECT_EQ (handler.getFavourites().size(), 1);
    EXPECT_EQ (userFavourites().loadFileAsString(), "Bass|User;");
}

TEST_F (FavouritesTest, SameNameInFactoryAndUserBankAreSeparateFavourites)
{
    RecordingPresetHandler handler;
    handler.loadUserData();
    handler.addFavourite ("Twin", "");
    handler.addFavourite ("Twin", "User");

    handler.removeFavourite ("Twin", "");
    EXPECT_TRUE (handler.isFavourite ("Twin", "User"));
    EXPECT_FALSE (handler.isFavourite ("Twin", ""));

    handler.addFavourite ("Twin", "");
    handler.removeFavourite ("Twin", "User");
    EXPECT_TRUE (handler.isFavourite ("Twin", ""));
}

TEST_F (FavouritesTest, InstalledCopiesAreReadAndTheUserFolderIsWritten)
{
    const auto installed = resourcesFolder().getChildFile ("Presets");
    writeText (installed.getChildFile ("Favorites"), "Pad 1|;");
    writeText (installed.getChildFile ("UserStyles/presetStylesGenres"), "|Shoegaze");
    {
        RecordingPresetHandler handler;
        handler.loadUserData();
        EXPECT_TRUE (handler.isFavourite ("Pad 1", ""));
        EXPECT_EQ (handler.getUserGenres(), "|Shoegaze");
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
    EXPECT_EQ (installed.getChildFile ("Favorites").loadFileAsString(), "Pad 1|;");
}

TEST_F (FavouritesTest, AllFourFilesExistAfterTheFirstRunAndNoneWithoutLoading)
{
    {
        RecordingPresetHandler neverLoaded;
    }
    EXPECT_FALSE (userFavourites().exists());

    {
        RecordingPresetHandler handler;
        handler.loadUserData();
    }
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

    handler.setUserStyles (juce::String (juce::CharPointer_UTF8 ("|Gl\xc3\xa4sern|Two\nLines")));
    EXPECT_EQ (bytesOf (userTagFile ("presetStyles")), bytes ("|Gl\xc3\xa4sern|Two\r\nLines"));

    handler.setUserCharacteristics ("|Tape");
    EXPECT_EQ (bytesOf (userTagFile ("presetStylesCharacteristics")), bytes ("|Tape"));
}

TEST_F (FavouritesTest, RemovingATagRemovesWholeEntriesOnly)
{
    RecordingPresetHandler handler;
    handler.loadUserData();
    handler.setUserGenres ("|Glitch|Glitch Hop|Glitch");

    EXPECT_TRUE (handler.removeTag ("Glitch", TagVocabulary::genres));
    EXPECT_EQ (handler.getUserGenres(), "|Glitch Hop");
    EXPECT_TRUE (handler.removeTag ("Hop", TagVocabulary::genres));
    EXPECT_EQ (handler.getUserGenres(), "|Glitch Hop");
    EXPECT_EQ (userTagFile ("presetStylesGenres").loadFileAsString(), "|Glitch Hop");

    const auto before = userTagFile ("presetStylesGenres").getLastModificationTime();
    EXPECT_FALSE (handler.removeTag ("Glitch Hop", 4));
    EXPECT_EQ (handler.getUserGenres(), "|Glitch Hop");
    EXPECT_EQ (userTagFile ("presetStylesGenres").getLastModificationTime(), before);

    // Only the three vocabulary files can be written through this door.
    EXPECT_FALSE (handler.writeTagFile ("../Favorites", "x"));
    EXPECT_FALSE (handler.writeTagFile ("other", "x"));
    EXPECT_FALSE (userDataFolder().getChildFile ("Presets/UserStyles/other").exists());
}

TEST (TagVocabulary, BuiltInTextsAndTypeTable)
{
    EXPECT_EQ (juce::StringArray::fromTokens (TagVocabulary::builtInGenres, "|", {}).size(), 48);
    EXPECT_EQ (juce::StringArray::fromTokens (TagVocabulary::builtInStyles, "|", {}).size(), 25);
    EXPECT_TRUE (TagVocabulary::builtInCharacteristics.endsWith ("|Wah|"));
    EXPECT_FALSE (TagVocabulary::builtInGenres.endsWith ("|"));

    const auto types = TagVocabulary::parseTypeTable (TagVocabulary::builtInTypes);
    EXPECT_EQ (types.size(), 12u);
    EXPECT_EQ (types.at ("Brass and Winds"), juce::StringArray ({"Brass and Winds"}));
    EXPECT_EQ (types.at ("Pad"), juce::StringArray ({"Pad"}));
}
} // namespace quorlin::test
