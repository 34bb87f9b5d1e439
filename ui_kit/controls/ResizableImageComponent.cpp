#include "ui_kit/controls/ResizableImageComponent.h"

#include "ui_kit/controls/ResizableImageOverlayComp.h"
#include "ui_kit/controls/ResourcePictures.h"
#include "ui_kit/description/GuiComponentRegistry.h"
#include "ui_kit/description/GuiXmlParser.h"

#include <cmath>

namespace
{
constexpr int kCompletionPollMs = 100;
constexpr double kPlainMode = 1.0;
constexpr double kMappedMode = 4.0;
} // namespace

ResizableImageComponent::ResizableImageComponent (const juce::String& controlName,
                                                  const GuiXmlParser* parserToUse,
                                                  GuiComponentRegistry* registryToUse)
    : juce::Thread (controlName), registry (registryToUse), name (controlName), parser (parserToUse)
{
    jassert (parser != nullptr);
    const auto record = parser->getData (controlName);

    setName (controlName);
    style = record.style;
    param = record.param;
    name = record.name.isNotEmpty() ? record.name : controlName;
    designPosition = {record.x, record.y};
    scaledPosition = designPosition;

    // Only a file: a frame folder, an empty path or a missing file leaves no picture.
    currentImage = ResourcePictures::read (ResourcePictures::resolve (record.image));

    setInterceptsMouseClicks (record.allowMouseClicks, record.allowMouseClicks);
    slider.addMouseListener (this, true);
}

ResizableImageComponent::~ResizableImageComponent()
{
    stopTimer();
    stopLoading();
    slider.removeMouseListener (this);

    if (registry != nullptr)
        registry->forgetComponent (this);
}

juce::Slider* ResizableImageComponent::getSlider()
{
    return &slider;
}

MidiFader* ResizableImageComponent::getMidiFader()
{
    return &slider;
}

void ResizableImageComponent::setScaledBounds (float x, float y, float width, float height)
{
    scaledBounds = {x, y, width, height};

    const auto left = (int)std::floor (x);
    const auto top = (int)std::floor (y);
    setBounds (left, top, (int)std::ceil (x + width) - left, (int)std::ceil (y + height) - top);
}

void ResizableImageComponent::updateImage (bool) {}

void ResizableImageComponent::setDesignArea (juce::Rectangle<float> area)
{
    designArea = area;
}

void ResizableImageComponent::setCurrentArea (juce::Rectangle<float> area)
{
    currentArea = area;
    resized();
}

juce::Rectangle<float> ResizableImageComponent::getScaledBounds() const
{
    if (!currentImage.isValid())
        return {scaledPosition.x, scaledPosition.y, 0.0f, 0.0f};

    const auto k = use2x ? 2.0f : 1.0f;
    return {scaledPosition.x, scaledPosition.y, (float)currentImage.getWidth() / k * scaleX,
            (float)currentImage.getHeight() / k * scaleY};
}

juce::Rectangle<float> ResizableImageComponent::getScaledBoundsInControl() const
{
    return scaledBounds.translated ((float)-getX(), (float)-getY());
}

void ResizableImageComponent::getScale (float& x, float& y) const
{
    if (scaleX != 0.0f)
        x = scaleX;
    if (scaleY != 0.0f)
        y = scaleY;
}

juce::Image ResizableImageComponent::getScaledImage() const
{
    return ResourcePictures::scaledForDisplay (currentImage, use2x ? 2.0f : 1.0f, scaleX, scaleY);
}

void ResizableImageComponent::setMappingHighlight (bool on)
{
    highlighted = on;
    if (overlay != nullptr)
        overlay->setHighlightMode (on ? kMappedMode : kPlainMode);
}

void ResizableImageComponent::setOverlayMode (float mode)
{
    if (overlay != nullptr)
        overlay->setHighlightMode (mode);
}

void ResizableImageComponent::showOverlay (bool visible, bool macroView)
{
    if (overlay == nullptr)
        return;

    const auto mapped = macroView ? macroMapped : midiMapped;
    overlay->setHighlightMode (mapped ? kMappedMode : kPlainMode);
    overlay->setVisible (visible);

    // A click that picks a control in a mapping view must not move its value.
    slider.setSliderSnapsToMousePosition (!visible);
}

void ResizableImageComponent::paint (juce::Graphics& g)
{
    if (scaledImage.isValid())
    {
        g.setOpacity (1.0f);
        g.drawImage (scaledImage, getScaledBoundsInControl(), juce::RectanglePlacement::stretchToFit);
    }
}

void ResizableImageComponent::resized()
{
    const auto usable = [] (juce::Rectangle<float> r) { return r.getWidth() > 0.0f && r.getHeight() > 0.0f; };

    if (usable (currentArea) && usable (designArea))
    {
        const auto s = juce::jmin (currentArea.getWidth() / designArea.getWidth(),
                                   currentArea.getHeight() / designArea.getHeight());
        scaleX = scaleY = s;

        const auto offsetX = currentArea.getX() + (currentArea.getWidth() - designArea.getWidth() * s) / 2.0f;
        const auto offsetY =
            currentArea.getY() + (currentArea.getHeight() - designArea.getHeight() * s) / 2.0f;
        scaledPosition = {s * designPosition.x + offsetX, s * designPosition.y + offsetY};
    }

    use2x = currentArea.getWidth() > designArea.getWidth();
}

void ResizableImageComponent::mouseDown (const juce::MouseEvent& e)
{
    if (!e.mods.isRightButtonDown())
        sendChangeMessage();
}

void ResizableImageComponent::timerCallback()
{
    if (isThreadRunning())
        return;

    stopTimer();

    if (auto loaded = takeLoadedFrames())
        frames = std::move (*loaded);

    updateImage (true);

    if (onFramesArrived)
        onFramesArrived (*this);
}

void ResizableImageComponent::startLoading()
{
    startThread (juce::Thread::Priority::normal);
    startTimer (kCompletionPollMs);
}

void ResizableImageComponent::stopLoading()
{
    stopThread (-1);
}

void ResizableImageComponent::publishFrames (ImageFrameSet loaded)
{
    if (registry != nullptr)
        registry->storeImageFrames (name, loaded);

    const std::lock_guard<std::mutex> guard (loadedFramesLock);
    loadedFrames = std::move (loaded);
}

std::optional<ImageFrameSet> ResizableImageComponent::takeLoadedFrames()
{
    const std::lock_guard<std::mutex> guard (loadedFramesLock);
    auto taken = std::move (loadedFrames);
    loadedFrames.reset();
    return taken;
}

void ResizableImageComponent::showCachedFramesOrStartLoading()
{
    if (registry != nullptr)
        frames = registry->getImageFrames (name);

    if (!frames.frames1x.empty())
        updateImage (false);
    else
        startLoading();
}

const std::map<int, juce::Image>& ResizableImageComponent::framesInUse() const noexcept
{
    return use2x ? frames.frames2x : frames.frames1x;
}

bool ResizableImageComponent::rescaleIfChanged()
{
    if (scaleX == lastScaleX && scaleY == lastScaleY && frameIndex == lastFrameIndex && use2x == lastUse2x)
        return false;

    lastFrameIndex = frameIndex;
    lastUse2x = use2x;
    scaledImage = getScaledImage();
    lastScaleX = scaleX;
    lastScaleY = scaleY;
    return true;
}
