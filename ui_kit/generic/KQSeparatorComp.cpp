/*
 * Fills its whole bounds with the separator colour, so its size sets the line's thickness.
 */
#include "ui_kit/generic/KQSeparatorComp.h"

#include "ui_kit/lookandfeel/Palette.h"

namespace rui_components
{
void KQSeparatorComp::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (Palette::separator));
}
} // namespace rui_components
