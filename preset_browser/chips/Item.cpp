/*
 * Draws a toggle chip by hand: a rounded rectangle filled, outlined and lettered in the on or off
 * colours. Keyboard focus raises the fill's saturation by 1.3 (capped at 1) and otherwise lowers
 * it by 0.9, and a disabled chip halves the fill's alpha. The font is the regular face scaled by
 * the design constant, and getRequiredWidth measures the label in that same font, so layouts can
 * size chips before any painting.
 */
#include "preset_browser/chips/Item.h"

#include "ui_kit/fonts/Typefaces.h"

namespace
{
constexpr float kDesignHeight = 14.4f; // the chips' text height before scaling
constexpr float kCornerSize = 2.0f;
} // namespace

Item::Item (const juce::String& chipText, const juce::String& tooltip)
    : juce::TextButton (chipText, tooltip),
      font (getMyriadRegularTypeface().withTypefaceStyle ("Regular").withHeight (kDesignHeight *
                                                                                 kDesignPointsToFontHeight))
{
    setClickingTogglesState (true);
}

int Item::getRequiredWidth() const
{
    return (int)std::ceil (font.getStringWidthFloat (getButtonText())) + 8;
}

void Item::setFontHeight (float h)
{
    font.setHeight (h * kDesignPointsToFontHeight);
    repaint();
}

bool Item::isDrawnDisabled() const
{
    // A chip counts as disabled when it or its direct parent is disabled, so disabling a group's
    // component greys all of its chips.
    return !isEnabled() || (getParentComponent() != nullptr && !getParentComponent()->isEnabled());
}

void Item::paintButton (juce::Graphics& g, bool, bool)
{
    const bool on = getToggleState();
    const auto area = juce::Rectangle<float> (0.5f, 0.5f, juce::jmax (0.0f, (float)getWidth() - 1.0f),
                                              juce::jmax (0.0f, (float)getHeight() - 1.0f));

    // A focused chip looks a little more saturated, a disabled one faded.
    auto fill = on ? fillOn : fillOff;
    fill = fill.withSaturation (
        juce::jmin (1.0f, fill.getSaturation() * (hasKeyboardFocus (true) ? 1.3f : 0.9f)));
    if (isDrawnDisabled())
        fill = fill.withMultipliedAlpha (0.5f);

    g.setColour (fill);
    g.fillRoundedRectangle (area, kCornerSize);
    g.setColour (on ? outlineOn : outlineOff);
    g.drawRoundedRectangle (area, kCornerSize, 1.0f);

    auto textColour = on ? textOn : textOff;
    if (!on && isDrawnDisabled())
        textColour = textColour.withMultipliedAlpha (0.5f);

    // Vertical padding is 30% of the height capped at 4, so a 20-pixel chip gives 6, capped to 4.
    // Horizontal padding is 60% of the font height, also capped at 4.
    const auto y = juce::jmin (4, juce::roundToInt ((float)getHeight() * 0.3f));
    const auto x = juce::jmin (juce::roundToInt (font.getHeight() * 0.6f), 4);

    if (getWidth() - 2 * x > 0)
    {
        g.setColour (textColour);
        g.setFont (font);
        g.drawFittedText (getButtonText(), x, y, getWidth() - 2 * x, getHeight() - 2 * y, textJustification,
                          2);
    }
}
