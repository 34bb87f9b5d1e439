// The page base on a real processor: the display picture, scaling, the section cover and the
// refresh from the processor.
#include "editor/lcd/LCDDisplayComp.h"
#include "editor/lcd/LCDDisplayLabel.h"

#include "tests/editor/lcd/LcdTestSupport.h"
#include "ui_kit/lookandfeel/Palette.h"

using namespace quorlin::test;

namespace
{
/** A page with one caption where the pages put their fields, counting its refreshes. */
class ProbePage : public LCDDisplayComp
{
public:
    ProbePage (const juce::String& pageKey, KQPluginCore::AudioProcessorBase& p,
               ExtendedCompMappingManager& o)
        : LCDDisplayComp (pageKey, p, o)
    {
        caption = addWidget<LCDDisplayLabel> ({371, 38, 84, 24}, "Attack");
    }

    void refreshFromParameters() override { ++refreshes; }

    std::shared_ptr<LCDDisplayLabel> caption;
    int refreshes = 0;
};

/** The average brightness of a page's picture. */
float brightness (const juce::Image& image)
{
    double total = 0;
    for (int y = 0; y < image.getHeight(); y += 3)
        for (int x = 0; x < image.getWidth(); x += 3)
            total += image.getPixelAt (x, y).getBrightness();
    return (float)(total / ((image.getWidth() / 3 + 1) * (image.getHeight() / 3 + 1)));
}

struct PlacementCase
{
    int width;
    int height;
    float scale;
    juce::Rectangle<int> caption;
};

class PagePlacement : public LcdPageTest, public ::testing::WithParamInterface<PlacementCase>
{
};
} // namespace

using LCDDisplayCompTest = LcdPageTest;

TEST_F (LCDDisplayCompTest, PlainPageShowsTheDisplayAndNoCover)
{
    LCDDisplayComp page ("Master", processor, *overlays);
    layOut (page, kLcdWidth, kLcdHeight);

    EXPECT_TRUE (page.isSectionEnabled());
    EXPECT_TRUE (page.getCover().getBounds().isEmpty());
    EXPECT_TRUE (page.getWidgets().empty());

    // The display's dark blue glass, opaque across the page.
    const auto image = page.createComponentSnapshot (page.getLocalBounds(), true, 1.0f);
    const auto centre = image.getPixelAt (kLcdWidth / 2, kLcdHeight / 2);
    EXPECT_EQ (255, centre.getAlpha());
    EXPECT_GT (centre.getBlue(), centre.getRed());
    EXPECT_LT (centre.getBrightness(), 0.3f);
}

TEST_P (PagePlacement, WidgetsScaleUniformlyByTheSmallerRatio)
{
    const auto& c = GetParam();
    ProbePage page ("Master", processor, *overlays);
    layOut (page, c.width, c.height);

    EXPECT_FLOAT_EQ (c.scale, page.getPlacement().scaleX);
    EXPECT_FLOAT_EQ (c.scale, page.getPlacement().scaleY);
    EXPECT_EQ (c.caption, page.caption->getBounds());
}

INSTANTIATE_TEST_SUITE_P (Sizes, PagePlacement,
                          ::testing::Values (PlacementCase{1100, 180, 1.0f, {371, 38, 84, 24}},
                                             PlacementCase{550, 90, 0.5f, {185, 19, 42, 12}},
                                             // Other proportions: the smaller ratio, centred.
                                             PlacementCase{1100, 360, 1.0f, {371, 38, 84, 24}},
                                             PlacementCase{1650, 200, 200.0f / 180.0f, {412, 42, 93, 26}}));

TEST_F (LCDDisplayCompTest, SectionSwitchCoversThePageAndItsClicks)
{
    // Osc2 starts switched off.
    ASSERT_EQ (0.0f, valueOf ("Osc2 Enabled"));
    ProbePage page ("Osc2", processor, *overlays);
    layOut (page, kLcdWidth, kLcdHeight);
    DesktopWindow window (page, kLcdWidth, kLcdHeight);

    EXPECT_FALSE (page.isSectionEnabled());
    EXPECT_EQ (page.getLocalBounds(), page.getCover().getBounds());
    EXPECT_EQ (&page.getCover(), page.getComponentAt (page.caption->getBounds().getCentre()));
    EXPECT_EQ (juce::Colour (Palette::lcdSectionCover),
               page.getCover().findColour (juce::Label::backgroundColourId));
    const auto covered = brightness (page.createComponentSnapshot (page.getLocalBounds(), true, 1.0f));

    setParameter ("Osc2 Enabled", 1.0f);
    EXPECT_TRUE (page.isSectionEnabled());
    EXPECT_TRUE (page.getCover().getBounds().isEmpty());
    EXPECT_EQ (page.caption.get(),
               page.getComponentAt (page.caption->getBounds().getCentre())->getParentComponent());
    const auto uncovered = brightness (page.createComponentSnapshot (page.getLocalBounds(), true, 1.0f));
    EXPECT_LT (covered, uncovered * 0.8f);

    // Off again, then resized: still covered, at the new size.
    setParameter ("Osc2 Enabled", 0.0f);
    layOut (page, 550, 90);
    EXPECT_EQ (juce::Rectangle<int> (0, 0, 550, 90), page.getCover().getBounds());
}

TEST_F (LCDDisplayCompTest, PageWithoutASectionSwitchIsNeverCovered)
{
    ProbePage page ("Master", processor, *overlays);
    layOut (page, kLcdWidth, kLcdHeight);
    EXPECT_TRUE (page.isSectionEnabled());
    EXPECT_TRUE (page.getCover().getBounds().isEmpty());

    // The switch of a page is hidden: it carries the link, the panel has the visible one.
    ProbePage osc ("Osc1", processor, *overlays);
    for (auto* child : osc.getChildren())
    {
        if (dynamic_cast<juce::Button*> (child) != nullptr)
        {
            EXPECT_FALSE (child->isVisible());
        }
    }
}

TEST_F (LCDDisplayCompTest, RefreshFollowsTheProcessorsRefreshValue)
{
    ProbePage page ("Amp1", processor, *overlays);
    pump();
    page.refreshes = 0;

    refresh();
    EXPECT_EQ (1, page.refreshes);

    // A host change reaches the editor through the same value.
    setParameter ("Amp1 Attack", 900.0f);
    EXPECT_TRUE (pumpUntil ([&] { return page.refreshes > 1; }));
}
