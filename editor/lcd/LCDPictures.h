#pragma once

#include <juce_graphics/juce_graphics.h>

/** The LCD display's pictures from the resources folder, through the framework's image cache:
    every page of every open editor shares one decoded copy. A missing file gives a null image.
    Message thread. */
namespace LCDPictures
{
/** The display's glass, relative to the resources folder. The panel decodes it once for every
    page (off the message thread), so it is not read here. */
inline constexpr const char* kBackground = "Images/lcd_display_2x.png";

/** "Images/lcdDisplay/<number>.png": a column divider. */
juce::Image separator (int number);
} // namespace LCDPictures
