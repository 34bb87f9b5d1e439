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
    button.addMouseListener (this, true);

    // Last: from here on a layout may ask for frames.
    enableFrameLoading();
}

ResizableImageButtonComp::~ResizableImageButtonComp()
{
    stopLoading();
    button.removeMouseListener (this);
    button.removeListener (this);
}

void ResizableImageButtonComp::updateImage (bool repaintNow)
{
    if (framesInUse().empty() || !needsRefresh)
        return;

    needsRefresh = false;

    const auto& set = framesInUse();
    currentImage = ResourcePictures::pictureAt (set, onKey);

    if (scaleX == lastScaleX && scaleY == lastScaleY && use2x == lastUse2x)
        return;

    lastScaleX = scaleX;
    lastScaleY = scaleY;
    lastUse2x = use2x;

    // The four pictures rescaled on a picture worker (or found ready, prepared by an earlier
    // editor); until they come the button draws the ones it has, stretched.
    requestPrepared ({use2x ? 2.0f : 1.0f, scaleX, scaleY, {}},
                     [this] (const FrameMap& prepared)
                     {
                         const auto at = [&prepared] (int key) { return ResourcePictures::pictureAt (prepared, key); };
                         button.setStateImages (at (offKey), at (offKey), at (offDownKey), at (onKey), at (onKey),
                                                at (onDownKey));
                         repaint();
                     });

    if (repaintNow)
        repaint();
}

void ResizableImageButtonComp::resized()
{
    needsRefresh = true;
    ResizableImageComponent::resized();
    followLayoutResolution();
    button.setBounds (getLocalBounds());
    updateImage (false);
}

void ResizableImageButtonComp::paint (juce::Graphics& g)
{
    const auto isOver = button.getState() == juce::Button::buttonOver;
    const auto isDown = button.getState() == juce::Button::buttonDown;
    const auto& picture = button.getImageForState (isOver, isDown);

    if (!picture.isValid())
        return;

    g.setOpacity (isEnabled() ? 1.0f : kDisabledOpacity);
    drawPrepared (g, picture);
}

SharedFrameCache::Decoder ResizableImageButtonComp::makeFramesDecoder (bool is2x) const
{
    const auto record = parser->getData (name);
    const auto& offDownPath = record.offDownImage.isNotEmpty() ? record.offDownImage : record.offImage;
    const auto* resolution = is2x ? "200" : "100";

    // The 1x off picture decides for both resolutions, so they always agree.
    return [hasOff = resolveAt (record.offImage, "100").existsAsFile(), off = resolveAt (record.offImage, resolution),
            on = resolveAt (record.onImage, resolution), offDown = resolveAt (offDownPath, resolution),
            onDown = resolveAt (record.onDownImage, resolution)]
    {
        FrameMap loaded;
        if (!hasOff)
            return loaded;

        // The description often names one file twice (held down and not): decode it once.
        std::map<juce::String, juce::Image> decoded;
        const auto read = [&decoded] (const juce::File& file)
        {
            const auto found = decoded.find (file.getFullPathName());
            if (found != decoded.end())
                return found->second;
            return decoded[file.getFullPathName()] = ResourcePictures::read (file);
        };

        storeFour (loaded, read (off), read (on), read (offDown), read (onDown));
        return loaded;
    };
}

juce::String ResizableImageButtonComp::framesKey (bool is2x) const
{
    const auto record = parser->getData (name);
    juce::String key ("button");
    for (const auto* path : {&record.offImage, &record.onImage, &record.offDownImage, &record.onDownImage})
        key << "\n" << ResourcePictures::normalised (*path);
    return key + "\n" + (is2x ? "200" : "100");
}

void ResizableImageButtonComp::buttonClicked (juce::Button*)
{
    updateImage (false);
}
