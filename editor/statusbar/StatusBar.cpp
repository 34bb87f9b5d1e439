/*
 * Lays out the editor's bottom status bar. Two labels share one font, height and text colour: the
 * version label is centred near the right edge and the help line is left-aligned. The setters
 * change the text without notifying listeners, and paint fills the background and draws the top
 * edge.
 */
#include "editor/statusbar/StatusBar.h"

#include "ui_kit/fonts/Typefaces.h"
#include "ui_kit/lookandfeel/Palette.h"

StatusBar::StatusBar() : labelFont (getMyriadRegularTypeface())
{
    for (auto* label : {&versionLabel, &helperLabel})
    {
        addAndMakeVisible (*label);
        label->setFont (labelFont);
        label->setFontHeight (kFontHeight);
        label->setColour (juce::Label::textColourId, juce::Colour (Palette::statusBarText));
    }
    versionLabel.setJustificationType (juce::Justification::centred);
    helperLabel.setJustificationType (juce::Justification::centredLeft);
}

void StatusBar::setVersionText (const juce::String& version)
{
    versionLabel.setText ("V " + version, juce::dontSendNotification);
}

void StatusBar::setHelperText (const juce::String& text)
{
    helperLabel.setText (text, juce::dontSendNotification);
}

void StatusBar::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    // Both labels scale with the width and stop 2 pixels short of the bottom; for w = 1000 the
    // version label spans x 930..990 and the help line spans x 10..490.
    versionLabel.setBounds ((int)((float)w * 0.93f), 0, (int)(w * 0.06), h - 2);
    helperLabel.setBounds (10, 0, (int)(w * 0.06 * 8), h - 2);
}

void StatusBar::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (Palette::statusBarBackground));
    g.setColour (juce::Colour (Palette::statusBarTopEdge));
    g.drawLine (0.0f, 0.0f, (float)getWidth(), 0.0f, 2.0f); // its lower half: a 1-pixel dark edge
}
