#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look of the program's main window: a flat dark title bar with the title centred in grey,
    picture buttons (minimise, maximise, close) 47 by 26 pixels from the resources folder, and a
    4-pixel frame in the title bar's colour. Everything inside the window that has no look of its
    own draws with the framework's defaults through it. Message thread. */
class KQStandaloneWindowLookAndFeel : public juce::LookAndFeel_V4
{
public:
    static constexpr juce::uint32 kTitleBarArgb = 0xff2e2e2e;
    static constexpr juce::uint32 kTitleTextArgb = 0xffa8a8a8;
    static constexpr float kTitleFontHeight = 18.0f;
    static constexpr int kButtonWidth = 47;
    static constexpr int kButtonHeight = 26;
    static constexpr int kButtonY = 6;
    static constexpr int kFrameThickness = 4;

    void drawResizableFrame (juce::Graphics& g, int w, int h, const juce::BorderSize<int>& border) override;
    /** Draws nothing: the content and the frame cover the window. */
    void fillResizableWindowBackground (juce::Graphics& g, int w, int h, const juce::BorderSize<int>& border,
                                        juce::ResizableWindow& window) override;
    /** Draws nothing. */
    void drawResizableWindowBorder (juce::Graphics& g, int w, int h, const juce::BorderSize<int>& border,
                                    juce::ResizableWindow& window) override;

    void drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                     int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                     bool drawTitleTextOnLeft) override;

    /** A new KQImageButton (owned by the caller) for the close, minimise and maximise types, its
        pictures read through the image cache from "Images/TitleBar" in the resources folder; the
        pressed picture is a copy of the hover picture. Null for any other type. */
    juce::Button* createDocumentWindowButton (int buttonType) override;

    /** Every button 47 by 26 at y = 6. On the right: close at the right end, then maximise and
        minimise to its left; on the left: close, minimise, maximise. A missing button leaves no
        gap. */
    void positionDocumentWindowButtons (juce::DocumentWindow& window, int titleBarX, int titleBarY,
                                        int titleBarW, int titleBarH, juce::Button* minimiseButton,
                                        juce::Button* maximiseButton, juce::Button* closeButton,
                                        bool positionTitleBarButtonsOnLeft) override;
};
