#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look of the program's dialog and document windows: a grey title bar with rounded top
    corners, the title left-aligned in white with a thin separator before the buttons, and
    picture buttons (close, minimise, maximise) read from the resources folder. Holds no state;
    each owner of a dialog keeps one and gives it to the window. Message thread. */
class KQDialogWindowLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawCornerResizer (juce::Graphics& g, int w, int h, bool isMouseOver, bool isMouseDragging) override;
    void drawResizableFrame (juce::Graphics& g, int w, int h, const juce::BorderSize<int>& border) override;
    void fillResizableWindowBackground (juce::Graphics& g, int w, int h, const juce::BorderSize<int>& border,
                                        juce::ResizableWindow& window) override;
    void drawResizableWindowBorder (juce::Graphics& g, int w, int h, const juce::BorderSize<int>& border,
                                    juce::ResizableWindow& window) override;

    void drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                     int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                     bool drawTitleTextOnLeft) override;

    /** A new KQImageButton for the close (4), minimise (1) and maximise (2) types, owned by the
        caller; null for any other type. A picture that cannot be read leaves its image empty. */
    juce::Button* createDocumentWindowButton (int buttonType) override;

    /** 12 by 12 buttons at y = 10 from the right end of the title bar: close at x + w - 20,
        maximise 16 further left, minimise 12 left of that; an absent button leaves its place
        to the next one. */
    void positionDocumentWindowButtons (juce::DocumentWindow& window, int titleBarX, int titleBarY,
                                        int titleBarW, int titleBarH, juce::Button* minimiseButton,
                                        juce::Button* maximiseButton, juce::Button* closeButton,
                                        bool positionTitleBarButtonsOnLeft) override;
};
