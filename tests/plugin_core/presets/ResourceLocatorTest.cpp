#include "tests/plugin_core/presets/PresetTestSupport.h"

namespace quorlin::test
{
using ResourceLocatorTest = PresetLibraryTest;

TEST_F (ResourceLocatorTest, ResourcesFolderOrTheRootWhenItIsMissing)
{
    auto& locator = ResourceLocator::getInstance();

    // Company and product folders alone do not make an installation.
    ASSERT_TRUE (resourcesFolder().getParentDirectory().createDirectory());
    EXPECT_EQ (locator.getResourcesFolder(), resourcesRoot());

    ASSERT_TRUE (resourcesFolder().createDirectory());
    EXPECT_EQ (locator.getResourcesFolder(), resourcesFolder());
    EXPECT_EQ (locator.getResourcesFolder().getFileName(), "Resources");

    // Anything existing at that place counts, even a file.
    ASSERT_TRUE (resourcesFolder().deleteRecursively());
    writeText (resourcesFolder(), "not a folder");
    EXPECT_EQ (locator.getResourcesFolder(), resourcesFolder());
}

TEST_F (ResourceLocatorTest, ProgramFoldersAreCreatedLevelByLevelBelowHome)
{
    const auto root = home.getFolder();

    EXPECT_EQ (userDataFolder(), root.getChildFile (".config/Kestrovan/Quorlin"));
    EXPECT_TRUE (userDataFolder().isDirectory());

    const auto expectedPresets = root.getChildFile ("Documents/Kestrovan/Quorlin/Resources/Presets");
    EXPECT_EQ (presetsFolder(), expectedPresets);
    EXPECT_TRUE (expectedPresets.isDirectory());

    // Removed while running: the next lookup brings it back, empty.
    ASSERT_TRUE (root.getChildFile ("Documents/Kestrovan").deleteRecursively());
    EXPECT_TRUE (presetsFolder().isDirectory());
    EXPECT_EQ (presetsFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}
} // namespace quorlin::test
