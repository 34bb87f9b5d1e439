/*
 * Gives the LCD widgets their look. Fonts come from the pixel typeface, sized from each widget's
 * height. Buttons and combo boxes get flat frames, labels draw their own text and frame, and only
 * bar-style sliders paint anything. The constructor stores the popup and button text colours by
 * ID, where the drawing methods and the framework's default routines find them.
 */
#include "editor/lcd/LCDDisplayCompLookAndFeel.h"

#include "ui_kit/fonts/Typefaces.h"
#include "ui_kit/lookandfeel/ComboBoxDrawing.h"
#include "ui_kit/lookandfeel/Palette.h"

namespace
{
// Widget texts take 0.4 of the widget's height, in design points.
constexpr float kTextToWidgetHeight = 0.4f;
// The popup font has a fixed height and does not follow the widget's size.
constexpr float kPopupFontHeight = 10.0f;
constexpr float kPopupCornerSize = 2.0f;
} // namespace

LCDDisplayCompLookAndFeel::LCDDisplayCompLookAndFeel()
{
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (Palette::lcdPopupMenuBackground));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (Palette::lcdPopupMenuHighlight));
    setColour (juce::TextButton::textColourOnId, juce::Colour (Palette::lcdButtonTextOn));
    setColour (juce::TextButton::textColourOffId, juce::Colour (Palette::lcdButtonTextOff));
}

juce::Font LCDDisplayCompLookAndFeel::pixelFont (float height)
{
    return getPixelTypeface().withHeight (height);
}

juce::Font LCDDisplayCompLookAndFeel::pixelFontForHeight (int componentHeight)
{
    // Example: a 24-pixel widget asks for 24 * 0.4 = 9.6 design points, converted by
    // kDesignPointsToFontHeight.
    return pixelFont ((float)componentHeight * kTextToWidgetHeight * kDesignPointsToFontHeight);
}

juce::Font LCDDisplayCompLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return pixelFontForHeight (buttonHeight);
}

void LCDDisplayCompLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                      const juce::Colour&, bool, bool)
{
    // One colour serves both states: a solid fill while the button is toggled on, a 1-pixel
    // outline otherwise. The colour and highlight flags passed in are ignored.
    g.setColour (juce::Colour (Palette::lcdButtonFrame));
    if (button.getToggleState())
        g.fillRect (button.getLocalBounds());
    else
        g.drawRect (button.getLocalBounds(), 1);
}

juce::Font LCDDisplayCompLookAndFeel::getPopupMenuFont()
{
    return pixelFont (kPopupFontHeight);
}

void LCDDisplayCompLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
    g.setColour (juce::Colour (Palette::lcdPopupMenuOutline));
    // A 1-pixel rounded outline around the whole menu area.
    g.drawRoundedRectangle (juce::Rectangle<int> (width, height).toFloat(), kPopupCornerSize, 1.0f);
}

juce::Font LCDDisplayCompLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    return pixelFontForHeight (box.getHeight());
}

void LCDDisplayCompLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int,
                                              int, juce::ComboBox& box)
{
    // The body is drawn by the shared helper in the box's own background colour; the arrow-button
    // geometry passed in is not used.
    ComboBoxDrawing::drawBody (g, width, height, box, box.findColour (juce::ComboBox::backgroundColourId));
}

void LCDDisplayCompLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // Room at the right for the arrow.
    label.setBounds (1, 1, box.getWidth() - 10, box.getHeight() - 2);
    // The font is reset on every layout, so it follows a change of the box's height.
    label.setFont (getComboBoxFont (box));
}

void LCDDisplayCompLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    // Disabled labels draw their text and outline at half opacity.
    const auto alpha = label.isEnabled() ? 1.0f : 0.5f;
    // While the label is being edited, its text editor shows the text, so only the frame is drawn
    // here.
    if (!label.isBeingEdited())
    {
        const auto font = pixelFontForHeight (label.getHeight());
        const auto textArea = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());

        g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
        g.setFont (font);
        // Line count is the area's height divided by the font height, at least 1. Example: a
        // 24-high label with a 6-pixel border has a 12-high area; with a 9.6 font that gives 1
        // line.
        g.drawFittedText (label.getText(), textArea, juce::Justification::centredLeft,
                          juce::jmax (1, (int)((float)textArea.getHeight() / font.getHeight())),
                          label.getMinimumHorizontalScale());

        g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    }
    else if (label.isEnabled())
    {
        g.setColour (label.findColour (juce::Label::outlineColourId));
    }

    // The frame is drawn in whichever colour the branch above left set.
    g.drawRect (label.getLocalBounds());
}

void LCDDisplayCompLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                                  float sliderPos, float, float,
                                                  juce::Slider::SliderStyle style, juce::Slider& slider)
{
    g.setColour (slider.findColour (juce::Slider::trackColourId));

    // LinearBar fills from the left edge to the thumb position, inset half a pixel vertically;
    // styles other than the two bar styles draw nothing.
    if (style == juce::Slider::LinearBar)
        g.fillRect (
            juce::Rectangle<float> ((float)x, (float)y + 0.5f, sliderPos - (float)x, (float)height - 1.0f));
    else if (style == juce::Slider::LinearBarVertical)
        // From the value's position down to the bottom, as a level meter fills.
        g.fillRect (juce::Rectangle<float> ((float)x + 0.5f, sliderPos, (float)width - 1.0f,
                                            (float)(y + height) - sliderPos));
}
