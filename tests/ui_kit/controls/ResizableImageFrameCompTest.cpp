#include "ui_kit/controls/ResizableImageFaderComp.h"
#include "ui_kit/controls/ResizableImageKnobComp.h"

#include "ui_kit/controls/PictureLoader.h"

#include "tests/ui_kit/controls/ImageControlTestSupport.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace quorlin::test;

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct IndexCase
{
    double value, lo, hi;
    int numFrames;
    int expected;
};

// A knob of 64 frames: minIndex 0, maxIndex 63.
class FrameIndexRule : public ::testing::TestWithParam<IndexCase>
{
};

TEST_P (FrameIndexRule, MapsTheValueOntoTheFramesInUse)
{
    const auto c = GetParam();
    EXPECT_EQ (c.expected, ImageFrames::frameIndexForValue (c.value, c.lo, c.hi, 0.0, 63.0, c.numFrames));
}

INSTANTIATE_TEST_SUITE_P (
    Cases, FrameIndexRule,
    ::testing::Values (IndexCase{0, 0, 63, 64, 0}, IndexCase{31, 0, 63, 64, 31}, IndexCase{63, 0, 63, 64, 63},
                       // 10970 x 63 / 21970 = 31.46
                       IndexCase{11000, 30, 22000, 64, 31}, IndexCase{22000, 30, 22000, 64, 63},
                       IndexCase{30, 30, 22000, 64, 0},
                       // An empty range would divide 0 by 0; it shows frame 0 whatever the value.
                       IndexCase{5, 5, 5, 64, 0}, IndexCase{7, 5, 5, 64, 0},
                       // Beyond the frames that loaded: the last one present by count.
                       IndexCase{63, 0, 63, 63, 62},
                       // Values outside int's range or not a number are never converted.
                       IndexCase{1.0e300, 0, 63, 64, 63}, IndexCase{-1.0e300, 0, 63, 64, 0},
                       IndexCase{kNaN, 0, 63, 64, 0}, IndexCase{3, 0, 63, 0, 0}));

const char* const kFrameControls = R"(
  <uiControl name="KNOB" style="imageSlider" x="100" y="50" maxValue="64" image="Images/Knobs/KNOB/"/>
  <uiControl name="HOLES" style="imageSlider" x="100" y="50" maxValue="64" image="Images/Knobs/HOLES/"/>
  <uiControl name="FADER" style="imageFader" x="10" y="20" maxValue="63" image="Images/Knobs/KNOB/"/>
  <uiControl name="NOFOLDER" style="imageSlider" maxValue="64" image="Images/Knobs/NOWHERE/"/>
  <uiControl name="PARTIAL" style="imageSlider" maxValue="2.5" image="Images/Knobs/KNOB/"/>
  <uiControl name="NOFRAMES" style="imageSlider" maxValue="0" image="Images/Knobs/KNOB/"/>
  <uiControl name="H" style="imageSlider" maxValue="64" image="Images/Knobs/KNOB/" mouseDragType="HorizontalDrag"/>
  <uiControl name="HV" style="imageSlider" maxValue="64" image="Images/Knobs/KNOB/" mouseDragType="HorizontalVerticalDrag"/>
  <uiControl name="R" style="imageSlider" maxValue="64" image="Images/Knobs/KNOB/" mouseDragType="rotary"/>
)";

struct FrameControls : ::testing::Test
{
    FrameControls()
    {
        pictures.writeFrames ("Images/Knobs/KNOB", 64);
        pictures.writeFrames ("Images/Knobs/HOLES", 64);
        pictures.remove ("Images/Knobs/HOLES/200/5.png");  // frame key 4, missing at 2x only
        pictures.remove ("Images/Knobs/HOLES/100/10.png"); // frame key 9, missing at 1x only
    }

    template <typename Control> std::unique_ptr<Control> makeLoaded (const juce::String& name)
    {
        return quorlin::test::makeLoaded<Control> (name, parser, registry);
    }

    PictureFolder pictures;
    GuiXmlParser parser = parserFor (kFrameControls);
    GuiComponentRegistry::ParameterMap parameters;
    GuiComponentRegistry registry{parameters};
};

/** Red channel of the rendered control: the number of the frame file shown, 0 for none. */
int shownFrameFile (ResizableImageComponent& control)
{
    const auto pixel = centrePixel (control);
    return pixel.getAlpha() == 0 ? 0 : pixel.getRed();
}
} // namespace

TEST_F (FrameControls, KnobShowsTheFrameOfItsValueAcrossTheFallbackRange)
{
    auto knob = makeLoaded<ResizableImageKnobComp> ("KNOB");
    auto* slider = knob->getSlider();

    EXPECT_EQ (knob.get(), slider->getParentComponent());
    EXPECT_EQ (0.0, slider->getMinimum());
    EXPECT_EQ (63.0, slider->getMaximum());
    EXPECT_EQ (juce::Rectangle<int> (100, 50, 20, 20), knob->getBounds());
    EXPECT_TRUE (knob->getWantsOverlay());

    for (const auto value : {0, 1, 31, 62, 63})
    {
        slider->setValue (value, juce::sendNotificationSync);
        EXPECT_EQ (value, knob->getFrameIndex());
        EXPECT_EQ (value + 1, shownFrameFile (*knob)) << "value " << value;
    }
}

TEST_F (FrameControls, KnobBoundThroughTheSliderAttachmentFollowsItsParameter)
{
    ParameterProcessor processor ({{"Filter1 Frequency", 30.0f, 22000.0f, 1.0f}});
    auto* parameter = processor.parametersById["Filter1 Frequency"];
    auto knob = makeLoaded<ResizableImageKnobComp> ("KNOB");
    juce::SliderParameterAttachment attachment (*parameter, *knob->getSlider(), nullptr);

    const struct
    {
        float value;
        int frame;
    } cases[] = {{30.0f, 0}, {11000.0f, 31}, {22000.0f, 63}};

    for (const auto& c : cases)
    {
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (c.value));
        EXPECT_EQ (c.frame, knob->getFrameIndex()) << c.value;
        EXPECT_EQ (c.frame + 1, shownFrameFile (*knob)) << c.value;
    }

    // And the other way: the knob's slider moves the host parameter.
    knob->getSlider()->setValue (11000.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (11000.0f, parameter->convertFrom0to1 (parameter->getValue()));
}

TEST_F (FrameControls, KnobTakesItsRangeFromAParameterOfItsOwnName)
{
    ParameterProcessor processor ({{"KNOB", 30.0f, 22000.0f, 1.0f}});
    GuiComponentRegistry withParameters{processor.parametersById};
    withParameters.setParser (parser);

    ResizableImageKnobComp knob ("KNOB", &withParameters.getGuiXmlParser(), &withParameters);
    EXPECT_EQ (30.0, knob.getSlider()->getMinimum());
    EXPECT_EQ (22000.0, knob.getSlider()->getMaximum());
    EXPECT_EQ (30.0, knob.getSlider()->getValue()); // 0 asked for, kept inside the range
    EXPECT_TRUE (pumpUntil ([&] { return !knob.isLoadingFrames(); }));
}

TEST_F (FrameControls, AnEmptyRangeShowsTheFirstFrame)
{
    auto knob = makeLoaded<ResizableImageKnobComp> ("KNOB");
    knob->getSlider()->setRange (5.0, 5.0, 1.0);
    knob->getSlider()->setValue (5.0, juce::sendNotificationSync);
    knob->updateImage (false);
    EXPECT_EQ (0, knob->getFrameIndex());
    EXPECT_EQ (1, shownFrameFile (*knob));
}

TEST_F (FrameControls, AFrameMissingAtEitherSizeIsNeverShown)
{
    auto knob = makeLoaded<ResizableImageKnobComp> ("HOLES");
    auto* slider = knob->getSlider();
    for (const auto area :
         {juce::Rectangle<float> (0, 0, 1000, 500), juce::Rectangle<float> (0, 0, 2000, 1000)})
    {
        layOut (*knob, area);
        ASSERT_TRUE (pumpUntilLoaded (*knob));
        SCOPED_TRACE (knob->isUsing2x() ? "2x" : "1x");

        for (const auto value : {4, 9})
        {
            slider->setValue (value, juce::sendNotificationSync);
            EXPECT_FALSE (knob->getCurrentImage().isValid());
            EXPECT_EQ (0, shownFrameFile (*knob));
        }

        // The largest index is one less than the number of frames held.
        slider->setValue (63, juce::sendNotificationSync);
        EXPECT_EQ (61, knob->getFrameIndex());
        EXPECT_EQ (62, centrePixel (*knob).getRed()); // key 61 is the file 62.png

        // Only the set shown is kept for later editors.
        const auto cached = registry.getImageFrames ("HOLES");
        const auto is2x = knob->isUsing2x();
        EXPECT_EQ (62u, cached.get (is2x).size());
        EXPECT_EQ (0u, cached.get (is2x).count (4) + cached.get (is2x).count (9));
        EXPECT_EQ (nullptr, cached.slot (!is2x));
    }
}

TEST_F (FrameControls, PicksThe2xFramesOnlyWhenThePanelIsWiderThanItsDesign)
{
    auto knob = makeLoaded<ResizableImageKnobComp> ("KNOB");
    knob->getSlider()->setValue (10, juce::sendNotificationSync);

    const struct
    {
        juce::Rectangle<float> area;
        juce::uint8 blue;
        int width;
    } cases[] = {
        {{0, 0, 1000, 500}, kBlue1x, 20},  // design size
        {{0, 0, 1000, 900}, kBlue1x, 20},  // equal width: still 1x
        {{0, 0, 1500, 500}, kBlue2x, 20},  // wider at the same scale 1: the 2x frame, at 1x size
        {{0, 0, 500, 250}, kBlue1x, 10},   // half size
        {{0, 0, 2000, 1000}, kBlue2x, 40}, // double size, 2x frames shown at their own size
    };

    for (const auto& c : cases)
    {
        layOut (*knob, c.area);
        ASSERT_TRUE (pumpUntilLoaded (*knob));
        EXPECT_EQ (c.width, knob->getWidth()) << c.area.toString();
        EXPECT_EQ (c.blue, centrePixel (*knob).getBlue()) << c.area.toString();
        EXPECT_EQ (11, centrePixel (*knob).getRed()) << c.area.toString();
    }
}

// A new scale while frames are shown (a corner being dragged): the control keeps drawing the
// frames it has, stretched to its new bounds, reads nothing until sizes have rested, then shows
// the frames prepared for the new scale; the registry keeps only those.
TEST_F (FrameControls, ANewScaleIsPreparedOnceSizesRestWhileTheFramesShownStandIn)
{
    auto knob = makeLoaded<ResizableImageKnobComp> ("KNOB");
    knob->getSlider()->setValue (10, juce::sendNotificationSync);
    const auto decodes = SharedFrameCache::getNumDecodes();

    const auto laidOutAt = juce::Time::getMillisecondCounterHiRes();
    layOut (*knob, {0, 0, 800, 400}); // scale 0.8
    EXPECT_TRUE (knob->isLoadingFrames());
    EXPECT_EQ (16, knob->getWidth());
    EXPECT_EQ (20, knob->getCurrentImage().getWidth()) << "the frame prepared for scale 1 stands in";
    EXPECT_EQ (11, centrePixel (*knob).getRed());
    quorlin::test::runDispatchLoopUntil (PictureLoader::kRestMs / 3);
    EXPECT_EQ (decodes, SharedFrameCache::getNumDecodes()) << "nothing read while sizes move";

    ASSERT_TRUE (pumpUntilLoaded (*knob));
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - laidOutAt, (double)PictureLoader::kRestMs);
    EXPECT_EQ (decodes + 1, SharedFrameCache::getNumDecodes());
    EXPECT_EQ (16, knob->getCurrentImage().getWidth());
    EXPECT_EQ (juce::Rectangle<int> (20, 20), knob->getCurrentSourceSize());
    EXPECT_EQ (11, centrePixel (*knob).getRed());
    EXPECT_EQ (16, ResourcePictures::pictureAt (registry.getImageFrames ("KNOB").get (false), 10).getWidth());
}

TEST_F (FrameControls, AHundredPixelDragSweepsAKnob)
{
    auto knob = makeLoaded<ResizableImageKnobComp> ("KNOB");
    auto* slider = knob->getSlider();
    auto source = juce::Desktop::getInstance().getMainMouseSource();

    const auto event = [&] (juce::Point<float> at, juce::Point<float> downAt)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (source, at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, slider,
                                 slider, now, downAt, now, 1, at != downAt);
    };

    const juce::Point<float> start (10.0f, 10.0f);
    slider->mouseDown (event (start, start));
    slider->mouseDrag (event (start.translated (0.0f, -50.0f), start));
    EXPECT_NEAR (31.5, slider->getValue(), 0.51);
    slider->mouseDrag (event (start.translated (0.0f, -100.0f), start));
    EXPECT_EQ (63.0, slider->getValue());
    EXPECT_EQ (63, knob->getFrameIndex());
    slider->mouseUp (event (start.translated (0.0f, -100.0f), start));
}

TEST_F (FrameControls, SliderStylesFollowTheKindAndDragType)
{
    const struct
    {
        const char* name;
        juce::Slider::SliderStyle style;
    } cases[] = {{"KNOB", juce::Slider::RotaryVerticalDrag},
                 {"H", juce::Slider::RotaryHorizontalDrag},
                 {"HV", juce::Slider::RotaryHorizontalVerticalDrag},
                 {"R", juce::Slider::Rotary}};

    for (const auto& c : cases)
    {
        ResizableImageKnobComp knob (c.name, &parser, &registry);
        EXPECT_EQ (c.style, knob.getSlider()->getSliderStyle()) << c.name;
        EXPECT_EQ (juce::Slider::NoTextBox, knob.getSlider()->getTextBoxPosition());
    }

    auto fader = makeLoaded<ResizableImageFaderComp> ("FADER");
    EXPECT_EQ (juce::Slider::LinearVertical, fader->getSlider()->getSliderStyle());
    EXPECT_FALSE (fader->getWantsOverlay());
    EXPECT_EQ (62.0, fader->getSlider()->getMaximum());
    EXPECT_EQ (63u, registry.getImageFrames ("FADER").get (false).size());
    EXPECT_EQ (1, shownFrameFile (*fader));
}

TEST_F (FrameControls, FrameCountIsRoundedUpAndAMissingFolderLeavesTheControlInert)
{
    auto partial = makeLoaded<ResizableImageKnobComp> ("PARTIAL");
    EXPECT_EQ (3u, registry.getImageFrames ("PARTIAL").get (false).size());

    auto none = makeLoaded<ResizableImageKnobComp> ("NOFRAMES");
    EXPECT_TRUE (registry.getImageFrames ("NOFRAMES").isEmpty());
    EXPECT_EQ (0, none->getWidth());

    ResizableImageKnobComp inert ("NOFOLDER", &parser, &registry);
    layOut (inert);
    EXPECT_FALSE (inert.isLoadingFrames());
    EXPECT_EQ (nullptr, inert.getSlider()->getParentComponent());
}

TEST_F (FrameControls, ArrivingFramesTellTheOwnerAndASecondEditorUsesTheCache)
{
    int arrivals = 0;
    juce::Rectangle<float> boundsWhenTold;
    {
        ResizableImageKnobComp first ("KNOB", &parser, &registry);
        layOut (first); // the owner lays out before the frames are there: nothing to show yet
        EXPECT_EQ (0, first.getWidth());

        first.onFramesArrived = [&] (ResizableImageComponent& control)
        {
            ++arrivals;
            boundsWhenTold = control.getScaledBounds();
        };
        ASSERT_TRUE (pumpUntil ([&] { return arrivals > 0; }));
        EXPECT_EQ (juce::Rectangle<int> (100, 50, 20, 20), first.getBounds()); // placed itself
        EXPECT_EQ (1, shownFrameFile (first));
        // The frame of its value comes first; the whole strip, which the next editor finds in
        // the cache, after it.
        ASSERT_TRUE (pumpUntil ([&] { return !first.isLoadingFrames(); }));
    }
    EXPECT_EQ (1, arrivals);
    EXPECT_EQ (juce::Rectangle<float> (100, 50, 20, 20), boundsWhenTold);

    // The next editor's control starts no loader and shows its frame at once.
    ResizableImageKnobComp second ("KNOB", &parser, &registry);
    layOut (second);
    EXPECT_FALSE (second.isLoadingFrames());
    EXPECT_EQ (1, shownFrameFile (second));
}

namespace
{
/** A decode that waits until released: keeps one picture worker busy. */
struct HeldWork
{
    std::shared_ptr<std::atomic<bool>> released = std::make_shared<std::atomic<bool>> (false);

    SharedFrameCache::Decoder make() const
    {
        return [flag = released]
        {
            while (!flag->load())
                juce::Thread::sleep (1);
            return FrameMap();
        };
    }
};

juce::String uniqueWorkKey()
{
    return SharedFrameCache::keyFor ("held\n" + juce::Uuid().toString());
}
} // namespace

// The first editor of a process: a knob shows the frame of its value after one decode, before
// anything kept for later; its whole strip comes after everything shown. A value moved before
// the strip came shows its frame at once.
TEST_F (FrameControls, AKnobShowsItsFrameFirstAndItsWholeStripAfterEverythingShown)
{
    // Every worker busy; one will come free for the knob's first frame, then meet more work
    // that is shown now (held too), so the strip waits.
    std::vector<HeldWork> busy ((size_t)PictureLoader::getNumWorkers());
    PictureLoader others;
    for (auto& work : busy)
        others.request (uniqueWorkKey(), work.make(), [] (SharedFrames) {});

    ResizableImageKnobComp knob ("KNOB", &parser, &registry);
    knob.getSlider()->setValue (20, juce::dontSendNotification);
    layOut (knob);
    EXPECT_TRUE (knob.isWaitingToShow());

    HeldWork shownLater;
    others.request (uniqueWorkKey(), shownLater.make(), [] (SharedFrames) {});
    busy.front().released->store (true);

    ASSERT_TRUE (pumpUntil ([&] { return !knob.isWaitingToShow(); }));
    EXPECT_TRUE (knob.isLoadingFrames()) << "the strip is still to come";
    EXPECT_EQ (21, shownFrameFile (knob));
    EXPECT_EQ (juce::Rectangle<int> (100, 50, 20, 20), knob.getBounds());

    knob.getSlider()->setValue (41, juce::sendNotificationSync);
    EXPECT_EQ (42, shownFrameFile (knob)) << "read on the spot";

    shownLater.released->store (true);
    for (auto& work : busy)
        work.released->store (true);
    ASSERT_TRUE (pumpUntilLoaded (knob));
    EXPECT_EQ (42, shownFrameFile (knob));
    EXPECT_EQ (64u, registry.getImageFrames ("KNOB").get (false).size()) << "the whole strip, kept";
}
