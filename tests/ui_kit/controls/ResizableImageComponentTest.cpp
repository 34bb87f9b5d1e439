/*
 * Tests for image-backed resizable controls built from a GUI XML description: plain image
 * components, backgrounds, MIDI keys, knobs and overlays. The fixture writes small coloured PNG
 * files into a picture folder and builds a parser from kImageControls. Each test builds a control
 * by record name, lays it out at a design or current area, and checks its bounds, scale, pixels or
 * the SharedFrameCache decode counters. Measured controls are expected to read picture sizes
 * without decoding them. Overlays are checked for their shape around a target, their highlight
 * modes and whether clicks pass through them.
 */
#include "ui_kit/controls/ResizableImageBackgroundComp.h"
#include "ui_kit/controls/ResizableImageComponent.h"
#include "ui_kit/controls/ResizableImageKnobComp.h"
#include "ui_kit/controls/ResizableImageMidiKeyComp.h"
#include "ui_kit/controls/ResizableImageOverlayComp.h"
#include "ui_kit/description/SharedFrameCache.h"

#include "tests/ui_kit/controls/ImageControlTestSupport.h"
#include "tests/support/MessageLoop.h"

#include <memory>

using namespace quorlin::test;

namespace
{
// Records looked up by name: style picks the control kind, x and y give the design position, and
// image names either one file or a folder of files.
const char* const kImageControls = R"(
  <uiControl name="PLAIN" style="imageComponent" x="10" y="20" image="Images/plain_2x.png"/>
  <uiControl name="FOLDER" style="imageComponent" image="Images/Knobs/"/>
  <uiControl name="QUIET" style="imageComponent" image="Images/plain_2x.png" allowMouseClicks="no"/>
  <uiControl name="lcd" style="imageBgComponent" x="5" y="6" image="Images/lcd.png" image2xPath="Images/lcd_2x.png"/>
  <uiControl name="half" style="imageBgComponent" image="Images/lcd.png" image2xPath="Images/missing_2x.png"/>
  <uiControl name="key1" style="imageMidiKeyComponent" x="126" y="475" image="Images/Keyboard/Normal/"/>
  <uiControl name="key2" style="imageMidiKeyComponent" image="Images/Keyboard/Normal/"/>
  <uiControl name="KNOB" style="imageSlider" maxValue="64" image="Images/Knobs/KNOB/"/>
)";

// Each test gets a fresh picture folder and a parser over the records above.
struct ImageControls : ::testing::Test
{
    ImageControls()
    {
        // PLAIN's only picture is a 2x file, so its size is halved before scaling.
        pictures.write ("Images/plain_2x.png", 100, 60, juce::Colours::red);
        // Red and green are 1 and 2 in both lcd pictures; only the blue channel tells the 1x file
        // from the 2x file.
        pictures.write ("Images/lcd.png", 30, 10, juce::Colour ((juce::uint8)1, 2, kBlue1x));
        // Not quite twice the 1x size, so the size a layout takes tells which file it measured.
        pictures.write ("Images/lcd_2x.png", 62, 20, juce::Colour ((juce::uint8)1, 2, kBlue2x));
        // key1 has a 1x folder (100) and a 2x folder (200), each holding one PNG.
        pictures.write ("Images/Keyboard/Normal/key1/100/white.png", 40, 200, juce::Colours::white);
        pictures.write ("Images/Keyboard/Normal/key1/200/white.png", 80, 400, juce::Colours::white);
        // The Knobs folder exists but holds no picture, so FOLDER finds nothing to measure.
        pictures.resources().getChildFile ("Images/Knobs").createDirectory();
        pictures.resources().getChildFile ("Images/Keyboard/Normal/key2/100").createDirectory();
        // key2's folder holds only a text file, so it has no PNG to take.
        pictures.resources().getChildFile ("Images/Keyboard/Normal/key2/100/notes.txt").replaceWithText ("x");
    }

    PictureFolder pictures;
    GuiXmlParser parser = parserFor (kImageControls);
};

// One layout case: the current area, and the scale, position and 2x choice expected from it.
struct ScaleCase
{
    juce::Rectangle<float> current;
    float scale;
    juce::Point<float> position;
    bool use2x;
};

class ScaleRule : public ImageControls, public ::testing::WithParamInterface<ScaleCase>
{
};

TEST_P (ScaleRule, ScalesUniformlyFromTheDesignAreaAndCentres)
{
    const auto c = GetParam();
    // The design area must be set before the current area, because the scale is computed against
    // it.
    ResizableImageComponent control ("PLAIN", &parser, nullptr); // design position 10, 20
    control.setDesignArea ({0, 0, 1000, 500});
    control.setCurrentArea (c.current);

    EXPECT_FLOAT_EQ (c.scale, control.getScaleX());
    EXPECT_FLOAT_EQ (c.scale, control.getScaleY());
    EXPECT_EQ (c.position, control.getScaledPosition());
    EXPECT_EQ (c.use2x, control.isUsing2x());
}

// Position is the area origin plus a centring offset plus the design position times s, where s is
// the smaller of the width and height ratios; for 500 x 250, s = 0.5 and PLAIN's 10, 20 becomes 5,
// 10 with no offset.
INSTANTIATE_TEST_SUITE_P (Areas, ScaleRule,
                          ::testing::Values (
                              // s = min(2, 1) = 1, offsets 100 + 500 and 50
                              ScaleCase{{100, 50, 2000, 500}, 1.0f, {610, 70}, true},
                              ScaleCase{{0, 0, 500, 250}, 0.5f, {5, 10}, false},
                              // equal width keeps 1x; the height is centred
                              ScaleCase{{0, 0, 1000, 800}, 1.0f, {10, 170}, false},
                              // an empty area leaves scale and position as they were
                              ScaleCase{{0, 0, 0, 0}, 1.0f, {10, 20}, false}));
} // namespace

TEST_F (ImageControls, ScaledBoundsCoverTheRectangleWithWholePixels)
{
    ResizableImageComponent control ("PLAIN", &parser, nullptr);
    // Integer bounds start at the floor of the origin and reach the ceiling of the far edge:
    // ceil(10.5 + 30) = 41 gives width 31, and ceil(20.25 + 40) = 61 gives height 41.
    control.setScaledBounds (10.5f, 20.25f, 30.0f, 40.0f);
    EXPECT_EQ (juce::Rectangle<int> (10, 20, 31, 41), control.getBounds());
    // The fractional remainder of the origin is kept as an offset inside the control.
    EXPECT_EQ (juce::Rectangle<float> (0.5f, 0.25f, 30.0f, 40.0f), control.getScaledBoundsInControl());
}

TEST_F (ImageControls, PlainControlMeasuresOnlyAFileAndScalesItsPictureSize)
{
    ResizableImageComponent control ("PLAIN", &parser, nullptr);
    // It draws nothing, so its picture is measured, not decoded.
    EXPECT_FALSE (control.getCurrentImage().isValid());

    // 2x in use at scale 0.75: the 100 pixel picture is 100 / 2 x 0.75 = 37.5.
    control.setDesignArea ({0, 0, 1000, 500});
    // Ratios are 1.5 and 0.75, so s = 0.75; the area is wider than the design, so 2x is chosen,
    // and the 60-pixel height becomes 60 / 2 x 0.75 = 22.5.
    control.setCurrentArea ({0, 0, 1500, 375});
    ASSERT_TRUE (control.isUsing2x());
    EXPECT_FLOAT_EQ (37.5f, control.getScaledBounds().getWidth());
    EXPECT_FLOAT_EQ (22.5f, control.getScaledBounds().getHeight());

    // A plain control never prepares a rescaled copy, so it draws nothing.
    layOut (control);
    // Alpha 0 at the centre shows that nothing was painted.
    EXPECT_EQ (0, centrePixel (control).getAlpha());

    ResizableImageComponent folder ("FOLDER", &parser, nullptr);
    EXPECT_FALSE (folder.getCurrentImage().isValid());
    // With no file found, the control has zero size and no scaled picture.
    EXPECT_EQ (0.0f, folder.getScaledBounds().getWidth());
    EXPECT_FALSE (folder.getScaledImage().isValid());
}

TEST_F (ImageControls, PressesOtherThanTheRightButtonSendAChangeMessage)
{
    // Counts the change messages the knob broadcasts.
    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    } counter;

    ResizableImageKnobComp knob ("KNOB", &parser, nullptr);
    knob.addChangeListener (&counter);
    auto* slider = knob.getSlider();

    // The control listens to its slider's presses; the framework hands it the slider's events.
    const auto press = [&] (int buttons)
    {
        const auto now = juce::Time::getCurrentTime();
        // The slider is both the event component and the originator, as when the framework
        // forwards the slider's own press.
        const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), {5.0f, 5.0f},
                                  juce::ModifierKeys (buttons), juce::MouseInputSource::defaultPressure, 0.0f,
                                  0.0f, 0.0f, 0.0f, slider, slider, now, {5.0f, 5.0f}, now, 1, false);
        knob.mouseDown (e);
        // Runs the message loop briefly so that a change message sent asynchronously is delivered
        // before the count is read.
        quorlin::test::runDispatchLoopUntil (20);
    };

    press (juce::ModifierKeys::rightButtonModifier);
    // A press that includes the right button sends nothing, even when the left button is down too.
    press (juce::ModifierKeys::rightButtonModifier | juce::ModifierKeys::leftButtonModifier);
    EXPECT_EQ (0, counter.count);
    press (juce::ModifierKeys::leftButtonModifier);
    EXPECT_EQ (1, counter.count);
    // The middle button counts like the left one.
    press (juce::ModifierKeys::middleButtonModifier);
    EXPECT_EQ (2, counter.count);

    knob.removeChangeListener (&counter);
}

TEST_F (ImageControls, RecordDecidesWhetherTheControlTakesClicks)
{
    ResizableImageComponent quiet ("QUIET", &parser, nullptr);
    bool self = true, children = true;
    // Both flags start true, so reading false proves the call wrote them from the record's
    // allowMouseClicks="no".
    quiet.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
}

TEST_F (ImageControls, BackgroundNeedsBothPicturesAndTakesTheSizeOfTheOneInUse)
{
    ResizableImageBackgroundComp lcd ("lcd", &parser, nullptr);
    layOut (lcd);
    // At design size the control sits at the record's 5, 6 and takes the 1x file's 30 x 10.
    EXPECT_EQ (juce::Rectangle<int> (5, 6, 30, 10), lcd.getBounds());

    layOut (lcd, {0, 0, 2000, 1000});
    // At scale 2 the position doubles, but the size comes from the 62 x 20 file rather than being
    // 2 x 30.
    EXPECT_EQ (juce::Rectangle<int> (10, 12, 62, 20), lcd.getBounds()); // the 2x file's size
    EXPECT_EQ (0, centrePixel (lcd).getAlpha());                        // it draws nothing itself

    // The 1x file exists but the 2x one does not: neither is read.
    ResizableImageBackgroundComp half ("half", &parser, nullptr);
    layOut (half);
    // A zero width shows that the control was never measured.
    EXPECT_EQ (0, half.getWidth());
}

// Backgrounds, keys and plain controls draw nothing: building and laying them out at either
// scale decodes no picture, so an editor's constructor does not wait for theirs.
TEST_F (ImageControls, MeasuredControlsDecodeNothing)
{
    // Counters are read first, so unchanged values afterwards prove that no picture was decoded
    // and no bytes were held.
    const auto decodesBefore = SharedFrameCache::getNumDecodes();
    const auto bytesBefore = SharedFrameCache::getLiveBytes();

    ResizableImageBackgroundComp lcd ("lcd", &parser, nullptr);
    ResizableImageMidiKeyComp key ("key1", &parser, nullptr);
    ResizableImageComponent plain ("PLAIN", &parser, nullptr);
    for (const auto area :
         {juce::Rectangle<float> (0, 0, 1000, 500), juce::Rectangle<float> (0, 0, 2000, 1000)})
        for (ResizableImageComponent* control :
             {(ResizableImageComponent*)&lcd, (ResizableImageComponent*)&key, &plain})
        {
            layOut (*control, area);
            // A positive width shows that each picture's size was read without decoding it.
            EXPECT_GT (control->getWidth(), 0) << control->getName();
            EXPECT_FALSE (control->getCurrentImage().isValid()) << control->getName();
        }

    EXPECT_EQ (decodesBefore, SharedFrameCache::getNumDecodes());
    EXPECT_EQ (bytesBefore, SharedFrameCache::getLiveBytes());
}

TEST_F (ImageControls, KeyTakesTheFirstPngOfItsFolders)
{
    ResizableImageMidiKeyComp key1 ("key1", &parser, nullptr);
    layOut (key1);
    EXPECT_EQ (juce::Rectangle<int> (126, 475, 40, 200), key1.getBounds());
    layOut (key1, {0, 0, 2000, 1000});
    // At scale 2 the key takes its picture from the 200 folder, at twice its design position.
    EXPECT_EQ (juce::Rectangle<int> (252, 950, 80, 400), key1.getBounds());

    // A folder with no PNG file, and a key with no folder at all.
    for (const auto* name : {"key2", "key3"})
    {
        // key2 has a folder without a PNG; key3 has no record at all.
        ResizableImageMidiKeyComp key (name, &parser, nullptr);
        layOut (key);
        EXPECT_EQ (0, key.getWidth()) << name;
    }
}

TEST_F (ImageControls, OverlayCoversItsTargetAsCircleOrRectangle)
{
    ResizableImageKnobComp knob ("KNOB", &parser, nullptr);
    ResizableImageComponent plain ("PLAIN", &parser, nullptr);
    ResizableImageOverlayComp overlay ("Osc1 Level_Overlay", &parser, nullptr);

    // The knob's 40 x 50 box gives a 60-pixel circle square starting 5 pixels above and left of
    // the knob, whatever numbers setScaledBounds is passed.
    knob.setBounds (100, 200, 40, 50);
    overlay.setTarget (&knob);
    overlay.setScaledBounds (0, 0, 1, 1);
    EXPECT_EQ (juce::Rectangle<int> (95, 195, 60, 60), overlay.getBounds());
    EXPECT_FALSE (overlay.isRectangleShape());
    // A circle leaves the corners clear and fills the middle translucently.
    const auto circle = overlay.createComponentSnapshot (overlay.getLocalBounds());
    EXPECT_EQ (0, circle.getPixelAt (1, 1).getAlpha());
    // 0x33 is the translucent fill inside the circle.
    EXPECT_EQ (0x33, circle.getPixelAt (30, 30).getAlpha());

    plain.setBounds (0, 0, 200, 100);
    overlay.setTarget (&plain);
    overlay.setScaledBounds (0, 0, 1, 1);
    EXPECT_TRUE (overlay.isRectangleShape());
    // A plain target gets a rectangle one pixel wider than the target on every side.
    EXPECT_EQ (juce::Rectangle<int> (-1, -1, 202, 102), overlay.getBounds());
    const auto inControl = overlay.getScaledBoundsInControl();
    EXPECT_NEAR (0.8f, inControl.getX(), 1e-4f);
    EXPECT_NEAR (200.4f, inControl.getWidth(), 1e-3f);
    EXPECT_NEAR (100.2f, inControl.getHeight(), 1e-3f);

    overlay.setTarget (nullptr);
    // With no target the overlay uses the given rectangle: floor 1.5 is 1, and ceil(11.5) - 1
    // gives width 11.
    overlay.setScaledBounds (1.5f, 2.0f, 10.0f, 10.0f);
    EXPECT_EQ (juce::Rectangle<int> (1, 2, 11, 10), overlay.getBounds());
}

TEST_F (ImageControls, OverlayModesAndMappingViews)
{
    ResizableImageKnobComp knob ("KNOB", &parser, nullptr);
    ResizableImageOverlayComp overlay ("KNOB_Overlay", &parser, nullptr);
    overlay.setTarget (&knob);
    knob.setOverlay (&overlay);

    const struct
    {
        double mode;
        int stored;
        bool glows;
    } modes[] = {{4.0, 4, true}, {1.0, 1, false}, {1.5, 1, true}, {0.0, 0, false}};
    for (const auto& m : modes)
    {
        overlay.setHighlightMode (m.mode);
        EXPECT_EQ (m.stored, overlay.getHighlightMode()) << m.mode;
        EXPECT_EQ (m.glows, overlay.isGlowing()) << m.mode;
    }

    // Called on the control, the highlight goes to its overlay; called on the overlay (also
    // through the control base, as the editor's lists hold them), it is stored there.
    knob.setHighlightMode (4.0);
    EXPECT_EQ (4, overlay.getHighlightMode());
    EXPECT_TRUE (overlay.isGlowing());
    // Through the base reference the call still reaches the overlay's own version, so the value
    // stays on the overlay rather than being forwarded.
    static_cast<ResizableImageComponent&> (overlay).setHighlightMode (1.0);
    EXPECT_EQ (1, overlay.getHighlightMode());
    EXPECT_FALSE (overlay.isGlowing());
    ResizableImageKnobComp bare ("KNOB", &parser, nullptr);
    bare.setHighlightMode (4.0); // no overlay: nothing to do, nothing breaks

    // A mapping highlight sets mode 4, and clearing it sets mode 1.
    knob.setMappingHighlight (true);
    EXPECT_EQ (4, overlay.getHighlightMode());
    knob.setMappingHighlight (false);
    EXPECT_EQ (1, overlay.getHighlightMode());

    // The slider's own mark: written by the editor when it binds the slider, independent of
    // the control's.
    auto* fader = knob.getMidiFader();
    EXPECT_FALSE (fader->isButton());
    fader->setIsButton (true);
    // Clearing the control's mark leaves the fader's mark as it was.
    knob.setIsButton (false);
    EXPECT_TRUE (fader->isButton());
    fader->setIsButton (false);
    EXPECT_FALSE (fader->isButton());

    knob.setMacroMapped (true);
    // Shown as MIDI-mapped, the overlay takes mode 4 and the slider stops snapping to the mouse;
    // hiding the overlay restores snapping.
    knob.showOverlay (true, true);
    EXPECT_EQ (4, overlay.getHighlightMode());
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_FALSE (knob.getSlider()->getSliderSnapsToMousePosition());
    knob.showOverlay (true, false); // not MIDI-mapped
    EXPECT_EQ (1, overlay.getHighlightMode());
    knob.showOverlay (false, false);
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_TRUE (knob.getSlider()->getSliderSnapsToMousePosition());

    // Clicks go through the overlay to the control below it.
    juce::Component panel;
    panel.setBounds (0, 0, 200, 200);
    knob.setBounds (50, 50, 40, 40);
    knob.addAndMakeVisible (knob.getSlider());
    knob.getSlider()->setBounds (knob.getLocalBounds());
    panel.addAndMakeVisible (knob);
    panel.addAndMakeVisible (overlay);
    panel.setVisible (true);
    // With the knob as target, the overlay is placed around the knob, so it covers the point
    // tested below.
    overlay.setScaledBounds (0, 0, 0, 0);
    knob.showOverlay (true, false);
    ASSERT_TRUE (overlay.getBounds().contains (70, 70));
    // The overlay was added after the knob and lies above it, yet the hit test returns the slider
    // underneath.
    EXPECT_EQ (knob.getSlider(), panel.getComponentAt (70, 70));
}
