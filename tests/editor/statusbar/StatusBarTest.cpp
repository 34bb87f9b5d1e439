/*
 * Checks the status bar on its own, with no window: where its version and help labels sit at two
 * bar widths, what they say before and after the editor and the tooltip interface set them, and
 * the two colours its paint leaves. Each test builds a fresh bar, so nothing carries over between
 * them.
 */
#include "tests/editor/header/PanelTestSupport.h"

#include "ui_kit/lookandfeel/Palette.h"

using namespace quorlin::test;

namespace
{
// The expected bounds of both labels for one bar width.
struct StatusLayoutCase
{
    int width;
    juce::Rectangle<int> version, helper;
};
} // namespace

TEST (StatusBarLayout, VersionOnTheRightHelpLineOnTheLeft)
{
    // The version label widens with the bar (66 at 1100, 103 at 1728) and the help line always
    // starts at x 10; both are 33 high in a 35-pixel bar.
    const std::vector<StatusLayoutCase> table{{1100, {1023, 0, 66, 33}, {10, 0, 528, 33}},
                                              {1728, {1607, 0, 103, 33}, {10, 0, 829, 33}}};
    for (const auto& c : table)
    {
        StatusBar bar;
        bar.setSize (c.width, 35);
        EXPECT_EQ (boundsText (c.version), boundsText (bar.getVersionLabel().getBounds())) << c.width;
        EXPECT_EQ (boundsText (c.helper), boundsText (bar.getHelperLabel().getBounds())) << c.width;
    }
}

TEST (StatusBarText, VersionAndHelpLine)
{
    StatusBar bar;
    EXPECT_EQ (bar.getVersionLabel().getText(), "V 1.0.0") << "before the editor sets the version";
    EXPECT_EQ (bar.getHelperLabel().getText(), " ");

    bar.setVersionText ("1.0.1+128");
    EXPECT_EQ (bar.getVersionLabel().getText(), "V 1.0.1+128");

    // The tooltip window reaches the help line through the processor-side interface.
    auto& display = static_cast<KQPluginCore::HelperTextDisplay&> (bar);
    display.setHelperText ("Cut-off frequency of filter 1.");
    EXPECT_EQ (bar.getHelperLabel().getText(), "Cut-off frequency of filter 1.");
    // An empty string leaves the line empty, not the single space the bar starts with.
    display.setHelperText ({});
    EXPECT_EQ (bar.getHelperLabel().getText(), "");
}

TEST (StatusBarPaint, DarkBarWithADarkerTopEdge)
{
    StatusBar bar;
    bar.setSize (400, 35);
    const auto image = bar.createComponentSnapshot (bar.getLocalBounds());
    // Row 0 samples the top edge; row 20 samples the body of the bar.
    EXPECT_EQ (image.getPixelAt (200, 0).getARGB(), Palette::statusBarTopEdge);
    EXPECT_EQ (image.getPixelAt (390, 20).getARGB(), Palette::statusBarBackground);
}
