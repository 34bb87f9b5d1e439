// The filter pages on a real processor, in a real window.
#include "editor/lcd/LCDFilterComp.h"

#include "tests/editor/lcd/LcdListSupport.h"

#include <cmath>

using namespace quorlin::test;

namespace
{
// Parameterised over FieldCase like the amplifier tests; the key picks Filter1 or Filter2.
class FilterFields : public LcdPageTest, public ::testing::WithParamInterface<FieldCase>
{
};

using LCDFilterCompTest = LcdListTest;
} // namespace

TEST_P (FilterFields, FieldFollowsItsParameterAndWritesIt)
{
    auto page = makePage<LCDFilterComp> (GetParam().key);
    expectBoundBothWays (*page, GetParam());
}

// Nineteen rows: all thirteen Filter1 fields, then six Filter2 fields, including its LFO2 ids.
INSTANTIATE_TEST_SUITE_P (BothFilters, FilterFields,
                          ::testing::Values (FieldCase{"Filter1", "Filter1 Env Vel_Att", 2.0f, 7.5},
                                             FieldCase{"Filter1", "Filter1 Env Vel_Env", 0.5f, 8.0},
                                             FieldCase{"Filter1", "Filter1 Env Attack", 1500.0f, 20.0},
                                             FieldCase{"Filter1", "Filter1 Env Decay", 5.0f, 12000.0},
                                             FieldCase{"Filter1", "Filter1 Env Sustain", 0.3f, 0.9},
                                             FieldCase{"Filter1", "Filter1 Env Sustain Time", 250.0f, 999.0},
                                             FieldCase{"Filter1", "Filter1 Env Release", 800.0f, 7.0},
                                             FieldCase{"Filter1", "Filter1 Freq Mod LFO1", 3.5f, -4.0},
                                             FieldCase{"Filter1", "Filter1 Freq Mod Keyboard", -2.0f, 1.0},
                                             FieldCase{"Filter1", "Filter1 Freq Mod Env", -16.0f, 12.0},
                                             FieldCase{"Filter1", "Filter1 Res Mod LFO1", 0.75f, -0.75},
                                             FieldCase{"Filter1", "Filter1 Res Mod Keyboard", 4.0f, -3.0},
                                             FieldCase{"Filter1", "Filter1 Res Mod Env", -1.5f, 2.5},
                                             FieldCase{"Filter2", "Filter2 Env Attack", 15000.0f, 5.0},
                                             FieldCase{"Filter2", "Filter2 Env Sustain Time", 0.0f, 500.0},
                                             FieldCase{"Filter2", "Filter2 Freq Mod LFO2", -3.0f, 3.0},
                                             FieldCase{"Filter2", "Filter2 Freq Mod Env", 16.0f, -8.0},
                                             FieldCase{"Filter2", "Filter2 Res Mod LFO2", 0.3f, -0.3},
                                             FieldCase{"Filter2", "Filter2 Res Mod Env", -4.0f, 4.0}));

TEST_F (LCDFilterCompTest, EachPageUsesItsOwnLfoAndEnvelope)
{
    auto filter1 = makePage<LCDFilterComp> ("Filter1");
    auto filter2 = makePage<LCDFilterComp> ("Filter2");

    // findWidget gives null for an id the page lacks. Filter1 builds only LFO1 mod fields and
    // Filter2 only LFO2 ones.
    EXPECT_NE (nullptr, findWidget (*filter1, "Filter1 Res Mod LFO1"));
    EXPECT_EQ (nullptr, findWidget (*filter1, "Filter1 Res Mod LFO2"));
    EXPECT_NE (nullptr, findWidget (*filter2, "Filter2 Freq Mod LFO2"));
    EXPECT_EQ (nullptr, findWidget (*filter2, "Filter2 Freq Mod LFO1"));
    // Each page has lists for loop, drive and mode. Both pages register with the fixture's
    // registry, so it holds (13 + 3) × 2 = 32.
    for (const auto* id : {"Filter2 Env Loop", "Filter2 Drive", "Filter2 Mode"})
        EXPECT_NE (nullptr, findWidget<LCDDisplayComboBox> (*filter2, id)) << id;

    // Thirteen fields and three lists per page.
    EXPECT_EQ (32u, overlays->getRegisteredOverlays().size());
}

TEST_F (LCDFilterCompTest, DriveAndLoopListsFollowTheirValueMaps)
{
    auto page = makePage<LCDFilterComp> ("Filter1");
    // Before any refresh the drive list shows this item, whatever the parameter holds.
    EXPECT_EQ (juce::String ("Asym1"), page->getDriveList().getComboBox().getText()); // until the refresh

    // Item ids equal the parameter values: 1 is Off and 7 is Asym3.
    const std::vector<ListEntry> drives{{1, "Off"},   {2, "Sym1"},  {3, "Sym2"}, {4, "Sym3"},
                                        {5, "Asym1"}, {6, "Asym2"}, {7, "Asym3"}};
    expectListShows (page->getDriveList().getComboBox(), "Filter1 Drive", drives);
    expectListWrites (page->getDriveList().getComboBox(), "Filter1 Drive", {drives[0], drives[6]}, 4.0f);

    // Loop ids follow the same rule and texts as the amplifier's loop list.
    const std::vector<ListEntry> loops{{1, "OFF"}, {2, "AD - R"}, {3, "ADR - R"}, {4, "ADS - AR"}};
    expectListShows (page->getLoopList().getComboBox(), "Filter1 Env Loop", loops);
    expectListWrites (page->getLoopList().getComboBox(), "Filter1 Env Loop", {loops[0], loops[3]}, 2.0f);
}

namespace
{
/** The slope list for a mode, and the mode its other item chooses. */
struct SlopeCase
{
    // One of the ten modes. Each kind has two modes, and the odd one carries the kind's lower
    // slope.
    int mode;
    // The texts of the list's two items for this mode's kind.
    const char* first;
    const char* second;
    // The text the list shows while the mode is set.
    const char* selected;
    // The mode written when the list's other item is chosen.
    int otherMode;
};

class FilterSlopes : public LcdListTest, public ::testing::WithParamInterface<SlopeCase>
{
};
} // namespace

TEST_P (FilterSlopes, ListOffersTheKindsSlopesAndKeepsTheKind)
{
    const auto& c = GetParam();
    auto page = makePage<LCDFilterComp> ("Filter2");
    auto& box = page->getSlopeList().getComboBox();

    // The mode's slopes show at once, from the host, before any refresh.
    setParameter ("Filter2 Mode", (float)c.mode);
    ASSERT_EQ (2, box.getNumItems());
    EXPECT_EQ (juce::String (c.first), box.getItemText (0));
    EXPECT_EQ (juce::String (c.second), box.getItemText (1));
    EXPECT_EQ (juce::String (c.selected), box.getText());

    HostObserver host (processor);
    // An odd mode has item 1 selected, so the other is 2; an even mode is the reverse. Mode 3,
    // band-pass 6 dB, picks id 2 and writes 4.
    const auto other = c.mode % 2 != 0 ? 2 : 1;
    box.setSelectedId (other, juce::sendNotificationSync);
    EXPECT_EQ ((float)c.otherMode, valueOf ("Filter2 Mode"));
    // Choosing wraps the mode write in one gesture.
    EXPECT_EQ (1, host.begins[parameter ("Filter2 Mode").getParameterIndex()]);
    // The list follows the new mode: the same kind, the other slope selected.
    EXPECT_EQ (juce::String (c.mode % 2 != 0 ? c.second : c.first), box.getText());
    EXPECT_EQ (juce::String (c.first), box.getItemText (0));
}

// Low-pass is 1/2, band-pass 3/4, notch 5/6, high-pass 7/8, formant 9/10.
INSTANTIATE_TEST_SUITE_P (
    EveryMode, FilterSlopes,
    ::testing::Values (SlopeCase{1, "12 dB", "24 dB", "12 dB", 2}, SlopeCase{2, "12 dB", "24 dB", "24 dB", 1},
                       SlopeCase{3, "6 dB", "12 dB", "6 dB", 4}, SlopeCase{4, "6 dB", "12 dB", "12 dB", 3},
                       SlopeCase{5, "6 dB", "12 dB", "6 dB", 6}, SlopeCase{6, "6 dB", "12 dB", "12 dB", 5},
                       SlopeCase{7, "12 dB", "24 dB", "12 dB", 8}, SlopeCase{8, "12 dB", "24 dB", "24 dB", 7},
                       SlopeCase{9, "6 dB", "12 dB", "6 dB", 10},
                       SlopeCase{10, "6 dB", "12 dB", "12 dB", 9}));

TEST_F (LCDFilterCompTest, SlopeChoiceKeepsTheKindTheParameterHoldsNow)
{
    // The list was built for low-pass; the mode moved to high-pass before the choice arrived.
    auto page = makePage<LCDFilterComp> ("Filter1");
    auto& box = page->getSlopeList().getComboBox();
    // Filter1's list starts on 12 dB, low-pass's first slope.
    EXPECT_EQ (juce::String ("12 dB"), box.getText());
    setParameter ("Filter1 Mode", 7.0f);
    // The mode moves to high-pass while the list keeps its old items, rebuilt here with item 0
    // selected.
    page->getSlopeList().setItems ({"12 dB", "24 dB"}, 0); // stale, as a list still open would be

    // Id 2 is applied to the kind the parameter holds now: high-pass 24 dB is mode 8, not
    // low-pass's 2.
    box.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (8.0f, valueOf ("Filter1 Mode"));

    // modeForSlope takes the current mode and the chosen item id and returns the kind's odd mode
    // plus the id minus 1. For example, 10 and 1 give 9, and 7 and 2 give 8.
    EXPECT_EQ (1, LCDFilterComp::modeForSlope (2, 1));
    EXPECT_EQ (8, LCDFilterComp::modeForSlope (7, 2));
    EXPECT_EQ (9, LCDFilterComp::modeForSlope (10, 1));
}

TEST_F (LCDFilterCompTest, EnvelopeViewWritesTheFiltersEnvelope)
{
    setParameter ("Filter2 Enabled", 1.0f); // off, its cover would take the clicks
    // An attack above the shortest time, so the curve's handle is placed away from the start.
    setParameter ("Filter2 Env Attack", 400.0f);
    auto page = makePage<LCDFilterComp> ("Filter2");
    DesktopWindow window (*page, kLcdWidth, kLcdHeight);
    Mouse mouse (window);
    refresh();

    auto& curve = page->getEnvelopeView().getEnvelope();
    const auto before = curve.getValues().attack;
    // Both other attacks are read before the drag, to show it leaves them alone.
    const auto ampAttack = valueOf ("Amp2 Attack");
    const auto otherAttack = valueOf ("Filter1 Env Attack");
    // A drag of 20 px to the right lengthens this filter's attack.
    mouse.drag (curve, curve.getPoint (1), curve.getPoint (1) + juce::Point<float> (20.0f, 0.0f));
    EXPECT_GT (curve.getValues().attack, before);
    // The curve's new position converts to the written parameter within 0.05 ms.
    EXPECT_NEAR (LCDEnvelopePageComp::positionToTime (curve.getValues().attack),
                 valueOf ("Filter2 Env Attack"), 0.05f);
    // Nobody else's attack: the amplifier's and the other filter's stay.
    EXPECT_EQ (ampAttack, valueOf ("Amp2 Attack"));
    EXPECT_EQ (otherAttack, valueOf ("Filter1 Env Attack"));

    // Slope, legato and free of the filter's envelope.
    mouse.click (page->getEnvelopeView().getLinButton());
    EXPECT_EQ (0.0f, valueOf ("Filter2 Env Slope"));
    mouse.click (page->getEnvelopeView().getFreeButton());
    EXPECT_EQ (1.0f, valueOf ("Filter2 Env Free"));
}

TEST_F (LCDFilterCompTest, SwitchedOffFilterIsCovered)
{
    auto page = makePage<LCDFilterComp> ("Filter2");
    // No refresh is called: the cover follows the enabled parameter at once. It spans the page
    // when the section is off and is empty when it is on.
    setParameter ("Filter2 Enabled", 0.0f);
    EXPECT_EQ (page->getLocalBounds(), page->getCover().getBounds());
    setParameter ("Filter2 Enabled", 1.0f);
    EXPECT_TRUE (page->getCover().getBounds().isEmpty());
}

TEST_F (LCDFilterCompTest, OpeningAndRefreshingChangesNoParameter)
{
    // Values off the defaults, so a refresh that wrote defaults back would show in the snapshot.
    setParameter ("Filter1 Mode", 8.0f);
    setParameter ("Filter1 Drive", 6.0f);
    setParameter ("Filter1 Env Loop", 3.0f);
    setParameter ("Filter1 Env Slope", 0.0f);
    const auto before = snapshotParameters();
    HostObserver host (processor);
    {
        // As in the amplifier test, pages and window are destroyed inside the scope so the checks
        // after it see any writes made on closing.
        auto filter1 = makePage<LCDFilterComp> ("Filter1");
        auto filter2 = makePage<LCDFilterComp> ("Filter2");
        DesktopWindow window (*filter1, kLcdWidth, kLcdHeight);
        refresh();
        refresh();
        // Drive 6 shows Asym2, mode 8 shows high-pass's 24 dB, and loop 3 shows ADR - R.
        EXPECT_EQ (juce::String ("Asym2"), filter1->getDriveList().getComboBox().getText());
        EXPECT_EQ (juce::String ("24 dB"), filter1->getSlopeList().getComboBox().getText());
        EXPECT_EQ (juce::String ("ADR - R"), filter1->getLoopList().getComboBox().getText());
    }
    EXPECT_EQ (before, snapshotParameters());
    EXPECT_EQ (0, host.totalChanges());
}

TEST_F (LCDFilterCompTest, PictureOfTheFilter1Page)
{
    setParameter ("Filter1 Env Attack", 120.0f);
    setParameter ("Filter1 Env Decay", 900.0f);
    setParameter ("Filter1 Env Sustain", 0.4f);
    setParameter ("Filter1 Env Sustain Time", 400.0f);
    setParameter ("Filter1 Env Release", 1800.0f);
    setParameter ("Filter1 Freq Mod Env", 6.0f);
    // Mode 2 is low-pass 24 dB, which gives the slope list a text to draw.
    setParameter ("Filter1 Mode", 2.0f);
    auto page = makePage<LCDFilterComp> ("Filter1");
    DesktopWindow window (*page, kLcdWidth, kLcdHeight);
    refresh();

    const auto image = page->createComponentSnapshot (page->getLocalBounds(), true, 1.0f);
    writeArtefact (image, "lcd-filter1-page");

    // The drive and slope lists' texts are drawn: light pixels inside each list.
    for (auto* list : {&page->getDriveList(), &page->getSlopeList()})
    {
        const auto area = list->getBounds();
        // The brightest pixel found inside the list's bounds.
        float brightest = 0.0f;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                brightest = juce::jmax (brightest, image.getPixelAt (x, y).getBrightness());
        // A pixel above 0.6 means text was drawn. The list's own text is streamed to name the list
        // that failed.
        EXPECT_GT (brightest, 0.6f) << list->getComboBox().getText();
    }
}
