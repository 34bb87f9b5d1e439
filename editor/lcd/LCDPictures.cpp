#include "editor/lcd/LCDPictures.h"

#include "ui_kit/controls/ResourcePictures.h"

namespace
{
juce::Image cached (const juce::String& relativePath)
{
    const auto file = ResourcePictures::resolve (relativePath);
    // A missing picture is not an error: the display simply draws nothing for it.
    return file.existsAsFile() ? juce::ImageCache::getFromFile (file) : juce::Image();
}
} // namespace

namespace LCDPictures
{
juce::Image separator (int number)
{
    return cached ("Images/lcdDisplay/" + juce::String (number) + ".png");
}
} // namespace LCDPictures
