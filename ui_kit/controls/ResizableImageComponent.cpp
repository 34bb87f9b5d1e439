#include "ui_kit/controls/ResizableImageComponent.h"

#include "ui_kit/controls/ResizableImageOverlayComp.h"
#include "ui_kit/controls/ResourcePictures.h"
#include "ui_kit/description/GuiComponentRegistry.h"
#include "ui_kit/description/GuiXmlParser.h"
#include "ui_kit/description/SharedFrameCache.h"

#include <cmath>

namespace
{
constexpr int kCompletionPollMs = 100;
constexpr double kPlainMode = 1.0;
constexpr double kMappedMode = 4.0;

bool isUsable (juce::Rectangle<float> r) noexcept
{
    return r.getWidth() > 0.0f && r.getHeight() > 0.0f;
}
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

    // Only a file: a frame folder, an empty path or a missing file leaves no size. The plain
    // control draws nothing, so its picture is only measured, never decoded.
    const auto size = ResourcePictures::readSize (ResourcePictures::resolve (record.image));
    pictureSizes[0] = pictureSizes[1] = size;

    setInterceptsMouseClicks (record.allowMouseClicks, record.allowMouseClicks);
    slider.addMouseListener (this, true);
}

ResizableImageComponent::~ResizableImageComponent()
{
    stopTimer();
    stopLoading();
    cancelPendingUpdate();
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
    isPlaced = true;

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
    const auto size = currentImage.isValid() ? currentImage.getBounds() : pictureSizes[use2x ? 1 : 0];
    if (size.isEmpty())
        return {scaledPosition.x, scaledPosition.y, 0.0f, 0.0f};

    const auto k = use2x ? 2.0f : 1.0f;
    return {scaledPosition.x, scaledPosition.y, (float)size.getWidth() / k * scaleX,
            (float)size.getHeight() / k * scaleY};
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

void ResizableImageComponent::setHighlightMode (double mode)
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
    if (isUsable (currentArea) && isUsable (designArea))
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
    // Arrivals come through the async update, each in a message of its own; taking them all
    // here would show every control that is ready in one long turn of the message loop.
    bool isIdle = false;
    {
        const std::lock_guard<std::mutex> guard (loaderLock);
        isIdle = !loaderBusy && arrivals.empty();
    }
    if (isIdle)
        stopTimer();
    else
        triggerAsyncUpdate();
}

void ResizableImageComponent::handleAsyncUpdate()
{
    completeLoading();
}

void ResizableImageComponent::enableFrameLoading()
{
    loadsFrames = true;

    if (registry == nullptr)
        return;

    // Only decoded frames: a set cached empty (its pictures failed) is read again.
    const auto cached = registry->getImageFrames (name);
    for (const auto is2x : {false, true})
        if (cached.has (is2x))
            frames.slot (is2x) = cached.slot (is2x);
}

void ResizableImageComponent::followLayoutResolution()
{
    if (!loadsFrames)
        return;

    // The base's rule has just chosen the resolution the layout wants.
    wants2x = use2x;
    loaderPrefers2x = wants2x;

    if (isUsable (currentArea) && isUsable (designArea))
        requestFrames (wants2x);

    // Keep what is on screen, drawn at the new scale, until the wanted resolution arrives.
    if (!frames.has (wants2x) && frames.has (!wants2x))
        use2x = !wants2x;
}

void ResizableImageComponent::requestFrames (bool is2x)
{
    if (frames.slot (is2x) != nullptr || awaiting[is2x])
        return;

    // An earlier editor of this processor decoded them...
    if (registry != nullptr)
    {
        const auto cached = registry->getImageFrames (name);
        if (cached.has (is2x))
        {
            frames.slot (is2x) = cached.slot (is2x);
            return;
        }
    }

    // ...or another processor of the process did.
    const auto key = framesKey (is2x);
    if (key.isNotEmpty())
        if (auto shared = SharedFrameCache::find (SharedFrameCache::keyFor (key)))
        {
            if (registry != nullptr)
                registry->storeImageFrames (name, is2x, shared);
            frames.slot (is2x) = std::move (shared);
            return;
        }

    awaiting[is2x] = true;
    startLoader (is2x);
}

void ResizableImageComponent::startLoader (bool is2x)
{
    bool mustStart = false;
    {
        const std::lock_guard<std::mutex> guard (loaderLock);
        requested[is2x] = true;
        mustStart = !loaderBusy;
        loaderBusy = true;
    }

    if (mustStart)
    {
        // A previous run may still be returning after its last hand-over; it has no work left.
        stopThread (-1);
        startThread (juce::Thread::Priority::normal);
    }

    if (!isTimerRunning())
        startTimer (kCompletionPollMs);
}

void ResizableImageComponent::run()
{
    for (;;)
    {
        bool is2x = false;
        {
            const std::lock_guard<std::mutex> guard (loaderLock);
            const bool preferred = loaderPrefers2x;

            if (requested[preferred])
                is2x = preferred;
            else if (requested[!preferred])
                is2x = !preferred;
            else
            {
                loaderBusy = false;
                break;
            }
            requested[is2x] = false;
        }

        const auto key = framesKey (is2x);
        auto loaded = key.isEmpty() ? std::make_shared<const FrameMap> (decodeFrames (is2x))
                                    : SharedFrameCache::obtain (SharedFrameCache::keyFor (key),
                                                                [this, is2x] { return decodeFrames (is2x); });

        if (registry != nullptr)
            registry->storeImageFrames (name, is2x, loaded);

        {
            const std::lock_guard<std::mutex> guard (loaderLock);
            arrivals.push_back ({is2x, std::move (loaded)});
        }
        triggerAsyncUpdate();
    }

    // Once more, so the completion sees the loader idle and stops its timer.
    triggerAsyncUpdate();
}

void ResizableImageComponent::completeLoading()
{
    std::vector<Arrival> taken;
    bool isBusy = false;
    {
        const std::lock_guard<std::mutex> guard (loaderLock);
        taken.swap (arrivals);
        isBusy = loaderBusy;
    }

    if (!isBusy)
        stopTimer();

    if (taken.empty())
        return;

    for (auto& arrival : taken)
    {
        frames.slot (arrival.is2x) = std::move (arrival.frames);
        awaiting[arrival.is2x] = false;
    }

    // Lay out again with the areas the owner gave: the control had no picture (size 0 by 0),
    // or the other resolution's, when the owner last placed it.
    resized();
    if (isPlaced)
    {
        const auto bounds = getScaledBounds();
        setScaledBounds (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
        if (overlay != nullptr)
            overlay->setScaledBounds (1.0f, 1.0f, 1.0f, 1.0f); // it places itself over its target
    }
    repaint();

    if (onFramesArrived)
        onFramesArrived (*this);
}

void ResizableImageComponent::stopLoading()
{
    stopThread (-1);
}

FrameMap ResizableImageComponent::decodeFrames (bool)
{
    return {};
}

juce::String ResizableImageComponent::framesKey (bool) const
{
    return {};
}

const FrameMap& ResizableImageComponent::framesInUse() const noexcept
{
    return frames.get (use2x);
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
