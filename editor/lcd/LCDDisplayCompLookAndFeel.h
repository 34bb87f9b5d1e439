#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look of the LCD display: every text in the pixel face, white outlines and fills on the
    display's dark glass, blue popup menus. A page sets it as its own look-and-feel, so all its
    widgets inherit it; the envelope view holds one of its own. Message thread.
*/
class LCDDisplayCompLookAndFeel : public juce::LookAndFeel_V4
{
public:
    LCDDisplayCompLookAndFeel();

    /** The pixel face at `height`. */
    static juce::Font pixelFont (float height);
    /** The pixel face for a widget `componentHeight` pixels high (0.4 of it, in design points). */
    static juce::Font pixelFontForHeight (int componentHeight);

    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    /** A 1-pixel white frame, filled white while the button is on. */
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    juce::Font getPopupMenuFont() override;
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;

    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    /** Text always centred-left, whatever the label's own justification. */
    void drawLabel (juce::Graphics&, juce::Label&) override;

    /** Only the bar styles draw, in the track colour (transparent on the number boxes, so only
        their text shows). */
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                           juce::Slider&) override;
};
