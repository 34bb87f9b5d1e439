/*
 * Hands out the compiled-in mapping pictures through the framework's image cache, which keys on
 * the data's address, so repeated calls reuse one decoded image. It also sets one picture on every
 * state of an image button.
 */
#include "editor/learn/MappingPictures.h"

#include "editor/learn/EmbeddedMappingPictures.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace MappingPictures
{
juce::Image removeButton()
{
    return juce::ImageCache::getFromMemory (EmbeddedMappingPictures::remove,
                                            (int)EmbeddedMappingPictures::removeSize);
}

juce::Image swapButton()
{
    return juce::ImageCache::getFromMemory (EmbeddedMappingPictures::swap,
                                            (int)EmbeddedMappingPictures::swapSize);
}

juce::Image grip()
{
    return juce::ImageCache::getFromMemory (EmbeddedMappingPictures::grip,
                                            (int)EmbeddedMappingPictures::gripSize);
}

void setButtonPicture (juce::ImageButton& button, const juce::Image& picture)
{
    const auto none = juce::Colours::transparentBlack;
    // The button is not resized to the picture; instead, the picture rescales with the button.
    button.setImages (false, true, true, picture, 1.0f, none, picture, 0.8f, none, picture, 1.0f, none);
}
} // namespace MappingPictures
