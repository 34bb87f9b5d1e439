#include "preset_browser/presetbar/PopupMenuLookAndFeel.h"

#include "ui_kit/fonts/Typefaces.h"

PopupMenuLookAndFeel::PopupMenuLookAndFeel()
{
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (kBackgroundArgb));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (kHighlightArgb));
}

juce::Font PopupMenuLookAndFeel::getPopupMenuFont()
{
    return getMyriadRegularTypeface().withHeight (menuFontHeight);
}
