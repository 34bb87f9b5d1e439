/*
 * Supplies the settings page's look: the constructor fixes the dark greys for combo boxes, list
 * boxes, text selection and popups, and the font overrides size text from each widget's height.
 * Popup menus get their own fresh font rather than the shared member. Table header columns draw
 * their own pressed and hover shade, an optional sort arrow and a bold title, taking colours from
 * the header itself.
 */
#include "ui_kit/lookandfeel/KQDefaultLookAndFeel.h"

#include "ui_kit/fonts/Typefaces.h"
#include "ui_kit/lookandfeel/ComboBoxDrawing.h"
#include "ui_kit/lookandfeel/Palette.h"

namespace
{
// Caps every height rule below, so text in tall widgets stops growing at 14.
constexpr float kMaxFontHeight = 14.0f;
} // namespace

KQDefaultLookAndFeel::KQDefaultLookAndFeel() : font (getMyriadRegularTypeface())
{
    setColour (juce::ComboBox::backgroundColourId, juce::Colour (Palette::defaultBoxBackground));
    setColour (juce::TextEditor::highlightColourId, juce::Colour (Palette::defaultTextHighlight));
    setColour (juce::ListBox::backgroundColourId, juce::Colour (Palette::defaultBoxBackground));
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (Palette::popupMenuBackground));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (Palette::popupMenuHighlight));
}

juce::Font KQDefaultLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // A 20-pixel button gives 12; from about 24 pixels up the cap of 14 applies.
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
    ComboBoxDrawing::drawBody (g, width, height, box, juce::Colour (Palette::defaultBoxBackground));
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

    // Pressed fills with the full highlight, hovered with 62.5 % of its alpha; otherwise nothing
    // is filled and the header's own background shows.
    if (isMouseDown)
        g.fillAll (highlight);
    else if (isMouseOver)
        g.fillAll (highlight.withMultipliedAlpha (0.625f));

    juce::Rectangle<int> area (width, height);
    // Pads 4 pixels left and right for the title and the sort arrow.
    area.reduce (4, 0);

    const auto sortedFlags =
        juce::TableHeaderComponent::sortedForwards | juce::TableHeaderComponent::sortedBackwards;
    if ((columnFlags & sortedFlags) != 0)
    {
        const bool forwards = (columnFlags & juce::TableHeaderComponent::sortedForwards) != 0;
        juce::Path sortArrow;
        // A unit triangle with its base on y = 0 and its tip at -0.8 (up) when sorted forwards or
        // +0.8 (down) backwards; the scale-to-fit transform below gives it its real size.
        sortArrow.addTriangle (0.0f, 0.0f, 0.5f, forwards ? -0.8f : 0.8f, 1.0f, 0.0f);
        g.setColour (juce::Colour (Palette::tableHeaderSortMark));
        // The arrow takes a slot half the header's height wide off the right, which also shrinks
        // the title's area; a 24-pixel header gives a 12 x 24 slot, reduced by 2 to 8 x 20.
        const auto arrowArea = area.removeFromRight (height / 2).reduced (2).toFloat();
        g.fillPath (sortArrow, sortArrow.getTransformToScaleToFit (arrowArea, true));
    }

    g.setColour (header.findColour (juce::TableHeaderComponent::textColourId));
    // Bold title at half the header's height, on one line, fitted into whatever the arrow left.
    g.setFont (getMyriadBoldTypeface().withHeight ((float)height * 0.5f));
    g.drawFittedText (columnName, area, juce::Justification::centredLeft, 1);
}
