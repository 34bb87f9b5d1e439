#pragma once

#include <juce_graphics/juce_graphics.h>

/** The LCD display's pictures from the resources folder, through the framework's image cache:
    every page of every open editor shares one decoded copy. A missing file gives a null image.
    Message thread. */
namespace LCDPictures
{
/** "Images/lcd_display_2x.png": the display's glass. */
juce::Image background();

/** "Images/lcdDisplay/<number>.png": a column divider. */
juce::Image separator (int number);
} // namespace LCDPictures
