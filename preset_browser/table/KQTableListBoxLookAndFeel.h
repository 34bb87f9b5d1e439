#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The preset table's header look: each column's name in bold on the header background, a
    highlight under the mouse, and a small triangle at the right of the sorted column (pointing up
    when sorted forwards). Message thread. */
class KQTableListBoxLookAndFeel : public juce::LookAndFeel_V4
{
public:
    KQTableListBoxLookAndFeel();

    void drawTableHeaderColumn (juce::Graphics& g, juce::TableHeaderComponent& header,
                                const juce::String& columnName, int columnId, int width, int height,
                                bool isMouseOver, bool isMouseDown, int columnFlags) override;

private:
    juce::Font headerFont;
};
