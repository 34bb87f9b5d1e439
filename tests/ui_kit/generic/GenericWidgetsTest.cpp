/*
 * Drives the generic widgets through their public calls and checks their pixels, layout and
 * listener calls. It covers slider bars coloured by component ID, labelled sliders, toggle
 * buttons, the four-column polarity grid bound to parameters, the envelope drawing and its button
 * panel, image buttons and frame sliders, and the reader of the extended UI description file.
 * Colours are read at fixed pixels whose positions follow from the sizes each test sets. Clicks
 * arrive through the message loop, so tests that click run the dispatch loop briefly before
 * reading results. The description tests point ResourceLocator at a temporary folder in SetUp and
 * undo it in TearDown.
 */
#include "plugin_core/presets/ResourceLocator.h"
#include "tests/support/TestParameterProcessor.h"
#include "tests/ui_kit/lookandfeel/RenderProbe.h"
#include "ui_kit/generic/EnvelopPanelComp.h"
#include "ui_kit/generic/ExtendedUIXmlParser.h"
#include "ui_kit/generic/ImageButton.h"
#include "ui_kit/generic/ImageSlider.h"
#include "ui_kit/generic/KQSlider.h"
#include "ui_kit/generic/KQSliderWithLabels.h"
#include "ui_kit/generic/KQToggleButton.h"
#include "ui_kit/generic/TimePolarityComp.h"
#include "ui_kit/lookandfeel/Palette.h"
#include "tests/support/TempFolder.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
using quorlin::test::renderComponent;
using quorlin::test::solidImage;

// ---------------------------------------------------------------------------------------------
struct BarCase
{
    // componentId picks the colour set, and a minimum below zero makes the bar bipolar. fillX and
    // trackX are pixels on row 10 that must show the fill colour and the track colour.
    const char* label;
    const char* componentId;
    double minimum, value;
    juce::uint32 background, track, fill;
    int fillX, trackX;
};

class KQSliderBars : public ::testing::TestWithParam<BarCase>
{
};

TEST_P (KQSliderBars, ColoursByIdAndBipolarBarsGrowFromTheMiddle)
{
    const auto& c = GetParam();
    rui_components::KQSlider slider;
    slider.setSliderStyle (juce::Slider::LinearBar);
    slider.setComponentID (c.componentId);
    slider.setRange (c.minimum, 1.0);
    slider.setValue (c.value);
    slider.setSize (100, 20); // bar inset to (6, 5, 88, 10): the middle is x = 50

    const auto image = renderComponent (slider);
    EXPECT_EQ (image.getPixelAt (2, 2), juce::Colour (c.background)) << "outside the bar";
    EXPECT_EQ (image.getPixelAt (c.fillX, 10), juce::Colour (c.fill));
    EXPECT_EQ (image.getPixelAt (c.trackX, 10), juce::Colour (c.track));
}

// "Type2" selects the type-2 colours, while "type2" falls back to the default ones, so the ID
// match is case-sensitive. With range -1 to 1, zero sits at the middle, x 50. At value 0 the fill
// is only a line at x 50, with track on both sides (x 52 and x 48). At -0.5, a quarter of the way
// from -1, the fill starts near 6 + 0.25 x 88 = 28 and grows left from the middle, so x 30 is fill
// and x 55 stays track.
INSTANTIATE_TEST_SUITE_P (
    Cases, KQSliderBars,
    ::testing::Values (BarCase{"type2", "Type2", 0.0, 0.5, Palette::sliderBarType2Background,
                               Palette::sliderBarType2Track, Palette::sliderBarType2Fill, 10, 80},
                       BarCase{"lowerCaseId", "type2", 0.0, 0.5, Palette::sliderBarBackground,
                               Palette::sliderBarTrack, Palette::sliderBarFill, 10, 80},
                       BarCase{"bipolarZeroIsALine", "", -1.0, 0.0, Palette::sliderBarBackground,
                               Palette::sliderBarTrack, Palette::sliderBarFill, 50, 52},
                       BarCase{"bipolarZeroLeftOfLine", "", -1.0, 0.0, Palette::sliderBarBackground,
                               Palette::sliderBarTrack, Palette::sliderBarFill, 50, 48},
                       BarCase{"bipolarNegativeGrowsLeft", "", -1.0, -0.5, Palette::sliderBarBackground,
                               Palette::sliderBarTrack, Palette::sliderBarFill, 30, 55}),
    [] (const ::testing::TestParamInfo<BarCase>& testCase) { return std::string (testCase.param.label); });

struct Counter : rui_components::KQSlider::Listener
{
    // Counts notifications, so the test can tell which listeners were still registered.
    void sliderValueChanged (rui_components::KQSlider*) override { ++calls; }
    int calls = 0;
};

TEST (KQSlider, CallsItsListenersOnEveryChange)
{
    rui_components::KQSlider slider;
    Counter first, second;
    slider.addListener (&first);
    slider.addListener (&second);
    // Each change of value notifies every registered listener once. After removeListener, only the
    // second counter advances.
    slider.setValue (0.5);
    EXPECT_EQ (first.calls, 1);
    EXPECT_EQ (second.calls, 1);
    slider.removeListener (&first);
    slider.setValue (0.25);
    EXPECT_EQ (first.calls, 1);
    EXPECT_EQ (second.calls, 2);
}

TEST (KQSliderWithLabels, ShowsTheTruncatedValueBetweenPrefixAndSuffix)
{
    // The value label drops the fraction, so 12.9 reads as 12 between the prefix "f " and the
    // suffix " Hz". The label takes a 15-pixel row near the bottom of the 120-high component, with
    // the slider above it.
    rui_components::KQSliderWithLabels slider ("Cutoff", "f ", " Hz", 18);
    slider.setSize (80, 120);
    slider.getSlider().setRange (0.0, 100.0);
    slider.getSlider().setValue (12.9);

    EXPECT_EQ (slider.getValueLabel().getText(), juce::String ("f 12 Hz"));
    EXPECT_EQ (slider.getSlider().getBounds(), juce::Rectangle<int> (15, 20, 50, 85));
    EXPECT_EQ (slider.getValueLabel().getBounds(), juce::Rectangle<int> (0, 103, 80, 15));
}

TEST (KQToggleButton, FillsItsTickBoxWhiteOnlyWhenTicked)
{
    rui_components::KQToggleButton button ("Sync");
    button.setColour (juce::ToggleButton::tickDisabledColourId, juce::Colours::red);
    button.setSize (100, 20); // font 15, tick box 16.5 square at (4, 1.75)

    // Unticked, the inside of the box at x 12 is transparent. Only the edge at x 4, where the
    // 16.5-pixel box starts, takes the tick-disabled colour. Ticking fills that same inner pixel
    // with the palette's tick fill.
    EXPECT_EQ (renderComponent (button).getPixelAt (12, 10).getAlpha(), 0);
    EXPECT_EQ (renderComponent (button).getPixelAt (4, 10), juce::Colour (juce::Colours::red)) << "outline";

    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (renderComponent (button).getPixelAt (12, 10), juce::Colour (Palette::toggleTickFill));
}

// ---------------------------------------------------------------------------------------------
juce::AudioProcessorValueTreeState::ParameterLayout polarityLayout()
{
    // Four float parameters, polarity1 to polarity4, each ranging from -1 to 1 with a default of
    // 0. TimePolarityComp binds to them by these IDs.
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    for (int i = 1; i <= 4; ++i)
        layout.add (std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID ("polarity" + juce::String (i), 1), "Polarity",
            juce::NormalisableRange<float> (-1.0f, 1.0f), 0.0f));
    return layout;
}

TEST (TimePolarityComp, ButtonsAndSlidersFollowEachOther)
{
    quorlin::test::TestParameterProcessor processor (polarityLayout());
    // Each of the four columns pairs a parameter ID with a caption. getButton takes a column and a
    // row, and getSlider gives that column's slider.
    rui_components::TimePolarityComp comp (
        processor.state, {"polarity1", "polarity2", "polarity3", "polarity4"}, {"A", "D", "S", "R"});
    comp.setSize (80, 70);

    // Columns sit 18 pixels apart and each button is 14 square. Row 2 of column 2 therefore lands
    // at (36, 50). Row 1 is lit at the start because every parameter starts at 0.
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ (comp.getButton (column, 0).getX(), 18 * column) << "columns at 0, 18, 36, 54";
    EXPECT_EQ (comp.getButton (2, 2).getBounds(), juce::Rectangle<int> (36, 50, 14, 14));
    EXPECT_TRUE (comp.getButton (1, 1).getToggleState()) << "starts at 0: the middle button";

    // Clicking row 2 of column 1 sets that column's slider to -1, and the polarity2 parameter
    // follows. The click is handled through the message loop, which is why the dispatch loop runs
    // first.
    comp.getButton (1, 2).triggerClick();
    quorlin::test::runDispatchLoopUntil (30);
    EXPECT_DOUBLE_EQ (comp.getSlider (1).getValue(), -1.0);
    EXPECT_FLOAT_EQ (processor.state.getRawParameterValue ("polarity2")->load(), -1.0f);

    // The slider value picks a button by truncating toward zero. A value of 1 lights row 0, while
    // 0.7 and -0.2 both truncate to 0 and light the middle row, turning row 0 off.
    comp.getSlider (3).setValue (1.0);
    EXPECT_TRUE (comp.getButton (3, 0).getToggleState());
    comp.getSlider (3).setValue (0.7); // truncates to 0
    EXPECT_TRUE (comp.getButton (3, 1).getToggleState());
    EXPECT_FALSE (comp.getButton (3, 0).getToggleState());
    comp.getSlider (3).setValue (-0.2); // also 0
    EXPECT_TRUE (comp.getButton (3, 1).getToggleState());
}

// ---------------------------------------------------------------------------------------------
juce::MouseEvent mouseEvent (juce::Component& c, juce::Point<float> at, juce::Point<float> downAt)
{
    // Builds a synthetic event on the main mouse source, with c as both the event component and
    // the originator. The last argument marks the event as a drag whenever its position differs
    // from where the press happened.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, {}, 0.0f, 0.0f, 0.0f,
                             0.0f, 0.0f, &c, &c, juce::Time::getCurrentTime(), downAt,
                             juce::Time::getCurrentTime(), 1, at != downAt);
}

// Sends a press, two move steps and a release, all measured from the press at from. The handle
// ends offset by the full (dx, dy).
void drag (rui_components::EnvelopGenerator& generator, juce::Point<float> from, float dx, float dy)
{
    generator.mouseDown (mouseEvent (generator, from, from));
    // Two steps, so the second step moves by the change since the first.
    generator.mouseDrag (mouseEvent (generator, from + juce::Point<float> (dx, dy) * 0.5f, from));
    generator.mouseDrag (mouseEvent (generator, from + juce::Point<float> (dx, dy), from));
    generator.mouseUp (mouseEvent (generator, from + juce::Point<float> (dx, dy), from));
}

struct EnvelopeListener : rui_components::EnvelopPanelComp::Listener
{
    void envelopeChanged (rui_components::EnvelopPanelComp*) override { ++calls; }
    int calls = 0;
};

class Envelope : public ::testing::Test
{
protected:
    void SetUp() override
    {
        panel.addListener (&listener);
        generator().setSize (510, 110); // segment 100 px, 0.99 units per pixel, baseline 105
        // Times and levels are in the envelope's own units. At 0.99 units per pixel, a 100-pixel
        // segment makes 99 the largest value a drag can reach.
        rui_components::EnvelopGenerator::Record record;
        record.attackTime = 10;
        record.attackLevel = 50;
        record.decayTime = 20;
        record.breakPoint = 40;
        record.slopeTime = 10;
        record.sustainLevel = 30;
        record.releaseTime = 20;
        generator().setEnvelope (record);
    }

    rui_components::EnvelopGenerator& generator() { return panel.getGenerator(); }
    juce::Point<float> at (int handle) { return generator().getHandlePosition (handle); }

    // The panel owns the generator that the tests drive. listener is added to the panel in SetUp
    // and counts its envelopeChanged calls.
    rui_components::EnvelopPanelComp panel{"Envelope"};
    EnvelopeListener listener;
};

TEST_F (Envelope, DraggingAttackStopsAtOneSegmentAndCarriesTheLaterPoints)
{
    using G = rui_components::EnvelopGenerator;
    EXPECT_FLOAT_EQ (generator().getSegmentWidth(), 100.0f);
    const auto decayBefore = at (G::decayHandle);
    const auto releaseBefore = at (G::releaseHandle);
    const auto attackBefore = at (G::attackHandle);

    // A 300-pixel drag of the attack handle is clamped at x 100, one segment from the start: 100
    // pixels x 0.99 gives attackTime 99. The decay and release handles shift by the same distance,
    // so the decay keeps its length of 20.
    drag (generator(), attackBefore, 300.0f, 0.0f);

    EXPECT_EQ (generator().getSelectedPoint(), (int)G::attackHandle);
    EXPECT_TRUE (panel.getButton (0).getToggleState()) << "the drawing lights the A button";
    EXPECT_FLOAT_EQ (at (G::attackHandle).x, 100.0f);
    const auto moved = 100.0f - attackBefore.x;
    EXPECT_NEAR (at (G::decayHandle).x, decayBefore.x + moved, 1e-3);
    EXPECT_NEAR (at (G::releaseHandle).x, releaseBefore.x + moved, 1e-3);
    EXPECT_EQ (generator().getEnvelope().attackTime, 99);
    EXPECT_EQ (generator().getEnvelope().decayTime, 20) << "the decay segment keeps its length";
    EXPECT_TRUE (generator().getReadout().getText().startsWith ("Attack Time  99\nAttack Level  "));
    // The single drag above, with its two move steps, must raise exactly two listener calls.
    EXPECT_EQ (listener.calls, 2);

    drag (generator(), at (G::attackHandle), 0.0f, -500.0f);
    // A 500-pixel drag upward stops at y 5, 100 pixels above the baseline at 105. That height maps
    // to the largest level, 99.
    EXPECT_FLOAT_EQ (at (G::attackHandle).y, 5.0f) << "levels stop at the top of the plot";
    EXPECT_EQ (generator().getEnvelope().attackLevel, 99);
}

TEST_F (Envelope, DraggingReleaseStopsOneSegmentAfterTheSustainEnd)
{
    using G = rui_components::EnvelopGenerator;
    // Release is clamped one segment past the end of the sustain, giving 99, and the readout then
    // shows only the release time. A far drag to the left clamps at 0.
    drag (generator(), at (G::releaseHandle), 1000.0f, 0.0f);
    EXPECT_EQ (generator().getEnvelope().releaseTime, 99);
    EXPECT_EQ (generator().getReadout().getText(), juce::String ("Release Time  99"));
    EXPECT_TRUE (panel.getButton (3).getToggleState());

    drag (generator(), at (G::releaseHandle), -1000.0f, 0.0f);
    EXPECT_EQ (generator().getEnvelope().releaseTime, 0);
}

TEST_F (Envelope, PanelButtonsSelectHandlesAndAMissLeavesTheSelection)
{
    using G = rui_components::EnvelopGenerator;
    // Panel button 2 selects the sustain handle. A press at (400, 10), where no handle lies, must
    // keep that selection.
    panel.getButton (2).triggerClick();
    quorlin::test::runDispatchLoopUntil (30);
    EXPECT_EQ (generator().getSelectedPoint(), (int)G::sustainHandle);

    const juce::Point<float> nowhere (400.0f, 10.0f);
    generator().mouseDown (mouseEvent (generator(), nowhere, nowhere));
    EXPECT_EQ (generator().getSelectedPoint(), (int)G::sustainHandle);
}

// ---------------------------------------------------------------------------------------------
TEST (ImageButtonAndSlider, DrawTheirStatePictureIntoTheDesignArea)
{
    juce::Component parent;
    rui_components::ImageButton button;
    parent.addAndMakeVisible (button);
    button.setBounds (10, 10, 40, 40);
    button.setDesignBounds ({12, 14, 20, 20}); // (2, 4) in the button
    const auto red = solidImage (40, 40, juce::Colours::red);
    const auto blue = solidImage (40, 40, juce::Colours::blue);
    // Normal, over and down pictures, each 40 x 40 and drawn scaled into the 20 x 20 design area
    // at (2, 4). So (3, 5) is red, while (1, 3) and (24, 26) fall outside the area and stay
    // transparent.
    button.setImages (red, solidImage (40, 40, juce::Colours::green), blue);

    auto image = renderComponent (button);
    EXPECT_EQ (image.getPixelAt (3, 5), juce::Colour (juce::Colours::red));
    EXPECT_EQ (image.getPixelAt (1, 3).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (24, 26).getAlpha(), 0) << "half of 40 pixels: 20 wide";

    // With the toggle on, both the current picture and the over picture become the down picture.
    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (button.getCurrentImage(), blue) << "toggled on shows the down picture";
    EXPECT_EQ (button.getOverImage(), blue);

    ImageSlider slider;
    slider.setRange (0.0, 3.0);
    // Frames exist only for values 0 and 1. 1.7 truncates to frame 1, while 2 has no frame, so its
    // image is invalid and drawing must still succeed. Once disabled, the slider shows the 4-pixel
    // disabled image instead of a frame.
    slider.setFrames ({{0, red}, {1, blue}});
    slider.setDisabledImage (solidImage (4, 4, juce::Colours::grey));
    slider.setValue (1.7);
    EXPECT_EQ (slider.getCurrentFrame(), 1);
    EXPECT_EQ (slider.getCurrentImage(), blue);
    slider.setValue (2.0);
    EXPECT_FALSE (slider.getCurrentImage().isValid()) << "no frame stored for 2";
    slider.setSize (10, 10);
    renderComponent (slider); // an empty frame draws nothing and does not fail
    slider.setEnabled (false);
    EXPECT_EQ (slider.getCurrentImage().getWidth(), 4);
}

// ---------------------------------------------------------------------------------------------
class ExtendedDescription : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // ResourceLocator is a single shared instance, so the names and root set here reach every
        // later caller until TearDown clears the root. The description file is then read from
        // root/Kestrovan/Quorlin/Resources.
        ResourceLocator::getInstance().setNames ("Kestrovan", "Quorlin");
        ResourceLocator::setResourcesRootForTesting (root);
        resources = root.getChildFile ("Kestrovan").getChildFile ("Quorlin").getChildFile ("Resources");
        ASSERT_TRUE (resources.createDirectory());
    }

    void TearDown() override
    {
        ResourceLocator::setResourcesRootForTesting (juce::File());
        root.deleteRecursively();
    }

    void write (const juce::String& text)
    {
        ASSERT_TRUE (resources.getChildFile ("Ext_UI_Info.xml").replaceWithText (text));
    }

    // root is created by this member initialiser before SetUp runs, and TearDown deletes it with
    // all its contents.
    const juce::File root = quorlin::test::makeTemporaryFolder ("quorlin-resources");
    juce::File resources;
    ExtendedUIXmlParser parser;
};

TEST_F (ExtendedDescription, ReadsEachTypesFieldsAndLetsARepeatedNameReplace)
{
    // The root element's name is not checked. The second "tab" record replaces the first whole, so
    // its tab flag and default image are back at their defaults. The slider record keeps only its
    // name: count reads 0 and the default image reads empty.
    write (R"(<anyRoot>
        <item name="tab" type="BUTTON" default="d.png" hover="h.png" active="a.png" disabled="x.png" isTabButton=" yes"/>
        <item name="tab" type="imageset" count="7" active="on" disabled="off" activeSuffix="_on"/>
        <item name="plain" type="button" default="p.png"/>
        <item name="other" type="slider" count="3" default="ignored.png"/>
      </anyRoot>)");
    parser.parse();

    // Three names, not four, because a repeated name replaces its record instead of adding one.
    ASSERT_EQ (parser.dataMap.size(), 3u);
    const auto& tab = parser.dataMap.at ("tab");
    EXPECT_FALSE (tab.isTabButton) << "the second record starts from defaults";
    EXPECT_EQ (tab.count, 7);
    EXPECT_EQ (tab.activeImage, juce::String ("on"));
    EXPECT_EQ (tab.activeSuffix, juce::String ("_on"));
    EXPECT_TRUE (tab.defaultImage.isEmpty());

    EXPECT_EQ (parser.dataMap.at ("plain").defaultImage, juce::String ("p.png"));
    EXPECT_FALSE (parser.dataMap.at ("plain").isTabButton);

    const auto& other = parser.dataMap.at ("other");
    EXPECT_EQ (other.name, juce::String ("other"));
    EXPECT_EQ (other.count, 0);
    EXPECT_TRUE (other.defaultImage.isEmpty());
}

TEST_F (ExtendedDescription, TabButtonFlagReadsLikeTheFramework)
{
    // The flag accepts " true" with a leading space, and "no" reads as false.
    write (
        R"(<r><a name="t" type="button" isTabButton=" true"/><a name="f" type="button" isTabButton="no"/></r>)");
    parser.parse();
    EXPECT_TRUE (parser.dataMap.at ("t").isTabButton);
    EXPECT_FALSE (parser.dataMap.at ("f").isTabButton);
}

TEST_F (ExtendedDescription, MissingDirectoryOrMalformedFileLeavesTheRecords)
{
    // A record set before parsing must survive three failing parses: no file at all, a folder with
    // the file's name, and XML cut off in the middle of a tag.
    parser.dataMap["kept"].count = 4;

    parser.parse(); // no file
    resources.getChildFile ("Ext_UI_Info.xml").createDirectory();
    parser.parse(); // a folder of that name
    resources.getChildFile ("Ext_UI_Info.xml").deleteRecursively();
    write ("<root><item name=\"a\" type=\"button\"");
    parser.parse(); // cut off

    ASSERT_EQ (parser.dataMap.size(), 1u);
    EXPECT_EQ (parser.dataMap.at ("kept").count, 4);
}
} // namespace
