/*
 * Draws toggle buttons as a square tick box at the left with fitted text after it, both sized from
 * the button height. drawToggleButton works out the sizes and calls drawTickBox, which fills the
 * box when ticked and outlines it in every state.
 */
#include "ui_kit/generic/KQToggleButtonLookAndFeel.h"

#include "ui_kit/fonts/Typefaces.h"
#include "ui_kit/lookandfeel/Palette.h"

namespace rui_components
{
KQToggleButtonLookAndFeel::KQToggleButtonLookAndFeel()
    : fontName ("Myriad"), font (getMyriadRegularTypeface())
{
}

void KQToggleButtonLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y,
                                             float w, float h, bool ticked, bool, bool, bool)
{
    const juce::Rectangle<float> box (x, y, w, h);

    if (ticked)
    {
        g.setColour (juce::Colour (Palette::toggleTickFill));
        g.fillRect (box);
    }

    g.setColour (component.findColour (juce::ToggleButton::tickDisabledColourId));
    g.drawRect (box, 1.0f);
}

void KQToggleButtonLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                                  bool shouldDrawButtonAsHighlighted,
                                                  bool shouldDrawButtonAsDown)
{
    // The font is three quarters of the height, capped at 15: a 16-high button gets size 12 and a
    // tick box 13.2 wide, placed 1.4 pixels down so it is centred.
    const auto fontSize = juce::jmin ((float)button.getHeight() * 0.75f, 15.0f);
    const auto tickWidth = fontSize * 1.1f;

    drawTickBox (g, button, 4.0f, ((float)button.getHeight() - tickWidth) * 0.5f, tickWidth, tickWidth,
                 button.getToggleState(), button.isEnabled(), shouldDrawButtonAsHighlighted,
                 shouldDrawButtonAsDown);

    g.setColour (button.findColour (juce::ToggleButton::textColourId));
    g.setFont (font.withHeight (fontSize));

    // Opacity is lowered after the tick box is drawn, so only the text is dimmed.
    if (!button.isEnabled())
        g.setOpacity (0.5f);

    g.drawFittedText (
        button.getButtonText(),
        button.getLocalBounds().withTrimmedLeft (juce::roundToInt (tickWidth) + 10).withTrimmedRight (2),
        juce::Justification::centredLeft, 10);
}
} // namespace rui_components
