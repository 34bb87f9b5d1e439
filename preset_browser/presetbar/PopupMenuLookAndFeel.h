#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look of the preset bar's preset menu: the framework's look in the popup-menu colours of
    the palette, the program's regular interface typeface at a height of 18.
    Message thread.
*/
class PopupMenuLookAndFeel : public juce::LookAndFeel_V4
{
public:
    /** The popup-menu font height in points. */
    static constexpr float menuFontHeight = 18.0f;

    PopupMenuLookAndFeel();

    juce::Font getPopupMenuFont() override;
};
