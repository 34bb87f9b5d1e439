/*
 * Gives KQComboBox its look: the shared flat body in the box's own background colour, a font sized
 * from the box's height, and black popup menus. The member font is resized on every
 * getComboBoxFont call, and positionComboBoxText calls it too, so the text label always gets the
 * same height rule as the box.
 */
#include "ui_kit/lookandfeel/KQComboBoxLookAndFeel.h"

#include "ui_kit/fonts/Typefaces.h"
#include "ui_kit/lookandfeel/ComboBoxDrawing.h"
#include "ui_kit/lookandfeel/Palette.h"

namespace rui_components
{
KQComboBoxLookAndFeel::KQComboBoxLookAndFeel() : font (getMyriadRegularTypeface())
{
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (Palette::popupMenuBackground));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (Palette::popupMenuHighlight));
}

juce::Font KQComboBoxLookAndFeel::getPopupMenuFont()
{
    return getMyriadRegularTypeface().withHeight (16.0f);
}

void KQComboBoxLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                          juce::ComboBox& box)
{
    ComboBoxDrawing::drawBody (g, width, height, box, box.findColour (juce::ComboBox::backgroundColourId));
}

juce::Font KQComboBoxLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    // A 12-pixel box gives 9; from about 19 pixels up the cap of 14 applies.
    font.setHeight (juce::jmin ((float)box.getHeight() * 0.75f, 14.0f));
    return font;
}

void KQComboBoxLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (1, 1, box.getWidth() - 10, box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
}
} // namespace rui_components
