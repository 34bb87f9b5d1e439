/*
 * Paints dialog windows in the program's palette. The background and border share a fill whose
 * lower corners are pushed off the window, and the frame is a thick rounded outline in the
 * title-bar colour. The title bar draws an optional icon, the window name and a separator before
 * the button area. The window buttons are image buttons read from title-bar pictures and laid out
 * from the right end of the title bar.
 */
#include "ui_kit/tooltipwindow/KQDialogWindowLookAndFeel.h"

#include "ui_kit/controls/ResourcePictures.h"
#include "ui_kit/fonts/Typefaces.h"
#include "ui_kit/lookandfeel/Palette.h"
#include "ui_kit/widgets/KQImageButton.h"

namespace
{
constexpr float kWindowCornerRadius = 10.0f;
constexpr float kFrameCornerRadius = 4.0f;
constexpr float kFrameThickness = 10.0f;
constexpr float kTitleFontHeight = 14.4f;
constexpr int kIconX = 8;
constexpr int kIconSize = 16;
constexpr int kTextXWithoutIcon = 16;
constexpr int kTextXWithIcon = 32;
// Room kept at the right end of the title bar for the buttons; the separator stands there.
constexpr int kButtonArea = 30;
constexpr int kSeparatorInset = 5;
constexpr float kInactiveIconOpacity = 0.6f;
constexpr int kButtonSize = 12;
constexpr int kButtonY = 10;

// The rounded rectangle is twice the window's height, so its lower corners fall outside the
// window and only the top corners show rounded.
void fillTopRoundedWindow (juce::Graphics& g, int w, int h, juce::uint32 argb)
{
    g.setColour (juce::Colour (argb));
    g.fillRoundedRectangle (0.0f, 0.0f, (float)w, 2.0f * (float)h, kWindowCornerRadius);
}

juce::Image readTitleBarPicture (const juce::String& relativePath)
{
    return ResourcePictures::read (ResourcePictures::resolve (relativePath));
}
} // namespace

void KQDialogWindowLookAndFeel::drawCornerResizer (juce::Graphics& g, int w, int h, bool, bool)
{
    const auto width = (float)w;
    const auto height = (float)h;
    // The line width is 7.5% of the smaller side, so a 20 by 20 resizer draws 1.5-pixel lines.
    const auto thickness = juce::jmin (width, height) * 0.075f;

    // Counted in single precision: 0, 0.3 and 0.6; the fourth step lands just above 0.9.
    for (float i = 0.0f; i < 0.9f; i += 0.3f)
    {
        g.setColour (juce::Colour (Palette::dialogResizerLight));
        // Each step draws a light diagonal from the bottom edge to the right edge, ending one
        // pixel outside the area, and a dark one beside it offset by the line width. For i = 0.3
        // on a 20-pixel resizer the light line runs from (6, 21) to (21, 6).
        g.drawLine (width * i, height + 1.0f, width + 1.0f, height * i, thickness);
        g.setColour (juce::Colour (Palette::dialogResizerDark));
        g.drawLine (width * i + thickness, height + 1.0f, width + 1.0f, height * i + thickness, thickness);
    }
}

void KQDialogWindowLookAndFeel::drawResizableFrame (juce::Graphics& g, int w, int h,
                                                    const juce::BorderSize<int>&)
{
    g.setColour (juce::Colour (Palette::dialogTitleBar));
    // The 10-pixel stroke is centred on the window edge, so about half of it falls inside the
    // window.
    g.drawRoundedRectangle (0.0f, 0.0f, (float)w, (float)h, kFrameCornerRadius, kFrameThickness);
}

void KQDialogWindowLookAndFeel::fillResizableWindowBackground (juce::Graphics& g, int w, int h,
                                                               const juce::BorderSize<int>&,
                                                               juce::ResizableWindow&)
{
    fillTopRoundedWindow (g, w, h, Palette::dialogWindowBackground);
}

void KQDialogWindowLookAndFeel::drawResizableWindowBorder (juce::Graphics& g, int w, int h,
                                                           const juce::BorderSize<int>&,
                                                           juce::ResizableWindow&)
{
    fillTopRoundedWindow (g, w, h, Palette::dialogTitleBar);
}

void KQDialogWindowLookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g,
                                                            int w, int h, int, int, const juce::Image* icon,
                                                            bool)
{
    if (w * h == 0)
        return;

    fillTopRoundedWindow (g, w, h, Palette::dialogTitleBar);

    auto font = getMyriadRegularTypeface();
    font.setHeight (kTitleFontHeight);
    g.setFont (font);

    int textX = kTextXWithoutIcon;
    if (icon != nullptr)
    {
        g.setOpacity (window.isActiveWindow() ? 1.0f : kInactiveIconOpacity);
        // The 16-pixel icon is centred vertically: in a 30-pixel title bar it sits at y 7, and the
        // text then starts at x 32 instead of 16.
        g.drawImageWithin (*icon, kIconX, (h - kIconSize) / 2, kIconSize, kIconSize,
                           juce::RectanglePlacement::centred, false);
        textX = kTextXWithIcon;
    }

    g.setColour (juce::Colour (Palette::dialogTitleText));
    // The name may not run into the 30-pixel button area. With an icon, a 400-pixel bar gives the
    // text 400 - 32 - 30 = 338 pixels, and longer names are shortened with an ellipsis.
    g.drawText (window.getName(), textX, 0, w - textX - kButtonArea, h, juce::Justification::centredLeft,
                true);

    g.setColour (juce::Colour (Palette::dialogTitleSeparator));
    // The separator runs from 5 pixels below the top to 5 pixels above the bottom, and it is
    // skipped when the bar is 10 pixels high or less.
    if (h - kSeparatorInset > kSeparatorInset)
        g.drawVerticalLine (w - kButtonArea, (float)kSeparatorInset, (float)(h - kSeparatorInset));
}

juce::Button* KQDialogWindowLookAndFeel::createDocumentWindowButton (int buttonType)
{
    juce::String normalPath, overPath;
    switch (buttonType)
    {
        case juce::DocumentWindow::closeButton:
            normalPath = "Images/TitleBar/New/close_icon.png";
            overPath = "Images/TitleBar/New/close_hover_icon.png";
            break;
        case juce::DocumentWindow::minimiseButton:
            normalPath = "Images/TitleBar/win-minimize-default.png";
            overPath = "Images/TitleBar/win-minimize-hover.png";
            break;
        case juce::DocumentWindow::maximiseButton:
            normalPath = "Images/TitleBar/win-maximize-default.png";
            overPath = "Images/TitleBar/win-maximize-hover.png";
            break;
        default:
            // Any other button type gets no button.
            return nullptr;
    }

    const auto over = readTitleBarPicture (overPath);
    auto* button = new KQImageButton ("");
    // The hover picture serves for both the over and the down state, the down state as a separate
    // copy.
    button->setButtonImages (readTitleBarPicture (normalPath), over, over.createCopy());
    return button;
}

void KQDialogWindowLookAndFeel::positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int,
                                                               int titleBarW, int,
                                                               juce::Button* minimiseButton,
                                                               juce::Button* maximiseButton,
                                                               juce::Button* closeButton, bool)
{
    // From the right end: the close button sits 4 pixels further right than the slot it takes.
    constexpr int kFirstSlot = 24;
    constexpr int kCloseShift = 4;
    constexpr int kSlotAfterClose = 36;

    // Example with a title bar at x 0 that is 400 wide: close at 380, maximise at 364, minimise at
    // 352. Without a close button, maximise starts at 376 and minimise at 364.
    int next = titleBarX + titleBarW - kFirstSlot;
    if (closeButton != nullptr)
    {
        closeButton->setBounds (next + kCloseShift, kButtonY, kButtonSize, kButtonSize);
        // After the close button the next slot is set again from the right end, not stepped down
        // from the close button's slot.
        next = titleBarX + titleBarW - kSlotAfterClose;
    }
    if (maximiseButton != nullptr)
    {
        maximiseButton->setBounds (next, kButtonY, kButtonSize, kButtonSize);
        next -= kButtonSize;
    }
    if (minimiseButton != nullptr)
        minimiseButton->setBounds (next, kButtonY, kButtonSize, kButtonSize);
}
