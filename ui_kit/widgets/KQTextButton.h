#pragma once

#include "ui_kit/lookandfeel/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A toggleable text button that paints itself: flat fill, outline and text in one colour set per
    toggle state, with an optional icon per state at the left. Its font does not follow the
    button's size. Message thread.
*/
class KQTextButton : public juce::TextButton
{
public:
    KQTextButton (const juce::String& buttonName = {}, const juce::String& toolTip = {});

    /** 1: transparent off, orange on; 2: grey off, orange on (both: no outline, white text off,
        black text on). Other types are stored and change no colour. */
    void setColourType (int type);
    void setColours (juce::Colour fillOff, juce::Colour fillOn, juce::Colour outlineOff,
                     juce::Colour outlineOn, juce::Colour textOff, juce::Colour textOn);
    /** Either icon may be a null image. */
    void setIcons (const juce::Image& offIcon, const juce::Image& onIcon);
    void setTextJustification (juce::Justification justification);
    /** The font's height becomes h x 1.2. */
    void setFontHeight (float h);
    /** The width that shows the whole text in the button's font, with the standard indents and a
        10-pixel margin. */
    int getWidthToFitText() const;

    int getColourType() const noexcept { return colourType; }
    const juce::Font& getFont() const noexcept { return font; }

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;

private:
    juce::Image iconOff, iconOn;
    int iconMargin = 10;
    int colourType = 2;
    juce::Colour fillOff{Palette::textButtonFillOff}, fillOn{Palette::textButtonFillOn};
    juce::Colour outlineOff{juce::Colours::transparentBlack}, outlineOn{juce::Colours::transparentBlack};
    juce::Colour textOff{Palette::textButtonTextOff}, textOn{Palette::textButtonTextOn};
    juce::String fontStyle{"Regular"};
    juce::Font font;
    int textJustification = juce::Justification::centred;
};
