/*
 * Draws the preset table's header cells, covering background, sort triangle and column name, in
 * one pass per column. The constructor prepares the bold header font and the scroll-thumb colour.
 */
#include "preset_browser/table/KQTableListBoxLookAndFeel.h"

#include "ui_kit/fonts/Typefaces.h"
#include "ui_kit/lookandfeel/Palette.h"

namespace
{
constexpr int kTextInset = 4;
} // namespace

KQTableListBoxLookAndFeel::KQTableListBoxLookAndFeel() : headerFont (getMyriadBoldTypeface())
{
    setColour (juce::ScrollBar::thumbColourId, juce::Colour (Palette::browserTableScrollThumb));
}

void KQTableListBoxLookAndFeel::drawTableHeaderColumn (juce::Graphics& g, juce::TableHeaderComponent& header,
                                                       const juce::String& columnName, int /*columnId*/,
                                                       int width, int height, bool isMouseOver,
                                                       bool isMouseDown, int columnFlags)
{
    const auto highlight = header.findColour (juce::TableHeaderComponent::highlightColourId);

    // A pressed header shows the full highlight colour, while a hovered one shows it at 62.5% of
    // its alpha.
    if (isMouseDown)
        g.fillAll (highlight);
    else if (isMouseOver)
        g.fillAll (highlight.withMultipliedAlpha (0.625f));

    // Insets the text area by 4 px on each side; a column 8 px wide or less gets an empty area
    // instead of a negative width. For example, width 100 gives x 4 and width 92.
    juce::Rectangle<int> area (kTextInset, 0, width > 2 * kTextInset ? width - 2 * kTextInset : 0, height);

    const auto forwards = (columnFlags & juce::TableHeaderComponent::sortedForwards) != 0;
    const auto backwards = (columnFlags & juce::TableHeaderComponent::sortedBackwards) != 0;

    if (forwards || backwards)
    {
        // The mark takes a strip at the right of the text area, half the header height wide, which
        // the text then never enters. For example, height 24 gives a 12-wide strip, reduced by 2
        // to 8 x 20.
        const auto strip =
            area.removeFromRight (juce::jmin (area.getWidth(), height / 2)).reduced (2).toFloat();
        juce::Path triangle;
        // The triangle is built in unit coordinates with its apex above (forwards) or below the
        // base, then scaled proportionally into the strip.
        triangle.addTriangle (0.0f, 0.0f, 0.5f, forwards ? -0.8f : 0.8f, 1.0f, 0.0f);
        g.setColour (juce::Colour (Palette::tableHeaderSortMark));
        g.fillPath (triangle, triangle.getTransformToScaleToFit (strip, true));
    }

    g.setColour (header.findColour (juce::TableHeaderComponent::textColourId));
    // The name is drawn bold at half the header height and fitted onto one line.
    g.setFont (headerFont.withHeight ((float)height * 0.5f).boldened());
    g.drawFittedText (columnName, area, juce::Justification::centredLeft, 1);
}
