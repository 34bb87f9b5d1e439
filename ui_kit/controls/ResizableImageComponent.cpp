#include "ui_kit/controls/ResizableImageComponent.h"

#include "ui_kit/controls/ResizableImageOverlayComp.h"
#include "ui_kit/controls/ResourcePictures.h"
#include "ui_kit/description/GuiComponentRegistry.h"
#include "ui_kit/description/GuiXmlParser.h"
#include "ui_kit/description/SharedFrameCache.h"

#include <cmath>

namespace
{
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
    : registry (registryToUse), name (controlName), parser (parserToUse)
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
    // The picture was rescaled to its size on screen: a plain copy at whole pixels, no
    // resampling while painting.
    if (scaledImage.isValid())
    {
        g.setOpacity (1.0f);
        drawPrepared (g, scaledImage);
    }
}

void ResizableImageComponent::drawPrepared (juce::Graphics& g, const juce::Image& picture) const
{
    const auto area = getScaledBoundsInControl();
    if (picture.getWidth() == (int)area.getWidth() && picture.getHeight() == (int)area.getHeight())
        g.drawImageAt (picture, juce::roundToInt (area.getX()), juce::roundToInt (area.getY()));
    else
        g.drawImage (picture, area, juce::RectanglePlacement::stretchToFit);
}

void ResizableImageComponent::requestPrepared (const ResourcePictures::Scaling& scaling,
                                               std::function<void (const FrameMap&)> show)
{
    const auto ticket = ++preparedRequests;
    awaitingPrepared = true;
    auto apply = [this, ticket, show = std::move (show)] (SharedFrames prepared)
    {
        if (ticket != preparedRequests)
            return; // a newer scale was asked for meanwhile
        awaitingPrepared = false;
        if (registry != nullptr)
            registry->keepPrepared (name, prepared);
        show (prepared != nullptr ? *prepared : FrameMap());
        if (!isRequestingPrepared)
            reportIfReady();
    };

    // Found ready, the pictures are shown inside this call, as part of the layout asking.
    const juce::ScopedValueSetter<bool> requesting (isRequestingPrepared, true);
    getLoader().request (ResourcePictures::preparedKey (sourceKey (use2x), scaling),
                         ResourcePictures::makePreparer (frames.slot (use2x), scaling), std::move (apply),
                         PictureLoader::Urgency::now, PictureLoader::Work::prepare);
}

const juce::String& ResizableImageComponent::sourceKey (bool is2x)
{
    auto& key = sourceKeys[is2x];
    if (key.isEmpty())
    {
        // Frames that must not be shared get a key of their own.
        const auto what = framesKey (is2x);
        key = SharedFrameCache::keyFor (what.isNotEmpty() ? what : "unshared\n" + juce::Uuid().toString());
    }
    return key;
}

PictureLoader& ResizableImageComponent::getLoader()
{
    if (loader == nullptr)
        loader = std::make_unique<PictureLoader>();
    return *loader;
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

    // ...or another processor of the process did...
    const auto& key = sourceKey (is2x);
    if (auto shared = SharedFrameCache::find (key))
    {
        if (registry != nullptr)
            registry->storeImageFrames (name, is2x, shared);
        frames.slot (is2x) = std::move (shared);
        return;
    }

    // ...or a worker will (or has just now: then they are taken as found, inside this layout).
    // When the kind can show itself from a few of its frames, those come first and the whole
    // set after everything else that is shown.
    awaiting[is2x] = true;
    const juce::ScopedValueSetter<bool> requesting (isRequestingFrames, true);
    auto shownFrames = makeShownFramesDecoder (is2x);
    isPartial[is2x] = shownFrames != nullptr;
    if (isPartial[is2x])
        getLoader().request (SharedFrameCache::keyFor ("shown frames\n" + juce::Uuid().toString()),
                             std::move (shownFrames),
                             [this, is2x] (SharedFrames arrived) { showFirstFrames (is2x, std::move (arrived)); },
                             PictureLoader::Urgency::now, PictureLoader::Work::prepare);

    getLoader().request (key, makeFramesDecoder (is2x),
                         [this, is2x] (SharedFrames arrived) { completeLoading (is2x, std::move (arrived)); },
                         isPartial[is2x] ? PictureLoader::Urgency::later : PictureLoader::Urgency::now);
}

void ResizableImageComponent::showFirstFrames (bool is2x, SharedFrames arrived)
{
    // The whole set came first, or nothing was found to show.
    if (!isPartial[is2x] || frames.slot (is2x) != nullptr || arrived == nullptr || arrived->empty())
        return;

    frames.slot (is2x) = std::move (arrived);
    placeAfterArrival (is2x);
}

void ResizableImageComponent::completeLoading (bool is2x, SharedFrames arrived)
{
    awaiting[is2x] = false;
    isPartial[is2x] = false;
    frames.slot (is2x) = arrived != nullptr ? std::move (arrived) : std::make_shared<const FrameMap>();
    if (registry != nullptr)
        registry->storeImageFrames (name, is2x, frames.slot (is2x));

    if (isRequestingFrames)
        return;

    placeAfterArrival (is2x);
}

void ResizableImageComponent::placeAfterArrival (bool is2x)
{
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

    // Once per resolution: the whole set after its first frames changes nothing the owner placed.
    if (!toldArrival[is2x])
    {
        toldArrival[is2x] = true;
        if (onFramesArrived)
            onFramesArrived (*this);
    }
    reportIfReady();
}

bool ResizableImageComponent::isWaitingToShow() const noexcept
{
    return awaitingPrepared || ((awaiting[0] || awaiting[1]) && frames.slot (false) == nullptr &&
                                frames.slot (true) == nullptr);
}

void ResizableImageComponent::reportIfReady()
{
    if (!isWaitingToShow() && onPicturesReady)
        onPicturesReady (*this);
}

SharedFrameCache::Decoder ResizableImageComponent::makeShownFramesDecoder (bool) const
{
    return nullptr;
}

void ResizableImageComponent::stopLoading()
{
    loader.reset();
    awaiting[0] = awaiting[1] = awaitingPrepared = false;
}

SharedFrameCache::Decoder ResizableImageComponent::makeFramesDecoder (bool) const
{
    return [] { return FrameMap(); };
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
