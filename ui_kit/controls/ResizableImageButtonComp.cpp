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

    // Last: from here on a layout may start the loader, which runs this object's code.
    enableFrameLoading();
}

ResizableImageButtonComp::~ResizableImageButtonComp()
{
    // Joined before any part of this object goes: the loader runs code of the control.
    stopTimer();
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

    const auto k = use2x ? 2.0f : 1.0f;
    std::array<juce::Image, 4> scaled;
    for (int key = 0; key < 4; ++key)
    {
        const auto picture = ResourcePictures::pictureAt (set, key);

        // A held-down picture that falls back to its plain one is that very picture: rescale once.
        const auto plainKey = key == offDownKey ? offKey : key == onDownKey ? onKey : key;
        scaled[(size_t)key] = plainKey != key && picture == ResourcePictures::pictureAt (set, plainKey)
                                  ? scaled[(size_t)plainKey]
                                  : ResourcePictures::scaledForDisplay (picture, k, scaleX, scaleY);
    }

    lastScaleX = scaleX;
    lastScaleY = scaleY;
    lastUse2x = use2x;

    button.setStateImages (scaled[offKey], scaled[offKey], scaled[offDownKey], scaled[onKey], scaled[onKey],
                           scaled[onDownKey]);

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
    g.drawImage (picture, getScaledBoundsInControl(), juce::RectanglePlacement::stretchToFit);
}

FrameMap ResizableImageButtonComp::decodeFrames (bool is2x)
{
    const auto record = parser->getData (name);
    const auto& offDownPath = record.offDownImage.isNotEmpty() ? record.offDownImage : record.offImage;
    const auto* resolution = is2x ? "200" : "100";

    // The description often names one file twice (held down and not): decode it once.
    std::map<juce::String, juce::Image> decoded;
    const auto read = [&] (const juce::String& path)
    {
        const auto file = resolveAt (path, resolution);
        const auto found = decoded.find (file.getFullPathName());
        if (found != decoded.end())
            return found->second;
        return decoded[file.getFullPathName()] = ResourcePictures::read (file);
    };

    // The 1x off picture decides for both resolutions, so they always agree.
    FrameMap loaded;
    if (resolveAt (record.offImage, "100").existsAsFile())
        storeFour (loaded, read (record.offImage), read (record.onImage), read (offDownPath),
                   read (record.onDownImage));
    return loaded;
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
