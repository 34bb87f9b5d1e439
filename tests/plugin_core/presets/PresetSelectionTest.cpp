/*
 * Covers choosing presets on a `RecordingPresetHandler`, which records each path it is asked to
 * load, and on the processor. Positions run over factory presets first, then user presets.
 * Selection works by position or by name, and stepping moves by one position or from favourite to
 * favourite. Stepping skips files that are damaged or deleted, and saving adds or replaces a
 * record. The `RefusedPresets` tests drive a real processor to show that a file that is no preset
 * is refused with a `Problem`. The current preset, the parameters and a held note all survive the
 * refusal.
 */
#include "tests/plugin_core/presets/PresetTestSupport.h"
#include "tests/plugin_core/processor/ProcessorTestSupport.h"
#include "tests/support/AudioAnalysis.h"
#include "tests/support/ProcessorWaits.h"

#include <functional>
#include <thread>

namespace quorlin::test
{
/** Three factory presets (positions 0..2: "Bass", "Keys", "Lead") and two user presets in bank
    "User" (positions 3 and 4: "Mine", "Other"). */
class PresetSelectionTest : public PresetLibraryTest
{
protected:
    void SetUp() override
    {
        PresetLibraryTest::SetUp();
        // The presets are written out of order. Positions still follow the sorted listing: Bass 0,
        // Keys 1, Lead 2.
        for (const auto* name : {"Lead", "Bass", "Keys"})
            writePreset (factoryFolder(), name);
        userFolder = presetsFolder().getChildFile ("User");
        writePreset (userFolder, "Mine");
        writePreset (userFolder, "Other");
        handler.loadUserData();
        ASSERT_EQ (handler.getNumFactoryPresets(), 3);
        ASSERT_EQ (handler.getNumUserPresets(), 2);
        // User presets are referred to through this captured order rather than by the literal
        // names.
        userOrder = handler.getUserPresetNames();
    }

    juce::String pathOf (const juce::String& name, const juce::String& bank) const
    {
        return handler.getPreset (name, bank).filePath;
    }

    RecordingPresetHandler handler;
    juce::File userFolder;
    juce::StringArray userOrder;
};

TEST_F (PresetSelectionTest, PositionsAndCurrentPresetRules)
{
    EXPECT_EQ (handler.getPresetIndex ("Keys", ""), 1);
    EXPECT_EQ (handler.getPresetIndex (userOrder[1], "User"), 4);
    EXPECT_EQ (handler.getPresetIndex ("Missing", ""), -1);
    // A missing name in a non-empty bank gives one past the last position: 3 factory + 2 user = 5.
    // With an empty bank it gives -1.
    EXPECT_EQ (handler.getPresetIndex ("Missing", "User"), 5); // F + U

    handler.setCurrentIndex (1);
    EXPECT_EQ (handler.getCurrentPresetName(), "Keys");
    EXPECT_TRUE (handler.getCurrentBank().isEmpty());
    EXPECT_FALSE (handler.isUserPresetCurrent());

    handler.setCurrentIndex (3);
    EXPECT_EQ (handler.getCurrentPresetName(), userOrder[0]);
    EXPECT_EQ (handler.getCurrentBank(), "User");
    EXPECT_TRUE (handler.isUserPresetCurrent());

    // -1 reads as the last user preset.
    handler.setCurrentIndex (-1);
    EXPECT_EQ (handler.getCurrentPresetName(), userOrder[1]);
    EXPECT_EQ (handler.getCurrentBank(), "User");
}

TEST_F (PresetSelectionTest, SelectByPositionOrByNameLoadsTheFile)
{
    // The position 2.9 is cut down to 2, not rounded to 3, so Lead loads. Empty name and bank mean
    // the position decides.
    handler.selectPreset (2.9f, {}, {});
    EXPECT_EQ (handler.getCurrentIndex(), 2);
    EXPECT_EQ (handler.lastLoadedPath(), pathOf ("Lead", ""));

    // Given a name, the position -1 is ignored and the name decides.
    handler.selectPreset (-1.0f, userOrder[1], "User");
    EXPECT_EQ (handler.getCurrentIndex(), 4);
    EXPECT_EQ (handler.getLastSelectedName(), userOrder[1]);
    EXPECT_EQ (handler.getLastSelectedBank(), "User");
    EXPECT_EQ (handler.lastLoadedPath(), pathOf (userOrder[1], "User"));

    // Nothing matches: the loader still runs, with an empty path.
    handler.selectPreset (0.0f, "Missing", "");
    EXPECT_EQ (handler.getCurrentIndex(), -1);
    EXPECT_TRUE (handler.lastLoadedPath().isEmpty());

    // The index follows the getPresetIndex rule for a missing name in a bank: 5.
    handler.selectPreset (0.0f, "Missing", "User");
    EXPECT_EQ (handler.getCurrentIndex(), 5);
    EXPECT_TRUE (handler.lastLoadedPath().isEmpty());

    // A NaN position selects nothing.
    handler.selectPreset (std::numeric_limits<float>::quiet_NaN(), {}, {});
    EXPECT_EQ (handler.getCurrentIndex(), -1);
}

TEST_F (PresetSelectionTest, SteppingStopsAtBothEndsAndReloads)
{
    handler.setCurrentIndex (4);
    // Stepping past the last position keeps it, but the same file is loaded again.
    handler.selectAdjacentPreset (1);
    EXPECT_EQ (handler.getCurrentIndex(), 4);
    EXPECT_EQ (handler.lastLoadedPath(), pathOf (userOrder[1], "User"));

    handler.selectAdjacentPreset (-1);
    EXPECT_EQ (handler.getCurrentIndex(), 3);

    handler.setCurrentIndex (0);
    handler.selectAdjacentPreset (-1);
    EXPECT_EQ (handler.getCurrentIndex(), 0);
    EXPECT_EQ (handler.lastLoadedPath(), pathOf ("Bass", ""));

    handler.selectAdjacentPreset (1);
    handler.selectAdjacentPreset (1);
    handler.selectAdjacentPreset (1);
    EXPECT_EQ (handler.getCurrentIndex(), 3);
    // There were six stepping calls and six loads, so setCurrentIndex alone loads nothing.
    EXPECT_EQ (handler.loadedPaths.size(), 6);
}

TEST_F (PresetSelectionTest, SteppingThroughFavourites)
{
    handler.addFavourite ("Lead", "");
    handler.addFavourite (userOrder[0], "User");
    handler.setFavouritesOnly (true);

    // Not a favourite: either direction goes to the first favourite.
    handler.setCurrentIndex (1);
    // Lead, at position 2, is the first favourite.
    handler.selectAdjacentPreset (-1);
    EXPECT_EQ (handler.getCurrentIndex(), 2);

    handler.selectAdjacentPreset (1);
    EXPECT_EQ (handler.getCurrentIndex(), 3);
    EXPECT_EQ (handler.lastLoadedPath(), pathOf (userOrder[0], "User"));

    // At the end: the same favourite loads again.
    handler.selectAdjacentPreset (1);
    EXPECT_EQ (handler.getCurrentIndex(), 3);
    // Three loads so far, one for each step, the reload at the end included.
    EXPECT_EQ (handler.loadedPaths.size(), 3);

    handler.selectAdjacentPreset (-1);
    EXPECT_EQ (handler.getCurrentIndex(), 2);
}

// The arrows step past presets that cannot be loaded (damaged, or their files gone) to the next
// one that loads in the same direction; where none does, the current preset stays. A user preset
// whose file is gone leaves the lists; a factory preset keeps its position (a host program).
struct StepCase
{
    // This text also becomes the test's name.
    const char* what;
    juce::StringArray damaged, gone; // "U0", "U1": the user presets in listing order
    bool favouritesOnly;             // the favourites are Lead, U0, U1
    const char* start;
    int step;
    const char* lands; // nullptr: the start stays current
    // The names expected in refusedNames, in order. The first one decides the expected
    // firstProblem: notAPreset if it is damaged, missing otherwise.
    juce::StringArray refused;
};

class SteppingPast : public PresetSelectionTest, public ::testing::WithParamInterface<StepCase>
{
protected:
    juce::String nameOf (const juce::String& token) const
    {
        // Turns "U0" or "U1" into the listed user name; any other token is a factory name as it
        // stands.
        return token == "U0" ? userOrder[0] : token == "U1" ? userOrder[1] : token;
    }
    // Only "U0" and "U1" start with 'U'; no factory name used here does.
    static juce::String bankOf (const juce::String& token) { return token.startsWith ("U") ? "User" : ""; }
};

TEST_P (SteppingPast, TheNextPresetThatLoadsInTheSameDirection)
{
    const auto& c = GetParam();
    // Favourites are added before favourites-only is switched on, so they are all there when
    // stepping starts.
    if (c.favouritesOnly)
    {
        for (const auto* favourite : {"Lead", "U0", "U1"})
            ASSERT_EQ (handler.addFavourite (nameOf (favourite), bankOf (favourite)),
                       KQPresetHandler::UserDataResult::done);
    }
    handler.setFavouritesOnly (c.favouritesOnly);

    // The start preset is chosen before any file is damaged or deleted, so it loads.
    ASSERT_EQ (handler.selectPreset (-1.0f, nameOf (c.start), bankOf (c.start)),
               KQPresetHandler::LoadProblem::none);
    for (const auto& token : c.damaged)
        handler.damagedPaths.add (pathOf (nameOf (token), bankOf (token)));
    for (const auto& token : c.gone)
        ASSERT_TRUE (juce::File (pathOf (nameOf (token), bankOf (token))).deleteFile());
    const auto loads = handler.loadedPaths.size();

    // Example, "previous past a gone factory preset": stepping back from U0 (3) reaches Lead (2).
    // Lead's file is gone, so it is refused as missing, and stepping lands on Keys (1).
    const auto result = handler.selectAdjacentPreset (c.step);

    juce::StringArray refused;
    for (const auto& token : c.refused)
        refused.add (nameOf (token));
    EXPECT_EQ (result.refusedNames, refused);
    EXPECT_EQ (result.firstProblem, c.damaged.contains (c.refused[0])
                                        ? KQPresetHandler::LoadProblem::notAPreset
                                        : KQPresetHandler::LoadProblem::missing);
    EXPECT_EQ (result.loaded, c.lands != nullptr);

    const juce::String current (c.lands != nullptr ? c.lands : c.start);
    EXPECT_EQ (handler.getCurrentPresetName(), nameOf (current));
    EXPECT_EQ (handler.getCurrentBank(), bankOf (current));
    EXPECT_EQ (handler.getCurrentIndex(), handler.getPresetIndex (nameOf (current), bankOf (current)));
    // Refused files add nothing to loadedPaths; only a successful landing adds one path.
    EXPECT_EQ (handler.loadedPaths.size(), loads + (c.lands != nullptr ? 1 : 0));
    if (c.lands != nullptr)
    {
        EXPECT_EQ (handler.lastLoadedPath(), pathOf (nameOf (current), bankOf (current)));
    }

    // A user preset whose file is gone leaves the lists (and the favourites); a factory preset stays.
    for (const auto& token : c.gone)
        EXPECT_EQ (handler.getPreset (nameOf (token), bankOf (token)).name.isNotEmpty(),
                   bankOf (token).isEmpty())
            << token;
    // A user preset whose file was gone must also leave the favourites.
    EXPECT_FALSE (handler.getFavouriteNames().contains (userOrder[0]) && c.gone.contains ("U0"));
    // The list of all presets stays equal to the two counts after removals.
    EXPECT_EQ (handler.getAllPresets().size(), handler.getNumFactoryPresets() + handler.getNumUserPresets());
}

INSTANTIATE_TEST_SUITE_P (
    Arrows, SteppingPast,
    ::testing::Values (
        StepCase{"next past a damaged file", {"Keys"}, {}, false, "Bass", 1, "Lead", {"Keys"}},
        StepCase{"previous past a damaged file", {"Keys"}, {}, false, "Lead", -1, "Bass", {"Keys"}},
        StepCase{"next past two, into the user presets",
                 {"Keys", "Lead"},
                 {},
                 false,
                 "Bass",
                 1,
                 "U0",
                 {"Keys", "Lead"}},
        StepCase{"next where only a gone one is left", {}, {"U1"}, false, "U0", 1, nullptr, {"U1"}},
        StepCase{"previous past a gone factory preset", {}, {"Lead"}, false, "U0", -1, "Keys", {"Lead"}},
        StepCase{"next favourite past a damaged one", {"U0"}, {}, true, "Lead", 1, "U1", {"U0"}},
        StepCase{"previous favourite past a gone one", {}, {"U0"}, true, "U1", -1, "Lead", {"U0"}}),
    [] (const auto& testCase)
    {
        // Test names may hold only letters, digits and '_'. Keeping lower-case letters and spaces,
        // then turning spaces into '_', gives for example "next_past_two_into_the_user_presets".
        return juce::String (testCase.param.what)
            .retainCharacters ("abcdefghijklmnopqrstuvwxyz ")
            .replaceCharacter (' ', '_')
            .toStdString();
    });

TEST (PresetSelectionEmpty, SteppingWithoutPresetsLoadsNothing)
{
    ScopedTemporaryHome home;
    // The resources root points into the empty temporary home, so the scan finds no factory
    // presets.
    ResourceLocator::setResourcesRootForTesting (home.getFolder().getChildFile ("opt"));
    RecordingPresetHandler handler;
    handler.loadUserData();

    handler.selectAdjacentPreset (1);
    EXPECT_EQ (handler.getCurrentIndex(), -1);
    // Even with nothing to step to, the loader runs once, with an empty path.
    ASSERT_EQ (handler.loadedPaths.size(), 1);
    EXPECT_TRUE (handler.lastLoadedPath().isEmpty());
    // The root is reset so later tests see the normal resources.
    ResourceLocator::setResourcesRootForTesting (juce::File());
}

TEST_F (PresetSelectionTest, SavedPresetIsAppendedOnceThenReplacedInPlace)
{
    PresetData saved;
    saved.name = "New";
    saved.bank = "Fresh";
    saved.category = "User";
    saved.filePath = presetsFolder().getChildFile ("Fresh/New.Quorlin").getFullPathName();

    handler.addOrUpdatePreset (saved);
    // The new preset is appended after the 3 factory and 2 user presets, at position 5.
    EXPECT_EQ (handler.getPresetIndex ("New", "Fresh"), 5);
    EXPECT_EQ (handler.getUserPresetNames()[2], "New");
    EXPECT_EQ (handler.getBankMap().at ("Fresh").size(), 1);

    saved.description = "Second save";
    // Saving the same name and bank again replaces the record in place. The counts stay at 3 user
    // and 6 in all, and both the flat list and the bank map show the new description.
    handler.addOrUpdatePreset (saved);
    EXPECT_EQ (handler.getNumUserPresets(), 3);
    EXPECT_EQ (handler.getAllPresets().size(), 6);
    EXPECT_EQ (handler.getPresetAt (5).description, "Second save");
    EXPECT_EQ (handler.getBankMap().at ("Fresh")[0].description, "Second save");
}

// A chosen preset whose file is no preset (junk, cut short, too large, some other XML document)
// must not become the current preset: nothing of it can be applied, so the preset, the
// sound and the held notes stay as they were, and the caller learns why.
namespace
{
struct RefusedFile
{
    const char* name;
    // Fills the given file. The second file is the good preset, for writers that derive their text
    // from it.
    std::function<void (const juce::File& file, const juce::File& goodPreset)> write;
    PresetFileReader::Problem expected;
};

class RefusedPresets : public ProcessorTest
{
protected:
    juce::File userBank() const { return PresetPaths::getPresetsFolder().getChildFile ("User"); }
};

TEST_F (RefusedPresets, AFileThatIsNoPresetLeavesThePresetTheSoundAndTheHeldNotes)
{
    const auto level = engineIndexOf ("Osc1 Level");
    // The start-up preset, with Osc1 Level at 0.2. The second test relies on it being current
    // after start-up.
    writePresetFile (factoryFolder(), "Quorlin Classic", {{level, 0.2f}});
    const auto good = writePresetFile (userBank(), "Good", {{level, 0.7f}});

    using Problem = PresetFileReader::Problem;
    const std::vector<RefusedFile> files{
        {"Junk",
         [] (const juce::File& f, const juce::File&) { (void)f.replaceWithText ("\x01\x02 not a preset"); },
         Problem::notAPreset},
        {"Truncated",
         [] (const juce::File& f, const juce::File& g)
         {
             // Half of a valid preset's text, so the XML is cut off.
             const auto text = g.loadFileAsString();
             (void)f.replaceWithText (text.substring (0, text.length() / 2));
         },
         Problem::notAPreset},
        {"Other XML",
         [] (const juce::File& f, const juce::File&) { (void)f.replaceWithText ("<html><body/></html>"); },
         Problem::notAPreset},
        {"Oversize",
         [] (const juce::File& f, const juce::File& g)
         {
             // A whole preset, padded past the size limit with a comment.
             auto text = g.loadFileAsString();
             // The comment keeps the text valid XML, so only the size can cause the refusal:
             // tooLarge rather than notAPreset.
             text << "<!--" << juce::String::repeatedString ("x", (int)PresetFileReader::maxPresetFileBytes)
                  << "-->";
             (void)f.replaceWithText (text);
         },
         Problem::tooLarge}};

    // All files are written before the processor exists, so its scan lists them.
    for (const auto& file : files)
        file.write (userBank().getChildFile (juce::String (file.name) + ".Quorlin"), good);

    auto& p = makeProcessor();
    p.prepareToPlay (44100.0, 256);
    ASSERT_TRUE (waitForLoadToEnd (p)); // the start-up preset
    ASSERT_EQ (p.selectPreset (-1.0f, "Good", "User"), Problem::none);
    ASSERT_TRUE (waitForLoadToEnd (p));
    // Note 57 is held for 8 blocks and never released, so it keeps sounding through each refusal
    // below.
    render (p, notesOn ({57}), 8); // the note sounds and keeps sounding
    const auto index = p.getCurrentIndex();

    for (const auto& file : files)
    {
        ASSERT_GE (p.indexOfUserPreset (file.name, "User"), 0) << file.name << " is listed";
        const auto before = rms (render (p, {}, 4));

        // The refusal is returned directly from selectPreset.
        EXPECT_EQ (p.selectPreset (-1.0f, file.name, "User"), file.expected) << file.name;

        EXPECT_EQ (p.getCurrentIndex(), index) << file.name;
        EXPECT_EQ (p.getCurrentPresetName(), "Good") << file.name;
        EXPECT_EQ (p.getCurrentBank(), "User") << file.name;
        EXPECT_EQ (p.getLoadedPresetName(), "Good") << file.name;
        EXPECT_EQ (p.getLastSelectedPath(), good.getFullPathName()) << file.name;
        EXPECT_FALSE (p.isLoadInProgress()) << file.name;
        // The level still holds Good's 0.7, so no part of the refused file was applied.
        EXPECT_FLOAT_EQ (p.getAnalogEngine().getParameterValue (level), 0.7f) << file.name;

        // No fade, no release: the held note goes on as before.
        const auto after = rms (render (p, {}, 4));
        // The note must be sounding before the refusal, or the level comparison below would prove
        // nothing. Without a fade or a release, the level stays within 1 dB.
        EXPECT_GT (before, 1.0e-3) << file.name;
        EXPECT_NEAR (gainToDb (after), gainToDb (before), 1.0) << file.name;
    }
}

// The host's program, chosen on the host's own thread, takes the same road: a factory preset whose
// file is junk changes nothing.
TEST_F (RefusedPresets, AHostProgramThatIsNoPresetChangesNothing)
{
    const auto level = engineIndexOf ("Osc1 Level");
    writePresetFile (factoryFolder(), "Quorlin Classic", {{level, 0.2f}});
    ASSERT_TRUE (factoryFolder().getChildFile ("Broken.Quorlin").replaceWithText ("\x01\x02 not a preset"));

    auto& p = makeProcessor();
    p.prepareToPlay (44100.0, 256);
    ASSERT_TRUE (waitForLoadToEnd (p)); // the start-up preset
    const auto index = p.getCurrentIndex();

    int broken = -1;
    // The refused file is found by its program name, as a host would see it.
    for (int i = 0; i < p.getNumPrograms(); ++i)
        if (p.getProgramName (i) == "Broken")
            broken = i;
    ASSERT_GE (broken, 0);

    // setCurrentProgram runs on a thread of its own, as a host's call would, and is joined before
    // the checks.
    std::thread host ([&p, broken] { p.setCurrentProgram (broken); });
    host.join();
    // Lets pending message-thread work run, so anything the host call queued there has been
    // handled before the checks.
    pumpMessages (300);

    EXPECT_EQ (p.getCurrentIndex(), index);
    EXPECT_EQ (p.getCurrentPresetName(), "Quorlin Classic");
    // Besides the preset, the program the host reads back must not become the broken one.
    EXPECT_NE (p.getCurrentProgram(), broken);
    EXPECT_FALSE (p.isLoadInProgress());
    EXPECT_FLOAT_EQ (p.getAnalogEngine().getParameterValue (level), 0.2f);
}
} // namespace
} // namespace quorlin::test
