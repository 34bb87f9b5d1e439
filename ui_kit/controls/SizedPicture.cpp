/*
 * Keeps one picture at exactly its on-screen size. prepare asks the loader for a copy rescaled to
 * a fixed size on a picture worker, and the receiver stores the copy, records it in the registry
 * and calls onReady. draw and getOpaqueArea then use that copy, stretching it when the area
 * differs from its size.
 */
#include "ui_kit/controls/SizedPicture.h"

#include "ui_kit/controls/ResourcePictures.h"
#include "ui_kit/description/GuiComponentRegistry.h"

SizedPicture::SizedPicture (juce::String registryOwner) : owner (std::move (registryOwner)) {}

void SizedPicture::prepare (const juce::String& sourceKey, Reader read, juce::Rectangle<int> size,
                            GuiComponentRegistry& registry, std::function<void()> onReady)
{
    // Only the size matters, so moving the area alone asks for nothing.
    size = size.withZeroOrigin();
    // Empty sizes and the size already asked for are ignored, so repeated layouts at one size
    // start no new work.
    if (size.isEmpty() || size == askedSize)
        return;

    askedSize = size;
    preparing = true;
    // Drops the requests for older sizes, so only the latest size's receiver runs.
    loader.cancelAll();
    auto ask = [this, sourceKey, read = std::move (read), size, &registry, onReady = std::move (onReady)]
    {
        // With a fixed size the preparer rescales to exactly `size` and ignores k and the scales,
        // and the cache key names that size, so each size is its own entry.
        const ResourcePictures::Scaling scaling{1.0f, 1.0f, 1.0f, size};
        loader.request (
            ResourcePictures::preparedKey (sourceKey, scaling),
            [read, scaling]
            {
                FrameMap copy;
                // A read that fails or a picture that cannot be prepared leaves the map empty.
                if (auto picture = ResourcePictures::FilePreparer (scaling).prepare (read()); picture.isValid())
                {
                    ResourcePictures::recordOpaqueInside (picture);
                    copy[0] = std::move (picture);
                }
                return copy;
            },
            [this, &registry, onReady] (SharedFrames copy)
            {
                // Cleared even for an empty copy, so a failed read does not leave the owner
                // preparing forever.
                preparing = false;
                // An empty copy keeps the previous picture in place.
                if (const auto picture = ResourcePictures::pictureOf (copy); picture.isValid())
                    prepared = picture;
                registry.keepPrepared (owner, copy);
                if (onReady)
                    onReady();
            });
    };

    // While a copy of another size stands in, stretched, the new size is prepared once sizes
    // have rested: a corner being dragged asks for a new size at every step.
    if (prepared.isValid())
        loader.afterSizesRest (std::move (ask));
    else
        ask();
}

juce::Rectangle<int> SizedPicture::getOpaqueArea (juce::Rectangle<int> area) const
{
    const auto inside = ResourcePictures::opaqueInsideOf (prepared);
    if (inside.isEmpty())
        return {};
    // At its own size the inside maps one to one, shifted to the area's position.
    if (prepared.getBounds() == area.withZeroOrigin())
        return inside + area.getPosition();

    // Stretched: the part mapped from inside, less a pixel each side for the resampling.
    const auto scaleX = (float)area.getWidth() / (float)prepared.getWidth();
    // A 400x300 copy with an inset of 10 drawn into 800x600 has scale 2, so the inside
    // 10,10,380,280 becomes 20,20,760,560, then 22,22,756,556 before the offset.
    const auto scaleY = (float)area.getHeight() / (float)prepared.getHeight();
    return juce::Rectangle<float> ((float)inside.getX() * scaleX, (float)inside.getY() * scaleY,
                                   (float)inside.getWidth() * scaleX, (float)inside.getHeight() * scaleY)
        .getSmallestIntegerContainer()
        .reduced (2)
        + area.getPosition();
}

void SizedPicture::draw (juce::Graphics& g, juce::Rectangle<int> area) const
{
    if (!prepared.isValid())
        return;
    // Drawn unscaled only when it has the area's size; any other area uses the low-quality
    // stretch.
    if (prepared.getBounds() == area.withZeroOrigin())
        g.drawImageAt (prepared, area.getX(), area.getY());
    else
        ResourcePictures::drawStandIn (g, prepared, area.toFloat());
}
