/*
 * Draws the standalone window's decoration: a frame and title bar in the title-bar colour with the
 * window name centred, and picture buttons for close, minimise and maximise read from the
 * title-bar image folder. The window background and border hooks are left empty.
 * positionDocumentWindowButtons lays the buttons in a row from one end of the title bar through
 * placeInRow.
 */
#include "standalone/KQStandaloneWindowLookAndFeel.h"

#include "ui_kit/controls/ResourcePictures.h"
#include "ui_kit/fonts/Typefaces.h"
#include "ui_kit/widgets/KQImageButton.h"

namespace
{
juce::Image readTitleBarPicture (const char* name)
{
    // ImageCache keeps images it has loaded, so later calls for the same name reuse them; a file
    // that cannot be read gives an invalid image.
    return juce::ImageCache::getFromFile (
        ResourcePictures::resolve (juce::String ("Images/TitleBar/") + name));
}

/** Places the buttons that exist one after another from `x`, `step` pixels apart. */
void placeInRow (std::initializer_list<juce::Button*> buttons, int x, int step)
{
    using LookAndFeel = KQStandaloneWindowLookAndFeel;
    for (auto* button : buttons)
    {
        // A window without one of the buttons passes null here; x is not advanced, so the next
        // button takes the empty slot.
        if (button == nullptr)
            continue;
        button->setBounds (x, LookAndFeel::kButtonY, LookAndFeel::kButtonWidth, LookAndFeel::kButtonHeight);
        // A negative step lays the row leftwards, as used for buttons on the right.
        x += step;
    }
}
} // namespace

void KQStandaloneWindowLookAndFeel::drawResizableFrame (juce::Graphics& g, int w, int h,
                                                        const juce::BorderSize<int>&)
{
    // The frame has the title bar's colour, so the two read as one border.
    g.setColour (juce::Colour (kTitleBarArgb));
    g.drawRect (0, 0, w, h, kFrameThickness);
}

// Left empty so that the window paints no background or border under the frame and content.
void KQStandaloneWindowLookAndFeel::fillResizableWindowBackground (juce::Graphics&, int, int,
                                                                   const juce::BorderSize<int>&,
                                                                   juce::ResizableWindow&)
{
}

void KQStandaloneWindowLookAndFeel::drawResizableWindowBorder (juce::Graphics&, int, int,
                                                               const juce::BorderSize<int>&,
                                                               juce::ResizableWindow&)
{
}

void KQStandaloneWindowLookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow& window,
                                                                juce::Graphics& g, int w, int h, int, int,
                                                                const juce::Image*, bool)
{
    // A title bar of zero width or height has nothing to draw.
    if (w * h == 0)
        return;

    g.fillAll (juce::Colour (kTitleBarArgb));

    auto font = getMyriadRegularTypeface();
    font.setHeight (kTitleFontHeight);
    g.setFont (font);
    g.setColour (juce::Colour (kTitleTextArgb));
    // The last argument puts an ellipsis on a name too wide for the bar.
    g.drawText (window.getName(), 0, 0, w, h, juce::Justification::centred, true);
}

juce::Button* KQStandaloneWindowLookAndFeel::createDocumentWindowButton (int buttonType)
{
    const char* normalName = nullptr;
    const char* hoverName = nullptr;
    switch (buttonType)
    {
        case juce::DocumentWindow::closeButton:
            normalName = "win-close-default.png";
            hoverName = "win-close-hover.png";
            break;
        case juce::DocumentWindow::minimiseButton:
            normalName = "win-minimize-default.png";
            hoverName = "win-minimize-hover.png";
            break;
        case juce::DocumentWindow::maximiseButton:
            normalName = "win-maximize-default.png";
            hoverName = "win-maximize-hover.png";
            break;
        default:
            // Other button types get no button.
            return nullptr;
    }

    const auto hover = readTitleBarPicture (hoverName);
    auto* button = new KQImageButton();
    // The pressed state shows the hover picture.
    button->setButtonImages (readTitleBarPicture (normalName), hover, hover.createCopy());
    return button;
}

void KQStandaloneWindowLookAndFeel::positionDocumentWindowButtons (
    juce::DocumentWindow&, int titleBarX, int, int titleBarW, int, juce::Button* minimiseButton,
    juce::Button* maximiseButton, juce::Button* closeButton, bool positionTitleBarButtonsOnLeft)
{
    // On the right with a bar at x 0 and width 800, close sits at 800 − kButtonWidth, maximise at
    // 800 − 2 × kButtonWidth, minimise at 800 − 3 × kButtonWidth.
    if (positionTitleBarButtonsOnLeft)
        placeInRow ({closeButton, minimiseButton, maximiseButton}, titleBarX, kButtonWidth);
    else
        placeInRow ({closeButton, maximiseButton, minimiseButton}, titleBarX + titleBarW - kButtonWidth,
                    -kButtonWidth);
}
