// The LFO page on a real processor, in a real window, driven with the real mouse.
#include "editor/lcd/LCDLfoComp.h"

#include "plugin_core/parameters/EngineParameterUtilities.h"

#include "tests/editor/lcd/LcdListSupport.h"

#include <cmath>

using namespace quorlin::test;

namespace
{
// Parameterised over FieldCase, whose members are the page key, the parameter id, the value the
// host writes and the value the page writes.
class LfoFields : public LcdPageTest, public ::testing::WithParamInterface<FieldCase>
{
};

// Adds the LFO helpers to the list fixture: switching both LFOs and reading a rate in the engine's
// own unit.
class LCDLfoCompTest : public LcdListTest
{
protected:
    // Both enable switches are written, so a test starts from a known cover state whatever a
    // previous write left behind.
    void switchLfos (bool lfo1, bool lfo2)
    {
        setParameter ("LFO1 Enabled", lfo1 ? 1.0f : 0.0f);
        setParameter ("LFO2 Enabled", lfo2 ? 1.0f : 0.0f);
    }

    /** The hertz the engine runs a free rate at. */
    float engineRate (const juce::String& id)
    {
        // Looks up the parameter's record by id to get its engine index. It then converts the
        // current host value through that engine record, so the result is what the engine uses
        // rather than what the host stores.
        const auto& records = processor.getParameterMap();
        const auto& record = records[records.indexOf (id)];
        return KQEngineUtilities::engineValueForHostValue (
            processor.getEngine()->getParameterRecord (record.engineIndex), valueOf (id));
    }
};
} // namespace

TEST_P (LfoFields, FieldFollowsItsParameterAndWritesIt)
{
    // The page is built from the case's key, and the helper checks both directions: host to field
    // and field to host.
    auto page = makePage<LCDLfoComp> (GetParam().key);
    expectBoundBothWays (*page, GetParam());
}

// One page holds both halves, so LFO2's pulse width, offset, delay and attack are reached through
// the "LFO1" key; only the rate cases use "LFO2". Each pair gives the host value first and the
// page value second, and the two always differ so that each direction is seen to change something.
INSTANTIATE_TEST_SUITE_P (
    BothLfos, LfoFields,
    ::testing::Values (
        FieldCase{"LFO1", "LFO1 Pulse Width", 99.0f, 10.0}, FieldCase{"LFO1", "LFO1 Offset", 180.0f, 45.0},
        FieldCase{"LFO1", "LFO1 Delay", 2500.0f, 10.0}, FieldCase{"LFO1", "LFO1 Attack", 0.0f, 5000.0},
        FieldCase{"LFO1", "LFO1 Rate Free", 17.0f, 0.1}, FieldCase{"LFO1", "LFO1 Rate Sync", 24.0f, 3.0},
        FieldCase{"LFO1", "LFO2 Pulse Width", 1.0f, 75.0}, FieldCase{"LFO1", "LFO2 Offset", 360.0f, 0.0},
        FieldCase{"LFO1", "LFO2 Delay", 0.0f, 999.0}, FieldCase{"LFO1", "LFO2 Attack", 4000.0f, 20.0},
        FieldCase{"LFO2", "LFO2 Rate Free", 5.0f, 12.0}, FieldCase{"LFO2", "LFO2 Rate Sync", 1.0f, 14.0}));

TEST_F (LCDLfoCompTest, WaveListsFollowTheirValueMapsAndDrawTheWave)
{
    auto page = makePage<LCDLfoComp> ("LFO1");
    const std::vector<ListEntry> waves{{1, "Sin"}, {2, "Tri"}, {3, "Rect"}, {4, "Noise"}, {5, "Noise ramp"}};
    // Before any refresh both halves show the list's starting item, not the parameter's value.
    for (int lfo = 0; lfo < LCDLfoComp::kNumLfos; ++lfo) // until the first refresh
        EXPECT_EQ (juce::String ("Rect"), page->getHalf (lfo).waveList->getComboBox().getText());

    for (int lfo = 0; lfo < LCDLfoComp::kNumLfos; ++lfo)
    {
        auto& half = page->getHalf (lfo);
        auto& box = half.waveList->getComboBox();
        // The half's name must match the parameter prefix, because the id is built from it.
        const auto id = half.name + " Waveform";

        expectListShows (box, id, waves);
        // The last argument is never the id of an entry being written. Rect (3) is therefore split
        // off and checked from 1, so every pick changes the parameter.
        expectListWrites (box, id, {waves[0], waves[1], waves[3], waves[4]}, 3.0f);
        expectListWrites (box, id, {waves[2]}, 1.0f);

        // The picture draws the chosen wave, and a refresh shows the parameter's.
        box.setSelectedId (2, juce::sendNotificationSync);
        EXPECT_EQ (WaveformComponent::triangle, half.picture->getView().getWaveType());
        // Value 5 must show as "Noise ramp" and as the smoothRandom wave after a refresh.
        setParameter (id, 5.0f);
        refresh();
        EXPECT_EQ (juce::String ("Noise ramp"), box.getText());
        EXPECT_EQ (WaveformComponent::smoothRandom, half.picture->getView().getWaveType());
    }
    // Eight fields and two lists; the retrigger buttons take part in no mapping.
    EXPECT_EQ (14u, overlays->getRegisteredOverlays().size());
    EXPECT_EQ (nullptr, page->getHalf (0).retrigger->getMappingOverlay());
}

TEST_F (LCDLfoCompTest, SyncSwitchShowsTheMatchingRateAndThePictureItsCycles)
{
    switchLfos (true, true);
    // Both rates are set before the page is built, so the page starts from them.
    setParameter ("LFO1 Rate Sync", 14.0f);
    setParameter ("LFO1 Rate Free", 3.0f);
    auto page = makePage<LCDLfoComp> ("LFO1");
    auto& lfo1 = page->getHalf (0);
    auto& lfo2 = page->getHalf (1);
    // LFO2's cycle count is kept so that later changes to LFO1 can be shown to leave it alone.
    const auto lfo2Cycles = lfo2.picture->getView().getCycles();

    // Free: the free rate shows, and the picture draws the hertz the engine runs at.
    EXPECT_TRUE (lfo1.freeRate->isVisible());
    EXPECT_FALSE (lfo1.syncRate->isVisible());
    // The picture uses the engine's converted hertz, not the raw host value of 3.
    EXPECT_NEAR (engineRate ("LFO1 Rate Free"), lfo1.picture->getView().getCycles(), 1e-5f);
    EXPECT_EQ (lfo1.freeRate->getBounds(), lfo1.syncRate->getBounds()); // one place, one at a time

    // The switch from the panel (or a host): the synchronised rate, at once, without a refresh.
    setParameter ("LFO1 Sync", 1.0f);
    EXPECT_FALSE (lfo1.freeRate->isVisible());
    EXPECT_TRUE (lfo1.syncRate->isVisible());
    EXPECT_FLOAT_EQ (14.0f, lfo1.picture->getView().getCycles());
    setParameter ("LFO1 Rate Sync", 20.0f);
    EXPECT_FLOAT_EQ (20.0f, lfo1.picture->getView().getCycles());

    // The other LFO is not touched.
    EXPECT_TRUE (lfo2.freeRate->isVisible());
    EXPECT_EQ (lfo2Cycles, lfo2.picture->getView().getCycles());

    setParameter ("LFO1 Sync", 0.0f);
    // The observer starts after the sync write, so it counts only what the refresh itself writes
    // to the host.
    HostObserver host (processor);
    refresh();
    EXPECT_TRUE (lfo1.freeRate->isVisible());
    EXPECT_FALSE (lfo1.syncRate->isVisible());
    EXPECT_EQ (0, host.totalChanges());

    // The default free rate draws its 0.9 Hz.
    setParameter (
        "LFO2 Rate Free",
        parameter ("LFO2 Rate Free").convertFrom0to1 (parameter ("LFO2 Rate Free").getDefaultValue()));
    EXPECT_NEAR (0.9f, lfo2.picture->getView().getCycles(), 1e-4f);
}

TEST_F (LCDLfoCompTest, SynchronisedRateShowsAndReadsNoteLengths)
{
    auto page = makePage<LCDLfoComp> ("LFO1");
    // This is LFO2's sync field, reached through the page built with the "LFO1" key.
    auto& field = page->getHalf (1).syncRate->getSlider();

    // Index 14 shows "1/4" and index 1 shows "4d".
    setParameter ("LFO2 Rate Sync", 14.0f); // one beat
    EXPECT_EQ (juce::String ("1/4"), shownText (field));
    setParameter ("LFO2 Rate Sync", 1.0f);
    EXPECT_EQ (juce::String ("4d"), shownText (field));

    // Typed as the field shows it, or as the rate's index.
    struct Typed
    {
        const char* text;
        float index;
    };
    // A triplet suffix is read in either case ("1/8t" gives 18, "1/32T" gives 24). A bare number
    // is taken as the index itself. Blanks around " 1/2 " are ignored, giving 11.
    for (const auto& typed :
         {Typed{"1/8t", 18.0f}, Typed{"1/32T", 24.0f}, Typed{"3", 3.0f}, Typed{" 1/2 ", 11.0f}})
    {
        juce::Label* label = nullptr;
        // The last Label among the slider's children is its text box; typing into it with a
        // synchronous notification makes the slider parse the text.
        for (auto* child : field.getChildren())
            if (auto* l = dynamic_cast<juce::Label*> (child))
                label = l;
        ASSERT_NE (nullptr, label);
        label->setText (typed.text, juce::sendNotificationSync);
        EXPECT_EQ (typed.index, valueOf ("LFO2 Rate Sync")) << typed.text;
    }
    // After the last entry the field shows the trimmed "1/2".
    EXPECT_EQ (juce::String ("1/2"), shownText (field));
}

TEST_F (LCDLfoCompTest, PictureFollowsPulseWidthAndOffset)
{
    auto page = makePage<LCDLfoComp> ("LFO2");
    auto& view = page->getHalf (1).picture->getView();

    // Both points fit the parameter divided by 99: 99 gives 1.0, and 50 gives about 0.50505, which
    // is within 1e-4 of 0.505.
    setParameter ("LFO2 Pulse Width", 99.0f);
    EXPECT_FLOAT_EQ (1.0f, view.getPulseWidth());
    setParameter ("LFO2 Pulse Width", 50.0f);
    EXPECT_NEAR (0.505f, view.getPulseWidth(), 1e-4f);

    // The offset is in degrees: a quarter turn starts the sine at its top.
    setParameter ("LFO2 Offset", 90.0f);
    // The degrees become radians: 90 gives halfPi.
    EXPECT_NEAR (juce::MathConstants<float>::halfPi, view.getPhase(), 1e-5f);
    // The test takes the view's value of 1.5 at that phase as the sine's top.
    EXPECT_NEAR (1.5f, view.valueAt (view.getPhase()), 1e-5f);
    // LFO1's phase is not moved by LFO2's offset.
    EXPECT_FLOAT_EQ (0.0f, page->getHalf (0).picture->getView().getPhase());
}

TEST_F (LCDLfoCompTest, RetriggerButtonsWriteTheirLfosRetrigger)
{
    switchLfos (true, true);
    auto page = makePage<LCDLfoComp> ("LFO1");
    // A real window and mouse send the clicks through the window's peer, as a user's would.
    DesktopWindow window (*page, kLcdWidth, kLcdHeight);
    Mouse mouse (window);
    refresh();

    auto& r2 = page->getHalf (1).retrigger->getButton();
    const auto index = parameter ("LFO2 Retrig").getParameterIndex();
    // The observer starts after the page is built and refreshed, so it counts only the two clicks.
    HostObserver host (processor);
    // Each click toggles LFO2 Retrig and makes one begin and one end gesture, so two clicks give
    // two of each. LFO1's value stays 0.
    mouse.click (r2);
    EXPECT_EQ (1.0f, valueOf ("LFO2 Retrig"));
    EXPECT_EQ (0.0f, valueOf ("LFO1 Retrig"));
    mouse.click (r2);
    EXPECT_EQ (0.0f, valueOf ("LFO2 Retrig"));
    EXPECT_EQ (2, host.begins[index]);
    EXPECT_EQ (2, host.ends[index]);

    // A preset's retrigger shows after the refresh, without being written again.
    setParameter ("LFO1 Retrig", 1.0f);
    // The observer starts after the preset write, so any count it records would come from the
    // refresh.
    HostObserver quiet (processor);
    refresh();
    EXPECT_TRUE (page->getHalf (0).retrigger->getButton().getToggleState());
    EXPECT_FALSE (r2.getToggleState());
    EXPECT_EQ (0, quiet.totalChanges());
}

TEST_F (LCDLfoCompTest, EachHalfIsCoveredWhileItsLfoIsOff)
{
    switchLfos (true, false);
    auto page = makePage<LCDLfoComp> ("LFO2");
    // LFO1 is on, so its cover is empty. LFO2 is off, so its cover spans the lower half, y 90 to
    // 180, across the 1100-pixel width.
    EXPECT_TRUE (page->getLfoCover (0).getBounds().isEmpty());
    EXPECT_EQ (juce::Rectangle<int> (0, 90, 1100, 90), page->getLfoCover (1).getBounds());
    EXPECT_TRUE (page->getCover().getBounds().isEmpty()); // the base's cover is not used

    // At once from the switches; both halves off cover the whole page.
    setParameter ("LFO1 Enabled", 0.0f);
    EXPECT_EQ (juce::Rectangle<int> (0, 0, 1100, 90), page->getLfoCover (0).getBounds());
    setParameter ("LFO2 Enabled", 1.0f);
    EXPECT_TRUE (page->getLfoCover (1).getBounds().isEmpty());

    // They follow the page's size.
    layOut (*page, 550, 91);
    EXPECT_EQ (juce::Rectangle<int> (0, 0, 550, 45), page->getLfoCover (0).getBounds());
}

TEST_F (LCDLfoCompTest, OpeningAndRefreshingChangesNoParameter)
{
    // Non-default values give the page something to show. They are written before the snapshot, so
    // only the page's own writes would count.
    setParameter ("LFO1 Waveform", 4.0f);
    setParameter ("LFO2 Retrig", 1.0f);
    setParameter ("LFO2 Sync", 1.0f);
    const auto before = snapshotParameters();
    HostObserver host (processor);
    {
        auto page = makePage<LCDLfoComp> ("LFO1");
        DesktopWindow window (*page, kLcdWidth, kLcdHeight);
        refresh();
        refresh();
        // Waveform 4 reads as "Noise".
        EXPECT_EQ (juce::String ("Noise"), page->getHalf (0).waveList->getComboBox().getText());
    }
    EXPECT_EQ (before, snapshotParameters());
    EXPECT_EQ (0, host.totalChanges());
}

TEST_F (LCDLfoCompTest, PictureOfTheLfoPage)
{
    switchLfos (true, false);
    setParameter ("LFO1 Waveform", 1.0f);
    setParameter ("LFO1 Rate Free", 5.0f);
    setParameter ("LFO2 Waveform", 3.0f);
    setParameter ("LFO2 Sync", 1.0f);
    setParameter ("LFO2 Rate Sync", 6.0f);
    setParameter ("LFO2 Pulse Width", 30.0f);
    auto page = makePage<LCDLfoComp> ("LFO1");
    DesktopWindow window (*page, kLcdWidth, kLcdHeight);
    refresh();

    // The snapshot is taken at scale 1, so its pixel coordinates match the page's component
    // coordinates.
    const auto image = page->createComponentSnapshot (page->getLocalBounds(), true, 1.0f);
    writeArtefact (image, "lcd-lfo-page");

    // The upper wave is drawn in cyan; the lower half lies under its cover.
    const auto picture = page->getHalf (0).picture->getBounds();
    // Pixels with blue and green above 200 and red below 100 are counted inside the upper picture.
    // More of them than the picture is wide means the wave is drawn across it, not as a stray dot.
    int cyan = 0;
    for (int y = picture.getY(); y < picture.getBottom(); ++y)
        for (int x = picture.getX(); x < picture.getRight(); ++x)
            if (const auto c = image.getPixelAt (x, y);
                c.getBlue() > 200 && c.getGreen() > 200 && c.getRed() < 100)
                ++cyan;
    EXPECT_GT (cyan, picture.getWidth());
    // LFO2 was switched off, so the lower half is still covered in this picture.
    EXPECT_EQ (juce::Rectangle<int> (0, 90, 1100, 90), page->getLfoCover (1).getBounds());
}
