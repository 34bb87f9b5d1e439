#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The mapping panels' pictures compiled into the program (drawn by
    tools/mapping_pictures/make_mapping_pictures.py), decoded once through the framework's image
    cache and shared by every editor. Message thread. */
namespace MappingPictures
{
/** The macro panel's master and assign buttons, 62 x 38: idle, under the mouse, pressed or on. */
juce::Image buttonNormal();
juce::Image buttonOver();
juce::Image buttonDown();

/** 102 x 3: the grip under the macro panel and the MIDI-learn panel while they hold rows. */
juce::Image grip();

/** 20 x 24: a trash can, the list rows' remove button. */
juce::Image removeButton();

/** 32 x 32: two triangles facing each other, the list rows' swap button. */
juce::Image swapButton();

/** Gives `button` one picture for all its states: opacity 1 normally, 0.8 under the mouse and
    1 pressed, no overlay colour, scaled to the button with its proportions kept. */
void setButtonPicture (juce::ImageButton& button, const juce::Image& picture);
} // namespace MappingPictures
