/*
 * Draws a removable search-term chip: the term followed by "   X", on a fixed palette fill and
 * outline, in the same padded, up-to-two-line fitted layout as the toggle chips. getRequiredWidth
 * measures that same extended text in the chip font, so the width covers the cross. No text colour
 * is set, so the text takes the outline colour, which is the last one set before drawing.
 */
#include "preset_browser/chips/SearchItem.h"

#include "ui_kit/fonts/Typefaces.h"
#include "ui_kit/lookandfeel/Palette.h"

SearchItem::SearchItem (const juce::String& term, const juce::String& tooltip)
    : juce::TextButton (term, tooltip),
      font (getMyriadRegularTypeface().withTypefaceStyle ("Regular").withHeight (14.4f *
                                                                                 kDesignPointsToFontHeight))
{
    setClickingTogglesState (true);
}

int SearchItem::getRequiredWidth() const
{
    return (int)std::ceil (font.getStringWidthFloat (getShownText())) + 4;
}

void SearchItem::setFontHeight (float h)
{
    font.setHeight (h * kDesignPointsToFontHeight);
    repaint();
}

void SearchItem::paintButton (juce::Graphics& g, bool, bool)
{
    const auto area = juce::Rectangle<float> (0.5f, 0.5f, juce::jmax (0.0f, (float)getWidth() - 1.0f),
                                              juce::jmax (0.0f, (float)getHeight() - 1.0f));
    g.setColour (juce::Colour (Palette::searchChipFill));
    g.fillRoundedRectangle (area, 2.0f);
    g.setColour (juce::Colour (Palette::searchChipOutline));
    g.drawRoundedRectangle (area, 2.0f, 1.0f);

    const auto y = juce::jmin (4, juce::roundToInt ((float)getHeight() * 0.3f));
    const auto x = juce::jmin (juce::roundToInt (font.getHeight() * 0.6f), 4);

    // Text is drawn only when some width remains after the side padding, so a very narrow chip
    // shows just its box.
    if (getWidth() - 2 * x > 0)
    {
        g.setFont (font);
        g.drawFittedText (getShownText(), x, y, getWidth() - 2 * x, getHeight() - 2 * y,
                          juce::Justification::centredLeft, 2);
    }
}
