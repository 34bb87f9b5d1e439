/*
 * Gives the preset menu the palette's popup-menu background and highlight colours, and the regular
 * interface typeface at menuFontHeight.
 */
#include "preset_browser/presetbar/PopupMenuLookAndFeel.h"

#include "ui_kit/fonts/Typefaces.h"
#include "ui_kit/lookandfeel/Palette.h"

PopupMenuLookAndFeel::PopupMenuLookAndFeel()
{
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (Palette::popupMenuBackground));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (Palette::popupMenuHighlight));
}

juce::Font PopupMenuLookAndFeel::getPopupMenuFont()
{
    return getMyriadRegularTypeface().withHeight (menuFontHeight);
}
