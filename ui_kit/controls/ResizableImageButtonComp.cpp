#include "ui_kit/controls/ResizableImageButtonComp.h"

#include "ui_kit/controls/ResourcePictures.h"
#include "ui_kit/description/GuiXmlParser.h"

#include <array>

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

/** The four pictures of one resolution, held-down ones falling back to copies of the plain
    ones. */
void storeFour (std::map<int, juce::Image>& set, const juce::Image& off, const juce::Image& on,
                const juce::Image& offDown, const juce::Image& onDown)
{
    set[offKey] = off;
    set[onKey] = on;
    set[offDownKey] = offDown.isValid() ? offDown : off.createCopy();
    set[onDownKey] = onDown.isValid() ? onDown : on.createCopy();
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

    // Last: the loader may start, and it runs this object's code.
    showCachedFramesOrStartLoading();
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
    if (frames.frames1x.empty() || !needsRefresh || isThreadRunning())
        return;

    needsRefresh = false;

    const auto& set = framesInUse();
    currentImage = ResourcePictures::pictureAt (set, onKey);

    if (scaleX == lastScaleX && scaleY == lastScaleY && use2x == lastUse2x)
        return;

    const auto k = use2x ? 2.0f : 1.0f;
    std::array<juce::Image, 4> scaled;
    for (int key = 0; key < 4; ++key)
        scaled[(size_t)key] =
            ResourcePictures::scaledForDisplay (ResourcePictures::pictureAt (set, key), k, scaleX, scaleY);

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

void ResizableImageButtonComp::timerCallback()
{
    if (isThreadRunning())
        return;

    needsRefresh = true;
    ResizableImageComponent::timerCallback();
}

void ResizableImageButtonComp::run()
{
    const auto record = parser->getData (name);
    const auto& offDownPath = record.offDownImage.isNotEmpty() ? record.offDownImage : record.offImage;

    ImageFrameSet loaded;
    const auto off1x = resolveAt (record.offImage, "100");

    if (off1x.existsAsFile())
    {
        storeFour (loaded.frames1x, ResourcePictures::read (off1x),
                   ResourcePictures::read (resolveAt (record.onImage, "100")),
                   ResourcePictures::read (resolveAt (offDownPath, "100")),
                   ResourcePictures::read (resolveAt (record.onDownImage, "100")));
        storeFour (loaded.frames2x, ResourcePictures::read (resolveAt (record.offImage, "200")),
                   ResourcePictures::read (resolveAt (record.onImage, "200")),
                   ResourcePictures::read (resolveAt (offDownPath, "200")),
                   ResourcePictures::read (resolveAt (record.onDownImage, "200")));
    }

    publishFrames (std::move (loaded));
}

void ResizableImageButtonComp::buttonClicked (juce::Button*)
{
    updateImage (false);
}
