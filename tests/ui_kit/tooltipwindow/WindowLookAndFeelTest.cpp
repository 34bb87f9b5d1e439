/*
 * Renders the look-and-feel classes of the tooltip and dialog windows into images and checks
 * single pixels and text extents against the palette. Text is found by its bright pixels, and
 * drawTitleBar paints one title bar for a throwaway DocumentWindow. The tooltip test covers fill,
 * outline, rounded corners and centring. The dialog tests cover the title bar layout with its
 * separator and optional icon, borders rounded only at the top, and the corner resizer grips. They
 * also cover title bar buttons loaded as pictures from a resource folder and where those buttons
 * sit, measured from the bar's right end.
 */
#include "ui_kit/tooltipwindow/KQDialogWindowLookAndFeel.h"
#include "ui_kit/lookandfeel/Palette.h"
#include "ui_kit/tooltipwindow/KQTooltipWindowLookAndFeel.h"
#include "ui_kit/widgets/KQImageButton.h"

#include "tests/ui_kit/controls/ImageControlTestSupport.h"
#include "tests/ui_kit/lookandfeel/RenderProbe.h"

#include <gtest/gtest.h>

#include <memory>

using quorlin::test::hex;
using quorlin::test::isNear;
using quorlin::test::renderImage;

namespace
{
const juce::Colour kTitleBar (Palette::dialogTitleBar);
const juce::Colour kSeparator (Palette::dialogTitleSeparator);

// Text pixels: near white on the grey bar (the icon's colour is never near white).
bool isBright (juce::Colour c)
{
    // All three channels must exceed 150, so a pixel strong in only one channel, such as the pure
    // blue test icon, never counts as text.
    constexpr juce::uint8 kLevel = 150;
    return c.getRed() > kLevel && c.getGreen() > kLevel && c.getBlue() > kLevel;
}

/** The columns holding bright (text) pixels: first and last, or -1, -1 when none. */
std::pair<int, int> brightColumns (const juce::Image& image)
{
    // Scans column by column, so first ends as the leftmost column with any bright pixel and last
    // as the rightmost; an image without text keeps -1, -1.
    int first = -1, last = -1;
    for (int x = 0; x < image.getWidth(); ++x)
        for (int y = 0; y < image.getHeight(); ++y)
            if (isBright (image.getPixelAt (x, y)))
            {
                if (first < 0)
                    first = x;
                last = x;
            }
    return {first, last};
}

// The title space runs from x 0 across the full width, so any indent the tests measure comes from
// the look-and-feel itself.
juce::Image drawTitleBar (const juce::String& title, int width, int height, const juce::Image* icon = nullptr)
{
    KQDialogWindowLookAndFeel look;
    // No title bar buttons are requested (0) and the window is not added to the desktop; it only
    // exists to be passed to the drawing call.
    juce::DocumentWindow window (title, juce::Colours::black, 0, false);
    return renderImage (width, height,
                        [&] (juce::Graphics& g) {
                            look.drawDocumentWindowTitleBar (window, g, width, height, 0, width, icon, false);
                        });
}
} // namespace

TEST (KQTooltipWindowLookAndFeel, DrawsARoundedDarkBoxWithCentredWhiteText)
{
    KQPluginCore::KQTooltipWindowLookAndFeel look;
    // With an empty text only the box is drawn, so every pixel read below is fill, outline or
    // corner.
    const auto empty = renderImage (60, 20, [&] (juce::Graphics& g) { look.drawTooltip (g, {}, 60, 20); });

    const juce::Colour fill (Palette::tooltipFill);
    EXPECT_TRUE (isNear (fill, empty.getPixelAt (30, 10))) << hex (empty.getPixelAt (30, 10));
    EXPECT_TRUE (isNear (fill, empty.getPixelAt (1, 10)));
    // The midpoints of the four edges lie on the outline.
    for (const auto& edge : {juce::Point<int> (0, 10), {59, 10}, {30, 0}, {30, 19}})
        EXPECT_TRUE (isNear (juce::Colour (Palette::tooltipOutline), empty.getPixelAt (edge.x, edge.y)))
            << edge.toString() << " " << hex (empty.getPixelAt (edge.x, edge.y));
    EXPECT_LT (empty.getPixelAt (0, 0).getAlpha(), 64) << "corner radius 5";

    const auto tip =
        renderImage (120, 20, [&] (juce::Graphics& g) { look.drawTooltip (g, "-12.0 db", 120, 20); });
    const auto [first, last] = brightColumns (tip);
    ASSERT_GE (first, 0) << "the text is drawn in white";
    // Centring means the gap left of the text, first, matches the gap right of it, 119 - last,
    // within two pixels.
    EXPECT_NEAR (first, 119 - last, 2) << "centred: " << first << ".." << last;
}

TEST (KQDialogWindowLookAndFeel, TitleBarLeavesRoomForTheButtonsBehindASeparator)
{
    // A title too long for 300 pixels has to be cut short, which lets the test check where the cut
    // text ends.
    const auto bar = drawTitleBar ("Save New Preset with a name far too long for its title bar", 300, 30);

    EXPECT_LT (bar.getPixelAt (0, 0).getAlpha(), 64) << "rounded top corner";
    // The bottom row and rows 4 and 25 of column 270 show the bar colour, so the separator there
    // spans only rows 5 to 24.
    for (const auto& p : {juce::Point<int> (0, 29), {299, 29}, {150, 29}, {270, 4}, {270, 25}})
        EXPECT_TRUE (isNear (kTitleBar, bar.getPixelAt (p.x, p.y), 3)) << p.toString();
    for (int y = 5; y < 25; ++y)
        EXPECT_EQ (kSeparator, bar.getPixelAt (270, y)) << y;

    const auto [first, last] = brightColumns (bar);
    ASSERT_GE (first, 0);
    EXPECT_GE (first, 16);
    EXPECT_LE (first, 18) << "left-aligned at 16";
    EXPECT_LT (last, 270) << "the ellipsis ends before the separator";

    // At height 10 no row of column 270 takes the separator colour.
    const auto low = drawTitleBar ("Low", 300, 10);
    for (int y = 0; y < 10; ++y)
        EXPECT_NE (kSeparator, low.getPixelAt (270, y)) << "no separator at height 10, row " << y;
}

TEST (KQDialogWindowLookAndFeel, IconOfAnInactiveWindowIsDimmedAndMovesTheTitle)
{
    juce::Image icon (juce::Image::ARGB, 16, 16, true);
    icon.clear (icon.getBounds(), juce::Colours::blue);
    const auto bar = drawTitleBar ("Title", 300, 30, &icon);

    // At (8, 7, 16, 16) with opacity 0.6 over the title bar.
    const auto expected = kTitleBar.interpolatedWith (juce::Colours::blue, 0.6f);
    // (15, 15) lies inside the icon's square, which covers x 8 to 23 and y 7 to 22.
    EXPECT_TRUE (isNear (expected, bar.getPixelAt (15, 15), 3)) << hex (bar.getPixelAt (15, 15));
    // (15, 5) is above the icon, so the bar colour there shows the icon stays within its square.
    EXPECT_EQ (kTitleBar, bar.getPixelAt (15, 5));
    // With an icon the text starts at 32 or later, past the icon's right edge at 24, instead of at
    // 16.
    EXPECT_GE (brightColumns (bar).first, 32);
}

TEST (KQDialogWindowLookAndFeel, WindowBordersRoundOnlyTheTopCorners)
{
    KQDialogWindowLookAndFeel look;
    juce::DocumentWindow window ("w", juce::Colours::black, 0, false);
    const juce::BorderSize<int> border (4);

    const auto frame = renderImage (
        100, 50, [&] (juce::Graphics& g) { look.drawResizableWindowBorder (g, 100, 50, border, window); });
    const auto background = renderImage (
        100, 50,
        [&] (juce::Graphics& g) { look.fillResizableWindowBackground (g, 100, 50, border, window); });
    // Frame and background follow the same shape: corner (0, 0) mostly transparent, both lower
    // corners filled, and the centre exactly their colour, so the border call fills the whole area
    // with the title bar colour.
    for (const auto& [image, colour] :
         {std::pair (frame, kTitleBar),
          std::pair (background, juce::Colour (Palette::dialogWindowBackground))})
    {
        EXPECT_LT (image.getPixelAt (0, 0).getAlpha(), 64);
        EXPECT_TRUE (isNear (colour, image.getPixelAt (0, 49), 3));
        EXPECT_TRUE (isNear (colour, image.getPixelAt (99, 49), 3)) << "square lower corners";
        EXPECT_EQ (colour, image.getPixelAt (50, 25));
    }

    const auto resizable =
        renderImage (100, 50, [&] (juce::Graphics& g) { look.drawResizableFrame (g, 100, 50, border); });
    EXPECT_EQ (kTitleBar, resizable.getPixelAt (2, 25)) << "a 10 pixel line on the edge";
    // The resizable frame draws only near the edge; the centre stays transparent.
    EXPECT_EQ (juce::Colours::transparentBlack, resizable.getPixelAt (50, 25));
}

TEST (KQDialogWindowLookAndFeel, CornerResizerDrawsThreePairsOfGrips)
{
    KQDialogWindowLookAndFeel look;
    const auto grips =
        renderImage (40, 40, [&] (juce::Graphics& g) { look.drawCornerResizer (g, 40, 40, true, true); });

    // Thickness 3; along the bottom row the light grips cross at x + y = 41, 53 and 65, each
    // followed by its dark twin 3 pixels on. A fourth pair would start at x + y = 77.
    EXPECT_EQ (juce::Colour (Palette::dialogResizerLight), grips.getPixelAt (24, 39));
    EXPECT_EQ (juce::Colour (Palette::dialogResizerDark), grips.getPixelAt (28, 39));
    // (38, 39) has x + y = 77, where a fourth pair would begin, so transparency there shows there
    // are only three.
    EXPECT_EQ (juce::Colours::transparentBlack, grips.getPixelAt (38, 39));
    // (5, 5) is far from the lower right corner and stays empty.
    EXPECT_EQ (juce::Colours::transparentBlack, grips.getPixelAt (5, 5));
}

TEST (KQDialogWindowLookAndFeel, TitleBarButtonsArePicturesFromTheResourcesFolder)
{
    // A picture folder the test writes into, at the same relative paths the look-and-feel loads
    // its buttons from.
    quorlin::test::PictureFolder folder;
    struct Case
    {
        int type;
        juce::String normal;
        juce::String over;
    };
    const Case cases[] = {
        {juce::DocumentWindow::closeButton, "Images/TitleBar/New/close_icon.png",
         "Images/TitleBar/New/close_hover_icon.png"},
        {juce::DocumentWindow::minimiseButton, "Images/TitleBar/win-minimize-default.png",
         "Images/TitleBar/win-minimize-hover.png"},
        {juce::DocumentWindow::maximiseButton, "Images/TitleBar/win-maximize-default.png",
         "Images/TitleBar/win-maximize-hover.png"},
    };
    for (const auto& c : cases)
    {
        // Normal pictures are green and hover pictures yellow, so the source of each image shows
        // in a single pixel.
        folder.write (c.normal, 12, 12, juce::Colours::green);
        folder.write (c.over, 12, 12, juce::Colours::yellow);
    }

    KQDialogWindowLookAndFeel look;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.type);
        std::unique_ptr<juce::Button> made (look.createDocumentWindowButton (c.type));
        auto* button = dynamic_cast<KQImageButton*> (made.get());
        ASSERT_NE (nullptr, button);
        EXPECT_TRUE (button->getName().isEmpty());
        EXPECT_EQ (juce::Colours::green, button->getNormalImage().getPixelAt (5, 5));
        EXPECT_EQ (juce::Colours::yellow, button->getOverImage().getPixelAt (5, 5));
        // The down state shows the hover picture.
        EXPECT_EQ (juce::Colours::yellow, button->getDownImage().getPixelAt (5, 5));
        EXPECT_NE (button->getOverImage(), button->getDownImage()) << "the down image is a copy of its own";
    }

    // 0 and 3, the sum of the minimise and maximise flags, are not one of the three button types,
    // so no button is made.
    EXPECT_EQ (nullptr, std::unique_ptr<juce::Button> (look.createDocumentWindowButton (3)));
    EXPECT_EQ (nullptr, std::unique_ptr<juce::Button> (look.createDocumentWindowButton (0)));

    // With the close button's hover picture removed, its over image falls back to the normal one.
    folder.remove (cases[0].over);
    std::unique_ptr<juce::Button> close (look.createDocumentWindowButton (juce::DocumentWindow::closeButton));
    auto* button = dynamic_cast<KQImageButton*> (close.get());
    ASSERT_NE (nullptr, button);
    EXPECT_EQ (juce::Colours::green, button->getNormalImage().getPixelAt (5, 5));
    EXPECT_EQ (juce::Colours::green, button->getOverImage().getPixelAt (5, 5))
        << "without its own hover picture the button shows its normal one";
}

TEST (KQDialogWindowLookAndFeel, ButtonsLineUpFromTheRightEnd)
{
    struct Case
    {
        bool close, maximise, minimise;
        int closeX, maximiseX, minimiseX; // expected, relative to the title bar's right end
    };
    // With all three buttons close sits 20 from the right end, maximise 16 left of close and
    // minimise 12 left of maximise; the first button present moves right, so without close
    // maximise sits at -24.
    const Case cases[] = {
        {true, true, true, -20, -36, -48}, {true, false, false, -20, 0, 0}, {true, false, true, -20, 0, -36},
        {false, true, true, 0, -24, -36},  {false, false, true, 0, 0, -24},
    };

    KQDialogWindowLookAndFeel look;
    juce::DocumentWindow window ("w", juce::Colours::black, 0, false);
    // x 5 and width 300 put the right end at 305, so a close button is expected at (285, 10, 12,
    // 12); the 99s passed as y and height play no part in the expected bounds.
    constexpr int x = 5, w = 300;
    for (const auto& c : cases)
    {
        juce::TextButton close, maximise, minimise;
        // A null pointer leaves that TextButton untouched, which the check reads as empty bounds.
        look.positionDocumentWindowButtons (window, x, 99, w, 99, c.minimise ? &minimise : nullptr,
                                            c.maximise ? &maximise : nullptr, c.close ? &close : nullptr,
                                            true);
        const auto check = [&] (bool present, juce::Button& button, int expectedX, const char* what)
        {
            if (present)
                EXPECT_EQ (juce::Rectangle<int> (x + w + expectedX, 10, 12, 12), button.getBounds()) << what;
            else
                EXPECT_TRUE (button.getBounds().isEmpty()) << what;
        };
        check (c.close, close, c.closeX, "close");
        check (c.maximise, maximise, c.maximiseX, "maximise");
        check (c.minimise, minimise, c.minimiseX, "minimise");
    }
}
