#pragma once

#include "ui_kit/lookandfeel/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The toggle chip of the chip groups (tag groups, type chips, the save form's groups): a small
    rounded button whose outline and text turn orange while it is on. A click toggles it.
    Message thread. */
class Item : public juce::TextButton
{
public:
    Item (const juce::String& chipText, const juce::String& tooltip);

    /** The text's width in the chip font, rounded up, plus 8. */
    int getRequiredWidth() const;

    /** The font height becomes h x 1.2. */
    void setFontHeight (float h);
    const juce::Font& getFont() const noexcept { return font; }

    void setTextJustification (juce::Justification justification) { textJustification = justification; }

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;

private:
    bool isDrawnDisabled() const;

    juce::Font font;
    juce::Colour fillOff{juce::Colours::transparentBlack}, fillOn{juce::Colours::transparentBlack};
    juce::Colour outlineOff{Palette::chipOutlineOff}, outlineOn{Palette::chipAccentOn};
    juce::Colour textOff{Palette::chipTextOff}, textOn{Palette::chipAccentOn};
    juce::Justification textJustification{juce::Justification::centredLeft};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Item)
};
