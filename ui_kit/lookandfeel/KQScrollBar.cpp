/*
 * Draws each scroll bar as its thumb alone: a rounded rectangle inset by one pixel in a faint grey
 * at quarter alpha, made brighter when isMouseOver is set; the track is not painted.
 */
#include "ui_kit/lookandfeel/KQScrollBar.h"

#include "ui_kit/lookandfeel/Palette.h"

void KQScrollBar::drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int x, int y, int width, int height,
                                 bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                                 bool isMouseOver, bool)
{
    // The thumb runs along y when vertical and along x otherwise.
    const auto thumb = (isScrollbarVertical ? juce::Rectangle<int> (x, thumbStartPosition, width, thumbSize)
                                            : juce::Rectangle<int> (thumbStartPosition, y, thumbSize, height))
                           .reduced (1);

    auto colour = juce::Colour (Palette::scrollBarThumb).withAlpha (0.25f);
    if (isMouseOver)
        colour = colour.brighter (0.25f);

    g.setColour (colour);
    g.fillRoundedRectangle (thumb.toFloat(), 4.0f);
}
