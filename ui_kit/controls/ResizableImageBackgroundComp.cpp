#include "ui_kit/controls/ResizableImageBackgroundComp.h"

#include "ui_kit/controls/ResourcePictures.h"
#include "ui_kit/description/GuiXmlParser.h"

ResizableImageBackgroundComp::ResizableImageBackgroundComp (const juce::String& controlName,
                                                            const GuiXmlParser* parserToUse,
                                                            GuiComponentRegistry* registryToUse)
    : ResizableImageComponent (controlName, parserToUse, registryToUse)
{
    const auto record = parser->getData (controlName);
    if (record.image.isEmpty() || record.image2xPath.isEmpty())
        return;

    const auto file1x = ResourcePictures::resolve (record.image);
    const auto file2x = ResourcePictures::resolve (record.image2xPath);

    // The base class has already read `image` as the control's current picture: decoding the
    // panel-sized pictures again would double the editor's opening time for them.
    if (file1x.existsAsFile() && file2x.existsAsFile())
    {
        image1x = currentImage;
        sharedPictures.push_back (ResourcePictures::readShared (file2x));
        image2x = ResourcePictures::pictureOf (sharedPictures.back());
    }
}

void ResizableImageBackgroundComp::resized()
{
    ResizableImageComponent::resized();
    currentImage = use2x ? image2x : image1x;
}
