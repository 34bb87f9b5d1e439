#include "ui_kit/tooltipwindow/KQTooltipWindowLookAndFeel.h"

#include "ui_kit/fonts/Typefaces.h"
#include "ui_kit/lookandfeel/Palette.h"

namespace
{
constexpr float kTooltipCornerRadius = 5.0f;
constexpr float kOutlineThickness = 1.0f;
constexpr float kTextHeight = 13.0f;
constexpr float kMaxLineWidth = 400.0f;
} // namespace

namespace KQPluginCore
{
KQTooltipWindowLookAndFeel::KQTooltipWindowLookAndFeel() : font (getMyriadBoldTypeface()) {}

void KQTooltipWindowLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width,
                                              int height)
{
    g.setColour (juce::Colour (Palette::tooltipFill));
    g.fillRoundedRectangle (0.0f, 0.0f, (float)width, (float)height, kTooltipCornerRadius);

    // Half a pixel in, so the 1-pixel outline falls on whole pixels.
    g.setColour (juce::Colour (Palette::tooltipOutline));
    g.drawRoundedRectangle (0.5f, 0.5f, (float)juce::jmax (0, width - 1), (float)juce::jmax (0, height - 1),
                            kTooltipCornerRadius, kOutlineThickness);

    // The typeface reports a bold style, so adding bold keeps it rather than looking the
    // family up among the installed fonts.
    auto textFont = font;
    textFont.setHeight (kTextHeight);
    textFont.setBold (true);

    juce::AttributedString layoutText;
    layoutText.setJustification (juce::Justification::centred);
    layoutText.append (text, textFont, juce::Colour (Palette::tooltipText));

    juce::TextLayout layout;
    layout.createLayoutWithBalancedLineLengths (layoutText, kMaxLineWidth);
    layout.draw (g, {0.0f, 0.0f, (float)width, (float)height});
}
} // namespace KQPluginCore
