/*
 * Sizes one key of the keyboard from the PNG headers in its frame folders, without decoding
 * pixels; index 0 of pictureSizes holds the 1x size and index 1 the 2x.
 */
#include "ui_kit/controls/ResizableImageMidiKeyComp.h"

#include "ui_kit/controls/ResourcePictures.h"
#include "ui_kit/description/GuiXmlParser.h"

ResizableImageMidiKeyComp::ResizableImageMidiKeyComp (const juce::String& controlName,
                                                      const GuiXmlParser* parserToUse,
                                                      GuiComponentRegistry* registryToUse)
    : ResizableImageComponent (controlName, parserToUse, registryToUse)
{
    const auto record = parser->getData (controlName);
    // The key's folder is the resolved `image` path plus the control's own name, holding the "100"
    // and "200" subfolders.
    const auto keyFolder = ResourcePictures::resolve (record.image).getChildFile (controlName);

    // The keyboard decodes and draws these pictures; the key only needs their sizes.
    pictureSizes[0] =
        ResourcePictures::readSize (ResourcePictures::firstPng (keyFolder.getChildFile ("100")));
    // A missing folder or one with no PNG gives an empty size, since firstPng returns a null file.
    pictureSizes[1] =
        ResourcePictures::readSize (ResourcePictures::firstPng (keyFolder.getChildFile ("200")));
}
