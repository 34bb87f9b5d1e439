#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace KQPluginCore
{
/** The tooltip box of the editor: a dark rounded box with a black outline and the text centred
    in white bold, lines balanced up to 400 pixels wide. The box's size and placement stay the
    framework's. Message thread. */
class KQTooltipWindowLookAndFeel : public juce::LookAndFeel_V4
{
public:
    KQTooltipWindowLookAndFeel();

    void drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height) override;

private:
    juce::Font font;
};
} // namespace KQPluginCore
