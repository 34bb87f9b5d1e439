#pragma once

#include "ui_kit/controls/ResizableImageComponent.h"

namespace ImageFrames
{
/** The frame a value shows: (value - lo) x (maxIndex - minIndex) / (hi - lo) + minIndex,
    truncated toward zero and limited to 0 .. numFrames - 1. An empty or reversed range (hi not
    above lo), a value that is not a number and an empty frame set all show frame 0; the
    quotient is never formed for an empty range and never converted to an integer out of
    range. Any thread. */
int frameIndexForValue (double value, double lo, double hi, double minIndex, double maxIndex,
                        int numFrames) noexcept;
} // namespace ImageFrames

/** The common part of the knob and the fader: a strip of numbered frames, one of which is shown
    for the value of the invisible slider that covers the control and takes its drags.

    Frame n of the record's `image` folder is the file "n.png" in its sub-folder "100" (1x) and
    in "200" (2x), for n from 1 up to the frame count `maxValue` rounded up, stored under key
    n - 1. Only the resolution shown is read, and the strip is kept prepared for the size it is
    drawn at; a frame is kept when its picture decodes and its twin at the other resolution
    exists, so both resolutions hold the same keys. A control whose folder is missing is inert:
    it shows nothing and starts no loader.

    Each time a strip is prepared for a new layout the frame for the value comes first (with the
    list of frames, so the value maps onto the same frame as it will with the whole strip) and
    the whole strip after every other picture shown: an editor opening for the first time shows
    each control after one decode. A value moved to another frame before the strip has come
    reads that frame on the spot.

    Threads: message thread; the decoder it makes runs on a picture worker and reads only the
    picture files.
*/
class ResizableImageFrameComp : public ResizableImageComponent, public juce::Slider::Listener
{
public:
    ~ResizableImageFrameComp() override;

    /** Shows the frame for the slider's value (rescaled only when the frame or the scale
        changed); nothing while the loader runs or before frames are known. Message thread. */
    void updateImage (bool repaintNow) override;
    /** Scale and resolution, slider over the whole control, then updateImage. Message
        thread. */
    void resized() override;
    void sliderValueChanged (juce::Slider*) override;

protected:
    enum class Kind
    {
        knob,
        fader
    };

    ResizableImageFrameComp (const juce::String& name, const GuiXmlParser* parser,
                             GuiComponentRegistry* registry, Kind kind);

    /** Takes cached frames and lets layouts ask for more, unless the control is inert. The
        knob and fader call it last in their constructors. */
    void beginShowingFrames();

    SharedFrameCache::Decoder makeFramesDecoder (bool is2x, const ResourcePictures::Scaling& scaling) const override;
    juce::String framesKey (bool is2x) const override;
    /** The frame for the value now, prepared before anything kept for later; the whole strip
        comes after everything shown. */
    SharedFrameCache::Decoder makeShownFramesDecoder (bool is2x,
                                                      const ResourcePictures::Scaling& scaling) const override;

    /** The record's `minValue` (0). */
    double minIndex = 0.0;
    /** The record's `maxValue` - 1: the highest frame index. */
    double maxIndex = 0.0;

private:
    juce::File frameFile (bool is2x, int key) const;
    /** Reads and prepares a frame of the set shown on the message thread and adds it to the
        set: the value moved to a frame not read yet, before the whole set came. */
    juce::Image readFrameNow (int key);

    bool hasFrameFolder = false;

    static juce::Slider::SliderStyle knobStyleFor (std::int32_t dragType) noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResizableImageFrameComp)
};
