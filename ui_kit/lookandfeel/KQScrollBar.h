#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look of the editor's scroll bars (a look-and-feel, not a component): only a faint rounded
    thumb, a little brighter under the mouse; the track shows the background. Message thread. */
class KQScrollBar : public juce::LookAndFeel_V4
{
public:
    KQScrollBar() = default;

    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height,
                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver,
                        bool isMouseDown) override;
};
