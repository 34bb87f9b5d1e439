/*
 * Measures the 1x and 2x pictures named by the control's record and stores their sizes, so the
 * base can report scaled bounds without decoding anything.
 */
#include "ui_kit/controls/ResizableImageBackgroundComp.h"

#include "ui_kit/controls/ResourcePictures.h"
#include "ui_kit/description/GuiXmlParser.h"

ResizableImageBackgroundComp::ResizableImageBackgroundComp (const juce::String& controlName,
                                                            const GuiXmlParser* parserToUse,
                                                            GuiComponentRegistry* registryToUse)
    : ResizableImageComponent (controlName, parserToUse, registryToUse)
{
    // Cleared first because the base constructor measured `image` alone, and a record lacking
    // either file must leave both sizes empty.
    pictureSizes[0] = pictureSizes[1] = {};

    const auto record = parser->getData (controlName);
    if (record.image.isEmpty() || record.image2xPath.isEmpty())
        return;

    const auto file1x = ResourcePictures::resolve (record.image);
    const auto file2x = ResourcePictures::resolve (record.image2xPath);
    if (file1x.existsAsFile() && file2x.existsAsFile())
    {
        pictureSizes[0] = ResourcePictures::readSize (file1x);
        pictureSizes[1] = ResourcePictures::readSize (file2x);
    }
}
