/*
 * Draws the macro panel's toggle buttons: a pill filling 90 % of the button, flat grey while off
 * and a dark top-to-bottom gradient while on, then a thin black outline on the full bounds. The
 * text repeats the framework's text-button insets so labels sit where the stock look would put
 * them, with only the colour and alpha changed by the toggle state.
 */
#include "ui_kit/lookandfeel/TextButtonLAF.h"

#include "ui_kit/lookandfeel/Palette.h"

namespace
{
constexpr float kCornerRadius = 3.0f;
constexpr double kFillProportion = 0.9; // the fill leaves a 5 % margin on each side
} // namespace

void TextButtonLAF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool,
                                          bool)
{
    const auto width = (float)button.getWidth();
    const auto height = (float)button.getHeight();

    if (button.getToggleState())
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (Palette::pillButtonFillOnTop), 0.0f,
                                                           juce::Colour (Palette::pillButtonFillOnBottom),
                                                           height));
    else
        g.setColour (juce::Colour (Palette::pillButtonFillOff));

    // A 100 x 30 button gets a 90 x 27 fill centred at (50, 15), leaving 5 by 1.5 pixels on each
    // side.
    const auto fillW = (float)(button.getWidth() * kFillProportion);
    const auto fillH = (float)(button.getHeight() * kFillProportion);
    g.fillRoundedRectangle (juce::Rectangle<float> (fillW, fillH).withCentre ({width * 0.5f, height * 0.5f}),
                            kCornerRadius);

    g.setColour (juce::Colour (Palette::pillButtonOutline));
    // The outline follows the full bounds, outside the inset fill.
    g.drawRoundedRectangle (juce::Rectangle<float> (width, height), kCornerRadius, 0.25f);
}

void TextButtonLAF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // The font comes from the inherited getTextButtonFont for the button's height.
    const auto font = getTextButtonFont (button, button.getHeight());
    g.setFont (font);

    const bool isOn = button.getToggleState();
    // Off buttons take the off text colour at half alpha, on buttons the on colour at full alpha.
    g.setColour (
        button.findColour (isOn ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId)
            .withMultipliedAlpha (isOn ? 1.0f : 0.5f));

    // The framework's text-button layout.
    const int yIndent = juce::jmin (4, button.proportionOfHeight (0.3f));
    const int cornerSize = juce::jmin (button.getHeight(), button.getWidth()) / 2;
    const int fontHeight = juce::roundToInt (font.getHeight() * 0.6f);
    // With cornerSize 15 and fontHeight 8 the indent is min(8, 2 + 15 / 2) = 8; a button joined on
    // this side divides the corner term by 4 instead.
    const int leftIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const int rightIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const int textWidth = button.getWidth() - leftIndent - rightIndent;

    // A button too narrow for both indents draws no text; otherwise the text may take up to two
    // lines.
    if (textWidth > 0)
        g.drawFittedText (button.getButtonText(), leftIndent, yIndent, textWidth,
                          button.getHeight() - yIndent * 2, juce::Justification::centred, 2);
}
