/*
 * Paints the shared combo-box body: a rounded fill in the caller's colour, then a small downward
 * arrow whose alpha follows whether the box is enabled.
 */
#include "ui_kit/lookandfeel/ComboBoxDrawing.h"

namespace ComboBoxDrawing
{
void drawBody (juce::Graphics& g, int width, int height, juce::ComboBox& box, juce::Colour fill)
{
    const auto cornerSize =
        box.findParentComponentOfClass<juce::ChoicePropertyComponent>() != nullptr ? 0.0f : 1.0f;
    g.setColour (fill);
    g.fillRoundedRectangle (juce::Rectangle<int> (width, height).toFloat(), cornerSize);

    // A 7 x 5 triangle whose right edge sits 7 pixels in from the box's right.
    const auto top = (float)(height - 5) / 2.0f;
    const auto right = (float)width;
    juce::Path arrow;
    // The tip is at the bottom centre; a height of 25 gives top 10, so the arrow spans y 10 to 15.
    arrow.addTriangle (right - 14.0f, top, right - 7.0f, top, right - 10.5f, top + 5.0f);

    g.setColour (box.findColour (juce::ComboBox::arrowColourId).withAlpha (box.isEnabled() ? 0.9f : 0.2f));
    g.fillPath (arrow);
}
} // namespace ComboBoxDrawing
