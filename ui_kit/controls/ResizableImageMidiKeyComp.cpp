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

    image1x = ResourcePictures::readFirstPng (keyFolder.getChildFile ("100"));
    image2x = ResourcePictures::readFirstPng (keyFolder.getChildFile ("200"));
}

void ResizableImageMidiKeyComp::resized()
{
    ResizableImageComponent::resized();
    currentImage = use2x ? image2x : image1x;
}
