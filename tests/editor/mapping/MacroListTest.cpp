// The macro assignment list in the real mapping header with a real processor: the selected
// macro's rows follow the macro model, its boxes edit the macro range as proportions 0..1 and
// the target follows at once, swap, rename and remove write the model and the macro panel's
// labels follow, and filling the list writes nothing.
#include "tests/editor/mapping/MappingPanelTestSupport.h"

#include "ui_kit/lookandfeel/Palette.h"

namespace quorlin::test
{
namespace
{
const std::array<bool, 4> kMacro1{true, false, false, false};
const std::array<bool, 4> kMacro2{false, true, false, false};
} // namespace

class MacroListTest : public MappingPanelTest
{
protected:
    /** The editor with the macro panel's master view open and macro `selectedMacro` selected. */
    EditorStandIn& openList (int selectedMacro)
    {
        auto& frame = openEditor();
        frame.openMasterView();
        frame.selectMacro (selectedMacro);
        pump();
        return frame;
    }

    static juce::String macroLabel (EditorStandIn& frame, int index)
    {
        return frame.mappingHeader.getMacroComponent().getLabel (index).getText();
    }

    void setMacro1 (float value)
    {
        auto* parameter = processor.getParametersById().at ("Macro 1");
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        // The parameter state's flush runs the tree listener, which applies the macros.
        EXPECT_TRUE (waitForParameterTree (processor));
    }
};

TEST_F (MacroListTest, SelectedMacrosRowsFollowAssignmentRemovalAndRename)
{
    (void)macros().assignParameter (kVolume, kMacro1);
    (void)macros().assignParameter (kResonance, kMacro1);
    (void)macros().assignParameter ("Osc1 Pulse Width", kMacro2);
    auto& frame = openList (0);
    auto& model = frame.macroListModel();

    // Selecting macro 1 in the mapping header shows its rows, in its list's order.
    ASSERT_EQ (2, model.getNumRows());
    ASSERT_NE (nullptr, frame.macroRow (1));
    EXPECT_TRUE (frame.macroRow (0)->isShowing());
    EXPECT_EQ (kVolume, frame.macroRow (0)->getParameterText());
    EXPECT_EQ (kResonance, frame.macroRow (1)->getParameterText());
    EXPECT_EQ (juce::String ("Brightness"), frame.macroRow (0)->getMacroNameLabel().getText());
    EXPECT_EQ (0, frame.macroRow (0)->getMacroIndex());
    // The full macro range shows as 0 .. 1.
    EXPECT_DOUBLE_EQ (0.0, frame.macroRow (0)->getMinimumBox().getValue());
    EXPECT_DOUBLE_EQ (1.0, frame.macroRow (0)->getMaximumBox().getValue());
    EXPECT_DOUBLE_EQ (1.0, frame.macroRow (0)->getMaximumBox().getMaximum());

    // Selecting macro 2 shows its own row.
    frame.selectMacro (1);
    ASSERT_EQ (1, model.getNumRows());
    EXPECT_EQ (juce::String ("Osc1 Pulse Width"), frame.macroRow (0)->getParameterText());
    EXPECT_EQ (juce::String ("Timbre"), frame.macroRow (0)->getMacroNameLabel().getText());

    // Moving a parameter to macro 2 takes it out of macro 1's rows and into macro 2's.
    (void)macros().assignParameter (kVolume, kMacro2);
    frame.mappingHeader.refresh();
    ASSERT_EQ (2, model.getNumRows());
    EXPECT_EQ (kVolume, frame.macroRow (1)->getParameterText());
    frame.selectMacro (0);
    ASSERT_EQ (1, model.getNumRows());
    EXPECT_EQ (kResonance, frame.macroRow (0)->getParameterText());

    // All macros together, macro by macro.
    model.rebuildAllRows();
    ASSERT_EQ (3, model.getNumRows());
    EXPECT_EQ (juce::String ("Brightness"), model.getRows()[0].macroName);
    EXPECT_EQ (juce::String ("Timbre"), model.getRows()[1].macroName);
    frame.mappingHeader.refresh();

    // Renaming in the list renames the macro in the model and on the macro panel's dial.
    auto& name = frame.macroRow (0)->getMacroNameLabel();
    Mouse (*window).click (name); // one click opens the editor
    auto* field = name.getCurrentTextEditor();
    ASSERT_NE (nullptr, field);
    field->setText ("Bright", false);
    field->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (pumpUntil ([&] { return macroLabel (frame, 0) == "Bright"; }));
    EXPECT_EQ (juce::String ("Bright"), macros().getLabel (1));
    EXPECT_EQ (juce::String ("Bright"), macros().getMacrosTree().getProperty ("label0").toString());
    EXPECT_EQ (juce::String ("Timbre"), macros().getMacrosTree().getProperty ("label1").toString());
    EXPECT_EQ (juce::String ("Bright"), frame.macroRow (0)->getMacroNameLabel().getText());

    // Removing the last row of macro 1 empties it, unmarks its control, and the dial's label
    // falls back to its default name with "(NA)".
    frame.knob (kResonance).setMacroMapped (true);
    Mouse (*window).click (frame.macroRow (0)->getRemoveButton());
    ASSERT_TRUE (pumpUntil ([&] { return model.getNumRows() == 0; }));
    EXPECT_TRUE (macros().getAssignedParameters (1).isEmpty());
    EXPECT_EQ (juce::StringArray ("Osc1 Pulse Width", kVolume), macros().getAssignedParameters (2));
    EXPECT_FALSE (frame.knob (kResonance).isMacroMapped());
    EXPECT_EQ (1, frame.overlayMode (kResonance));
    EXPECT_EQ (juce::String ("Brightness(NA)"), macroLabel (frame, 0));
    EXPECT_EQ (juce::String ("Timbre"), macroLabel (frame, 1));
}

TEST_F (MacroListTest, RangeEditsAreProportionsAndTheTargetFollowsAtOnce)
{
    (void)macros().assignParameter (kVolume, kMacro1);
    setMacro1 (0.0f);
    auto& frame = openList (0);
    auto* row = frame.macroRow (0);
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
    Mouse (*window).click (frame.macroRow (0)->getSwapButton());
    EXPECT_FLOAT_EQ (1.0f, record (kVolume).macroMinimum);
    EXPECT_FLOAT_EQ (0.25f, record (kVolume).macroMaximum);
    EXPECT_NEAR (6.0f, hostValue (kVolume), 0.05f);
    pump();
    EXPECT_DOUBLE_EQ (1.0, frame.macroRow (0)->getMinimumBox().getValue());
    EXPECT_DOUBLE_EQ (0.25, frame.macroRow (0)->getMaximumBox().getValue());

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
    auto& frame = openList (0);
    ASSERT_NE (nullptr, frame.macroRow (0));
    EXPECT_NEAR (c.shownMinimum, frame.macroRow (0)->getMinimumBox().getValue(), 1.0e-6) << c.what;
    EXPECT_NEAR (c.shownMaximum, frame.macroRow (0)->getMaximumBox().getValue(), 1.0e-6) << c.what;
    EXPECT_FLOAT_EQ (c.storedMinimum, record (kVolume).macroMinimum) << "showing changes nothing";
}

INSTANTIATE_TEST_SUITE_P (
    Table, MacroListShownRanges,
    ::testing::Values (ShownRangeCase{"proportions", 0.2f, 0.8f, 0.2, 0.8},
                       ShownRangeCase{"reversed proportions", 1.0f, 0.0f, 1.0, 0.0},
                       ShownRangeCase{"the untouched full range in dB", -80.0f, 6.0f, 0.0, 1.0},
                       ShownRangeCase{"dB inside the range", -37.0f, 6.0f, 0.5, 1.0},
                       ShownRangeCase{"outside the range is limited", -100.0f, 20.0f, 0.0, 1.0}));

TEST_F (MacroListTest, RenameRenamesEveryAssignmentNamedLikeTheMacro)
{
    (void)macros().assignParameter (kVolume, kMacro1);
    (void)macros().assignParameter (kResonance, kMacro2);
    auto& frame = openList (0);
    auto& name = frame.macroRow (0)->getMacroNameLabel();

    Mouse (*window).click (name);
    auto* field = name.getCurrentTextEditor();
    ASSERT_NE (nullptr, field);
    field->setText ("Bright", false);
    field->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (pumpUntil ([&] { return macros().getLabel (1) == "Bright"; }));

    EXPECT_EQ (juce::String ("Bright"), macros().getMacrosTree().getProperty ("label0").toString());
    EXPECT_EQ (juce::String ("Timbre"), macros().getMacrosTree().getProperty ("label1").toString());
    EXPECT_EQ (juce::String ("Timbre"), macros().getLabel (2));

    // The parameter now stands under the new name: removing it empties macro 1 only.
    pump();
    Mouse (*window).click (frame.macroRow (0)->getRemoveButton());
    ASSERT_TRUE (pumpUntil ([&] { return frame.macroListModel().getNumRows() == 0; }));
    EXPECT_EQ (1, macros().getNumAssignments());
}

TEST_F (MacroListTest, ListPictureShowsTheRows)
{
    (void)macros().assignParameter (kVolume, kMacro1);
    (void)macros().assignParameter (kResonance, kMacro1);
    (void)macros().assignParameter ("Osc1 Pulse Width", kMacro1);
    record (kResonance).macroMinimum = 0.2f;
    record (kResonance).macroMaximum = 0.8f;
    auto& frame = openList (0);
    pump (100);

    auto& header = frame.mappingHeader;
    const auto image = header.createComponentSnapshot (header.getLocalBounds());
    writeArtefact (image, "macro_assignment_list");
    EXPECT_EQ (3, frame.macroListModel().getNumRows());
    // The list area beside the dials, and its inner area behind the rows.
    const auto area = header.getListArea();
    EXPECT_EQ (juce::Colour (Palette::mappingPanelBackground),
               image.getPixelAt ((int)area.getX() + 1, (int)area.getY() + 1));
    const auto inner = header.getInnerListArea();
    EXPECT_EQ (juce::Colour (Palette::mappingListBackground),
               image.getPixelAt ((int)inner.getRight() - 2, (int)inner.getY() + 2));
}
} // namespace quorlin::test
