#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The kit's combo-box body, shared by its two combo-box looks: a flat rounded box without an
    outline and a filled arrow triangle at the right. Message thread. */
namespace ComboBoxDrawing
{
/** Fills (0, 0, width, height) with `fill` (square corners inside a choice property component,
    radius 1 elsewhere) and draws the arrow in the box's arrow colour at 0.9 alpha, 0.2 when the
    box is disabled. */
void drawBody (juce::Graphics& g, int width, int height, juce::ComboBox& box, juce::Colour fill);
} // namespace ComboBoxDrawing
