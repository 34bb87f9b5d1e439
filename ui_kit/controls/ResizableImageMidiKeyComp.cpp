#include "ui_kit/controls/ResizableImageMidiKeyComp.h"

#include "ui_kit/controls/ResourcePictures.h"
#include "ui_kit/description/GuiXmlParser.h"

ResizableImageMidiKeyComp::ResizableImageMidiKeyComp (const juce::String& controlName,
                                                      const GuiXmlParser* parserToUse,
                                                      GuiComponentRegistry* registryToUse)
    : ResizableImageComponent (controlName, parserToUse, registryToUse)
{
    const auto record = parser->getData (controlName);
    const auto keyFolder = ResourcePictures::resolve (record.image).getChildFile (controlName);

    // The keyboard draws these very pictures: both read them through the process-wide cache.
    const auto readKey = [&] (const char* resolution)
    {
        sharedPictures.push_back (ResourcePictures::readFirstPngShared (keyFolder.getChildFile (resolution)));
        return ResourcePictures::pictureOf (sharedPictures.back());
    };
    image1x = readKey ("100");
    image2x = readKey ("200");
}

void ResizableImageMidiKeyComp::resized()
{
    ResizableImageComponent::resized();
    currentImage = use2x ? image2x : image1x;
}
