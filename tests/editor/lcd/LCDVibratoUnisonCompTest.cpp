// The master and vibrato page on a real processor, in a real window.
#include "editor/lcd/LCDVibratoUnisonComp.h"

#include "tests/editor/lcd/LcdListSupport.h"

using namespace quorlin::test;

namespace
{
// Parameterised over FieldCase: key, id, host value, page value.
class MasterFields : public LcdPageTest, public ::testing::WithParamInterface<FieldCase>
{
};

using Section = LCDVibratoUnisonComp::Section;

class LCDVibratoUnisonCompTest : public LcdListTest
{
protected:
    // All three section switches are written, so each cover starts from a known state.
    void switchSections (bool vibrato, bool unison, bool glide)
    {
        setParameter ("Vibrato Enabled", vibrato ? 1.0f : 0.0f);
        setParameter ("Unison Enabled", unison ? 1.0f : 0.0f);
        setParameter ("Glissando Enabled", glide ? 1.0f : 0.0f);
    }
};
} // namespace

TEST_P (MasterFields, FieldFollowsItsParameterAndWritesIt)
{
    auto page = makePage<LCDVibratoUnisonComp> (GetParam().key);
    expectBoundBothWays (*page, GetParam());
}

// The "Vibrato" key builds the same page, so the unison delay is reached through it.
INSTANTIATE_TEST_SUITE_P (EveryField, MasterFields,
                          ::testing::Values (FieldCase{"Master", "Vibrato Delay", 1200.0f, 30.0},
                                             FieldCase{"Master", "Vibrato Error", 25.0f, 80.0},
                                             FieldCase{"Master", "Vibrato Attack", 5000.0f, 0.0},
                                             FieldCase{"Master", "Vibrato MW_Amt", 100.0f, 45.0},
                                             FieldCase{"Master", "Keyboard Octave", -3.0f, 2.0},
                                             FieldCase{"Master", "Keyboard Pitch Bend Range", 12.0f, 7.0},
                                             FieldCase{"Master", "Keyboard Semi", -12.0f, 5.0},
                                             FieldCase{"Master", "Keyboard Stretch Tuning", 10.0f, -4.5},
                                             FieldCase{"Master", "Keyboard Detune", -0.5f, 0.25},
                                             FieldCase{"Master", "Keyboard Error", 60.0f, 0.0},
                                             FieldCase{"Vibrato", "Unison Delay", 40.0f, 100.0}));

TEST_F (LCDVibratoUnisonCompTest, FieldsShowTheirUnits)
{
    auto page = makePage<LCDVibratoUnisonComp> ("Master");
    setParameter ("Vibrato Error", 25.0f);
    setParameter ("Keyboard Semi", -7.0f);
    // The delay is stored in milliseconds and shown in seconds once it reaches 1000: 1500 shows
    // "1.50 s".
    setParameter ("Vibrato Delay", 1500.0f);
    EXPECT_EQ (juce::String ("25.00 %"), shownText (findWidget (*page, "Vibrato Error")->getSlider()));
    EXPECT_EQ (juce::String ("-7.00 st"), shownText (findWidget (*page, "Keyboard Semi")->getSlider()));
    EXPECT_EQ (juce::String ("1.50 s"), shownText (findWidget (*page, "Vibrato Delay")->getSlider()));

    // Eleven fields and four lists.
    EXPECT_EQ (15u, overlays->getRegisteredOverlays().size());
}

TEST_F (LCDVibratoUnisonCompTest, ListsFollowTheirValueMaps)
{
    auto page = makePage<LCDVibratoUnisonComp> ("Master");
    // The first items until the first refresh.
    EXPECT_EQ (juce::String ("Mono"), page->getVoicesList().getComboBox().getText());
    EXPECT_EQ (juce::String ("High"), page->getPriorityList().getComboBox().getText());
    EXPECT_EQ (juce::String ("2"), page->getUnisonVoicesList().getComboBox().getText());
    EXPECT_EQ (juce::String ("Const"), page->getGlideModeList().getComboBox().getText());

    // The first number of each entry is the parameter's value, and the voice count is used as its
    // own value, with 1 shown as "Mono".
    const std::vector<ListEntry> voices{{1, "Mono"}, {2, "2"},   {4, "4"},   {8, "8"},   {12, "12"},
                                        {16, "16"},  {20, "20"}, {24, "24"}, {28, "28"}, {32, "32"}};
    expectListShows (page->getVoicesList().getComboBox(), "Voices", voices);
    // The value 3 has no item, so writing any entry from it changes the parameter.
    expectListWrites (page->getVoicesList().getComboBox(), "Voices", voices, 3.0f);
    // Automation may set a count without an item: it shows as it is, not as a neighbour.
    expectListShows (page->getVoicesList().getComboBox(), "Voices", {{3, "3"}, {31, "31"}});
    EXPECT_EQ (0, page->getVoicesList().getComboBox().getSelectedId());

    const std::vector<ListEntry> priorities{{1, "High"}, {2, "Low"}, {3, "Last"}};
    expectListShows (page->getPriorityList().getComboBox(), "Voice Priority", priorities);
    // High and Last are written from 2 and Low from 3, so no write starts from its own value.
    expectListWrites (page->getPriorityList().getComboBox(), "Voice Priority", {priorities[0], priorities[2]},
                      2.0f);
    expectListWrites (page->getPriorityList().getComboBox(), "Voice Priority", {priorities[1]}, 3.0f);

    const std::vector<ListEntry> unison{{2, "2"}, {4, "4"}};
    expectListShows (page->getUnisonVoicesList().getComboBox(), "Unison Voices", unison);
    expectListWrites (page->getUnisonVoicesList().getComboBox(), "Unison Voices", {unison[0]}, 4.0f);
    expectListWrites (page->getUnisonVoicesList().getComboBox(), "Unison Voices", {unison[1]}, 2.0f);

    // Glissando Mode's values start at 0, unlike the other lists.
    const std::vector<ListEntry> glide{{0, "Const"}, {1, "Prop"}};
    expectListShows (page->getGlideModeList().getComboBox(), "Glissando Mode", glide);
    expectListWrites (page->getGlideModeList().getComboBox(), "Glissando Mode", {glide[0]}, 1.0f);
    expectListWrites (page->getGlideModeList().getComboBox(), "Glissando Mode", {glide[1]}, 0.0f);
}

TEST_F (LCDVibratoUnisonCompTest, EachSectionIsCoveredWhileItsSwitchIsOff)
{
    switchSections (false, false, false);
    auto page = makePage<LCDVibratoUnisonComp> ("Master");

    // At the page's full size the three covers sit at these rectangles.
    const auto vibrato = juce::Rectangle<int> (0, 0, 366, 180);
    const auto unison = juce::Rectangle<int> (909, 0, 91, 180);
    const auto glide = juce::Rectangle<int> (1000, 0, 91, 180);
    EXPECT_EQ (vibrato, page->getSectionCover (Section::vibrato).getBounds());
    EXPECT_EQ (unison, page->getSectionCover (Section::unison).getBounds());
    EXPECT_EQ (glide, page->getSectionCover (Section::glide).getBounds());
    EXPECT_TRUE (page->getCover().getBounds().isEmpty()); // the base's cover is not used

    // Each switch moves its own cover at once, without a refresh.
    setParameter ("Unison Enabled", 1.0f);
    EXPECT_TRUE (page->getSectionCover (Section::unison).getBounds().isEmpty());
    EXPECT_EQ (vibrato, page->getSectionCover (Section::vibrato).getBounds());
    EXPECT_EQ (glide, page->getSectionCover (Section::glide).getBounds());
    setParameter ("Vibrato Enabled", 1.0f);
    setParameter ("Glissando Enabled", 1.0f);
    for (auto section : {Section::vibrato, Section::unison, Section::glide})
        EXPECT_TRUE (page->getSectionCover (section).getBounds().isEmpty());

    // The covers scale with the page and stay on top of the widgets.
    setParameter ("Glissando Enabled", 0.0f);
    layOut (*page, 550, 90);
    // The covers scale with the page: 1000 * 0.5 = 500, and 91 * 0.5 = 45.5 truncates to 45.
    EXPECT_EQ (juce::Rectangle<int> (500, 0, 45, 90), page->getSectionCover (Section::glide).getBounds());
    // The glide cover is the last child, which puts it above the widgets so it takes their clicks.
    EXPECT_EQ (page->getNumChildComponents() - 1,
               page->getIndexOfChildComponent (&page->getSectionCover (Section::glide)));
}

TEST_F (LCDVibratoUnisonCompTest, CoverTakesTheClicksOfItsSection)
{
    switchSections (false, true, true);
    // Built with the other key it shares: the same page.
    auto page = makePage<LCDVibratoUnisonComp> ("Vibrato");
    // getComponentAt finds nothing in a component that is not visible, so the page must be shown
    // first.
    page->setVisible (true);

    auto* delay = findWidget (*page, "Vibrato Delay");
    // The delay field's centre, in page coordinates, lands on the vibrato cover because vibrato is
    // off.
    const auto centre = page->getLocalPoint (delay, delay->getLocalBounds().getCentre()).toFloat();
    EXPECT_EQ (&page->getSectionCover (Section::vibrato), page->getComponentAt (centre.toInt()));

    auto* octave = findWidget (*page, "Keyboard Octave");
    const auto octaveCentre = page->getLocalPoint (octave, octave->getLocalBounds().getCentre());
    // Keyboard Octave has no cover over it, so the hit lands inside the field.
    EXPECT_TRUE (octave->isParentOf (page->getComponentAt (octaveCentre)));
    EXPECT_TRUE (page->getCover().getBounds().isEmpty());
}

TEST_F (LCDVibratoUnisonCompTest, OpeningAndRefreshingChangesNoParameter)
{
    // Three voices has no list item, so the refresh has to show it without picking a neighbour.
    setParameter ("Voices", 3.0f);
    setParameter ("Unison Voices", 4.0f);
    setParameter ("Glissando Mode", 1.0f);
    setParameter ("Voice Priority", 2.0f);
    const auto before = snapshotParameters();
    HostObserver host (processor);
    {
        auto page = makePage<LCDVibratoUnisonComp> ("Master");
        DesktopWindow window (*page, kLcdWidth, kLcdHeight);
        refresh();
        refresh();
        EXPECT_EQ (juce::String ("Prop"), page->getGlideModeList().getComboBox().getText());
        EXPECT_EQ (juce::String ("4"), page->getUnisonVoicesList().getComboBox().getText());
    }
    EXPECT_EQ (before, snapshotParameters());
    EXPECT_EQ (0, host.totalChanges());
}

TEST_F (LCDVibratoUnisonCompTest, PictureOfTheMasterPage)
{
    switchSections (true, false, true);
    setParameter ("Vibrato Delay", 250.0f);
    setParameter ("Vibrato MW_Amt", 40.0f);
    setParameter ("Keyboard Pitch Bend Range", 2.0f);
    setParameter ("Voices", 16.0f);
    auto page = makePage<LCDVibratoUnisonComp> ("Master");
    DesktopWindow window (*page, kLcdWidth, kLcdHeight);
    refresh();

    const auto image = page->createComponentSnapshot (page->getLocalBounds(), true, 1.0f);
    writeArtefact (image, "lcd-master-page");

    // The unison column lies darker under its cover than the same place of an uncovered page.
    const auto cover = page->getSectionCover (Section::unison).getBounds();
    ASSERT_FALSE (cover.isEmpty());
    // Turning unison on empties its cover, and the second snapshot gives the same spot uncovered
    // for comparison.
    setParameter ("Unison Enabled", 1.0f);
    const auto uncovered = page->createComponentSnapshot (page->getLocalBounds(), true, 1.0f);
    const auto probe = cover.getCentre();
    EXPECT_LT (image.getPixelAt (probe.x, probe.y).getBrightness(),
               uncovered.getPixelAt (probe.x, probe.y).getBrightness());
}
