#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The small pictures the mapping panels carry compiled in, decoded once through the
    framework's image cache: every panel of every open editor shares one copy. Message thread. */
namespace MappingPictures
{
/** 20 x 24: a trash can, the rows' remove button. */
juce::Image removeButton();

/** 32 x 32: two triangles facing each other, the rows' swap button. */
juce::Image swapButton();

/** 102 x 3: the grey strip drawn under a panel that holds rows. */
juce::Image grip();

/** Gives `button` one picture for all its states: opacity 1 normally, 0.8 under the mouse and
    1 pressed, no overlay colour, scaled to the button with its proportions kept. */
void setButtonPicture (juce::ImageButton& button, const juce::Image& picture);
} // namespace MappingPictures
