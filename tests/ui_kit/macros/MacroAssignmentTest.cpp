/*
 * Tests how MacroAssignment moves a parameter between the processor's four macros when an LCD
 * field's overlay or an image knob is clicked in the macro-assign view. The fixture builds one
 * processor and a knob and overlay that point at each other. It also builds a standalone field
 * overlay. Helpers assign parameters through a four-flag button array, one flag per macro assign
 * button, and read back each macro's assigned list and parameter tree. The tests check that a
 * click with a button held moves the parameter and marks the control, that a click with no button
 * only marks, and that refused parameter IDs leave everything unchanged.
 */
#include "ui_kit/macros/MacroAssignment.h"

#include "plugin_core/processor/AnalogPluginProcessor.h"
#include "ui_kit/controls/ResizableImageComponent.h"
#include "ui_kit/controls/ResizableImageOverlayComp.h"
#include "ui_kit/overlays/ExtendedUIOverlayComp.h"

#include "tests/ui_kit/controls/ImageControlTestSupport.h"

#include <gtest/gtest.h>

using quorlin::test::parserFor;

namespace
{
using Buttons = std::array<bool, 4>;
// Index 0 is macro 1's assign button and index 3 is macro 4's; kNoButton means that no assign
// button is on.
constexpr Buttons kNoButton{false, false, false, false};
constexpr Buttons kMacro1{true, false, false, false};

/** The synth processor's macro model with a knob (and its overlay) and an LCD field overlay, as
    the editor's macro-assign view has them. */
class MacroAssignmentTest : public ::testing::Test
{
protected:
    // Links the knob and its overlay both ways and starts the overlay at highlight mode 1, the
    // value a refused click must leave unchanged.
    MacroAssignmentTest()
    {
        knob.setOverlay (&knobOverlay);
        knobOverlay.setTarget (&knob);
        knobOverlay.setHighlightMode (1);
    }

    // Members are destroyed in reverse order, so knobOverlay goes before knob; clearing the knob's
    // pointer first means the knob never refers to a destroyed overlay.
    ~MacroAssignmentTest() override { knob.setOverlay (nullptr); }

    MacroMappingManager& macros() { return processor.getMacroMappingManager(); }

    void assignTo (int macroNumber, const juce::String& id)
    {
        // Example: assignTo (2, "Osc1 Level") passes {false, true, false, false}, so only macro 2
        // receives the parameter.
        macros().assignParameter (id, buttonOnly (macroNumber));
    }

    // macroNumber is 1-based and must lie between 1 and 4, because it becomes the array index
    // macroNumber - 1.
    static Buttons buttonOnly (int macroNumber)
    {
        Buttons buttons = kNoButton;
        buttons[(size_t)(macroNumber - 1)] = true;
        return buttons;
    }

    void clickOverlay (const Buttons& b)
    {
        MacroAssignment::assignOverlayToMacro (macros(), field, b[0], b[1], b[2], b[3]);
    }

    void clickKnob (const Buttons& b)
    {
        MacroAssignment::assignControlToMacro (macros(), knob, b[0], b[1], b[2], b[3]);
    }

    /** The values of a macro's parameter tree, in property order. */
    juce::StringArray treeOf (int macroNumber)
    {
        juce::StringArray values;
        const auto& tree = macros().getMacroParameterTree (macroNumber);
        // Reads the properties by index and looks each value up by name, so the result keeps the
        // tree's property order and can be compared with getAssignedParameters.
        for (int i = 0; i < tree.getNumProperties(); ++i)
            values.add (tree.getProperty (tree.getPropertyName (i)).toString());
        return values;
    }

    // Takes a snapshot of all four assigned lists, so a test can check that a click changed
    // nothing by comparing the lists before and after.
    std::array<juce::StringArray, 4> allLists()
    {
        return {macros().getAssignedParameters (1), macros().getAssignedParameters (2),
                macros().getAssignedParameters (3), macros().getAssignedParameters (4)};
    }

    AnalogPluginProcessor processor;
    // The knob and its overlay look up their layout entries in this parser by the names "knob" and
    // "knob_Overlay".
    GuiXmlParser parser = parserFor ("<uiControl name=\"knob\" style=\"imageSlider\"/>"
                                     "<uiControl name=\"knob_Overlay\" style=\"imageOverlay\"/>");
    ResizableImageComponent knob{"knob", &parser, nullptr};
    ResizableImageOverlayComp knobOverlay{"knob_Overlay", &parser, nullptr};
    ExtendedUIOverlayComp field;
};
} // namespace

// Macro 2 holds Osc1 Level and Filter1 Resonance, and macro 1 holds Voices. Clicking with macro
// 1's button leaves macro 1 with Voices then Osc1 Level, and macro 2 with Filter1 Resonance only.
// The field goes from mode 1 to mode 4 and glows.
TEST_F (MacroAssignmentTest, OverlayClickMovesTheParameterToTheSelectedMacro)
{
    assignTo (2, "Osc1 Level");
    assignTo (1, "Voices");
    assignTo (2, "Filter1 Resonance");
    field.setMappingName ("Osc1 Level");
    field.setMode (1);

    clickOverlay (kMacro1);

    EXPECT_EQ (juce::StringArray ({"Voices", "Osc1 Level"}), macros().getAssignedParameters (1))
        << "appended last";
    EXPECT_EQ (juce::StringArray ({"Voices", "Osc1 Level"}), treeOf (1));
    EXPECT_EQ (juce::StringArray ({"Filter1 Resonance"}), macros().getAssignedParameters (2));
    EXPECT_EQ (juce::StringArray ({"Filter1 Resonance"}), treeOf (2)) << "the old macro's tree is rewritten";
    EXPECT_TRUE (field.isAssigned());
    EXPECT_EQ (4, field.getMode());
    EXPECT_TRUE (field.isGlowing());
}

TEST_F (MacroAssignmentTest, ClickWithoutAssignButtonOnlyMarksFromTheTrees)
{
    assignTo (2, "Osc1 Level");
    const auto before = allLists();

    field.setMappingName ("Osc1 Level");
    field.setMode (1);
    // With no button held, the field is still marked (mode 4) because macro 2's tree already holds
    // its parameter.
    clickOverlay (kNoButton);
    EXPECT_EQ (before, allLists());
    EXPECT_TRUE (field.isAssigned());
    EXPECT_EQ (4, field.getMode());

    // A parameter no macro holds is left unmarked.
    ExtendedUIOverlayComp free;
    free.setMappingName ("Osc2 Level");
    free.setMode (1);
    MacroAssignment::assignOverlayToMacro (macros(), free, false, false, false, false);
    EXPECT_FALSE (free.isAssigned());
    EXPECT_EQ (1, free.getMode());
    EXPECT_EQ (before, allLists());
}

TEST_F (MacroAssignmentTest, RefusedParametersChangeNothing)
{
    assignTo (3, "Osc1 Level");
    const auto before = allLists();

    // Each ID is tried through both paths: as the overlay's mapping name and as the knob's
    // component ID, which serves as its parameter ID.
    for (const juce::String id : {"PitchBend", "Mod-Wheel", "1group_Selection", "1group_Selection_Amp1"})
    {
        SCOPED_TRACE (id);
        field.setMappingName (id);
        field.setMode (1);
        clickOverlay (kMacro1);
        EXPECT_FALSE (field.isAssigned());
        EXPECT_EQ (1, field.getMode());

        knob.setComponentID (id);
        clickKnob (kMacro1);
        EXPECT_FALSE (knob.isMacroMapped());
        EXPECT_EQ (1, knobOverlay.getHighlightMode());

        EXPECT_EQ (before, allLists());
    }
}

// The knob's parameter leaves macro 3 entirely: both macro 3's list and its tree end empty, and
// the knob ends mapped and highlighted with its overlay at mode 4.
TEST_F (MacroAssignmentTest, ControlMovesToTheSelectedMacroWithItsHighlightOn)
{
    assignTo (3, "Filter1 Frequency");
    knob.setComponentID ("Filter1 Frequency");

    clickKnob (kMacro1);

    EXPECT_EQ (juce::StringArray ({"Filter1 Frequency"}), macros().getAssignedParameters (1));
    EXPECT_TRUE (macros().getAssignedParameters (3).isEmpty());
    EXPECT_TRUE (treeOf (3).isEmpty());
    EXPECT_TRUE (knob.isMacroMapped());
    EXPECT_TRUE (knob.isMappingHighlighted());
    EXPECT_EQ (4, knobOverlay.getHighlightMode());
    EXPECT_TRUE (knobOverlay.isGlowing());
}

TEST_F (MacroAssignmentTest, ControlClickedWithoutAssignButtonIsMarkedWithItsHighlightOff)
{
    assignTo (2, "Filter1 Frequency");
    knob.setComponentID ("Filter1 Frequency");
    knob.setMappingHighlight (true);
    const auto before = allLists();

    // The knob stays mapped and its overlay goes to mode 4 because macro 2 holds the parameter,
    // but the earlier highlight is cleared.
    clickKnob (kNoButton);

    EXPECT_EQ (before, allLists());
    EXPECT_TRUE (knob.isMacroMapped());
    EXPECT_FALSE (knob.isMappingHighlighted()) << "macro 2's assign button is off";
    EXPECT_EQ (4, knobOverlay.getHighlightMode());
}
