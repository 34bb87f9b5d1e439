// The settings file before the framework opens it: what is kept, trimmed or set aside, and that
// what is left reads back through the framework's PropertiesFile as before.
#include "standalone/SettingsFileGuard.h"

#include "standalone/KQStandaloneFilterApp.h"
#include "tests/standalone/RunningProgram.h"

#include <gtest/gtest.h>
#include <juce_data_structures/juce_data_structures.h>

#include <functional>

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
} // namespace
