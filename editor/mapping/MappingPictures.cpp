#include "editor/mapping/MappingPictures.h"

#include <juce_gui_basics/juce_gui_basics.h>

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
} // namespace EmbeddedMappingPictures

namespace MappingPictures
{
juce::Image buttonNormal()
{
    return juce::ImageCache::getFromMemory (EmbeddedMappingPictures::buttonNormal,
                                            (int)EmbeddedMappingPictures::buttonNormalSize);
}

juce::Image buttonOver()
{
    return juce::ImageCache::getFromMemory (EmbeddedMappingPictures::buttonOver,
                                            (int)EmbeddedMappingPictures::buttonOverSize);
}

juce::Image buttonDown()
{
    return juce::ImageCache::getFromMemory (EmbeddedMappingPictures::buttonDown,
                                            (int)EmbeddedMappingPictures::buttonDownSize);
}

juce::Image grip()
{
    return juce::ImageCache::getFromMemory (EmbeddedMappingPictures::grip,
                                            (int)EmbeddedMappingPictures::gripSize);
}
} // namespace MappingPictures
