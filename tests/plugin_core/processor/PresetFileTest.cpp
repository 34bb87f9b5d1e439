/*
 * Tests saving, loading and deleting preset files through the processor, checking both its
 * reported state and the files on disk. Each test starts with one factory preset, "Quorlin
 * Classic", written in SetUp, so user presets sit after it and position zero has a known name.
 * `record` fills every Info field of a save request, `userFile` finds where a save lands, and
 * `storedValue` reads one engine value back out of a saved file. Results are checked against the
 * engine's live value, the held notes of the dummy synth, the MIDI mapping entries and the current
 * index and name.
 */
#include "tests/plugin_core/processor/ProcessorTestSupport.h"
#include "tests/support/AudioAnalysis.h"
#include "tests/support/ProcessorWaits.h"

#include <thread>

namespace quorlin::test
{
namespace
{
class PresetFiles : public ProcessorTest
{
protected:
    void SetUp() override
    {
        ProcessorTest::SetUp();
        // Position zero after a delete of the current preset loads this one, and its level of 0.2
        // differs from the values the tests set later.
        writePresetFile (factoryFolder(), "Quorlin Classic", {{engineIndexOf ("Osc1 Level"), 0.2f}});
    }

    // The description is long enough to push the Info element past the writer's wrap column, so
    // the save test can check where the line breaks.
    static PresetData record (const juce::String& name, const juce::String& bank)
    {
        PresetData preset;
        preset.name = name;
        preset.bank = bank;
        preset.category = "Factory"; // the writer says "User" whatever the record holds
        preset.styles = "Warm|";
        preset.types = "Pad";
        preset.designer = "Tester";
        preset.description = "A long description that makes the Info line wrap";
        return preset;
    }

    // The path a save should produce: the bank as a subfolder of the presets folder and the name
    // with ".Quorlin" appended, e.g. ("Gone", "Bank") gives Presets/Bank/Gone.Quorlin.
    juce::File userFile (const juce::String& name, const juce::String& bank = "User") const
    {
        return PresetPaths::getPresetsFolder().getChildFile (bank).getChildFile (name + ".Quorlin");
    }

    /** The engine value a saved file holds for an engine parameter. */
    static double storedValue (const juce::File& file, const juce::String& attribute)
    {
        // Each missing piece (unparsable file, no EngineData, no CommonData, no attribute) yields
        // -1.0e9, a value no engine level equals, so the caller's comparison fails instead of
        // dereferencing null.
        const auto root = juce::parseXML (file);
        const auto* common = root != nullptr ? root->getChildByName ("EngineData") : nullptr;
        common = common != nullptr ? common->getChildByName ("CommonData") : nullptr;
        return common != nullptr ? common->getDoubleAttribute (attribute, -1.0e9) : -1.0e9;
    }

    double engineLevel()
    {
        return processor->getAnalogEngine().getParameterValue (engineIndexOf ("Osc1 Level"));
    }
};

// The file is what the framework's XML writer makes with its default format, so other tools and
// later versions read it: declaration, CR LF line ends, attributes wrapped past 60 columns.
TEST_F (PresetFiles, SaveWritesTheFrameworksDefaultXmlIntoTheBankFolder)
{
    auto& p = makeProcessor();
    parameter ("Osc1 Level").setValueNotifyingHost (0.5f);
    // The tests that check the modified flag after an edit all copy the parameter state first.
    p.getParameterState().copyState();
    ASSERT_TRUE (p.isPresetModified());

    ASSERT_TRUE (p.savePreset (record ("Pad 1", "User")));
    const auto file = userFile ("Pad 1");
    ASSERT_TRUE (file.existsAsFile());

    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    const auto text = bytes.toString();
    // Declaration, an empty line, then the root tag, every line ending in CR LF.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<QuorlinAU>\r\n"));
    // Once every CR LF pair is removed no newline is left, so there is no bare LF anywhere.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));

    const auto root = juce::parseXML (text);
    ASSERT_NE (root, nullptr);
    // Serialising the parsed tree again with the default format must give the same text.
    EXPECT_EQ (root->toString(), text); // byte for byte the default format

    ASSERT_EQ (root->getNumChildElements(), 3);
    EXPECT_EQ (root->getChildElement (0)->getTagName(), "Info");
    EXPECT_EQ (root->getChildElement (1)->getTagName(), "enginewrapperstate");
    EXPECT_EQ (root->getChildElement (2)->getTagName(), "EngineData");
    // A file's wrapper state carries neither the preset info nor the window width; the host state
    // saved in the last test does carry PresetInfo.
    EXPECT_EQ (root->getChildElement (1)->getChildByName ("PresetInfo"), nullptr);
    EXPECT_FALSE (root->getChildElement (1)->hasAttribute ("windowWidth"));

    const auto* info = root->getChildElement (0);
    const char* order[] = {"Category", "Styles",   "Characteristics", "Genres",
                           "Types",    "Designer", "Description"};
    ASSERT_EQ (info->getNumAttributes(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (info->getAttributeName (i), order[i]);
    EXPECT_EQ (info->getStringAttribute ("Category"), "User");
    // Past 60 columns the writer breaks before Designer and indents the next attribute by eight
    // spaces.
    EXPECT_TRUE (text.contains ("<Info Category=\"User\" Styles=\"Warm|\" Characteristics=\"\" Genres=\"\" "
                                "Types=\"Pad\"\r\n        Designer=\"Tester\""));

    // With one user preset saved, its index equals the factory count, so user presets come after
    // the factory ones.
    EXPECT_EQ (p.getCurrentIndex(), p.getNumFactoryPresets());
    EXPECT_EQ (p.getCurrentPresetName(), "Pad 1");
    EXPECT_FALSE (p.isPresetModified());
}

TEST_F (PresetFiles, SavingAgainOverwritesInPlace)
{
    auto& p = makeProcessor();
    ASSERT_TRUE (p.savePreset (record ("Pad 1", "User")));
    ASSERT_TRUE (p.savePreset (record ("Other", "User")));
    parameter ("Osc1 Level").setValueNotifyingHost (0.75f);
    // One block carries the 0.75 edit into the engine, so the second save of "Pad 1" stores the
    // value engineLevel now reads.
    render (p, {}, 1);

    ASSERT_TRUE (p.savePreset (record ("Pad 1", "User")));
    // Saving under an existing name replaces the file: still two presets and two files in the bank
    // folder.
    EXPECT_EQ (p.getNumUserPresets(), 2);
    EXPECT_EQ (p.getCurrentIndex(), p.getNumFactoryPresets());
    EXPECT_EQ (
        PresetPaths::getPresetsFolder().getChildFile ("User").getNumberOfChildFiles (juce::File::findFiles),
        2);
    EXPECT_DOUBLE_EQ (storedValue (userFile ("Pad 1"), "Osc1Level"), engineLevel());
    EXPECT_NE (storedValue (userFile ("Other"), "Osc1Level"), engineLevel());
}

TEST_F (PresetFiles, SaveRefusesNamesThatLeaveThePresetsFolder)
{
    auto& p = makeProcessor();
    parameter ("Osc1 Level").setValueNotifyingHost (0.5f);
    p.getParameterState().copyState();

    struct Case
    {
        const char* name;
        const char* bank;
    };
    // The last four could never be read back from the favourites file, which ";" and "|" split.
    for (const auto& c : {Case{"", "User"}, Case{"../Escape", "User"}, Case{"a/b", "User"}, Case{"Ok", ".."},
                          Case{"Ok", "../../x"}, Case{"Lead;2", "User"}, Case{"A|B", "User"},
                          Case{"Ok", "My;Bank"}, Case{"Ok", "x|y"}})
    {
        // Refused: an empty name, names or banks holding a path separator or "..", and names or
        // banks holding ";" or "|".
        EXPECT_FALSE (p.savePreset (record (c.name, c.bank))) << c.name << " in " << c.bank;
    }

    EXPECT_EQ (p.getNumUserPresets(), 0);
    EXPECT_TRUE (p.isPresetModified());
    // Not even an empty bank folder is left behind by a refused save.
    EXPECT_EQ (
        PresetPaths::getPresetsFolder().findChildFiles (juce::File::findFilesAndDirectories, true).size(), 0);
}

TEST_F (PresetFiles, AFailedWriteIsReportedAndChangesNothing)
{
    auto& p = makeProcessor();
    // A file where the bank folder should be: the folder cannot be made.
    ASSERT_TRUE (PresetPaths::getPresetsFolder().getChildFile ("Blocked").replaceWithText ("x"));
    parameter ("Osc1 Level").setValueNotifyingHost (0.5f);
    p.getParameterState().copyState();
    const int indexBefore = p.getCurrentIndex();

    // The save fails because the bank folder cannot be created; the count, the index and the
    // modified flag stay as they were.
    EXPECT_FALSE (p.savePreset (record ("Pad", "Blocked")));
    EXPECT_EQ (p.getNumUserPresets(), 0);
    EXPECT_EQ (p.getCurrentIndex(), indexBefore);
    EXPECT_TRUE (p.isPresetModified());
}

TEST_F (PresetFiles, LoadRestoresSoundAndMappingsAndReleasesHeldNotes)
{
    auto& p = makeProcessor();
    p.prepareToPlay (44100.0, 256);
    parameter ("Osc1 Detune").setValueNotifyingHost (0.8f);
    p.getMidiMappingManager().armLearn ("Osc1 Detune");
    render (p, {}, 1);
    ASSERT_TRUE (p.savePreset (record ("Saved", "User")));
    // Read after the block, this is the engine value the file holds.
    const float savedDetune = p.getAnalogEngine().getParameter (engineIndexOf ("Osc1 Detune"));

    // Both the value and the mapping change after the save, so the load has each to restore.
    parameter ("Osc1 Detune").setValueNotifyingHost (0.1f);
    p.getMidiMappingManager().removeMapping ("Osc1 Detune");
    // Two notes held in the dummy synth show whether the load releases them.
    render (p, notesOn ({60, 62}), 1);
    ASSERT_EQ (p.getDummySynth().countHeldNotes(), 2);

    p.loadPreset (userFile ("Saved").getFullPathName());
    EXPECT_FLOAT_EQ (p.getAnalogEngine().getParameter (engineIndexOf ("Osc1 Detune")), savedDetune);
    EXPECT_NEAR (parameter ("Osc1 Detune").getValue(), savedDetune, 1.0e-3f);
    EXPECT_EQ (p.getMidiMappingManager().getEntries().size(), 1u);
    EXPECT_EQ (p.getDummySynth().countHeldNotes(), 0);
    EXPECT_EQ (p.getLoadedPresetName(), "Saved");
    // Right after a load the processor is in its loading phase.
    EXPECT_TRUE (p.isLoadInProgress());

    // Blocks during the loading phase do not send the pushed (snapped) values back.
    render (p, {}, 2);
    // Two blocks later the engine still holds the file's value, not one written back from the
    // parameters.
    EXPECT_FLOAT_EQ (p.getAnalogEngine().getParameter (engineIndexOf ("Osc1 Detune")), savedDetune);
}

// A preset file without its parameter tree (hand-made, or from an older program) loads whole,
// like any other: its engine values, the engine afresh after the fade, held notes released and
// the editor told to refresh. It carries no mapping tables, so the current ones stay.
TEST_F (PresetFiles, AFileWithoutItsParameterTreeLoadsWhole)
{
    auto& p = makeProcessor();
    p.prepareToPlay (44100.0, 256);
    p.getMidiMappingManager().armLearn ("Osc1 Detune");
    const auto level = engineIndexOf ("Osc1 Level");

    // Written as a full preset, then stripped of its parameter tree to get the file under test.
    const auto file = writePresetFile (PresetPaths::getPresetsFolder().getChildFile ("Old"), "No Tree", {{level, 0.6f}});
    auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    xml->removeChildElement (xml->getChildByName ("enginewrapperstate"), true);
    ASSERT_TRUE (xml->writeTo (file));

    render (p, notesOn ({60, 64}), 8);
    ASSERT_EQ (p.getDummySynth().countHeldNotes(), 2);
    // The refresh value is a toggle: the load must flip it, whatever it was.
    const bool refreshBefore = (bool)p.getRefreshValue().getValue();

    p.loadPreset (file.getFullPathName());
    EXPECT_EQ (p.getLoadedPresetName(), "No Tree");
    EXPECT_FLOAT_EQ (p.getAnalogEngine().getParameterValue (level), 0.6f);
    EXPECT_EQ (p.getDummySynth().countHeldNotes(), 0);
    EXPECT_NE ((bool)p.getRefreshValue().getValue(), refreshBefore);
    // The one mapping comes from the armLearn call at the start.
    EXPECT_EQ (p.getMidiMappingManager().getEntries().size(), 1u);

    // The old notes fade out and the engine starts afresh: silence from the second block on.
    const auto after = render (p, {}, 6);
    // The first block holds the fade of the released notes; every later sample must be exactly
    // zero.
    EXPECT_EQ (rms (after.data() + 256, after.size() - 256), 0.0);
    EXPECT_EQ (p.getAnalogEngine().countSoundingVoices(), 0);
}

TEST_F (PresetFiles, LoadedPresetIsNamedAfterItsFile)
{
    auto& p = makeProcessor();
    const auto folder = PresetPaths::getPresetsFolder().getChildFile ("Names");
    const auto level = engineIndexOf ("Osc1 Level");

    struct Case
    {
        const char* fileStem;
        const char* rootTag;
        const char* expected;
    };
    // A dot inside the stem stays in the name, surrounding spaces are trimmed, and a foreign root
    // tag still loads under the file's name.
    for (const auto& c : {Case{"My.Lead", "QuorlinAU", "My.Lead"}, Case{" Bass ", "QuorlinAU", "Bass"},
                          Case{"Other Root", "SomethingElse", "Other Root"}})
    {
        const auto file = writePresetFile (folder, c.fileStem, {{level, 0.6f}}, c.rootTag);
        p.loadPreset (file.getFullPathName());
        EXPECT_EQ (p.getLoadedPresetName(), c.expected);
        EXPECT_FLOAT_EQ (p.getAnalogEngine().getParameterValue (level), 0.6f) << c.fileStem;
        // The level goes back to 0.1 so the next case's 0.6 can only come from its own load.
        p.getAnalogEngine().setParameterValue (level, 0.1f);
    }
}

TEST_F (PresetFiles, UnreadableOrMissingFilesApplyNothing)
{
    auto& p = makeProcessor();
    const auto level = engineIndexOf ("Osc1 Level");
    p.getAnalogEngine().setParameterValue (level, 0.33f);

    const auto garbage =
        PresetPaths::getPresetsFolder().getChildFile ("User").getChildFile ("Broken.Quorlin");
    ASSERT_TRUE (garbage.getParentDirectory().createDirectory());
    ASSERT_TRUE (garbage.replaceWithText ("<QuorlinAU><EngineData><CommonData a=\"1\""));

    // A truncated XML file, an empty path, a relative path and a folder; none may change the
    // level.
    for (const auto& path : {garbage.getFullPathName(), juce::String(), juce::String ("relative/x.Quorlin"),
                             PresetPaths::getPresetsFolder().getFullPathName()})
    {
        (void)p.loadPreset (path);
        EXPECT_FLOAT_EQ (p.getAnalogEngine().getParameterValue (level), 0.33f) << path;
    }
    // Only a file that is there but no preset is refused; it does not become the loaded one.
    EXPECT_EQ (p.loadPreset (garbage.getFullPathName()), PresetFileReader::Problem::notAPreset);
    EXPECT_NE (p.getLoadedPresetName(), "Broken");
}

TEST_F (PresetFiles, SaveCurrentRewritesTheCurrentUserPresetOnly)
{
    auto& p = makeProcessor();
    ASSERT_TRUE (p.savePreset (record ("First", "User")));
    ASSERT_TRUE (p.savePreset (record ("Second", "User")));
    // Index 1 is the first user preset, right after the one factory preset.
    p.setCurrentProgram (1); // "First"
    parameter ("Osc1 Level").setValueNotifyingHost (0.9f);
    p.getParameterState().copyState();
    ASSERT_TRUE (pumpUntil ([&] { return !p.isLoadInProgress(); })); // past the program change's loading phase: edits count again
    // This edit falls after the loading phase, so it marks the preset modified.
    parameter ("Osc1 Level").setValueNotifyingHost (0.85f);
    p.getParameterState().copyState();
    ASSERT_TRUE (p.isPresetModified());

    ASSERT_TRUE (p.saveCurrentPreset());
    EXPECT_EQ (p.getCurrentIndex(), 1);
    EXPECT_FALSE (p.isPresetModified());
    render (p, {}, 1); // the save stored the edit the engine hears from the next block
    // "First" now stores the edited level and "Second" keeps its own.
    EXPECT_DOUBLE_EQ (storedValue (userFile ("First"), "Osc1Level"), engineLevel());
    EXPECT_NE (storedValue (userFile ("Second"), "Osc1Level"), engineLevel());

    p.setCurrentIndex (-1);
    p.deletePreset (p.getPreset ("Second", "User"));
    p.deletePreset (p.getPreset ("First", "User"));
    p.setCurrentIndex (-1); // no user preset left: nothing to save
    EXPECT_FALSE (p.saveCurrentPreset());
}

TEST_F (PresetFiles, DeletingTheCurrentPresetLoadsPositionZero)
{
    auto& p = makeProcessor();
    ASSERT_TRUE (p.savePreset (record ("Gone", "Bank")));
    ASSERT_TRUE (userFile ("Gone", "Bank").existsAsFile());

    // Deleting the current preset removes its file and loads position zero, the factory preset
    // from SetUp.
    EXPECT_TRUE (p.deletePreset (p.getPreset ("Gone", "Bank")));
    EXPECT_FALSE (userFile ("Gone", "Bank").existsAsFile());
    EXPECT_EQ (p.getCurrentIndex(), 0);
    EXPECT_EQ (p.getLoadedPresetName(), "Quorlin Classic");

    ASSERT_TRUE (p.savePreset (record ("Again", "Bank")));
    // Deleting a bank removes its folder together with every preset in it.
    EXPECT_TRUE (p.deleteBank ("Bank"));
    EXPECT_FALSE (PresetPaths::getPresetsFolder().getChildFile ("Bank").exists());
    EXPECT_EQ (p.getNumUserPresets(), 0);
}

// Deleting another preset loads nothing: the edited sound stays current, and a host saving its
// project on a thread of its own stores the preset at its new position.
TEST_F (PresetFiles, DeletingAnotherPresetKeepsTheEditedSoundAtItsNewPlace)
{
    auto& p = makeProcessor();
    ASSERT_TRUE (p.savePreset (record ("First", "Bank")));
    ASSERT_TRUE (p.savePreset (record ("Second", "Bank")));
    const auto position = p.getCurrentIndex();
    parameter ("Osc1 Level").setValueNotifyingHost (0.85f);
    p.getParameterState().copyState();
    ASSERT_TRUE (p.isPresetModified());

    // "First" was listed before "Second", so the current index drops by one and the edited value
    // stays.
    ASSERT_TRUE (p.deletePreset (p.getPreset ("First", "Bank")));
    EXPECT_EQ (p.getCurrentPresetName(), "Second");
    EXPECT_EQ (p.getCurrentIndex(), position - 1);
    EXPECT_TRUE (p.isPresetModified());
    EXPECT_FLOAT_EQ (parameter ("Osc1 Level").getValue(), 0.85f);

    juce::MemoryBlock state;
    // The host saves its state on a thread of its own; the PresetInfo it stores must show the
    // shifted index and the current name.
    std::thread host ([&] { p.getStateInformation (state); });
    host.join();
    const auto root = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int)state.getSize());
    ASSERT_NE (root, nullptr);
    const auto* info = root->getChildByName ("enginewrapperstate")->getChildByName ("PresetInfo");
    ASSERT_NE (info, nullptr);
    EXPECT_EQ (info->getIntAttribute ("presetIndex", -99), position - 1);
    EXPECT_EQ (info->getStringAttribute ("presetName"), "Second");
}
} // namespace
} // namespace quorlin::test
