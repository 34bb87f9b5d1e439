// The oscillator pages on a real processor, in a real window, driven with the real mouse.
#include "editor/lcd/LCDOscComp.h"

#include "tests/editor/lcd/LcdTestSupport.h"

using namespace quorlin::test;

namespace
{
// Parameterised over FieldCase: key, id, host value, page value.
class OscFields : public LcdPageTest, public ::testing::WithParamInterface<FieldCase>
{
};

using LCDOscCompTest = LcdPageTest;

/** The pitch view's handle in the view's own coordinates. */
juce::Point<float> handle (LCDOscComp& page, int which)
{
    // The point is in the view's own coordinates, which the Mouse helper takes together with the
    // view it targets.
    return page.getPitchView().getPoint (which);
}
} // namespace

TEST_P (OscFields, FieldFollowsItsParameterAndWritesIt)
{
    const auto& c = GetParam();
    auto page = makePage<LCDOscComp> (c.key);

    // The field is found by its parameter id; a null result means the page does not show that
    // parameter.
    auto* field = findWidget (*page, c.id);
    ASSERT_NE (nullptr, field) << c.id;
    const auto& registered = overlays->getRegisteredOverlays();
    // Being in the registry shows that the field takes part in mapping.
    EXPECT_NE (registered.end(),
               std::find (registered.begin(), registered.end(), field->getMappingOverlay()));

    setParameter (c.id, c.fromHost);
    EXPECT_NEAR (c.fromHost, field->getSlider().getValue(), 1e-3) << c.id;

    // The notification is synchronous, so the write reaches the parameter before the check below.
    field->getSlider().setValue (c.fromPage, juce::sendNotificationSync);
    EXPECT_NEAR (c.fromPage, valueOf (c.id), 1e-3) << c.id;
}

// Each oscillator's modulation fields use its own LFO: Osc1 with LFO1, Osc2 with LFO2.
INSTANTIATE_TEST_SUITE_P (BothOscillators, OscFields,
                          ::testing::Values (FieldCase{"Osc1", "Osc1 Pitch Env Initial", -40.0f, 75.0},
                                             FieldCase{"Osc1", "Osc1 Pitch Env Time", 37.0f, 12.0},
                                             FieldCase{"Osc1", "Osc1 Pitch Mod LFO1", 0.5f, -0.25},
                                             FieldCase{"Osc1", "Osc1 Pitch Mod Keyboard", 150.0f, 20.0},
                                             FieldCase{"Osc1", "Osc1 Pulse Width", 10.0f, 90.0},
                                             FieldCase{"Osc1", "Osc1 Pulse Width LFO1", -0.5f, 0.75},
                                             FieldCase{"Osc1", "Osc1 Sync Ratio", 33.0f, 66.0},
                                             FieldCase{"Osc1", "Osc1 Sub Level", 80.0f, 5.0},
                                             FieldCase{"Osc2", "Osc2 Pitch Env Initial", 40.0f, -75.0},
                                             FieldCase{"Osc2", "Osc2 Pitch Env Time", 63.0f, 88.0},
                                             FieldCase{"Osc2", "Osc2 Pitch Mod LFO2", -0.5f, 0.25},
                                             FieldCase{"Osc2", "Osc2 Pitch Mod Keyboard", 50.0f, 180.0},
                                             FieldCase{"Osc2", "Osc2 Pulse Width", 25.0f, 75.0},
                                             FieldCase{"Osc2", "Osc2 Pulse Width LFO2", 0.1f, -0.9},
                                             FieldCase{"Osc2", "Osc2 Sync Ratio", 1.0f, 99.0},
                                             FieldCase{"Osc2", "Osc2 Sub Level", 42.0f, 24.0}));

TEST_F (LCDOscCompTest, EachPageUsesItsOwnLfo)
{
    auto osc1 = makePage<LCDOscComp> ("Osc1");
    auto osc2 = makePage<LCDOscComp> ("Osc2");
    // A field for the other LFO must not exist on either page.
    EXPECT_EQ (nullptr, findWidget (*osc1, "Osc1 Pitch Mod LFO2"));
    EXPECT_EQ (nullptr, findWidget (*osc2, "Osc2 Pulse Width LFO1"));
    // Nine overlays per page: eight fields and the mode list.
    EXPECT_EQ (18u, overlays->getRegisteredOverlays().size());
}

TEST_F (LCDOscCompTest, FieldsShowTheParametersTextWithTheirSuffix)
{
    auto page = makePage<LCDOscComp> ("Osc1");
    setParameter ("Osc1 Pitch Env Time", 37.0f);
    // The value has two decimals, then a blank, then the suffix.
    EXPECT_EQ (juce::String ("37.00 %"), shownText (findWidget (*page, "Osc1 Pitch Env Time")->getSlider()));

    // The time handle sits at 0.37 of the usable width, never left of the start.
    refresh();
    auto& view = page->getPitchView();
    // The handle's x is 0.37 of the usable width, clamped up to the start x.
    EXPECT_FLOAT_EQ (juce::jmax (view.getStartX(), 0.37f * view.getUsableWidth()),
                     view.getPoint (NewPitchEnvComponent::timeHandle).x);
}

TEST_F (LCDOscCompTest, ModeListSwitchesBetweenSubLevelAndSyncRatio)
{
    auto page = makePage<LCDOscComp> ("Osc1");
    auto* level = findWidget (*page, "Osc1 Sub Level");
    auto* ratio = findWidget (*page, "Osc1 Sync Ratio");
    // The list starts on "Sub", which shows the level field and hides the ratio field.
    EXPECT_EQ (juce::String ("Sub"), page->getModeList().getComboBox().getText());
    EXPECT_TRUE (level->isVisible());
    EXPECT_FALSE (ratio->isVisible());

    HostObserver host (processor);
    const auto index = parameter ("Osc1 Sub_Sync").getParameterIndex();
    // The list's ids equal the parameter's values. Picking 2 writes 2 with one gesture and swaps
    // which field is visible.
    page->getModeList().getComboBox().setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (2.0f, valueOf ("Osc1 Sub_Sync"));
    EXPECT_TRUE (ratio->isVisible());
    EXPECT_FALSE (level->isVisible());
    EXPECT_EQ (1, host.begins[index]);
    EXPECT_EQ (1, host.ends[index]);

    page->getModeList().getComboBox().setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (1.0f, valueOf ("Osc1 Sub_Sync"));
    EXPECT_TRUE (level->isVisible());
}

TEST_F (LCDOscCompTest, RefreshShowsAPresetsModeWithoutWritingIt)
{
    auto page = makePage<LCDOscComp> ("Osc2");
    // The mode is written before the observer starts, so the zero count below covers only the
    // refresh.
    setParameter ("Osc2 Sub_Sync", 2.0f);

    HostObserver host (processor);
    refresh();
    EXPECT_EQ (2, page->getModeList().getComboBox().getSelectedId());
    EXPECT_TRUE (findWidget (*page, "Osc2 Sync Ratio")->isVisible());
    EXPECT_FALSE (findWidget (*page, "Osc2 Sub Level")->isVisible());
    EXPECT_EQ (0, host.totalChanges());
}

TEST_F (LCDOscCompTest, DraggingThePitchViewSetsThePitchEnvelope)
{
    auto page = makePage<LCDOscComp> ("Osc1");
    DesktopWindow window (*page, kLcdWidth, kLcdHeight);
    Mouse mouse (window);
    refresh();

    auto& view = page->getPitchView();
    const auto initial = parameter ("Osc1 Pitch Env Initial").getParameterIndex();
    const auto time = parameter ("Osc1 Pitch Env Time").getParameterIndex();
    HostObserver host (processor);

    // Initial pitch 0 sits on the centre line; to the top is +100 %.
    const auto start = handle (*page, NewPitchEnvComponent::initialLevelHandle);
    EXPECT_FLOAT_EQ (view.getCentreY(), start.y);
    // Dragging 200 pixels up takes the handle to the top, which reads as 100.
    mouse.drag (view, start, start - juce::Point<float> (0.0f, 200.0f));
    EXPECT_FLOAT_EQ (100.0f, valueOf ("Osc1 Pitch Env Initial"));
    // One host gesture for the whole drag, and nothing for the time it did not touch.
    EXPECT_EQ (1, host.begins[initial]);
    EXPECT_EQ (1, host.ends[initial]);
    EXPECT_EQ (0, host.changes[time]);

    // Back to the middle: 0.
    mouse.drag (view, handle (*page, NewPitchEnvComponent::initialLevelHandle), start);
    // A tolerance of 1 is allowed when the handle is dragged back to its starting pixel.
    EXPECT_NEAR (0.0f, valueOf ("Osc1 Pitch Env Initial"), 1.0f);

    // The time handle 30 pixels to the right.
    const auto timeHandle = handle (*page, NewPitchEnvComponent::timeHandle);
    mouse.drag (view, timeHandle, timeHandle + juce::Point<float> (30.0f, 0.0f));
    // The time is the handle's distance from the start x as a percentage of the usable width. For
    // example, with a start x of 10 and a width of 200, a handle moved from 70 to 100 gives 45.
    EXPECT_NEAR ((timeHandle.x + 30.0f - view.getStartX()) / view.getUsableWidth() * 100.0f,
                 valueOf ("Osc1 Pitch Env Time"), 1e-3f);
    EXPECT_EQ (1, host.begins[time]);
    EXPECT_EQ (1, host.ends[time]);
}

TEST_F (LCDOscCompTest, RefreshLeavesTheViewAloneWhileItIsDragged)
{
    auto page = makePage<LCDOscComp> ("Osc1");
    DesktopWindow window (*page, kLcdWidth, kLcdHeight);
    Mouse mouse (window);
    refresh();

    auto& view = page->getPitchView();
    const auto grip = handle (*page, NewPitchEnvComponent::initialLevelHandle);
    // The mouse is pressed and moved but not released, so the drag is still open when the refresh
    // comes.
    mouse.moveTo (view, grip);
    mouse.press (view, grip);
    mouse.dragTo (view, grip - juce::Point<float> (0.0f, 20.0f));
    const auto held = handle (*page, NewPitchEnvComponent::initialLevelHandle);

    // A host value and a refresh during the drag must leave the held handle where the mouse put
    // it.
    setParameter ("Osc1 Pitch Env Initial", -100.0f);
    refresh();
    EXPECT_EQ (held, handle (*page, NewPitchEnvComponent::initialLevelHandle));

    // Once the drag is released, a refresh applies -100. This puts the handle at twice the centre
    // line's y, the mirror of +100 at the top.
    mouse.release (view, grip - juce::Point<float> (0.0f, 20.0f));
    setParameter ("Osc1 Pitch Env Initial", -100.0f);
    refresh();
    EXPECT_FLOAT_EQ (view.getCentreY() * 2.0f, handle (*page, NewPitchEnvComponent::initialLevelHandle).y);
}

TEST_F (LCDOscCompTest, SwitchedOffOscillatorIsCoveredAndTakesNoClicks)
{
    // The test relies on Osc2 being off by default.
    ASSERT_EQ (0.0f, valueOf ("Osc2 Enabled"));
    auto page = makePage<LCDOscComp> ("Osc2");
    DesktopWindow window (*page, kLcdWidth, kLcdHeight);
    Mouse mouse (window);

    auto& width = findWidget (*page, "Osc2 Pulse Width")->getSlider();
    const auto centre = width.getLocalBounds().getCentre().toFloat();
    HostObserver host (processor);

    // While the oscillator is off, the base's cover spans the whole page.
    EXPECT_EQ (page->getLocalBounds(), page->getCover().getBounds());
    // The drag lands on the cover, so the width keeps its value of 50 and the host sees no gesture
    // at all.
    mouse.drag (width, centre, centre - juce::Point<float> (0.0f, 100.0f));
    EXPECT_EQ (50.0f, valueOf ("Osc2 Pulse Width"));
    EXPECT_EQ (0, host.totalChanges());
    EXPECT_TRUE (host.begins.empty());

    // Switched on from the panel: the same drag raises the width by a fifth of its range.
    setParameter ("Osc2 Enabled", 1.0f);
    // Turning the oscillator on empties the cover at once, so the same drag now reaches the
    // slider.
    EXPECT_TRUE (page->getCover().getBounds().isEmpty());
    mouse.drag (width, centre, centre - juce::Point<float> (0.0f, 100.0f));
    EXPECT_NEAR (70.0f, valueOf ("Osc2 Pulse Width"), 1.0f);
}

TEST_F (LCDOscCompTest, OpeningAPageChangesNoParameter)
{
    const auto before = snapshotParameters();
    HostObserver host (processor);
    {
        // The page and window are destroyed before the comparison, so neither building,
        // refreshing, pumping messages nor teardown may write a parameter.
        auto page = makePage<LCDOscComp> ("Osc1");
        DesktopWindow window (*page, kLcdWidth, kLcdHeight);
        refresh();
        pump (100);
    }
    EXPECT_EQ (before, snapshotParameters());
    EXPECT_EQ (0, host.totalChanges());
}

TEST_F (LCDOscCompTest, PictureOfTheOsc1Page)
{
    setParameter ("Osc1 Pitch Env Initial", 60.0f);
    setParameter ("Osc1 Pitch Env Time", 30.0f);
    auto page = makePage<LCDOscComp> ("Osc1");
    DesktopWindow window (*page, kLcdWidth, kLcdHeight);
    refresh();

    const auto image = page->createComponentSnapshot (page->getLocalBounds(), true, 1.0f);
    writeArtefact (image, "lcd-osc1-page");

    // The pitch envelope's white line from the raised start down to the centre line, the
    // captions in light grey on the dark glass.
    auto& view = page->getPitchView();
    const auto p1 = view.getPoint (NewPitchEnvComponent::initialLevelHandle);
    // The handle's point is mapped from view to page coordinates, so it can index the page's
    // snapshot.
    const auto inPage = page->getLocalPoint (&view, p1).toInt();
    EXPECT_GT (image.getPixelAt (inPage.x, inPage.y).getBrightness(), 0.9f);
    // The pixel at (350, 100) is the test's sample of the dark background.
    EXPECT_LT (image.getPixelAt (350, 100).getBrightness(), 0.3f);
}
