#pragma once

#include <juce_graphics/juce_graphics.h>

/** The macro panel's pictures compiled into the program (drawn by
    tools/mapping_pictures/make_mapping_pictures.py), decoded once through the framework's image
    cache and shared by every editor. Message thread. */
namespace MappingPictures
{
/** The master and assign buttons, 62 x 38: idle, under the mouse, pressed or on. */
juce::Image buttonNormal();
juce::Image buttonOver();
juce::Image buttonDown();

/** The grip drawn under the dials while any macro has a target, 102 x 3. */
juce::Image grip();
} // namespace MappingPictures
