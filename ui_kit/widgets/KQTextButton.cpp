/*
 * Paints a toggle text button from its own fill, outline, text colour and icon for each toggle
 * state, without the look-and-feel's button drawing. The setters store a value and repaint.
 * paintButton reads all of them each time: it picks the on or off set by toggle state, then shades
 * the fill for focus, enablement, press and hover.
 */
#include "ui_kit/widgets/KQTextButton.h"

#include "ui_kit/fonts/Typefaces.h"
#include "ui_kit/lookandfeel/Palette.h"

namespace
{
constexpr int kIconGap = 10; // between an icon and the text
} // namespace

KQTextButton::KQTextButton (const juce::String& buttonName, const juce::String& toolTip)
    : juce::TextButton (buttonName, toolTip),
      font (getMyriadRegularTypeface().withTypefaceStyle ("Regular").withHeight (14.4f))
{
    setClickingTogglesState (true);
}

void KQTextButton::setColourType (int type)
{
    colourType = type;

    // Only types 1 and 2 have a preset, and the two differ only in the off fill.
    if (type == 1 || type == 2)
    {
        const auto none = juce::Colours::transparentBlack;
        setColours (type == 1 ? none : juce::Colour (Palette::textButtonFillOff),
                    juce::Colour (Palette::textButtonFillOn), none, none,
                    juce::Colour (Palette::textButtonTextOff), juce::Colour (Palette::textButtonTextOn));
    }
}

void KQTextButton::setColours (juce::Colour newFillOff, juce::Colour newFillOn, juce::Colour newOutlineOff,
                               juce::Colour newOutlineOn, juce::Colour newTextOff, juce::Colour newTextOn)
{
    fillOff = newFillOff;
    fillOn = newFillOn;
    outlineOff = newOutlineOff;
    outlineOn = newOutlineOn;
    textOff = newTextOff;
    textOn = newTextOn;
    repaint();
}

void KQTextButton::setIcons (const juce::Image& offIcon, const juce::Image& onIcon)
{
    iconOff = offIcon;
    iconOn = onIcon;
    repaint();
}

void KQTextButton::setTextJustification (juce::Justification justification)
{
    textJustification = justification.getFlags();
    repaint();
}

void KQTextButton::setFontHeight (float h)
{
    font.setHeight (h * kDesignPointsToFontHeight);
    repaint();
}

int KQTextButton::getWidthToFitText() const
{
    const auto textWidth = (int)std::ceil (font.getStringWidthFloat (getButtonText()));
    // Example: at the default height of 14.4, 14.4 x 0.6 rounds to 9 and is capped at 4, so a
    // 50-pixel text needs 50 + 8 + 10 = 68.
    return textWidth + 2 * juce::jmin (4, juce::roundToInt (font.getHeight() * 0.6f)) + 10;
}

void KQTextButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                                bool shouldDrawButtonAsDown)
{
    const bool toggledOn = getToggleState();
    const int width = getWidth();
    const int height = getHeight();

    // Keyboard focus raises saturation by 1.3, otherwise it is damped by 0.9; a disabled button
    // halves the alpha.
    auto fill = (toggledOn ? fillOn : fillOff)
                    .withMultipliedSaturation (hasKeyboardFocus (true) ? 1.3f : 0.9f)
                    .withMultipliedAlpha (isEnabled() ? 1.0f : 0.5f);
    // Down takes precedence over highlight, since both may be true while pressed.
    if (shouldDrawButtonAsDown)
        fill = fill.contrasting (0.2f);
    else if (shouldDrawButtonAsHighlighted)
        fill = fill.contrasting (0.05f);

    g.setColour (fill);
    g.fillRect (getLocalBounds());

    g.setColour (toggledOn ? outlineOn : outlineOff);
    g.drawRoundedRectangle (getLocalBounds().toFloat(), 0.0f, 1.0f);

    const auto& icon = toggledOn ? iconOn : iconOff;
    const int iconSpace = icon.isValid() ? icon.getWidth() + kIconGap : 0;

    g.setFont (font);
    const auto textColour = toggledOn ? textOn : textOff.withMultipliedAlpha (isEnabled() ? 1.0f : 0.5f);
    g.setColour (textColour);

    // Example: a 100 by 24 button with no icon and nothing connected gives yIndent = min(4, 7) =
    // 4, half = 12, fontH = 9, left = right = min(8, 9) = 8, so the text gets 84 pixels.
    const int yIndent = juce::jmin (4, juce::roundToInt ((float)height * 0.3f));
    const int half = juce::jmin (width, height) / 2;
    const int fontH = juce::roundToInt (font.getHeight() * 0.6f);
    const int left = iconSpace + juce::jmin (half / (isConnectedOnLeft() ? 4 : 2) + 2, fontH);
    const int right = juce::jmin (half / (isConnectedOnRight() ? 4 : 2) + 2, fontH);
    const int textWidth = width - left - right;

    // A narrow button or a wide icon can leave no width for text; then only the icon is drawn.
    if (textWidth > 0)
        g.drawFittedText (getButtonText(), left, yIndent, textWidth, height - yIndent * 2,
                          juce::Justification (textJustification), 2);

    if (icon.isValid())
    {
        // The icon takes the text colour's alpha, so it dims along with the text.
        g.setOpacity (textColour.getFloatAlpha());
        g.drawImageAt (icon, iconMargin, (int)((float)(height - icon.getHeight()) * 0.5f));
    }
}
