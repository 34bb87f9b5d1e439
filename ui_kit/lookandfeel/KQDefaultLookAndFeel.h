#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look of the standalone settings page: combo boxes, popup menus, labels, text buttons and
    table headers on the kit's regular typeface, in dark greys.

    The member font is the one shared by buttons, combo boxes and labels; each request sets its
    height and hands out a copy. Message thread.
*/
class KQDefaultLookAndFeel : public juce::LookAndFeel_V4
{
public:
    KQDefaultLookAndFeel();

    /** Height min(buttonHeight x 0.6, 14). */
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    /** A fresh regular font of height 16; the member font is left alone. */
    juce::Font getPopupMenuFont() override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    /** Height min(box height x 0.75, 14). */
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    /** Height min(label height x 0.75, 14). */
    juce::Font getLabelFont (juce::Label&) override;
    void drawTableHeaderColumn (juce::Graphics&, juce::TableHeaderComponent&, const juce::String& columnName,
                                int columnId, int width, int height, bool isMouseOver, bool isMouseDown,
                                int columnFlags) override;

private:
    juce::Font font;
};
