#include "ui_kit/generic/KQSeparatorComp.h"

namespace rui_components
{
void KQSeparatorComp::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
}
} // namespace rui_components
