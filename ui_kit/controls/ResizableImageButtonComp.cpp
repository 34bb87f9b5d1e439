/*
 * Builds the button control's frame sets and hands them to its MidiButton. makeFramesDecoder
 * returns a closure that reads one resolution's four state pictures on a worker, and framesKey
 * names that set so that identically described buttons share it. resized lets the base choose the
 * resolution and request frames, then updateImage gives the prepared pictures to the button once
 * per shown set. paint draws whichever picture the button picks for its state, and clicks only
 * refresh the current picture.
 */
#include "ui_kit/controls/ResizableImageButtonComp.h"

#include "ui_kit/controls/ResourcePictures.h"
#include "ui_kit/description/GuiXmlParser.h"

#include <array>
#include <map>

namespace
{
constexpr float kDisabledOpacity = 0.4f;

enum FrameKey
{
    offKey = 0,
    onKey = 1,
    offDownKey = 2,
    onDownKey = 3
};

// Paths in the description hold "_x_" where the resolution goes, so "knob_x_.png" at "200"
// resolves "knob200.png".
juce::File resolveAt (const juce::String& path, const char* resolution)
{
    return ResourcePictures::resolve (path.replace ("_x_", resolution));
}

/** The four pictures of one resolution, held-down ones falling back to the plain ones. */
void storeFour (FrameMap& set, const juce::Image& off, const juce::Image& on, const juce::Image& offDown,
                const juce::Image& onDown)
{
    set[offKey] = off;
    set[onKey] = on;
    // The test is on validity, so a held-down picture that failed to load also falls back, not
    // only one never named.
    set[offDownKey] = offDown.isValid() ? offDown : off;
    set[onDownKey] = onDown.isValid() ? onDown : on;
}
} // namespace

ResizableImageButtonComp::ResizableImageButtonComp (const juce::String& controlName,
                                                    const GuiXmlParser* parserToUse,
                                                    GuiComponentRegistry* registryToUse)
    : ResizableImageComponent (controlName, parserToUse, registryToUse)
{
    button.addListener (this);

    const auto record = parser->getData (controlName);
    if (record.radioGrpId != -1)
        button.setRadioGroupId (record.radioGrpId);

    addAndMakeVisible (button);

    setInterceptsMouseClicks (record.allowMouseClicks, record.allowMouseClicks);
    // With the listener nested, presses on the button reach this component's mouseDown too, which
    // sends the change message for non-right clicks.
    button.addMouseListener (this, true);

    // Last: from here on a layout may ask for frames.
    enableFrameLoading();
}

ResizableImageButtonComp::~ResizableImageButtonComp()
{
    // Loading ends first because the receivers capture this control and, through
    // placeAfterArrival, would call its overrides during destruction.
    stopLoading();
    button.removeMouseListener (this);
    button.removeListener (this);
}

void ResizableImageButtonComp::updateImage (bool repaintNow)
{
    const auto& set = framesInUse();
    if (set.empty())
        return;

    // The on picture gives the base its source size for getScaledBounds; all four pictures of a
    // set are read from one resolution.
    currentImage = ResourcePictures::pictureAt (set, onKey);

    // Prepared for the screen: given to the button once per set.
    if (appliedSet != getShownSetNumber())
    {
        appliedSet = getShownSetNumber();
        const auto at = [&set] (int key) { return ResourcePictures::pictureAt (set, key); };
        // Each toggle state gets plain, plain again for hover, then held down: no separate hover
        // picture exists.
        button.setStateImages (at (offKey), at (offKey), at (offDownKey), at (onKey), at (onKey), at (onDownKey));
        repaint();
    }

    if (repaintNow)
        repaint();
}

void ResizableImageButtonComp::resized()
{
    ResizableImageComponent::resized();
    // Must follow the base's resized, which sets use2x and the scale passed on; it may then put
    // use2x back to the resolution still shown.
    followLayoutResolution();
    button.setBounds (getLocalBounds());
    updateImage (false);
}

void ResizableImageButtonComp::paint (juce::Graphics& g)
{
    const auto isOver = button.getState() == juce::Button::buttonOver;
    const auto isDown = button.getState() == juce::Button::buttonDown;
    const auto& picture = button.getImageForState (isOver, isDown);

    // Invalid until updateImage gave the button its pictures, for instance while the first set is
    // still being prepared.
    if (!picture.isValid())
        return;

    g.setOpacity (isEnabled() ? 1.0f : kDisabledOpacity);
    drawPrepared (g, picture);
}

SharedFrameCache::Decoder ResizableImageButtonComp::makeFramesDecoder (bool is2x,
                                                                     const ResourcePictures::Scaling& scaling) const
{
    const auto record = parser->getData (name);
    const auto& offDownPath = record.offDownImage.isNotEmpty() ? record.offDownImage : record.offImage;
    const auto* resolution = is2x ? "200" : "100";

    // The 1x off picture decides for both resolutions, so they always agree.
    return [hasOff = resolveAt (record.offImage, "100").existsAsFile(), scaling,
            off = resolveAt (record.offImage, resolution), on = resolveAt (record.onImage, resolution),
            offDown = resolveAt (offDownPath, resolution), onDown = resolveAt (record.onDownImage, resolution)]
    {
        FrameMap loaded;
        if (!hasOff)
            return loaded;

        // The description often names one file twice (held down and not): the preparer reads it
        // once.
        ResourcePictures::FilePreparer preparer (scaling);
        storeFour (loaded, preparer.prepare (off), preparer.prepare (on), preparer.prepare (offDown),
                   preparer.prepare (onDown));
        return loaded;
    };
}

juce::String ResizableImageButtonComp::framesKey (bool is2x) const
{
    const auto record = parser->getData (name);
    juce::String key ("button");
    // Every path, empty ones included, goes into the key, so buttons differing in any picture get
    // separate sets; the key reads "button", the four normalised paths, then "100" or "200", each
    // on its own line.
    for (const auto* path : {&record.offImage, &record.onImage, &record.offDownImage, &record.onDownImage})
        key << "\n" << ResourcePictures::normalised (*path);
    return key + "\n" + (is2x ? "200" : "100");
}

void ResizableImageButtonComp::buttonClicked (juce::Button*)
{
    // The set is already applied, so a click only moves currentImage; repainting is left to the
    // button.
    updateImage (false);
}
