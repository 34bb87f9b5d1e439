#include "ui_kit/tooltipwindow/KQTooltipWindow.h"

#include "plugin_core/processor/AnalogPluginProcessor.h"
#include "plugin_core/processor/EditorServices.h"
#include "ui_kit/controls/ResizableImageKnobComp.h"
#include "ui_kit/tooltips/TooltipHelper.h"

#include "tests/ui_kit/controls/ImageControlTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

using quorlin::test::parserFor;

namespace
{
// Starting text of the status bar; a test that still reads it knows setHelperText was never
// called, not even with an empty string.
const juce::String kUntouched = "untouched";

// Keeps the last helper text it was given, so tests can read what the TooltipHelper sent to the
// display.
struct StatusBar : juce::Component, KQPluginCore::HelperTextDisplay
{
    void setHelperText (const juce::String& newText) override { text = newText; }
    juce::String text = kUntouched;
};

/** The tooltip window with the main mouse source replaced by a pointer the test places. */
class PointedTooltipWindow : public KQPluginCore::KQTooltipWindow
{
public:
    using KQTooltipWindow::KQTooltipWindow;

    // Sets what getPointer reports until the next call, so tests re-point before each event whose
    // target or position should change.
    void pointAt (juce::Component* component, juce::Point<float> screenPosition, bool isTouch = false)
    {
        pointer = {component, screenPosition, isTouch};
    }

protected:
    // The window asks this instead of the desktop's main mouse source, so a test can choose the
    // component under the mouse, its screen position and whether it is a touch without moving a
    // real pointer.
    Pointer getPointer() const override { return pointer; }

private:
    Pointer pointer;
};

// Builds a left-button event with the given component as both event and originating component; its
// position of (1, 1) is not what the tests check, since tip positions come from pointAt.
juce::MouseEvent eventOn (juce::Component& component)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {1.0f, 1.0f},
                             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component,
                             &component, now, {1.0f, 1.0f}, now, 1, false);
}

/** One editor as its main component has it: knobs bound to parameters (component ID = the
    parameter's ID, the inner slider takes the mouse), a status bar, the tooltip helper and the
    tooltip window. */
class EditorStandIn
{
public:
    // helper and window are declared after main and statusBar, so those already exist when their
    // addresses are handed over; the parser must outlive this object because every knob is built
    // through it.
    EditorStandIn (AnalogPluginProcessor& processor, const GuiXmlParser& parser, const juce::StringArray& ids)
        : helper (processor, &statusBar), window (&main, helper)
    {
        main.setBounds (0, 0, 800, 600);
        main.addAndMakeVisible (statusBar);
        for (const auto& id : ids)
        {
            auto knob = std::make_unique<ResizableImageKnobComp> ("knob", &parser, nullptr);
            knob->setComponentID (id);
            main.addAndMakeVisible (*knob);
            // The map owns each knob while main only lists it as a child; knobs is declared after
            // main, so the knobs are destroyed before the component holding them.
            knobs[id] = std::move (knob);
        }
    }

    // at rejects an ID not passed to the constructor instead of handing back a null knob.
    juce::Component& sliderOf (const juce::String& id) { return *knobs.at (id)->getSlider(); }

    juce::Component main;
    StatusBar statusBar;
    std::map<juce::String, std::unique_ptr<ResizableImageKnobComp>> knobs;
    TooltipHelper helper;
    // Declared last, so it is destroyed first, before the helper and main component it refers to.
    PointedTooltipWindow window;
};

class KQTooltipWindowTest : public ::testing::Test
{
protected:
    void setPlainValue (const juce::String& id, float value)
    {
        auto* parameter = processor.getParametersById().at (id);
        // setValueNotifyingHost takes a 0 to 1 value, so a plain value such as -6 dB is first
        // converted through the parameter's own range.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    AnalogPluginProcessor processor;
    GuiXmlParser parser = parserFor ("<uiControl name=\"knob\" style=\"imageSlider\"/>");
    // Declared after processor and parser, which it uses while being constructed.
    EditorStandIn editor{processor, parser, {"Master Volume", "Osc1 Enabled", "Unison Voices", "Macro 1"}};
    PointedTooltipWindow& window = editor.window;
};
} // namespace

TEST_F (KQTooltipWindowTest, PressShowsTheValueWhereTheMouseEnteredUntilItLeaves)
{
    auto& slider = editor.sliderOf ("Master Volume");
    setPlainValue ("Master Volume", -6.0f);

    window.pointAt (&slider, {100.0f, 50.0f});
    // Entering only anchors the tip at the pointer's screen position.
    window.mouseEnter (eventOn (slider));
    EXPECT_FALSE (window.isVisible()) << "hovering alone shows no tip at once";
    EXPECT_EQ (juce::Point<float> (100.0f, 50.0f), window.getTipPosition());

    window.pointAt (&slider, {130.0f, 70.0f});
    // The press shows the tip even though the pointer has moved to (130, 70); the anchor stays
    // where the mouse entered.
    window.mouseDown (eventOn (slider));
    ASSERT_TRUE (window.isVisible());
    EXPECT_EQ (juce::String ("-6.0 db"), window.getShownTip());
    // The value text is also set as the slider's own tooltip.
    EXPECT_EQ (juce::String ("-6.0 db"), dynamic_cast<juce::Slider&> (slider).getTooltip());
    const auto pressedAt = window.getPosition();

    // Dragging: the text follows the value, the tip stays where it was.
    setPlainValue ("Master Volume", -12.0f);
    window.pointAt (&slider, {160.0f, 90.0f});
    window.mouseDrag (eventOn (slider));
    EXPECT_EQ (juce::String ("-12.0 db"), window.getShownTip());
    EXPECT_EQ (pressedAt, window.getPosition());
    EXPECT_EQ (juce::Point<float> (100.0f, 50.0f), window.getTipPosition());

    setPlainValue ("Master Volume", -3.0f);
    // A wheel event refreshes the text just as a drag does.
    window.mouseWheelMove (eventOn (slider), {});
    EXPECT_EQ (juce::String ("-3.0 db"), window.getShownTip());

    window.mouseExit (eventOn (slider));
    EXPECT_FALSE (window.isVisible());
    // Leaving hides the tip and resets the anchor to (0, 0), the value the other tests read as no
    // anchor.
    EXPECT_EQ (juce::Point<float>(), window.getTipPosition());

    // Coming back takes a new place.
    window.pointAt (&slider, {400.0f, 300.0f});
    window.mouseEnter (eventOn (slider));
    window.mouseDown (eventOn (slider));
    EXPECT_TRUE (window.isVisible());
    EXPECT_EQ (juce::Point<float> (400.0f, 300.0f), window.getTipPosition());
    // The window itself moves because its anchor changed from (100, 50) to (400, 300).
    EXPECT_NE (pressedAt, window.getPosition());
}

TEST_F (KQTooltipWindowTest, ParametersWithoutValueReadoutShowNoTip)
{
    // Only Osc1 Enabled is checked with the helper; Macro 1 is expected to show no tip either way.
    ASSERT_FALSE (editor.helper.hasValueReadout ("Osc1 Enabled"));
    for (const juce::String id : {"Osc1 Enabled", "Macro 1"})
    {
        SCOPED_TRACE (id);
        auto& slider = editor.sliderOf (id);
        window.pointAt (&slider, {100.0f, 50.0f});
        window.mouseEnter (eventOn (slider));
        window.mouseDown (eventOn (slider));
        // The press shows nothing and the entry leaves no anchor.
        EXPECT_FALSE (window.isVisible());
        EXPECT_EQ (juce::Point<float>(), window.getTipPosition());
    }
}

TEST_F (KQTooltipWindowTest, StatusBarShowsTheDescriptionWhileTheMouseIsOverAControl)
{
    auto& volume = editor.sliderOf ("Master Volume");
    window.pointAt (&volume, {100.0f, 50.0f});
    window.mouseEnter (eventOn (volume));
    EXPECT_EQ (juce::String ("Overall output volume"), editor.statusBar.text);

    // No entry in the tooltip description: the help text stays as it was.
    auto& unison = editor.sliderOf ("Unison Voices");
    window.pointAt (&unison, {200.0f, 50.0f});
    window.mouseEnter (eventOn (unison));
    EXPECT_EQ (juce::String ("Overall output volume"), editor.statusBar.text);

    // Leaving any component of the editor clears it.
    window.mouseExit (eventOn (editor.statusBar));
    // An exit from the status bar, which is no knob, still empties the text.
    EXPECT_EQ (juce::String(), editor.statusBar.text);
}

TEST_F (KQTooltipWindowTest, TouchOrNothingUnderTheMouseChangesNothing)
{
    auto& slider = editor.sliderOf ("Master Volume");
    struct Case
    {
        juce::Component* under;
        bool isTouch;
    };
    // A touch on a bound slider, no component at all, and the main component itself; the events
    // always name the slider, but the window goes by its pointer only.
    for (const auto& c : {Case{&slider, true}, Case{nullptr, false}, Case{&editor.main, false}})
    {
        window.pointAt (c.under, {100.0f, 50.0f}, c.isTouch);
        window.mouseEnter (eventOn (slider));
        window.mouseDown (eventOn (slider));
        window.mouseDrag (eventOn (slider));
        EXPECT_FALSE (window.isVisible());
        EXPECT_EQ (juce::Point<float>(), window.getTipPosition());
        EXPECT_EQ (kUntouched, editor.statusBar.text);
    }
}

TEST_F (KQTooltipWindowTest, TwoOpenEditorsNeverReachIntoEachOther)
{
    // A second processor and editor of its own, sharing only the parser.
    AnalogPluginProcessor otherProcessor;
    EditorStandIn other (otherProcessor, parser, {"Master Volume"});
    auto& foreignSlider = other.sliderOf ("Master Volume");

    // Both windows hear every mouse event of the desktop; this one's editor is not under it.
    window.pointAt (&foreignSlider, {100.0f, 50.0f});
    window.mouseEnter (eventOn (foreignSlider));
    window.mouseDown (eventOn (foreignSlider));
    EXPECT_FALSE (window.isVisible());
    EXPECT_EQ (juce::Point<float>(), window.getTipPosition());
    EXPECT_EQ (kUntouched, editor.statusBar.text);

    other.window.pointAt (&foreignSlider, {100.0f, 50.0f});
    other.window.mouseEnter (eventOn (foreignSlider));
    other.window.mouseDown (eventOn (foreignSlider));
    EXPECT_TRUE (other.window.isVisible());
    // The same pointer given to the other window shows its tip and writes to its own status bar.
    EXPECT_EQ (juce::String ("Overall output volume"), other.statusBar.text);

    // Our own help text and tip survive the mouse leaving the other editor's control.
    auto& ownSlider = editor.sliderOf ("Master Volume");
    window.pointAt (&ownSlider, {300.0f, 60.0f});
    window.mouseEnter (eventOn (ownSlider));
    window.mouseDown (eventOn (ownSlider));
    // An exit from the other editor's slider leaves this window's tip, anchor and text as they
    // were.
    window.mouseExit (eventOn (foreignSlider));
    EXPECT_TRUE (window.isVisible());
    EXPECT_EQ (juce::String ("Overall output volume"), editor.statusBar.text);
    EXPECT_EQ (juce::Point<float> (300.0f, 60.0f), window.getTipPosition());
}
