/*
 * Checks the factory preset bank against the program that reads it and the tool that makes it. The
 * first three tests scan the generated resources' Presets/Factory folder: the startup preset and
 * each of seven preset types must be there, each file's info fields must come from the built-in
 * type and tag vocabularies, and each file must parse into the three children a load needs, with
 * engine values inside the parameter table's ranges and on its steps. The last test writes the
 * bank again into a temporary folder and compares it byte for byte with the files in the source
 * tree.
 */
#include "tests/support/GeneratedResources.h"

#include "engine/EngineParameterTable.h"
#include "plugin_core/presets/PresetFileReader.h"
#include "plugin_core/processor/AnalogPluginProcessor.h"
#include "plugin_core/presets/PresetFolderScanner.h"
#include "plugin_core/presets/TagVocabulary.h"
#include "tools/preset_maker/FactoryBank.h"
#include "tools/preset_maker/PresetFileWriter.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
using quorlin::test::GeneratedResources;

// The search is recursive, so a preset in a subfolder of Factory counts as well.
juce::Array<juce::File> factoryFiles()
{
    return PresetFolderScanner::findPresetFilesRecursively (
        GeneratedResources::resources().getChildFile ("Presets/Factory"));
}

juce::StringArray words (const juce::String& text)
{
    // Splits on "|" with no quote characters; a trailing "|" can leave an empty token, which
    // expectTags drops before checking.
    return juce::StringArray::fromTokens (text, "|", "");
}

/** Every tag is a word of the vocabulary and followed by "|", as the save form writes tags. */
void expectTags (const juce::String& tags, const juce::String& vocabulary, const juce::String& what)
{
    // An empty string passes here but then fails the non-empty check below, so each preset needs
    // at least one tag of each kind.
    EXPECT_TRUE (tags.isEmpty() || tags.endsWith ("|")) << what << ": " << tags;
    auto list = words (tags);
    // Without this, the empty token after the required trailing "|" would be checked as a tag and
    // never found in the vocabulary.
    list.removeEmptyStrings();
    EXPECT_FALSE (list.isEmpty()) << what;
    // The match is case sensitive and against whole words, so "pop" does not match a vocabulary
    // word "Pop".
    for (const auto& tag : list)
        EXPECT_TRUE (words (vocabulary).contains (tag)) << what << ": " << tag;
}
} // namespace

TEST (FactoryBank, HoldsTheStartupPresetAndEnoughPresetsOfEveryKind)
{
    ASSERT_TRUE (GeneratedResources::isComplete());
    const auto files = factoryFiles();
    // A lower bound only, so adding presets never breaks this test.
    EXPECT_GE (files.size(), 25);

    juce::StringArray names, types;
    for (const auto& file : files)
    {
        const auto record = PresetFileReader::readPresetRecord (file, {});
        names.add (record.name);
        // Each type is kept once; the check below only needs each of the seven kinds to appear in
        // at least one file.
        types.addIfNotAlreadyThere (record.types);
    }
    // The processor loads this one when a host brings no state of its own.
    EXPECT_TRUE (names.contains (AnalogPluginProcessor::startupPresetName));
    // Both constants must match, so the tool writes the very preset the processor looks for at
    // startup.
    EXPECT_EQ (juce::String (FactoryBank::kStartupPresetName), AnalogPluginProcessor::startupPresetName);
    for (const auto* type : {"Bass", "Lead", "Pad", "Keys", "Brass and Winds", "Strings", "Sound Effects"})
        EXPECT_TRUE (types.contains (type)) << type;
}

TEST (FactoryBank, EveryPresetCarriesItsInfoFromTheProgramsVocabularies)
{
    ASSERT_TRUE (GeneratedResources::isComplete());

    juce::StringArray typeKeys;
    // For an entry of the form key,rest only the key is kept; an entry with no comma is kept
    // whole.
    for (const auto& entry : words (TagVocabulary::builtInTypes))
        typeKeys.add (entry.upToFirstOccurrenceOf (",", false, false));

    for (const auto& file : factoryFiles())
    {
        const auto record = PresetFileReader::readPresetRecord (file, {});
        SCOPED_TRACE (record.name);
        // Renaming a file without changing the name inside it, or the other way round, fails here.
        EXPECT_EQ (file.getFileNameWithoutExtension(), record.name);
        EXPECT_EQ (juce::String ("Factory"), record.category);
        EXPECT_EQ (juce::String ("Kestrovan"), record.designer);
        EXPECT_TRUE (record.description.length() > 20);
        // Compares the whole types string with a key, so a record listing two types joined
        // together fails.
        EXPECT_TRUE (typeKeys.contains (record.types)) << record.types;
        expectTags (record.genres, TagVocabulary::builtInGenres, "genres");
        expectTags (record.styles, TagVocabulary::builtInStyles, "styles");
        expectTags (record.characteristics, TagVocabulary::builtInCharacteristics, "characteristics");
    }
}

TEST (FactoryBank, EveryPresetHoldsAWholeLoadableStateWithinTheTableRanges)
{
    ASSERT_TRUE (GeneratedResources::isComplete());
    // The table gives the names, ranges and steps in the order engine data is written.
    const auto table = EngineParameterTable::create();

    for (const auto& file : factoryFiles())
    {
        SCOPED_TRACE (file.getFileName());
        const auto root = PresetFileReader::parsePresetFile (file);
        ASSERT_NE (nullptr, root);
        // The exact declaration, ending in a carriage return and line feed, as the program writes
        // it.
        EXPECT_TRUE (file.loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));

        // The children a load needs, in the order the program writes them.
        ASSERT_EQ (3, root->getNumChildElements());
        EXPECT_EQ (juce::String ("Info"), root->getChildElement (0)->getTagName());
        EXPECT_EQ (juce::String ("enginewrapperstate"), root->getChildElement (1)->getTagName());
        EXPECT_EQ (juce::String ("EngineData"), root->getChildElement (2)->getTagName());

        const auto* state = root->getChildElement (1);
        // 171 PARAM children plus 9 + 3 + 4 = 16 table children.
        EXPECT_EQ (171, state->getNumChildElements() - 16); // PARAMs, then 9 macro, 3 MIDI and 4 range tables
        for (const auto* rangeTree :
             {"ParamMidiMinsTree", "ParamMidiMaxesTree", "ParamMacroMinsTree", "ParamMacroMaxesTree"})
        {
            const auto* tree = state->getChildByName (rangeTree);
            ASSERT_NE (nullptr, tree) << rangeTree;
            // One attribute per parameter in each of the four range trees.
            EXPECT_EQ (171, tree->getNumAttributes()) << rangeTree;
        }
        const auto* labels = state->getChildByName ("Macro_Labels");
        ASSERT_NE (nullptr, labels);
        EXPECT_EQ (juce::String ("Brightness"), labels->getStringAttribute ("Brightness"));

        // Engine data is read by position: 165 attributes in table order, every value in range
        // and on the parameter's step.
        const auto* common = root->getChildElement (2)->getChildByName ("CommonData");
        ASSERT_NE (nullptr, common);
        // An assert, not an expect, so the indexed loop below never reads past the end of the
        // table.
        ASSERT_EQ ((int)table.size(), common->getNumAttributes());
        for (int i = 0; i < common->getNumAttributes(); ++i)
        {
            const auto& parameter = table[(size_t)i];
            // Attribute names are the parameter names with their spaces removed.
            EXPECT_EQ (parameter.getName().removeCharacters (" "), common->getAttributeName (i));
            const auto value = common->getAttributeValue (i).getFloatValue();
            EXPECT_GE (value, parameter.getMinimum()) << parameter.getName();
            EXPECT_LE (value, parameter.getMaximum()) << parameter.getName();
            if (parameter.getStep() > 0.0f)
            {
                // For a step of 0.5, the value 1.5 gives 1.5 / 0.5 = 3, back to 1.5, and passes;
                // 1.3 gives 2.6, rounds to 3 and back to 1.5, and fails. Parameters with a step of
                // zero skip this check.
                EXPECT_FLOAT_EQ (value, std::round (value / parameter.getStep()) * parameter.getStep())
                    << parameter.getName();
            }
        }
    }
}

// The files are made from FactoryBank.cpp's readable settings: a setting changed there and not
// written out (quorlin_preset_maker resources/Presets/Factory) would ship the old sound.
TEST (FactoryBank, ShippedFilesAreWhatThePresetMakerWrites)
{
    // The source tree's copy, not the generated resources, is what gets compared.
    const auto shipped = juce::File (QUORLIN_SOURCE_DIR).getChildFile ("resources/Presets/Factory");
    const auto made = quorlin::test::makeTemporaryFolder ("quorlin-bank");

    const auto bank = FactoryBank::create();
    for (const auto& preset : bank)
        EXPECT_EQ (juce::String(), PresetFileWriter::write (preset, made)) << preset.name;

    // Counting catches a shipped file the bank no longer makes, which the loop below, walking only
    // the made files, would miss.
    EXPECT_EQ ((int)bank.size(), shipped.getNumberOfChildFiles (juce::File::findFiles, "*.Quorlin"));
    for (const auto& file : made.findChildFiles (juce::File::findFiles, false))
    {
        const auto twin = shipped.getChildFile (file.getFileName());
        // Either a missing twin or any byte of difference fails.
        EXPECT_TRUE (twin.existsAsFile() && twin.hasIdenticalContentTo (file))
            << file.getFileName() << " differs from what the preset maker writes";
    }
    made.deleteRecursively();
}
