/*
 * Renders the look-and-feel classes straight into images and checks colours and fonts at chosen
 * pixels. It covers the default look's palette, fonts and combo box, table header columns, the
 * pill text button, the macro dial and the scroll bar. Each expected pixel position comes from the
 * sizes passed to the draw call, as the comments beside the checks trace. Parameterised cases pair
 * the inputs of one draw with what the result must show. hex prints a colour when a check fails,
 * and isNear compares colours within a tolerance.
 */
#include "tests/ui_kit/lookandfeel/RenderProbe.h"
#include "ui_kit/fonts/Typefaces.h"
#include "ui_kit/lookandfeel/KQDefaultLookAndFeel.h"
#include "ui_kit/lookandfeel/KQScrollBar.h"
#include "ui_kit/lookandfeel/MacroDialLAF.h"
#include "ui_kit/lookandfeel/Palette.h"
#include "ui_kit/lookandfeel/TextButtonLAF.h"

#include <gtest/gtest.h>

namespace
{
using quorlin::test::hex;
using quorlin::test::isNear;
using quorlin::test::renderImage;

// The background that every combo box and list box must take from the default look, whatever
// colour the box itself sets.
const juce::Colour kBoxGrey{Palette::defaultBoxBackground};

// A choice property with nothing to choose, only to be a parent of a combo box.
struct BareChoiceProperty : juce::ChoicePropertyComponent
{
    // Only its type matters here. A combo box anywhere inside one is drawn with square corners, as
    // the corner test below shows.
    BareChoiceProperty() : juce::ChoicePropertyComponent ("choice") {}
    void setIndex (int) override {}
    int getIndex() const override { return 0; }
};

juce::Image drawCombo (juce::ComboBox& box, int width, int height)
{
    // A fresh look for each call, so nothing from an earlier draw carries over. The box's red
    // background is set only to show that drawComboBox ignores it.
    KQDefaultLookAndFeel look;
    box.setColour (juce::ComboBox::arrowColourId, juce::Colours::white);
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colours::red); // must be ignored
    return renderImage (width, height,
                        [&] (juce::Graphics& g)
                        { look.drawComboBox (g, width, height, false, 0, 0, 0, 0, box); });
}

TEST (KQDefaultLookAndFeel, SetsItsColoursAndCapsFontsAt14)
{
    KQDefaultLookAndFeel look;
    EXPECT_EQ (look.findColour (juce::ComboBox::backgroundColourId), kBoxGrey);
    EXPECT_EQ (look.findColour (juce::ListBox::backgroundColourId), kBoxGrey);
    EXPECT_EQ (look.findColour (juce::TextEditor::highlightColourId),
               juce::Colour (Palette::defaultTextHighlight));
    EXPECT_EQ (look.findColour (juce::PopupMenu::backgroundColourId),
               juce::Colour (Palette::popupMenuBackground));
    EXPECT_EQ (look.findColour (juce::PopupMenu::highlightedBackgroundColourId),
               juce::Colour (Palette::popupMenuHighlight));

    juce::TextButton button;
    // The button font follows the button height at 0.6 of it, capped at 14: 20 gives 12, and 40
    // gives 14 instead of 24.
    EXPECT_FLOAT_EQ (look.getTextButtonFont (button, 40).getHeight(), 14.0f); // not 24
    EXPECT_FLOAT_EQ (look.getTextButtonFont (button, 20).getHeight(), 12.0f);

    juce::ComboBox box;
    box.setSize (100, 10);
    // The combo font is 0.75 of the box height: a 10-pixel box gives 7.5.
    EXPECT_FLOAT_EQ (look.getComboBoxFont (box).getHeight(), 7.5f);
    juce::Label label;
    label.setSize (100, 40);
    EXPECT_FLOAT_EQ (look.getLabelFont (label).getHeight(), 14.0f);
    // The label font and the popup-menu font both use the embedded regular face, compared by
    // pointer.
    EXPECT_EQ (look.getLabelFont (label).getTypefacePtr(), getMyriadRegularTypeface().getTypefacePtr());

    const auto menuFont = look.getPopupMenuFont();
    EXPECT_FLOAT_EQ (menuFont.getHeight(), 16.0f);
    EXPECT_EQ (menuFont.getTypefacePtr(), getMyriadRegularTypeface().getTypefacePtr());
}

TEST (KQDefaultLookAndFeel, ComboArrowSpansHalfPixelRowsOfATenPixelBox)
{
    juce::ComboBox box;
    box.setSize (40, 10);
    const auto image = drawCombo (box, 40, 10);
    const int arrowX = 29; // the arrow spans x 26..33 with its tip at 29.5

    EXPECT_EQ (image.getPixelAt (arrowX, 1), kBoxGrey) << "above the arrow's top edge (2.5)";
    EXPECT_EQ (image.getPixelAt (arrowX, 8), kBoxGrey) << "below the tip (7.5)";
    EXPECT_EQ (image.getPixelAt (10, 5), kBoxGrey) << "the box's own red background is not used";

    // Inside the arrow the colour blends 0.9 of white with 0.1 of the grey background. Rows 2 and
    // 7 are only partly covered by the edges at 2.5 and 7.5, so their red lands between the grey
    // and the full fill.
    const auto full = image.getPixelAt (arrowX, 4).getRed();
    const auto topRow = image.getPixelAt (arrowX, 2).getRed();
    EXPECT_NEAR (full, 0.9 * 255 + 0.1 * 0x24, 2.0) << "filled at alpha 0.9";
    EXPECT_GT (topRow, kBoxGrey.getRed() + 20) << "the top edge at 2.5 half-covers row 2";
    EXPECT_LT (topRow, full - 20);
    EXPECT_GT (image.getPixelAt (arrowX, 7).getRed(), kBoxGrey.getRed()) << "the tip reaches into row 7";

    box.setEnabled (false);
    // Disabled, the arrow drops to alpha 0.2, so the same pixel blends 0.2 of white with 0.8 of
    // the background.
    EXPECT_NEAR (drawCombo (box, 40, 10).getPixelAt (arrowX, 4).getRed(), 0.2 * 255 + 0.8 * 0x24, 2.0);
}

TEST (KQDefaultLookAndFeel, ComboCornersAreSquareOnlyInsideAChoiceProperty)
{
    juce::ComboBox loose;
    loose.setSize (40, 20);
    // A loose box has corners of radius 1, so pixel (0, 0) is not fully covered. The nested box
    // sits two levels inside the choice property, and its corner is square and fully grey.
    EXPECT_LT (drawCombo (loose, 40, 20).getPixelAt (0, 0).getAlpha(), 255)
        << "radius 1 leaves the corner open";

    BareChoiceProperty property;
    juce::Component middle;
    juce::ComboBox nested;
    property.addAndMakeVisible (middle);
    middle.addAndMakeVisible (nested);
    nested.setSize (40, 20);
    EXPECT_EQ (drawCombo (nested, 40, 20).getPixelAt (0, 0), kBoxGrey);
}

// One header draw: the hover and press state and the sort flags, whether corner (1, 1) is filled
// and at what alpha, and which of the two arrow probe pixels must be inked.
struct HeaderCase
{
    const char* label;
    bool isOver, isDown;
    int flags;
    bool fillExpected;
    float fillAlpha;
    bool wideBaseLow;
    bool wideBaseHigh;
};

class TableHeaderColumn : public ::testing::TestWithParam<HeaderCase>
{
};

TEST_P (TableHeaderColumn, HighlightsAndDrawsTheSortArrowAtTheRight)
{
    const auto& c = GetParam();
    KQDefaultLookAndFeel look;
    juce::TableHeaderComponent header;
    const juce::Colour highlight (0xff2060a0);
    header.setColour (juce::TableHeaderComponent::highlightColourId, highlight);
    header.setColour (juce::TableHeaderComponent::textColourId, juce::Colours::white);

    const auto image = renderImage (
        100, 20,
        [&] (juce::Graphics& g)
        { look.drawTableHeaderColumn (g, header, "Name", 1, 100, 20, c.isOver, c.isDown, c.flags); });

    const auto corner = image.getPixelAt (1, 1);
    if (c.fillExpected)
        EXPECT_TRUE (isNear (corner, highlight.withAlpha (c.fillAlpha))) << hex (corner);
    else
        EXPECT_EQ (corner.getAlpha(), 0);

    // Filled cases end here, because the arrow probes are checked only on a header without a fill.
    if (c.fillExpected)
        return;

    // Arrow area: the right 10 pixels of the text area (x 86..96), reduced by 2: (88, 2, 6, 16);
    // the triangle, 1 x 0.8 scaled to fit, is 6 x 4.8 centred at y 10 (7.6 to 12.4).
    const auto arrowPixel = [&] (int x, int y) { return image.getPixelAt (x, y).getAlpha() > 0x40; };
    EXPECT_EQ (arrowPixel (89, 11), c.wideBaseLow) << "forwards: apex up, base low";
    EXPECT_EQ (arrowPixel (89, 8), c.wideBaseHigh) << "backwards: apex down, base high";
    EXPECT_FALSE (arrowPixel (91, 5));
    EXPECT_FALSE (arrowPixel (91, 14));
}

// Pressed fills at full alpha, hover alone at 0.625, and no state leaves the corner clear. The
// sort direction decides which of the two probes is inked.
INSTANTIATE_TEST_SUITE_P (
    States, TableHeaderColumn,
    ::testing::Values (HeaderCase{"plain", false, false, 0, false, 0.0f, false, false},
                       HeaderCase{"down", true, true, 0, true, 1.0f, false, false},
                       HeaderCase{"over", true, false, 0, true, 0.625f, false, false},
                       HeaderCase{"forwards", false, false, juce::TableHeaderComponent::sortedForwards, false,
                                  0.0f, true, false},
                       HeaderCase{"backwards", false, false, juce::TableHeaderComponent::sortedBackwards,
                                  false, 0.0f, false, true}),
    [] (const ::testing::TestParamInfo<HeaderCase>& testCase) { return std::string (testCase.param.label); });

TEST (TextButtonLAF, FillsNinetyPercentGreyOffAndAGradientOn)
{
    TextButtonLAF look;
    juce::TextButton button ("b");
    button.setSize (100, 40);
    // The draw passes red and true for both highlight flags, and the fill must ignore all three.
    // Only the toggle state changes between the two renders.
    const auto background = [&]
    {
        return renderImage (100, 40,
                            [&] (juce::Graphics& g)
                            { look.drawButtonBackground (g, button, juce::Colours::red, true, true); });
    };

    const auto off = background();
    EXPECT_EQ (off.getPixelAt (50, 20), juce::Colour (Palette::pillButtonFillOff))
        << "state and colour arguments ignored";
    EXPECT_EQ (off.getPixelAt (3, 20).getAlpha(), 0) << "the fill starts 5 pixels in";
    EXPECT_EQ (off.getPixelAt (6, 20), juce::Colour (Palette::pillButtonFillOff));

    button.setToggleState (true, juce::dontSendNotification);
    const auto on = background();
    // Toggled on, the fill is a vertical gradient whose red rises from y 3 to y 36 and stays
    // between 0x42 and 0x50.
    const auto top = on.getPixelAt (50, 3).getRed();
    const auto bottom = on.getPixelAt (50, 36).getRed();
    EXPECT_GE (top, 0x42);
    EXPECT_LT (top, bottom);
    EXPECT_LE (bottom, 0x50);
}

// The text alpha expected for each pair of toggle and enabled states. Off gives about 128 and on
// gives 255, whether or not the button is enabled.
struct TextAlphaCase
{
    bool isOn, isEnabled;
    int maxAlpha;
};

class TextButtonLAFText : public ::testing::TestWithParam<TextAlphaCase>
{
};

TEST_P (TextButtonLAFText, DimsTheTextByToggleStateNotEnablement)
{
    TextButtonLAF look;
    juce::TextButton button ("HHHH");
    button.setSize (100, 40);
    button.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    button.setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    button.setToggleState (GetParam().isOn, juce::dontSendNotification);
    button.setEnabled (GetParam().isEnabled);

    const auto image =
        renderImage (100, 40, [&] (juce::Graphics& g) { look.drawButtonText (g, button, false, false); });
    // Both text colours are white on a clear image, so the strongest alpha found is the alpha the
    // text was drawn with.
    int maxAlpha = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x)
            maxAlpha = juce::jmax (maxAlpha, (int)image.getPixelAt (x, y).getAlpha());

    EXPECT_NEAR (maxAlpha, GetParam().maxAlpha, 1);
}

INSTANTIATE_TEST_SUITE_P (States, TextButtonLAFText,
                          ::testing::Values (TextAlphaCase{false, true, 128},
                                             TextAlphaCase{false, false, 128},
                                             TextAlphaCase{true, false, 255},
                                             TextAlphaCase{true, true, 255}));

// A fresh look and slider for each call. Only enablement varies, and it changes the body colour.
juce::Image drawDial (int size, bool isEnabled)
{
    MacroDialLAF look;
    juce::Slider slider;
    slider.setEnabled (isEnabled);
    // Start and end at -2.5 and 2.5 radians; half way points straight up.
    return renderImage (size, size,
                        [&] (juce::Graphics& g)
                        { look.drawRotarySlider (g, 0, 0, size, size, 0.5f, -2.5f, 2.5f, slider); });
}

TEST (MacroDialLAF, HundredPixelDialPlacesArcsBodyAndPointer)
{
    const juce::Colour orange (Palette::macroDialValue), track (Palette::macroDialTrack);

    for (const bool isEnabled : {true, false})
    {
        SCOPED_TRACE (isEnabled ? "enabled" : "disabled");
        const auto image = drawDial (100, isEnabled);

        // Arc radius 37.43 at angle -1.25 (value side) and +1.25 (track side).
        EXPECT_EQ (image.getPixelAt (14, 38), orange) << "value arc";
        EXPECT_EQ (image.getPixelAt (85, 38), track) << "track arc beyond the value";
        // Pointer straight up from 4.66 to 25.73 pixels off the centre, 3.5 wide.
        EXPECT_EQ (image.getPixelAt (49, 35), orange) << "pointer";
        // (50, 27) is 23 pixels above the centre (50, 50), inside the pointer's span from 4.66 to
        // 25.73. (50, 20) is 30 above the centre, past the pointer's end.
        EXPECT_EQ (image.getPixelAt (50, 27), orange);
        EXPECT_NE (image.getPixelAt (50, 20), orange)
            << "the pointer ends 25.73 (plus its round cap) off the centre";

        // Body radius 30.78: (65, 65) lies inside, (72, 72) outside.
        const auto body = image.getPixelAt (65, 65);
        // Enabled, the body has its own colour, with red strictly between 0x42 and 0x69. Disabled,
        // it takes the track colour.
        if (isEnabled)
            EXPECT_TRUE (body.getRed() > 0x42 && body.getRed() < 0x69) << hex (body);
        else
            EXPECT_EQ (body, track);
        // (73, 73) lies about 32.5 pixels from the centre, beyond the body's radius of 30.78 and
        // short of the arcs, so it must stay clear.
        EXPECT_EQ (image.getPixelAt (73, 73).getAlpha(), 0);
    }
}

TEST (MacroDialLAF, SmallDialKeepsItsBodyAtTheMinimumRadius)
{
    // 30 x 30: R = 5.38, so R - 3 x lineW = 2.2 would vanish; the body stays 10 pixels wide.
    const auto image = drawDial (30, true);
    // The centre of pixel (21, 21), at (21.5, 21.5), lies 9.2 from the dial centre (15, 15) and
    // must be fully inked. (23, 23), further out, must be clear.
    EXPECT_EQ (image.getPixelAt (21, 21).getAlpha(), 255) << "9.2 pixels off the centre";
    EXPECT_EQ (image.getPixelAt (23, 23).getAlpha(), 0);
}

TEST (KQScrollBar, DrawsOnlyAFaintThumbBrighterUnderTheMouse)
{
    KQScrollBar look;
    juce::ScrollBar bar (true);
    // Draws a thumb that starts at 20 and is 30 long, in a 40 x 80 image. width is the bar's
    // thickness across its direction of travel.
    const auto thumb = [&] (int width, bool isOver, bool isVertical)
    {
        return renderImage (40, 80,
                            [&] (juce::Graphics& g)
                            {
                                look.drawScrollbar (g, bar, 0, 0, isVertical ? width : 40,
                                                    isVertical ? 80 : width, isVertical, 20, 30, isOver,
                                                    true);
                            });
    };

    const auto plain = thumb (10, false, true);
    EXPECT_TRUE (isNear (plain.getPixelAt (5, 35), juce::Colour (0x40dedede), 4))
        << hex (plain.getPixelAt (5, 35));
    EXPECT_EQ (plain.getPixelAt (5, 10).getAlpha(), 0) << "no track";
    // The thumb is reduced by 1 and rounded, so its end at y 20 stays clear, while y 35 inside it
    // shows the faint grey.
    EXPECT_EQ (plain.getPixelAt (5, 20).getAlpha(), 0) << "reduced by 1 and rounded";

    const auto over = thumb (10, true, true);
    // Under the mouse the same pixel must brighten by more than 4 steps of red.
    EXPECT_GT (over.getPixelAt (5, 35).getRed(), plain.getPixelAt (5, 35).getRed() + 4);
    EXPECT_TRUE (isNear (over.getPixelAt (5, 35), juce::Colour (0x40e4e4e4), 4))
        << hex (over.getPixelAt (5, 35));

    const auto horizontal = thumb (10, false, false);
    EXPECT_GT (horizontal.getPixelAt (35, 5).getAlpha(), 0);
    EXPECT_EQ (horizontal.getPixelAt (35, 15).getAlpha(), 0);

    // A bar 1 pixel thick loses that pixel to the reduction, so no row of the single column may be
    // drawn.
    const auto hairline = thumb (1, false, true);
    for (int y = 0; y < 80; ++y)
        ASSERT_EQ (hairline.getPixelAt (0, y).getAlpha(), 0) << "a 1-pixel thumb has width 0";
}
} // namespace
