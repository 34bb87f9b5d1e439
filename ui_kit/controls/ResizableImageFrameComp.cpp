/*
 * Maps a slider value onto one frame of a numbered picture strip and keeps that frame shown, for
 * the knob and the fader. The constructor reads the record and sets the slider's range from the
 * host parameter or from the frame indices. When the picture folder is missing, the control stays
 * inert. On layout, the base first chooses scale and resolution, frames are asked for, and then
 * the frame is picked; each value change picks again. Two decoders run on a picture worker: one
 * lists every frame and prepares only the one for the current value, the other prepares the whole
 * strip.
 */
#include "ui_kit/controls/ResizableImageFrameComp.h"

#include "ui_kit/controls/ResourcePictures.h"
#include "ui_kit/description/GuiComponentRegistry.h"
#include "ui_kit/description/GuiXmlParser.h"

#include <cmath>
#include <cstdint>

namespace
{
// A drag of this many pixels covers the whole range in the drag styles.
constexpr int kPixelsForFullDrag = 100;
} // namespace

namespace ImageFrames
{
// Example: value 0.5 in 0..1 with indices 0..9 and 10 frames gives position 4.5, so frame 4; value
// 2 gives 18, which is limited to frame 9.
int frameIndexForValue (double value, double lo, double hi, double minIndex, double maxIndex,
                        int numFrames) noexcept
{
    const auto span = hi - lo;
    // The negated test also catches a NaN span, and it keeps a zero span from ever being divided
    // by.
    if (numFrames <= 0 || !(span > 0.0))
        return 0;

    const auto position = (value - lo) * (maxIndex - minIndex) / span + minIndex;
    const auto last = numFrames - 1;

    // Compared in double precision first: converting a value outside int's range is undefined.
    if (!(position >= 0.0))
        return 0;
    // A position at or past the last frame, +infinity included, is limited before any cast.
    if (position >= (double)last)
        return last;
    return (int)position;
}
} // namespace ImageFrames

ResizableImageFrameComp::ResizableImageFrameComp (const juce::String& controlName,
                                                  const GuiXmlParser* parserToUse,
                                                  GuiComponentRegistry* registryToUse, Kind kind)
    : ResizableImageComponent (controlName, parserToUse, registryToUse)
{
    // Only knobs get the mapping overlay.
    wantsOverlay = kind == Kind::knob;

    // When the image does not resolve to a folder, this returns with hasFrameFolder false, the
    // slider's range unset and the slider not added, so loading is never enabled.
    const auto record = parser->getData (controlName);
    if (!ResourcePictures::resolve (record.image).isDirectory())
        return;

    minIndex = record.minValue;
    // A record with maxValue 10 gives frame indices 0 to 9.
    maxIndex = record.maxValue - 1.0;

    juce::RangedAudioParameter* parameter = nullptr;
    // A registered parameter whose id equals the control name decides the range; a null registry
    // skips the lookup.
    if (registry != nullptr)
    {
        const auto& parameters = registry->getParametersById();
        const auto found = parameters.find (controlName);
        if (found != parameters.end())
            parameter = found->second;
    }

    if (parameter != nullptr)
    {
        const auto& range = parameter->getNormalisableRange();
        // With a step of 1 the slider holds whole numbers; updateImage maps its range onto
        // minIndex..maxIndex.
        slider.setRange (range.start, range.end, 1.0);
    }
    else
    {
        slider.setRange (minIndex, maxIndex, 1.0);
    }

    // A knob with no parameter starts on its first frame; every other control starts at 0, which
    // the slider keeps within its range.
    const auto startValue = (kind == Kind::knob && parameter == nullptr) ? minIndex : 0.0;
    slider.setValue (startValue, juce::dontSendNotification);

    slider.setSliderStyle (kind == Kind::knob ? knobStyleFor (record.mouseDragType)
                                              : juce::Slider::LinearVertical);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);

    slider.addListener (this);
    slider.setMouseDragSensitivity (kPixelsForFullDrag);
    slider.setVisible (true);
    addAndMakeVisible (slider);
    // Set only after the slider is wired, so that beginShowingFrames enables loading only for a
    // complete control.
    hasFrameFolder = true;
}

void ResizableImageFrameComp::beginShowingFrames()
{
    // Called from the most derived constructor's body: there, the virtual calls made while
    // enabling loading reach this class's decoders. During the base's constructor they would reach
    // the base's, which make none.
    if (hasFrameFolder)
        enableFrameLoading();
}

ResizableImageFrameComp::~ResizableImageFrameComp()
{
    // Waiting requests are dropped before the listener goes, without waiting for a decode in
    // progress.
    stopLoading();
    slider.removeListener (this);
}

juce::Slider::SliderStyle ResizableImageFrameComp::knobStyleFor (std::int32_t dragType) noexcept
{
    // Unknown drag types fall back to a vertical-drag rotary.
    switch (dragType)
    {
        case GuiXmlParser::horizontalDrag:
            return juce::Slider::RotaryHorizontalDrag;
        case GuiXmlParser::horizontalVerticalDrag:
            return juce::Slider::RotaryHorizontalVerticalDrag;
        case GuiXmlParser::rotary:
            return juce::Slider::Rotary;
        default:
            return juce::Slider::RotaryVerticalDrag;
    }
}

void ResizableImageFrameComp::updateImage (bool repaintNow)
{
    // With no frames (an inert control, or none arrived yet), the picture shown stays as it was.
    if (framesInUse().empty())
        return;

    const auto lo = slider.getMinimum();
    // hi is raised to lo, so a reversed slider range gives an empty span and shows frame 0.
    const auto hi = juce::jmax (slider.getMaximum(), lo);
    const auto& set = framesInUse();

    // Example: a parameter range of 0..127 with maxIndex 9 and value 64 gives 64 × 9 / 127 ≈ 4.5,
    // so frame 4.
    frameIndex =
        ImageFrames::frameIndexForValue (slider.getValue(), lo, hi, minIndex, maxIndex, (int)set.size());

    // A frame whose pictures failed to load has no key: nothing is shown for it.
    currentImage = ResourcePictures::pictureAt (set, frameIndex);

    // Before the whole set has come, a frame other than the first ones is read now.
    if (!currentImage.isValid() && set.count (frameIndex) != 0 && isShowingFirstFramesOnly())
        currentImage = readFrameNow (frameIndex);

    // Prepared for the screen already: drawn as it is.
    scaledImage = currentImage;

    if (repaintNow)
        repaint();
}

void ResizableImageFrameComp::resized()
{
    // The base settles scale and 1x/2x first; followLayoutResolution asks for frames for that
    // choice, and the frame is picked last.
    ResizableImageComponent::resized();
    followLayoutResolution();
    // The invisible slider covers the whole control, so it takes every drag.
    slider.setBounds (getLocalBounds());
    updateImage (false);
}

SharedFrameCache::Decoder ResizableImageFrameComp::makeFramesDecoder (bool is2x,
                                                                    const ResourcePictures::Scaling& scaling) const
{
    // The count and folder are read here and captured by value, so the worker never touches the
    // control or the parser.
    const auto frameCount = parser->getData (name).maxValue;
    const auto folder = ResourcePictures::resolve (parser->getData (name).image);

    return [frameCount, scaling, shown = folder.getChildFile (is2x ? "200" : "100"),
            twin = folder.getChildFile (is2x ? "100" : "200")]
    {
        FrameMap loaded;
        // A zero, negative or NaN count yields an empty set.
        if (!(frameCount > 0.0f))
            return loaded;

        // n runs from 1 to the frame count rounded up ("2.5" reads frames 1 to 3).
        ResourcePictures::FilePreparer preparer (scaling);
        for (std::int64_t n = 1;; ++n)
        {
            const auto fileName = juce::String (n) + ".png";

            // The twin is only looked for, not decoded: it is read if it is ever shown.
            if (twin.getChildFile (fileName).existsAsFile())
                if (auto picture = preparer.prepare (shown.getChildFile (fileName)); picture.isValid())
                    loaded[(int)(n - 1)] = std::move (picture);

            // The test comes after the body, so a count of 3 reads frames 1, 2 and 3 before
            // stopping.
            if (!((double)n < (double)frameCount))
                break;
        }
        return loaded;
    };
}

juce::File ResizableImageFrameComp::frameFile (bool is2x, int key) const
{
    // Key k is the file k + 1 .png in the 100 or 200 sub-folder, the same naming the decoders use.
    return ResourcePictures::resolve (parser->getData (name).image)
        .getChildFile (is2x ? "200" : "100")
        .getChildFile (juce::String (key + 1) + ".png");
}

juce::Image ResizableImageFrameComp::readFrameNow (int key)
{
    const auto scaling = shownScaling();
    // The shown set's factor k tells its resolution: above 1 means the 2x files.
    auto picture = ResourcePictures::FilePreparer (scaling).prepare (frameFile (scaling.k > 1.0f, key));
    // Only a picture that decodes joins the shown set; a failed read returns a null picture, so
    // nothing is drawn for that frame.
    if (picture.isValid())
        addShownFrame (key, picture);
    return picture;
}

SharedFrameCache::Decoder ResizableImageFrameComp::makeShownFramesDecoder (bool is2x,
                                                                         const ResourcePictures::Scaling& scaling) const
{
    const auto frameCount = parser->getData (name).maxValue;
    const auto folder = ResourcePictures::resolve (parser->getData (name).image);
    // The range and value are taken now, so the prepared frame is the one for the value when the
    // decoder was made.
    const auto lo = slider.getMinimum();
    const auto hi = juce::jmax (slider.getMaximum(), lo);

    // The frames the whole set will hold (both resolutions' files are there), listed without
    // decoding, and the one for the value now prepared.
    return [frameCount, scaling, shown = folder.getChildFile (is2x ? "200" : "100"),
            twin = folder.getChildFile (is2x ? "100" : "200"), value = slider.getValue(), lo, hi,
            first = minIndex, last = maxIndex]
    {
        FrameMap listed;
        if (!(frameCount > 0.0f))
            return listed;

        for (std::int64_t n = 1;; ++n)
        {
            const auto fileName = juce::String (n) + ".png";
            // This makes the same existence checks as the whole-strip decoder, without decoding.
            // The value is therefore mapped over the same frame count the whole strip will have,
            // as long as every file decodes.
            if (twin.getChildFile (fileName).existsAsFile() && shown.getChildFile (fileName).existsAsFile())
                listed[(int)(n - 1)] = juce::Image();
            if (!((double)n < (double)frameCount))
                break;
        }

        const auto index = ImageFrames::frameIndexForValue (value, lo, hi, first, last, (int)listed.size());
        // An index that is not among the listed keys leaves every entry null.
        if (listed.count (index) != 0)
            listed[index] = ResourcePictures::FilePreparer (scaling).prepare (
                shown.getChildFile (juce::String (index + 1) + ".png"));
        return listed;
    };
}

juce::String ResizableImageFrameComp::framesKey (bool is2x) const
{
    // Newline-separated fields: "frames", the normalised image path, the frame count and the
    // resolution folder. Strips of different resolution or count never share an entry.
    const auto record = parser->getData (name);
    return "frames\n" + ResourcePictures::normalised (record.image) + "\n" + juce::String (record.maxValue) +
           "\n" + (is2x ? "200" : "100");
}

void ResizableImageFrameComp::sliderValueChanged (juce::Slider*)
{
    // Each value change picks the frame again, without asking for a repaint here.
    updateImage (false);
}
