#pragma once

#include "ui_kit/controls/ResourcePictures.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The preset browser's pictures, read below the resources folder ("/"-separated relative paths).
    A picture that is missing or does not decode is a null image; nothing is reported.
    Message thread. */
namespace BrowserPictures
{
/** Through the framework's image cache: the browser's icons, tabs and tiles are shared by every
    editor of the process. */
inline juce::Image cached (const juce::String& relativePath)
{
    return juce::ImageCache::getFromFile (ResourcePictures::resolve (relativePath));
}

/** Read from the file each time, bypassing the cache (the dialogs rescale their own copy). */
inline juce::Image read (const juce::String& relativePath)
{
    return ResourcePictures::read (ResourcePictures::resolve (relativePath));
}
} // namespace BrowserPictures
