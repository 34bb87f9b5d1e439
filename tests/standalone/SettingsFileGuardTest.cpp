// The settings file before the framework opens it: what is kept, trimmed or set aside, and that
// what is left reads back through the framework's PropertiesFile as before.
#include "standalone/SettingsFileGuard.h"

#include "standalone/KQStandaloneFilterApp.h"
#include "plugin_core/presets/FileLinks.h"
#include "standalone/SettingsFile.h"
#include "tests/standalone/RunningProgram.h"

#include <gtest/gtest.h>
#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr juce::int64 kLimit = KQStandaloneFilterApp::kMaximumSettingsFileBytes;

const char* const kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n";
const char* const kFooter = "</PROPERTIES>\n";
// A device setup as the framework stores it: the value is XML, kept as a child element.
const char* const kAudioSetup = "  <VALUE name=\"audioSetup\">\n    <DEVICESETUP deviceType=\"ALSA\" "
                                "audioOutputDeviceName=\"Speakers\"/>\n  </VALUE>\n";

juce::String value (const juce::String& name, const juce::String& text)
{
    return "  <VALUE name=\"" + name + "\" val=\"" + text + "\"/>\n";
}

juce::String foreignEntries (int count)
{
    juce::MemoryOutputStream text;
    for (int i = 0; i < count; ++i)
        text << value ("someOtherProgram" + juce::String (i), "x");
    return text.toString();
}

std::unique_ptr<juce::PropertiesFile> openAsTheFrameworkDoes (const juce::File& file)
{
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return std::make_unique<juce::PropertiesFile> (file, options);
}

class SettingsFileGuardTest : public ::testing::Test
{
protected:
    SettingsFileGuard::Outcome prepare()
    {
        return SettingsFileGuard::prepare (file, KQStandaloneFilterApp::getSettingsKeys(), kLimit);
    }

    juce::File folder = quorlin::test::makeUserHome ("settings-guard");
    juce::File file = folder.getChildFile ("Quorlin.settings");
};

/** The kind of what lies at the path itself, a link not followed. */
mode_t kindAt (const juce::File& path)
{
    struct stat status
    {
    };
    return ::lstat (path.getFullPathName().toRawUTF8(), &status) == 0 ? (status.st_mode & S_IFMT) : 0;
}

bool makeLink (const juce::File& link, const juce::String& target)
{
    return ::symlink (target.toRawUTF8(), link.getFullPathName().toRawUTF8()) == 0;
}

TEST_F (SettingsFileGuardTest, AFileOfTheProgramsOwnIsLeftAsItIs)
{
    for (const auto& contents :
         {juce::String(), juce::String (kHeader) + kAudioSetup + value ("windowX", "130") +
                              value ("windowY", "110") + value ("shouldMuteInput", "1") + kFooter})
    {
        ASSERT_TRUE (file.replaceWithText (contents, false, false, nullptr));
        const auto outcome = prepare();
        EXPECT_TRUE (outcome.mayBeOpened);
        EXPECT_TRUE (outcome.message.isEmpty()) << outcome.message;
        EXPECT_EQ (file.loadFileAsString(), contents);
    }

    file.deleteFile();
    EXPECT_TRUE (prepare().mayBeOpened);
    EXPECT_FALSE (file.exists()) << "nothing is made";
}

// Other keys go, a key stored twice keeps its last value (as when the framework reads it), the
// device setup keeps its XML; the rest reads back through the framework unchanged.
TEST_F (SettingsFileGuardTest, OtherKeysAndRepeatsAreDroppedAndTheKeptValuesReadBack)
{
    ASSERT_TRUE (file.replaceWithText (juce::String (kHeader) + value ("windowX", "900") +
                                           foreignEntries (2000) + kAudioSetup +
                                           "  <OTHER name=\"windowY\" val=\"5\"/>\n" +
                                           value ("windowX", "130") + value ("windowY", "110") + kFooter,
                                       false, false, nullptr));
    const auto before = openAsTheFrameworkDoes (file);

    const auto outcome = prepare();
    EXPECT_TRUE (outcome.mayBeOpened);
    EXPECT_TRUE (outcome.message.isEmpty()) << outcome.message;
    EXPECT_LT (file.getSize(), 1000);

    const auto after = openAsTheFrameworkDoes (file);
    EXPECT_EQ (after->getAllProperties().getAllKeys(),
               juce::StringArray ("audioSetup", "windowX", "windowY"));
    for (const auto* key : {"audioSetup", "windowX", "windowY"})
        EXPECT_EQ (after->getValue (key), before->getValue (key)) << key;
    EXPECT_EQ (after->getIntValue ("windowX"), 130);
    ASSERT_NE (after->getXmlValue ("audioSetup"), nullptr);
    EXPECT_EQ (after->getXmlValue ("audioSetup")->getStringAttribute ("audioOutputDeviceName"), "Speakers");
}

// A link to the settings file (kept with the user's other configuration) is read as the file;
// one that leads nowhere is as no file at all.
TEST_F (SettingsFileGuardTest, ALinkToARegularFileIsReadAsThatFile)
{
    const auto target = folder.getChildFile ("dotfiles").getChildFile ("Quorlin.settings");
    ASSERT_TRUE (target.getParentDirectory().createDirectory());
    const auto own = juce::String (kHeader) + value ("windowX", "130") + kFooter;
    ASSERT_TRUE (target.replaceWithText (own, false, false, nullptr));
    ASSERT_TRUE (makeLink (file, target.getFullPathName()));

    auto outcome = prepare();
    EXPECT_TRUE (outcome.mayBeOpened);
    EXPECT_TRUE (outcome.message.isEmpty()) << outcome.message;
    EXPECT_EQ (kindAt (file), S_IFLNK);
    EXPECT_EQ (openAsTheFrameworkDoes (file)->getIntValue ("windowX"), 130);

    // Read through the link like the file itself: foreign keys go, from the file it points to;
    // the link stays.
    ASSERT_TRUE (target.replaceWithText (juce::String (kHeader) + value ("windowX", "130") +
                                             foreignEntries (3) + kFooter,
                                         false, false, nullptr));
    outcome = prepare();
    EXPECT_TRUE (outcome.mayBeOpened);
    EXPECT_EQ (kindAt (file), S_IFLNK);
    EXPECT_EQ (openAsTheFrameworkDoes (target)->getAllProperties().getAllKeys(), juce::StringArray ("windowX"));

    ASSERT_TRUE (file.deleteFile() && target.deleteFile());
    ASSERT_TRUE (makeLink (file, target.getFullPathName()));
    outcome = prepare();
    EXPECT_TRUE (outcome.mayBeOpened);
    EXPECT_TRUE (outcome.message.isEmpty()) << outcome.message;
}

struct NotAFileCase
{
    const char* what;
    /** Makes it at the path; false when this machine cannot. */
    std::function<bool (const juce::File&)> make;
    mode_t kind; // what lies at the path (a link stays a link)
    const char* says;
};

class NotAFile : public SettingsFileGuardTest, public ::testing::WithParamInterface<NotAFileCase>
{
};

// Opening a named pipe waits for a writer, for ever: the program hung before any window. Nothing
// but a regular file is read; whatever lies there is renamed beside, as it is, and a second one
// does not replace the first.
TEST_P (NotAFile, IsSetAsideUnopenedAndSaysWhatItIs)
{
    const auto& c = GetParam();
    const auto firstAside = folder.getChildFile ("Quorlin.settings.not-a-file");

    for (const auto& expectedAside : {firstAside, folder.getChildFile (firstAside.getFileName() + "(2)")})
    {
        ASSERT_TRUE (c.make (file));
        ASSERT_EQ (kindAt (file), c.kind);
        const auto outcome = prepare();
        EXPECT_TRUE (outcome.mayBeOpened);
        EXPECT_EQ (kindAt (file), 0) << "nothing left at the path";
        EXPECT_EQ (kindAt (expectedAside), c.kind);
        EXPECT_TRUE (outcome.message.contains (file.getFullPathName())) << outcome.message;
        EXPECT_TRUE (outcome.message.contains (expectedAside.getFileName())) << outcome.message;
        EXPECT_TRUE (outcome.message.contains (c.says)) << outcome.message;
    }
    if (c.kind == S_IFDIR)
    {
        EXPECT_TRUE (firstAside.getChildFile ("kept").existsAsFile()) << "a folder keeps what it holds";
    }
}

INSTANTIATE_TEST_SUITE_P (
    Cases, NotAFile,
    ::testing::Values (
        NotAFileCase{"named pipe",
                     [] (const juce::File& f)
                     { return ::mkfifo (f.getFullPathName().toRawUTF8(), S_IRUSR | S_IWUSR) == 0; },
                     S_IFIFO, "a named pipe"},
        NotAFileCase{"folder",
                     [] (const juce::File& f)
                     { return f.createDirectory() && f.getChildFile ("kept").replaceWithText ("x"); },
                     S_IFDIR, "a folder"},
        // A link is followed: what it leads to decides, and the link itself is set aside.
        NotAFileCase{"link to a device", [] (const juce::File& f) { return makeLink (f, "/dev/null"); },
                     S_IFLNK, "a device"},
        NotAFileCase{"link to a named pipe",
                     [] (const juce::File& f)
                     {
                         const auto pipe = f.getSiblingFile ("pipe");
                         (void)::mkfifo (pipe.getFullPathName().toRawUTF8(), S_IRUSR | S_IWUSR);
                         return makeLink (f, pipe.getFullPathName());
                     },
                     S_IFLNK, "a named pipe"}),
    [] (const ::testing::TestParamInfo<NotAFileCase>& testCase)
    { return juce::String (testCase.param.what).removeCharacters (" ").toStdString(); });

struct SetAsideCase
{
    const char* what;
    std::function<juce::String()> contents;
    const char* suffix;
    const char* says;
};

class SetAside : public SettingsFileGuardTest, public ::testing::WithParamInterface<SetAsideCase>
{
};

// The file is renamed beside itself, byte for byte, and a second one does not replace the first.
TEST_P (SetAside, KeepsTheFileBesideAndSaysSo)
{
    const auto& c = GetParam();
    const auto contents = c.contents();
    const auto firstAside = folder.getChildFile (juce::String ("Quorlin.settings.") + c.suffix);

    for (const auto& expectedAside : {firstAside, folder.getChildFile (firstAside.getFileName() + "(2)")})
    {
        ASSERT_TRUE (file.replaceWithText (contents, false, false, nullptr));
        const auto outcome = prepare();
        EXPECT_TRUE (outcome.mayBeOpened);
        EXPECT_FALSE (file.exists());
        EXPECT_TRUE (expectedAside.existsAsFile());
        EXPECT_EQ (expectedAside.loadFileAsString(), contents);
        EXPECT_TRUE (outcome.message.contains (file.getFullPathName())) << outcome.message;
        EXPECT_TRUE (outcome.message.contains (expectedAside.getFileName())) << outcome.message;
        EXPECT_TRUE (outcome.message.contains (c.says)) << outcome.message;
    }
}

INSTANTIATE_TEST_SUITE_P (
    Cases, SetAside,
    ::testing::Values (SetAsideCase{"larger than the limit",
                                    [] { return kHeader + foreignEntries (100000) + kFooter; }, "too-large",
                                    "MB"},
                       SetAsideCase{"not XML",
                                    [] { return juce::String ("not a settings file \x01\x02 at all"); },
                                    "unreadable", "not a settings file"},
                       // The framework's binary format: it would read every entry of it.
                       SetAsideCase{"the binary format", [] { return juce::String ("PROP\x02"); },
                                    "unreadable", "not a settings file"}));

mode_t modeOf (const juce::File& file)
{
    struct stat status
    {
    };
    return ::stat (file.getFullPathName().toRawUTF8(), &status) == 0 ? (status.st_mode & 07777) : 0;
}

// The settings hold the whole sound of a session: a settings file the user made private (0600)
// came back 0644 from every save, and one shared with a group (0660) lost the group's write. Both
// the program's own save and the guard's rewrite keep the mode now, through a link as well.
TEST_F (SettingsFileGuardTest, SavesAndRewritesKeepTheFilesMode)
{
    for (const auto [mode, isLinked] :
         {std::pair<mode_t, bool> (0600, false), std::pair<mode_t, bool> (0660, true)})
    {
        SCOPED_TRACE (juce::String ((int)mode) + (isLinked ? " linked" : ""));
        const auto target = isLinked ? folder.getChildFile ("dotfiles/Quorlin.settings") : file;
        (void)file.deleteFile();
        ASSERT_TRUE (target.getParentDirectory().createDirectory());
        ASSERT_TRUE (
            target.replaceWithText (kHeader + value ("windowX", "1") + foreignEntries (2) + kFooter));
        if (isLinked)
            ASSERT_TRUE (makeLink (file, target.getFullPathName()));
        ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), mode), 0);

        EXPECT_TRUE (prepare().message.isEmpty()) << "rewritten without the other program's entries";
        EXPECT_FALSE (target.loadFileAsString().contains ("someOtherProgram"));
        EXPECT_EQ (modeOf (target), mode);

        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        options.millisecondsBeforeSaving = 3000;
        {
            SettingsFile settings (*FileLinks::targetForWriting (file), options);
            settings.setValue ("windowX", 2);
            EXPECT_TRUE (settings.save());
            settings.setValue ("windowY", 3); // written when it goes
        }
        EXPECT_EQ (modeOf (target), mode);
        EXPECT_EQ (kindAt (file), isLinked ? S_IFLNK : S_IFREG);
        const auto readBack = openAsTheFrameworkDoes (file);
        EXPECT_EQ (readBack->getIntValue ("windowX"), 2);
        EXPECT_EQ (readBack->getIntValue ("windowY"), 3);
    }
}
} // namespace
