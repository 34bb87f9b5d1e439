#include "ui_kit/lookandfeel/KQDefaultLookAndFeel.h"

#include "ui_kit/fonts/Typefaces.h"
#include "ui_kit/lookandfeel/ComboBoxDrawing.h"

namespace
{
constexpr float kMaxFontHeight = 14.0f;
const juce::Colour kBoxBackground{0xff242424};
} // namespace

KQDefaultLookAndFeel::KQDefaultLookAndFeel() : font (getMyriadRegularTypeface())
{
    setColour (juce::ComboBox::backgroundColourId, kBoxBackground);
    setColour (juce::TextEditor::highlightColourId, juce::Colour (0xff464646));
    setColour (juce::ListBox::backgroundColourId, kBoxBackground);
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff000000));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff17181b));
}

juce::Font KQDefaultLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    font.setHeight (juce::jmin ((float)buttonHeight * 0.6f, kMaxFontHeight));
    return font;
}

juce::Font KQDefaultLookAndFeel::getPopupMenuFont()
{
    return getMyriadRegularTypeface().withHeight (16.0f);
}

void KQDefaultLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                         juce::ComboBox& box)
{
    // The fixed grey, not the box's own background colour: the settings page's boxes all match.
    ComboBoxDrawing::drawBody (g, width, height, box, kBoxBackground);
}

juce::Font KQDefaultLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    font.setHeight (juce::jmin ((float)box.getHeight() * 0.75f, kMaxFontHeight));
    return font;
}

juce::Font KQDefaultLookAndFeel::getLabelFont (juce::Label& label)
{
    font.setHeight (juce::jmin ((float)label.getHeight() * 0.75f, kMaxFontHeight));
    return font;
}

void KQDefaultLookAndFeel::drawTableHeaderColumn (juce::Graphics& g, juce::TableHeaderComponent& header,
                                                  const juce::String& columnName, int, int width, int height,
                                                  bool isMouseOver, bool isMouseDown, int columnFlags)
{
    const auto highlight = header.findColour (juce::TableHeaderComponent::highlightColourId);

    if (isMouseDown)
        g.fillAll (highlight);
    else if (isMouseOver)
        g.fillAll (highlight.withMultipliedAlpha (0.625f));

    juce::Rectangle<int> area (width, height);
    area.reduce (4, 0);

    const auto sortedFlags =
        juce::TableHeaderComponent::sortedForwards | juce::TableHeaderComponent::sortedBackwards;
    if ((columnFlags & sortedFlags) != 0)
    {
        const bool forwards = (columnFlags & juce::TableHeaderComponent::sortedForwards) != 0;
        juce::Path sortArrow;
        sortArrow.addTriangle (0.0f, 0.0f, 0.5f, forwards ? -0.8f : 0.8f, 1.0f, 0.0f);
        g.setColour (juce::Colour (0x99000000));
        const auto arrowArea = area.removeFromRight (height / 2).reduced (2).toFloat();
        g.fillPath (sortArrow, sortArrow.getTransformToScaleToFit (arrowArea, true));
    }

    g.setColour (header.findColour (juce::TableHeaderComponent::textColourId));
    g.setFont (getMyriadBoldTypeface().withHeight ((float)height * 0.5f));
    g.drawFittedText (columnName, area, juce::Justification::centredLeft, 1);
}
