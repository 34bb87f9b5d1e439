// The macro assignment list with a real processor: its rows follow the macro model, its boxes
// edit the macro range as proportions 0..1 and the target follows at once, swap, rename and
// remove write the model, and filling the list writes nothing.
#include "tests/editor/learn/MappingPanelTestSupport.h"

namespace quorlin::test
{
namespace
{
const juce::String kVolume ("Master Volume");        // -80 .. 6 dB
const juce::String kResonance ("Filter1 Resonance"); // 0 .. 100 %
const std::array<bool, 4> kMacro1{true, false, false, false};
const std::array<bool, 4> kMacro2{false, true, false, false};
} // namespace

class MacroListTest : public MappingPanelTest
{
protected:
    MappingHeaderStandIn& openList (int selectedMacro)
    {
        auto& frame = openEditor();
        frame.macroList.selectedMacro = selectedMacro;
        frame.macroList.refresh();
        pump();
        return frame.macroList;
    }

    void setMacro1 (float value)
    {
        auto* parameter = processor.getParametersById().at ("Macro 1");
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        pump (200); // the parameter state's flush runs the tree listener, which applies the macros
    }
};

TEST_F (MacroListTest, RowsFollowAssignmentAndRemoval)
{
    (void)macros().assignParameter (kVolume, kMacro1);
    (void)macros().assignParameter (kResonance, kMacro1);
    auto& list = openList (0);

    ASSERT_EQ (2, list.model.getNumRows());
    EXPECT_EQ (kVolume, list.row (0)->getParameterText());
    EXPECT_EQ (kResonance, list.row (1)->getParameterText());
    EXPECT_EQ (juce::String ("Brightness"), list.row (0)->getMacroNameLabel().getText());
    EXPECT_EQ (0, list.row (0)->getMacroIndex());
    // The full macro range shows as 0 .. 1.
    EXPECT_DOUBLE_EQ (0.0, list.row (0)->getMinimumBox().getValue());
    EXPECT_DOUBLE_EQ (1.0, list.row (0)->getMaximumBox().getValue());
    EXPECT_DOUBLE_EQ (1.0, list.row (0)->getMaximumBox().getMaximum());

    // Moving a parameter to another macro takes it out of this list.
    (void)macros().assignParameter (kVolume, kMacro2);
    list.refresh();
    ASSERT_EQ (1, list.model.getNumRows());
    EXPECT_EQ (kResonance, list.row (0)->getParameterText());

    // All macros together, macro by macro.
    list.model.rebuildAllRows();
    ASSERT_EQ (2, list.model.getNumRows());
    EXPECT_EQ (juce::String ("Brightness"), list.model.getRows()[0].macroName);
    EXPECT_EQ (juce::String ("Timbre"), list.model.getRows()[1].macroName);

    // Removing the last row of macro 1 empties it, unmarks its control and updates the labels.
    list.refresh();
    editor->knob (kResonance).setMacroMapped (true);
    const int labelUpdates = list.labelUpdates;
    Mouse (*window).click (list.row (0)->getRemoveButton());
    ASSERT_TRUE (pumpUntil ([&] { return list.model.getNumRows() == 0; }));
    EXPECT_TRUE (macros().getAssignedParameters (1).isEmpty());
    EXPECT_EQ (juce::StringArray (kVolume), macros().getAssignedParameters (2));
    EXPECT_FALSE (editor->knob (kResonance).isMacroMapped());
    EXPECT_EQ (1, editor->overlayMode (kResonance));
    EXPECT_GT (list.labelUpdates, labelUpdates);
}

TEST_F (MacroListTest, RangeEditsAreProportionsAndTheTargetFollowsAtOnce)
{
    (void)macros().assignParameter (kVolume, kMacro1);
    setMacro1 (0.0f);
    auto& list = openList (0);
    auto* row = list.row (0);
    ASSERT_NE (nullptr, row);

    // Minimum 0.25 of -80 .. 6 dB: the macro at 0 sets -58.5 dB.
    typeInto (row->getMinimumBox(), "0.25");
    EXPECT_FLOAT_EQ (0.25f, record (kVolume).macroMinimum);
    EXPECT_FLOAT_EQ (1.0f, record (kVolume).macroMaximum);
    EXPECT_DOUBLE_EQ (0.25, (double)macros().getMacrosMinsTree().getProperty ("0"));
    EXPECT_DOUBLE_EQ (1.0, (double)macros().getMacrosMaxesTree().getProperty ("0"));
    EXPECT_NEAR (-58.5f, hostValue (kVolume), 0.05f);

    // Swapped, the macro at 0 now gives the top of the range.
    pump();
    Mouse (*window).click (list.row (0)->getSwapButton());
    EXPECT_FLOAT_EQ (1.0f, record (kVolume).macroMinimum);
    EXPECT_FLOAT_EQ (0.25f, record (kVolume).macroMaximum);
    EXPECT_NEAR (6.0f, hostValue (kVolume), 0.05f);
    pump();
    EXPECT_DOUBLE_EQ (1.0, list.row (0)->getMinimumBox().getValue());
    EXPECT_DOUBLE_EQ (0.25, list.row (0)->getMaximumBox().getValue());

    // The macro at its top: the other end.
    setMacro1 (64.0f);
    EXPECT_NEAR (-58.5f, hostValue (kVolume), 0.05f);
}

struct ShownRangeCase
{
    const char* what;
    float storedMinimum, storedMaximum;
    double shownMinimum, shownMaximum;
};

inline void PrintTo (const ShownRangeCase& c, std::ostream* os)
{
    *os << c.what;
}

class MacroListShownRanges : public MacroListTest, public ::testing::WithParamInterface<ShownRangeCase>
{
};

// "Master Volume" has the full macro range -80 .. 6.
TEST_P (MacroListShownRanges, BoxesShowTheStoredRangeAsProportions)
{
    const auto& c = GetParam();
    (void)macros().assignParameter (kVolume, kMacro1);
    record (kVolume).macroMinimum = c.storedMinimum;
    record (kVolume).macroMaximum = c.storedMaximum;
    auto& list = openList (0);
    ASSERT_NE (nullptr, list.row (0));
    EXPECT_NEAR (c.shownMinimum, list.row (0)->getMinimumBox().getValue(), 1.0e-6) << c.what;
    EXPECT_NEAR (c.shownMaximum, list.row (0)->getMaximumBox().getValue(), 1.0e-6) << c.what;
    EXPECT_FLOAT_EQ (c.storedMinimum, record (kVolume).macroMinimum) << "showing changes nothing";
}

INSTANTIATE_TEST_SUITE_P (
    Table, MacroListShownRanges,
    ::testing::Values (ShownRangeCase{"proportions", 0.2f, 0.8f, 0.2, 0.8},
                       ShownRangeCase{"reversed proportions", 1.0f, 0.0f, 1.0, 0.0},
                       ShownRangeCase{"the untouched full range in dB", -80.0f, 6.0f, 0.0, 1.0},
                       ShownRangeCase{"dB inside the range", -37.0f, 6.0f, 0.5, 1.0},
                       ShownRangeCase{"outside the range is limited", -100.0f, 20.0f, 0.0, 1.0}));

TEST_F (MacroListTest, RenameRenamesTheMacroEverywhereItIsNamed)
{
    (void)macros().assignParameter (kVolume, kMacro1);
    // Assignment entries that carry the macro's name.
    macros().getMacrosTree().setProperty ("0", "Brightness", nullptr);
    macros().getMacrosTree().setProperty ("1", "Timbre", nullptr);
    auto& list = openList (0);
    auto& name = list.row (0)->getMacroNameLabel();

    Mouse (*window).click (name); // one click opens the editor
    auto* field = name.getCurrentTextEditor();
    ASSERT_NE (nullptr, field);
    field->setText ("Bright", false);
    field->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    pump (60);

    EXPECT_EQ (juce::String ("Bright"), macros().getLabel (1));
    EXPECT_EQ (juce::String ("Bright"), macros().getMacrosTree().getProperty ("0").toString());
    EXPECT_EQ (juce::String ("Timbre"), macros().getMacrosTree().getProperty ("1").toString());
    EXPECT_GT (list.labelUpdates, 0);
    EXPECT_EQ (juce::String ("Bright"), list.row (0)->getMacroNameLabel().getText());

    // The parameter now stands under the new name: removing it empties macro 1.
    Mouse (*window).click (list.row (0)->getRemoveButton());
    ASSERT_TRUE (pumpUntil ([&] { return list.model.getNumRows() == 0; }));
    EXPECT_EQ (0, macros().getNumAssignments());
}

TEST_F (MacroListTest, ListPictureShowsTheRows)
{
    (void)macros().assignParameter (kVolume, kMacro1);
    (void)macros().assignParameter (kResonance, kMacro1);
    (void)macros().assignParameter ("Osc1 Pulse Width", kMacro1);
    record (kResonance).macroMinimum = 0.2f;
    record (kResonance).macroMaximum = 0.8f;
    auto& list = openList (0);
    pump (100);

    const auto image = list.createComponentSnapshot (list.getLocalBounds());
    writeArtefact (image, "macro_assignment_list");
    EXPECT_EQ (3, list.model.getNumRows());
    EXPECT_EQ (juce::Colour (0xff1d1d1d), image.getPixelAt (1, 1));
}
} // namespace quorlin::test
