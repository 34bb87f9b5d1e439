// The amplifier pages on a real processor, in a real window, driven with the real mouse.
#include "editor/lcd/LCDAmpComp.h"

#include "tests/editor/lcd/LcdTestSupport.h"

#include <cmath>

using namespace quorlin::test;

namespace
{
// Parameterised over FieldCase. Its first member is the page key handed to makePage, and the whole
// case goes to expectBoundBothWays, so each row tests one field on one page.
class AmpFields : public LcdPageTest, public ::testing::WithParamInterface<FieldCase>
{
};

using LCDAmpCompTest = LcdPageTest;

/** Types `text` into a field as a user does: a click opens its editor, return applies it. */
void typeInto (Mouse& mouse, LCDDisplayNumberBox& field, const juce::String& text)
{
    // The click goes to the field's slider, whose child Label is expected to open an inline editor
    // in response.
    auto& slider = field.getSlider();
    mouse.click (slider);

    // The loop keeps the last Label child it meets. With no Label the pointer stays null and the
    // next assertion fails. A failed ASSERT inside this helper returns only from the helper, not
    // from the calling test.
    juce::Label* label = nullptr;
    for (auto* child : slider.getChildren())
        if (auto* l = dynamic_cast<juce::Label*> (child))
            label = l;
    ASSERT_NE (nullptr, label);
    // getCurrentTextEditor gives null when no editor is open, so this check has to come before the
    // editor is used.
    ASSERT_TRUE (label->isBeingEdited());

    auto* editor = label->getCurrentTextEditor();
    editor->setText (text);
    // Return is sent straight to the editor, which makes the label apply the text just as a typed
    // return would.
    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // Editing may end only once the message loop runs, so the helper pumps until the label stops
    // editing and fails if pumpUntil gives up.
    ASSERT_TRUE (pumpUntil ([label] { return !label->isBeingEdited(); }));
}
} // namespace

TEST_P (AmpFields, FieldFollowsItsParameterAndWritesIt)
{
    // The page is built on the fixture's processor for the case's key, Amp1 or Amp2.
    auto page = makePage<LCDAmpComp> (GetParam().key);
    expectBoundBothWays (*page, GetParam());
}

// Seventeen rows: all twelve Amp1 fields, then five Amp2 fields, including those tied to LFO2
// instead of LFO1.
INSTANTIATE_TEST_SUITE_P (BothAmplifiers, AmpFields,
                          ::testing::Values (FieldCase{"Amp1", "Amp1 Vel_Att", 2.0f, 7.5},
                                             FieldCase{"Amp1", "Amp1 Vel_Env", 0.5f, 8.0},
                                             FieldCase{"Amp1", "Amp1 Attack", 1500.0f, 20.0},
                                             FieldCase{"Amp1", "Amp1 Decay", 5.0f, 12000.0},
                                             FieldCase{"Amp1", "Amp1 Sustain", 0.3f, 0.9},
                                             FieldCase{"Amp1", "Amp1 Sustain Time", 250.0f, 999.0},
                                             FieldCase{"Amp1", "Amp1 Release", 800.0f, 7.0},
                                             FieldCase{"Amp1", "Amp1 Pan Mod LFO1", 0.5f, -1.0},
                                             FieldCase{"Amp1", "Amp1 Pan Mod Keyboard", -0.5f, 0.25},
                                             FieldCase{"Amp1", "Amp1 Pan Mod Env", 0.75f, -0.75},
                                             FieldCase{"Amp1", "Amp1 Level Mod LFO1", -0.2f, 0.4},
                                             FieldCase{"Amp1", "Amp1 Level Mod Keyboard", 1.0f, -0.6},
                                             FieldCase{"Amp2", "Amp2 Attack", 15000.0f, 5.0},
                                             FieldCase{"Amp2", "Amp2 Sustain Time", 0.0f, 500.0},
                                             FieldCase{"Amp2", "Amp2 Pan Mod LFO2", -0.5f, 0.5},
                                             FieldCase{"Amp2", "Amp2 Level Mod LFO2", 0.3f, -0.3},
                                             FieldCase{"Amp2", "Amp2 Level Mod Keyboard", -1.0f, 1.0}));

TEST_F (LCDAmpCompTest, EachPageUsesItsOwnLfoAndRegistersWithItsOwnEditor)
{
    // A second registry standing for another editor. amp2 is built directly with it, whereas
    // makePage gives amp1 the fixture's own registry.
    ScopedOverlayRegistry otherEditor;
    auto amp1 = makePage<LCDAmpComp> ("Amp1");
    auto amp2 = std::make_unique<LCDAmpComp> ("Amp2", processor, *otherEditor);

    // findWidget gives null when the page has no field with that id, so these four checks show
    // that each page builds only its own LFO's mod fields.
    EXPECT_NE (nullptr, findWidget (*amp1, "Amp1 Pan Mod LFO1"));
    EXPECT_EQ (nullptr, findWidget (*amp1, "Amp1 Pan Mod LFO2"));
    EXPECT_NE (nullptr, findWidget (*amp2, "Amp2 Level Mod LFO2"));
    EXPECT_EQ (nullptr, findWidget (*amp2, "Amp2 Level Mod LFO1"));
    EXPECT_NE (nullptr, findWidget<LCDDisplayComboBox> (*amp1, "Amp1 Loop"));

    // Twelve fields and the loop list, each in the registry of its page's editor.
    EXPECT_EQ (13u, overlays->getRegisteredOverlays().size());
    // Thirteen in each registry shows that neither page registered with the other's editor. Had
    // amp2 used the fixture's registry, that one would hold 26 and this one 0.
    EXPECT_EQ (13u, otherEditor->getRegisteredOverlays().size());
}

TEST_F (LCDAmpCompTest, TimesShowInMillisecondsOrSeconds)
{
    auto page = makePage<LCDAmpComp> ("Amp1");
    // No refresh is called here; the fields take the new values from the parameter change itself.
    setParameter ("Amp1 Attack", 1500.0f);
    setParameter ("Amp1 Decay", 999.0f);
    EXPECT_EQ (juce::String ("1.50 s"), shownText (findWidget (*page, "Amp1 Attack")->getSlider()));
    // 1500 ms reads in seconds and 999 ms in milliseconds, both with two decimals, so the unit
    // changes somewhere between the two.
    EXPECT_EQ (juce::String ("999.00 ms"), shownText (findWidget (*page, "Amp1 Decay")->getSlider()));
}

TEST_F (LCDAmpCompTest, SustainTimeShowsTheTimeTheEngineHolds)
{
    auto page = makePage<LCDAmpComp> ("Amp1");
    // The window and mouse are needed only for typeInto, which clicks the field.
    DesktopWindow window (*page, kLcdWidth, kLcdHeight);
    Mouse mouse (window);
    auto* field = findWidget (*page, "Amp1 Sustain Time");

    // The engine cubes the parameter: 300 of 1000 is (0.3^3) x 1000 s.
    setParameter ("Amp1 Sustain Time", 300.0f);
    // The same rule at 100 of 1000: 0.1 cubed is 0.001, times 1000 s gives 1.00 s.
    EXPECT_EQ (juce::String ("27.00 s"), shownText (field->getSlider()));
    setParameter ("Amp1 Sustain Time", 100.0f);
    EXPECT_EQ (juce::String ("1.00 s"), shownText (field->getSlider()));
    setParameter ("Amp1 Sustain Time", 1000.0f);
    // The top of the range, 1000, shows as Hold instead of a time.
    EXPECT_EQ (juce::String ("Hold"), shownText (field->getSlider()));

    // What is typed is read in the same terms, and the view follows the parameter.
    typeInto (mouse, *field, "15.625 s");
    // The cube is undone on input: 15.625 s / 1000 s = 0.015625, whose cube root 0.25 times 1000
    // gives 250.
    EXPECT_NEAR (250.0f, valueOf ("Amp1 Sustain Time"), 0.01f);
    // The envelope view keeps sustain time linear, as the parameter over 1000, so 250 becomes 0.25
    // and not its cube.
    EXPECT_NEAR (0.25f, page->getEnvelopeView().getEnvelope().getValues().sustainTime, 1e-4f);
    typeInto (mouse, *field, "hold");
    // Typing the word, here in lower case, writes the top value 1000.
    EXPECT_EQ (1000.0f, valueOf ("Amp1 Sustain Time"));
}

TEST_F (LCDAmpCompTest, LoopListWritesTheLoopAndRefreshShowsIt)
{
    auto page = makePage<LCDAmpComp> ("Amp1");
    auto& list = page->getLoopList().getComboBox();
    // Before any refresh the list shows this item, whatever the parameter holds.
    EXPECT_EQ (juce::String ("AD - R"), list.getText()); // until the first refresh

    // Item ids equal the parameter's values: choosing id 4 writes 4 and shows ADS - AR.
    list.setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ (juce::String ("ADS - AR"), list.getText());
    EXPECT_EQ (4.0f, valueOf ("Amp1 Loop"));

    setParameter ("Amp1 Loop", 1.0f);
    // The observer starts after setParameter, so it counts only what refresh might write. Refresh
    // has to show OFF without writing anything.
    HostObserver host (processor);
    refresh();
    EXPECT_EQ (juce::String ("OFF"), list.getText());
    EXPECT_EQ (0, host.totalChanges());
}

namespace
{
struct HandleCase
{
    // A label streamed into failure messages to name the case.
    const char* what;
    // Only 1, 2, 3 and 5 are checked below; any other index reaches FAIL.
    int pointIndex; // P1 .. P5 of the curve
    // The drag offset in the curve's pixels. Positive x lengthens a time; positive y lowers the
    // sustain level.
    juce::Point<float> by;
    // Ids that must change; every other parameter must keep its value.
    std::vector<const char*> changed;
};

class AmpHandles : public LcdPageTest, public ::testing::WithParamInterface<HandleCase>
{
};
} // namespace

TEST_P (AmpHandles, DragWritesTheHandlesParametersInOneGestureEach)
{
    const auto& c = GetParam();
    // Off the limits, so every handle can move both ways: attack 400 ms, sustain level 0.5.
    setParameter ("Amp1 Attack", 400.0f);
    setParameter ("Amp1 Sustain", 0.5f);
    // The page is built after the parameters are set, and the refresh below places the curve's
    // points from them.
    auto page = makePage<LCDAmpComp> ("Amp1");
    DesktopWindow window (*page, kLcdWidth, kLcdHeight);
    Mouse mouse (window);
    refresh();

    auto& curve = page->getEnvelopeView().getEnvelope();
    // Start point, values, snapshot and observer are all taken after the refresh, so they measure
    // only what the drag does.
    const auto from = curve.getPoint (c.pointIndex);
    const auto before = curve.getValues();
    const auto parametersBefore = snapshotParameters();
    HostObserver host (processor);

    mouse.drag (curve, from, from + c.by);
    const auto after = curve.getValues();

    // Each changed parameter: one gesture around its changes; nothing else moved.
    for (const auto* id : c.changed)
    {
        const auto index = parameter (id).getParameterIndex();
        // Exactly one begin and one end per changed parameter, however many values the drag wrote
        // in between.
        EXPECT_EQ (1, host.begins[index]) << c.what << " " << id;
        EXPECT_EQ (1, host.ends[index]) << c.what << " " << id;
    }
    // Copying each changed id's old value back leaves the two maps equal only if no other
    // parameter moved.
    auto parametersAfter = snapshotParameters();
    for (const auto* id : c.changed)
    {
        EXPECT_NE (parametersBefore.at (id), parametersAfter.at (id)) << c.what << " " << id;
        parametersAfter[id] = parametersBefore.at (id);
    }
    EXPECT_EQ (parametersBefore, parametersAfter) << c.what;

    // The right amount: what the view reports, in the parameter's terms.
    switch (c.pointIndex)
    {
        case 1:
            EXPECT_NEAR (LCDEnvelopePageComp::positionToTime (after.attack), valueOf ("Amp1 Attack"), 0.05f);
            // The position moves by the pointer's x over the segment width; for example, 20 px on
            // a 100 px segment would add 0.2.
            EXPECT_NEAR (before.attack + c.by.x / curve.getSegmentWidth(), after.attack, 1e-4f);
            break;
        case 2:
            EXPECT_NEAR (LCDEnvelopePageComp::positionToTime (after.decay), valueOf ("Amp1 Decay"), 0.05f);
            EXPECT_NEAR (before.decay + c.by.x / curve.getSegmentWidth(), after.decay, 1e-4f);
            break;
        case 3:
            EXPECT_NEAR (after.sustainLevel, valueOf ("Amp1 Sustain"), 1e-4f);
            // Sustain time travels as a fraction of the parameter's 1000.
            EXPECT_NEAR (after.sustainTime * 1000.0f, valueOf ("Amp1 Sustain Time"), 0.05f);
            EXPECT_NEAR (before.sustainTime + c.by.x / curve.getSegmentWidth(), after.sustainTime, 1e-4f);
            // Screen y grows downward, so a drag 40 px down subtracts 40 over the baseline from
            // the level.
            EXPECT_NEAR (before.sustainLevel - c.by.y / curve.getBaseline(), after.sustainLevel, 1e-4f);
            break;
        case 5:
            EXPECT_NEAR (LCDEnvelopePageComp::positionToTime (after.release), valueOf ("Amp1 Release"),
                         0.05f);
            // Twice the pointer's way.
            EXPECT_NEAR (before.release + 2.0f * c.by.x / curve.getSegmentWidth(), after.release, 1e-4f);
            break;
        default:
            FAIL();
    }
}

// Only the sustain case also moves in y, so it changes two parameters in one drag.
INSTANTIATE_TEST_SUITE_P (
    Handles, AmpHandles,
    ::testing::Values (HandleCase{"attack", 1, {20.0f, 0.0f}, {"Amp1 Attack"}},
                       HandleCase{"decay", 2, {10.0f, 0.0f}, {"Amp1 Decay"}},
                       HandleCase{"sustain", 3, {-24.0f, 40.0f}, {"Amp1 Sustain", "Amp1 Sustain Time"}},
                       HandleCase{"release", 5, {6.0f, 0.0f}, {"Amp1 Release"}}));

TEST_F (LCDAmpCompTest, AttackAtHalfWayIsAboutOneAndAHalfSeconds)
{
    auto page = makePage<LCDAmpComp> ("Amp1");
    DesktopWindow window (*page, kLcdWidth, kLcdHeight);
    Mouse mouse (window);
    refresh();

    auto& curve = page->getEnvelopeView().getEnvelope();
    const auto p1 = curve.getPoint (1);
    // With attack at its default, the handle starts at x 5 in the curve's coordinates.
    ASSERT_EQ (5.0f, p1.x); // the default 5 ms
    // The drag ends at half the segment width, at the same height.
    mouse.drag (curve, p1, {curve.getSegmentWidth() * 0.5f, p1.y});

    // Half way gives 5 + 14995 × 0.5^(1/0.3), which is about 5 + 14995 × 0.0992, or roughly 1492.7
    // ms, shown as 1.49 s.
    const auto expected = 5.0f + 14995.0f * std::pow (0.5f, 1.0f / 0.3f);
    EXPECT_NEAR (expected, valueOf ("Amp1 Attack"), 0.05f);
    auto* field = findWidget (*page, "Amp1 Attack");
    EXPECT_EQ (juce::String ("1.49 s"), shownText (field->getSlider()));

    // Typing that time back puts the handle half way again.
    setParameter ("Amp1 Attack", 5.0f);
    // Three decimals keep the typed time close enough to land within 1e-4 of position 0.5.
    typeInto (mouse, *field, juce::String (expected, 3) + " ms");
    EXPECT_NEAR (0.5f, curve.getValues().attack, 1e-4f);

    EXPECT_FLOAT_EQ (5.0f, LCDEnvelopePageComp::positionToTime (0.0f));
    EXPECT_FLOAT_EQ (0.0f, LCDEnvelopePageComp::timeToPosition (5.0f));
    // By the curve above, position 1 is 15000 ms, yet 20000 ms also maps to 1, so longer times sit
    // at the end.
    EXPECT_FLOAT_EQ (1.0f, LCDEnvelopePageComp::timeToPosition (20000.0f));
}

TEST_F (LCDAmpCompTest, SustainTimeDraggedToTheEndHolds)
{
    // Starting mid-range, at 500, gives the drag room before the end.
    setParameter ("Amp1 Sustain Time", 500.0f);
    auto page = makePage<LCDAmpComp> ("Amp1");
    DesktopWindow window (*page, kLcdWidth, kLcdHeight);
    Mouse mouse (window);
    refresh();

    auto& curve = page->getEnvelopeView().getEnvelope();
    // 200 px to the right goes beyond the end. Sustain time stops at 1.0, the parameter at 1000,
    // and the field reads Hold.
    mouse.drag (curve, curve.getPoint (3), curve.getPoint (3) + juce::Point<float> (200.0f, 0.0f));
    EXPECT_FLOAT_EQ (1.0f, curve.getValues().sustainTime);
    EXPECT_EQ (1000.0f, valueOf ("Amp1 Sustain Time"));
    EXPECT_EQ (juce::String ("Hold"), shownText (findWidget (*page, "Amp1 Sustain Time")->getSlider()));
}

TEST_F (LCDAmpCompTest, SlopeButtonsWriteTheSlopeRefreshOnlyShowsIt)
{
    auto page = makePage<LCDAmpComp> ("Amp1");
    DesktopWindow window (*page, kLcdWidth, kLcdHeight);
    Mouse mouse (window);
    refresh();
    auto& view = page->getEnvelopeView();
    // Exp lit means slope 1; Lin is slope 0, as the click below shows.
    EXPECT_TRUE (view.getExpButton().getToggleState()); // the default slope 1

    // The slope's index into the observer's begin and end counts.
    const auto slope = parameter ("Amp1 Slope").getParameterIndex();
    HostObserver host (processor);
    // One click writes 0 inside a single gesture, and the curve takes the new slope.
    mouse.click (view.getLinButton());
    EXPECT_EQ (0.0f, valueOf ("Amp1 Slope"));
    EXPECT_EQ (0, view.getEnvelope().getSlope());
    EXPECT_EQ (1, host.begins[slope]);
    EXPECT_EQ (1, host.ends[slope]);

    // Legato and Free each go from 0 to 1 on one click.
    mouse.click (view.getLegatoButton());
    EXPECT_EQ (1.0f, valueOf ("Amp1 Legato"));
    mouse.click (view.getFreeButton());
    EXPECT_EQ (1.0f, valueOf ("Amp1 Free"));

    // A host sets them back: the view follows at once, without writing anything itself.
    setParameter ("Amp1 Slope", 1.0f);
    setParameter ("Amp1 Legato", 0.0f);
    // Created after the host's changes, so only writes made by refresh are counted. Free stays on
    // from its click, while Legato and Slope are set back.
    HostObserver quiet (processor);
    refresh();
    EXPECT_TRUE (view.getExpButton().getToggleState());
    EXPECT_FALSE (view.getLinButton().getToggleState());
    EXPECT_FALSE (view.getLegatoButton().getToggleState());
    EXPECT_TRUE (view.getFreeButton().getToggleState());
    EXPECT_EQ (0, quiet.totalChanges());
}

TEST_F (LCDAmpCompTest, OpeningAndRefreshingChangesNoParameter)
{
    // Values off the defaults, so a refresh that wrote defaults back would show in the snapshot.
    setParameter ("Amp1 Loop", 3.0f);
    setParameter ("Amp1 Attack", 2500.0f);
    const auto before = snapshotParameters();
    HostObserver host (processor);
    {
        // Pages and window live in this scope, so anything written while they are destroyed is
        // caught by the checks after it.
        auto amp1 = makePage<LCDAmpComp> ("Amp1");
        auto amp2 = makePage<LCDAmpComp> ("Amp2");
        DesktopWindow window (*amp1, kLcdWidth, kLcdHeight);
        refresh();
        refresh();
        // Lets queued callbacks run before the checks.
        pump (100);
        // Loop value 3 shows as ADR - R, the item with id 3.
        EXPECT_EQ (juce::String ("ADR - R"), amp1->getLoopList().getComboBox().getText());
    }
    EXPECT_EQ (before, snapshotParameters());
    EXPECT_EQ (0, host.totalChanges());
}

TEST_F (LCDAmpCompTest, PictureOfTheAmp1Page)
{
    setParameter ("Amp1 Attack", 400.0f);
    setParameter ("Amp1 Sustain", 0.6f);
    setParameter ("Amp1 Sustain Time", 600.0f);
    setParameter ("Amp1 Release", 2500.0f);
    setParameter ("Amp1 Pan Mod LFO1", 0.35f);
    auto page = makePage<LCDAmpComp> ("Amp1");
    DesktopWindow window (*page, kLcdWidth, kLcdHeight);
    refresh();

    const auto image = page->createComponentSnapshot (page->getLocalBounds(), true, 1.0f);
    // The picture is saved as an artefact; only the pixel check below is asserted.
    writeArtefact (image, "lcd-amp1-page");

    // The curve's attack handle is a filled white square; the covered Amp2 page is darker.
    auto& curve = page->getEnvelopeView().getEnvelope();
    // The handle's point is mapped from the curve's coordinates into the page picture's.
    const auto p1 = page->getLocalPoint (&curve, curve.getPoint (1)).toInt();
    EXPECT_GT (image.getPixelAt (p1.x, p1.y).getBrightness(), 0.9f);

    auto amp2 = makePage<LCDAmpComp> ("Amp2");
    // The Amp2 section starts switched off, and this check makes sure its saved picture is taken
    // in that state.
    ASSERT_FALSE (amp2->isSectionEnabled());
    writeArtefact (amp2->createComponentSnapshot (amp2->getLocalBounds(), true, 1.0f), "lcd-amp2-page-off");
}
