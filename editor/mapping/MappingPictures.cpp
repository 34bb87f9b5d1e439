/*
 * Turns the picture bytes compiled into the program into images, and gives a button its pictures.
 * Each getter passes its array and length to the framework's image cache. The cache decodes the
 * data on the first call and hands back the cached image after that, so repeated calls from
 * several editors share one decoded picture.
 */
#include "editor/mapping/MappingPictures.h"

#include <cstddef>

namespace EmbeddedMappingPictures
{
extern const unsigned char buttonNormal[];
extern const std::size_t buttonNormalSize;
extern const unsigned char buttonOver[];
extern const std::size_t buttonOverSize;
extern const unsigned char buttonDown[];
extern const std::size_t buttonDownSize;
extern const unsigned char grip[];
extern const std::size_t gripSize;
extern const unsigned char remove[];
extern const std::size_t removeSize;
extern const unsigned char swap[];
extern const std::size_t swapSize;
} // namespace EmbeddedMappingPictures

namespace MappingPictures
{
namespace
{
juce::Image decode (const unsigned char* data, std::size_t size)
{
    // The length is narrowed to int for the cache's interface, so each picture must stay below
    // int's range.
    return juce::ImageCache::getFromMemory (data, (int)size);
}
} // namespace

juce::Image buttonNormal()
{
    return decode (EmbeddedMappingPictures::buttonNormal, EmbeddedMappingPictures::buttonNormalSize);
}

juce::Image buttonOver()
{
    return decode (EmbeddedMappingPictures::buttonOver, EmbeddedMappingPictures::buttonOverSize);
}

juce::Image buttonDown()
{
    return decode (EmbeddedMappingPictures::buttonDown, EmbeddedMappingPictures::buttonDownSize);
}

juce::Image grip()
{
    return decode (EmbeddedMappingPictures::grip, EmbeddedMappingPictures::gripSize);
}

juce::Image removeButton()
{
    return decode (EmbeddedMappingPictures::remove, EmbeddedMappingPictures::removeSize);
}

juce::Image swapButton()
{
    return decode (EmbeddedMappingPictures::swap, EmbeddedMappingPictures::swapSize);
}

void setButtonPicture (juce::ImageButton& button, const juce::Image& picture)
{
    const auto none = juce::Colours::transparentBlack;
    // Flags: the button is not resized to the picture, and the picture is rescaled with the
    // button, keeping its proportions. Then come the normal, over and down states, each with its
    // opacity and a transparent overlay.
    button.setImages (false, true, true, picture, 1.0f, none, picture, 0.8f, none, picture, 1.0f, none);
}
} // namespace MappingPictures
