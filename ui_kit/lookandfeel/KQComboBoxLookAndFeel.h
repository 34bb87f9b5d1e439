#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace rui_components
{
/** The look of KQComboBox: the kit's flat combo body in the box's own background colour, the
    regular typeface, and a black popup with a dark highlight. Message thread. */
class KQComboBoxLookAndFeel : public juce::LookAndFeel_V4
{
public:
    KQComboBoxLookAndFeel();

    /** A regular font of height 16. */
    juce::Font getPopupMenuFont() override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    /** The member font at height min(box height x 0.75, 14). */
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    /** The text label fills the box but the arrow's 10 pixels, inset by 1. */
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

private:
    juce::Font font;
};
} // namespace rui_components
