#include "ui_kit/controls/ResizableImageComponent.h"

#include "plugin_core/ScopedFlag.h"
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

juce::Rectangle<int> ResizableImageComponent::getCurrentSourceSize() const
{
    return currentImage.isValid() ? ResourcePictures::sourceSizeOf (currentImage) : juce::Rectangle<int>();
}

juce::Rectangle<float> ResizableImageComponent::getScaledBounds() const
{
    const auto size = currentImage.isValid() ? getCurrentSourceSize() : pictureSizes[use2x ? 1 : 0];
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
    return scaledImage;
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
        ResourcePictures::drawStandIn (g, picture, area);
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
}

void ResizableImageComponent::followLayoutResolution()
{
    if (!loadsFrames)
        return;

    // The base's rule has just chosen the resolution the layout wants.
    wants2x = use2x;

    if (isUsable (currentArea) && isUsable (designArea))
        requestFrames ({wants2x, scaleX, scaleY});

    // Keep what is on screen, drawn at the new scale, until the set for this layout arrives.
    if (shownFrames != nullptr)
        use2x = shown.is2x;
}

void ResizableImageComponent::requestFrames (const Preparation& wanted)
{
    if ((shownFrames != nullptr && shown == wanted) || (awaiting && awaited == wanted))
        return;

    // Whatever was asked for before is not wanted any more.
    getLoader().cancelAll();
    awaited = wanted;
    awaiting = true;

    // While a set is shown it stands in, stretched, and the new one is asked for once sizes have
    // rested: a corner being dragged asks for a new scale at every step.
    if (shownFrames != nullptr)
        getLoader().afterSizesRest ([this] { askForFrames (false); });
    else
        askForFrames (true);
}

void ResizableImageComponent::askForFrames (bool isInsideLayout)
{
    // Inside a layout, frames found ready are only taken: the layout places the control.
    const ScopedFlag requesting (isRequestingFrames, isInsideLayout);

    // Prepared already: the registry keeps the set this control showed last, and another
    // processor of the process may show it at this size too.
    const auto scaling = awaited.toScaling();
    const auto key = ResourcePictures::preparedKey (sourceKey (awaited.is2x), scaling);
    if (auto live = SharedFrameCache::find (key))
    {
        completeLoading (std::move (live));
        return;
    }

    // Else a worker prepares them. When the kind can show itself from a few of its frames, those
    // come first and the whole set after everything else that is shown.
    auto firstFrames = makeShownFramesDecoder (awaited.is2x, scaling);
    const auto hasFirstFrames = firstFrames != nullptr;
    if (hasFirstFrames)
        getLoader().request (SharedFrameCache::keyFor ("shown frames\n" + juce::Uuid().toString()),
                             std::move (firstFrames),
                             [this] (SharedFrames arrived) { showFirstFrames (std::move (arrived)); },
                             PictureLoader::Urgency::now, PictureLoader::Work::prepare);

    getLoader().request (key, makeFramesDecoder (awaited.is2x, scaling),
                         [this] (SharedFrames arrived) { completeLoading (std::move (arrived)); },
                         hasFirstFrames ? PictureLoader::Urgency::later : PictureLoader::Urgency::now);
}

void ResizableImageComponent::takeFrames (SharedFrames arrived, bool partial)
{
    shownFrames = arrived != nullptr ? std::move (arrived) : std::make_shared<const FrameMap>();
    shown = awaited;
    isPartial = partial;
    ++shownSetNumber;
    use2x = shown.is2x;

    // Only the set shown is kept for later editors, whole sets only.
    if (registry != nullptr && !partial)
        registry->storeImageFrames (name, shown.is2x ? ImageFrameSet{nullptr, shownFrames}
                                                     : ImageFrameSet{shownFrames, nullptr});
}

void ResizableImageComponent::showFirstFrames (SharedFrames arrived)
{
    // The whole set came first, or nothing was found to show.
    if (!awaiting || arrived == nullptr || arrived->empty())
        return;

    takeFrames (std::move (arrived), true);
    placeAfterArrival();
}

void ResizableImageComponent::completeLoading (SharedFrames arrived)
{
    awaiting = false;
    takeFrames (std::move (arrived), false);

    if (isRequestingFrames)
        return;

    placeAfterArrival();
}

void ResizableImageComponent::placeAfterArrival()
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

    // Once: sets after the first change nothing the owner placed.
    if (!toldArrival)
    {
        toldArrival = true;
        if (onFramesArrived)
            onFramesArrived (*this);
    }
    reportIfReady();
}

bool ResizableImageComponent::isWaitingToShow() const noexcept
{
    return awaiting && shownFrames == nullptr;
}

void ResizableImageComponent::reportIfReady()
{
    if (!isWaitingToShow() && onPicturesReady)
        onPicturesReady (*this);
}

SharedFrameCache::Decoder ResizableImageComponent::makeShownFramesDecoder (bool, const ResourcePictures::Scaling&) const
{
    return nullptr;
}

void ResizableImageComponent::stopLoading()
{
    loader.reset();
    awaiting = false;
}

SharedFrameCache::Decoder ResizableImageComponent::makeFramesDecoder (bool, const ResourcePictures::Scaling&) const
{
    return [] { return FrameMap(); };
}

juce::String ResizableImageComponent::framesKey (bool) const
{
    return {};
}

const FrameMap& ResizableImageComponent::framesInUse() const noexcept
{
    static const FrameMap none;
    return shownFrames != nullptr ? *shownFrames : none;
}

ResourcePictures::Scaling ResizableImageComponent::shownScaling() const noexcept
{
    return shown.toScaling();
}

void ResizableImageComponent::addShownFrame (int key, const juce::Image& prepared)
{
    auto withFrame = std::make_shared<FrameMap> (framesInUse());
    (*withFrame)[key] = prepared;
    shownFrames = std::move (withFrame);
}
