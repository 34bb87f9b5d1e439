#include "ui_kit/controls/SizedPicture.h"

#include "ui_kit/controls/ResourcePictures.h"
#include "ui_kit/description/GuiComponentRegistry.h"

SizedPicture::SizedPicture (PictureLoader& loaderToUse, juce::String registryOwner)
    : loader (loaderToUse), owner (std::move (registryOwner))
{
}

void SizedPicture::prepare (const SharedFrames& source, const juce::String& sourceKey, juce::Rectangle<int> size,
                            GuiComponentRegistry& registry, std::function<void()> onReady)
{
    size = size.withZeroOrigin();
    if (source == nullptr || size.isEmpty() || size == askedSize)
        return;

    askedSize = size;
    const ResourcePictures::Scaling scaling{1.0f, 1.0f, 1.0f, size};
    const auto ticket = ++requests;
    preparing = true;
    loader.request (
        ResourcePictures::preparedKey (sourceKey, scaling), ResourcePictures::makePreparer (source, scaling),
        [this, ticket, &registry, onReady = std::move (onReady)] (SharedFrames copy)
        {
            if (ticket != requests)
                return; // another size was asked for meanwhile
            preparing = false;
            prepared = ResourcePictures::pictureOf (copy);
            registry.keepPrepared (owner, copy);
            if (onReady)
                onReady();
        },
        PictureLoader::Urgency::now, PictureLoader::Work::prepare);
}

juce::Image SizedPicture::at (juce::Rectangle<int> size) const
{
    return prepared.isValid() && prepared.getBounds() == size.withZeroOrigin() ? prepared : juce::Image();
}
