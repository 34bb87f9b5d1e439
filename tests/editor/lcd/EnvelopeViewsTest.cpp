// The envelope, pitch-envelope and waveform views on their own, in real windows, dragged with
// the real mouse.
#include "editor/lcd/EnvelopComp.h"
#include "editor/lcd/NewAdsrComponent.h"
#include "editor/lcd/NewPitchEnvComponent.h"
#include "editor/lcd/WaveformComponent.h"
#include "engine/dsp/EngineRandom.h"

#include "tests/editor/lcd/LcdTestSupport.h"

using namespace quorlin::test;

namespace
{
using Point = juce::Point<float>;

struct EnvelopeLog : EnvelopComp::Listener
{
    void envelopeChanged (EnvelopComp* e) override { last = e->getValues(), ++changes; }
    void envelopeDragStarted (EnvelopComp*) override { ++starts; }
    void envelopeDragEnded (EnvelopComp*) override { ++ends; }
    EnvelopeValues last;
    int changes = 0, starts = 0, ends = 0;
};

/** An envelope curve 510 x 110 in a window: segment 100, baseline 105. */
class EnvelopeView : public ::testing::Test
{
protected:
    EnvelopeView()
    {
        envelope.setBounds (0, 0, 510, 110);
        envelope.addListener (&log);
    }
    ~EnvelopeView() override { envelope.removeListener (&log); }

    EnvelopComp envelope;
    EnvelopeLog log;
    DesktopWindow window{envelope, 510, 110};
    Mouse mouse{window};
};

struct DragCase
{
    const char* what;
    float release; // set before the drag
    Point from;    // press
    float dx;      // horizontal pointer movement
    int selected;  // handle that moves
    Point p1, p5;  // where P1 and P5 end
    float attack, releaseAfter;
};

class EnvelopeDrag : public EnvelopeView, public ::testing::WithParamInterface<DragCase>
{
};
} // namespace

TEST_F (EnvelopeView, HandlesFollowTheValuesAtTheViewsSize)
{
    EXPECT_FLOAT_EQ (100.0f, envelope.getSegmentWidth());
    EXPECT_FLOAT_EQ (105.0f, envelope.getBaseline());
    EXPECT_EQ (Point (5.0f, 5.0f), envelope.getPoint (1));
    EXPECT_EQ (Point (55.0f, 52.5f), envelope.getPoint (2));
    EXPECT_EQ (Point (155.0f, 52.5f), envelope.getPoint (3));
    EXPECT_EQ (Point (255.0f, 52.5f), envelope.getPoint (4));
    EXPECT_EQ (Point (355.0f, 105.0f), envelope.getPoint (5));
    EXPECT_EQ (EnvelopComp::attackHandle, envelope.getSelectedHandle());

    envelope.setAttack (0.5f);
    envelope.setSustainLevel (1.0f);
    EXPECT_EQ (Point (50.0f, 5.0f), envelope.getPoint (1));
    EXPECT_EQ (Point (100.0f, 5.0f), envelope.getPoint (2)); // 105 - 105 clamps at 5
    EXPECT_EQ (Point (400.0f, 105.0f), envelope.getPoint (5));
}

TEST_P (EnvelopeDrag, MovesTheSelectedHandleWithinItsLimits)
{
    const auto& c = GetParam();
    envelope.setRelease (c.release);

    mouse.drag (envelope, c.from, c.from + Point (c.dx, 0.0f));

    EXPECT_EQ (c.selected, envelope.getSelectedHandle()) << c.what;
    EXPECT_EQ (c.p1, envelope.getPoint (1)) << c.what;
    EXPECT_EQ (c.p5, envelope.getPoint (5)) << c.what;
    EXPECT_FLOAT_EQ (c.attack, log.last.attack) << c.what;
    EXPECT_FLOAT_EQ (c.releaseAfter, log.last.release) << c.what;
    EXPECT_EQ (1, log.starts) << c.what;
    EXPECT_EQ (1, log.ends) << c.what;
    EXPECT_GT (log.changes, 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P (
    Handles, EnvelopeDrag,
    ::testing::Values (
        // The attack stops at x 5 and reports 0; later handles keep their distance.
        DragCase{
            "attack left", 1.0f, {5, 5}, -60.0f, EnvelopComp::attackHandle, {5, 5}, {355, 105}, 0.0f, 1.0f},
        // ... and at one segment to the right.
        DragCase{"attack right",
                 1.0f,
                 {5, 5},
                 300.0f,
                 EnvelopComp::attackHandle,
                 {100, 5},
                 {450, 105},
                 1.0f,
                 1.0f},
        // The release handle moves twice the pointer's distance.
        DragCase{
            "release", 0.5f, {305, 105}, 10.0f, EnvelopComp::releaseHandle, {5, 5}, {325, 105}, 0.0f, 0.7f},
        // A press that hits no handle drags the one selected before: the attack on a new view.
        DragCase{
            "nowhere", 1.0f, {420, 40}, 20.0f, EnvelopComp::attackHandle, {25, 5}, {375, 105}, 0.25f, 1.0f}));

TEST_F (EnvelopeView, SustainHandleSetsLevelAndTime)
{
    // Up by 31 pixels from 52.5 and left by 30: the sustain runs at 21.5 for 0.7 of a segment,
    // and the decay end and the hold follow it.
    mouse.drag (envelope, {155, 52}, {125, 21});
    EXPECT_EQ (EnvelopComp::sustainHandle, envelope.getSelectedHandle());
    EXPECT_NEAR (0.7f, log.last.sustainTime, 1e-5f);
    EXPECT_NEAR ((105.0f - 21.5f) / 105.0f, log.last.sustainLevel, 1e-5f);
    EXPECT_FLOAT_EQ (21.5f, envelope.getPoint (2).y);
    EXPECT_EQ (Point (225.0f, 21.5f), envelope.getPoint (4));

    // Up against the top: a full level.
    mouse.drag (envelope, envelope.getPoint (3), envelope.getPoint (3) - Point (0, 200));
    EXPECT_FLOAT_EQ (1.0f, log.last.sustainLevel);
}

TEST (AdsrHeader, SetSlopeShowsWithoutTellingClicksTell)
{
    NewAdsrComponent view;
    view.setBounds (0, 0, 330, 166);
    struct Log : NewAdsrComponent::Listener
    {
        void envelopeChanged (const EnvelopeValues&) override {}
        void slopeChanged (bool exponential) override { slopes.add (exponential); }
        void legatoChanged (bool on) override { legato.add (on); }
        void freeChanged (bool) override {}
        juce::Array<bool> slopes, legato;
    } log;
    view.addListener (&log);

    view.setSlope (0);
    EXPECT_TRUE (view.getLinButton().getToggleState());
    EXPECT_FALSE (view.getExpButton().getToggleState());
    EXPECT_EQ (0, view.getEnvelope().getSlope());
    view.setSlope (2);
    EXPECT_FALSE (view.isExponential());
    view.setSlope (1);
    EXPECT_TRUE (view.getExpButton().getToggleState());
    EXPECT_FALSE (view.getLinButton().getToggleState());
    EXPECT_EQ (1, view.getEnvelope().getSlope());
    view.setLegato (1);
    EXPECT_TRUE (view.getLegatoButton().getToggleState());
    EXPECT_TRUE (log.slopes.isEmpty());
    EXPECT_TRUE (log.legato.isEmpty());

    DesktopWindow window (view, 330, 166);
    Mouse mouse (window);
    mouse.click (view.getLinButton());
    EXPECT_EQ (juce::Array<bool> ({false}), log.slopes);
    EXPECT_TRUE (view.getLinButton().getToggleState());
    EXPECT_FALSE (view.getExpButton().getToggleState());
    EXPECT_EQ (0, view.getEnvelope().getSlope());

    mouse.click (view.getLegatoButton());
    EXPECT_EQ (juce::Array<bool> ({false}), log.legato);
    view.removeListener (&log);
}

namespace
{
struct PitchLog : NewPitchEnvComponent::Listener
{
    void pitchEnvelopeChanged (NewPitchEnvComponent* v) override { last = v->getValues(), ++changes; }
    PitchEnvelopeValues last;
    int changes = 0;
};

/** The pitch view at 310 x 164: usable width 285 from x 20, centre line 79.5. */
class PitchView : public ::testing::Test
{
protected:
    PitchView()
    {
        view.setBounds (0, 0, 310, 164);
        view.addListener (&log);
    }
    ~PitchView() override { view.removeListener (&log); }

    NewPitchEnvComponent view;
    PitchLog log;
    DesktopWindow window{view, 310, 164};
    Mouse mouse{window};
};
} // namespace

TEST_F (PitchView, GeometryFollowsTheSize)
{
    EXPECT_FLOAT_EQ (20.0f, view.getStartX());
    EXPECT_FLOAT_EQ (285.0f, view.getUsableWidth());
    EXPECT_FLOAT_EQ (79.5f, view.getCentreY());

    view.setInitialLevel (0.5f);
    EXPECT_EQ (Point (20.0f, 5.0f), view.getPoint (NewPitchEnvComponent::initialLevelHandle));
    view.setInitialLevel (-0.5f);
    EXPECT_EQ (Point (20.0f, 159.0f), view.getPoint (NewPitchEnvComponent::initialLevelHandle));
    view.setTime (0.5f);
    EXPECT_EQ (Point (142.5f, 79.5f), view.getPoint (NewPitchEnvComponent::timeHandle));
    view.setTime (0.0f);
    EXPECT_EQ (Point (20.0f, 79.5f), view.getPoint (NewPitchEnvComponent::timeHandle));
}

TEST_F (PitchView, DraggingTheHandlesReportsLevelAndTime)
{
    view.setInitialLevel (0.0f);
    mouse.drag (view, {20, 79.5f}, {20, -40});
    EXPECT_FLOAT_EQ (0.5f, log.last.initialLevel); // the top
    mouse.drag (view, {20, 5}, {20, 79.5f});
    EXPECT_NEAR (0.0f, log.last.initialLevel, 0.01f); // the middle

    // The time is reported from the start x but drawn from 0: the quirk the instrument keeps.
    view.setTime (0.5f);
    mouse.drag (view, {142.5f, 79.5f}, {172.5f, 79.5f});
    EXPECT_EQ (NewPitchEnvComponent::timeHandle, view.getSelectedHandle());
    EXPECT_FLOAT_EQ ((172.5f - 20.0f) / 285.0f, log.last.time);
    view.setTime (log.last.time);
    EXPECT_FLOAT_EQ (152.5f, view.getPoint (NewPitchEnvComponent::timeHandle).x);
}

TEST_F (PitchView, SettersWaitForTheDragToEnd)
{
    view.setTime (0.5f);
    const auto handle = view.getPoint (NewPitchEnvComponent::timeHandle);
    mouse.moveTo (view, handle);
    mouse.press (view, handle);
    EXPECT_TRUE (view.isDragging());

    view.setTime (0.9f);
    view.setInitialLevel (-0.5f);
    EXPECT_EQ (handle, view.getPoint (NewPitchEnvComponent::timeHandle));
    EXPECT_FLOAT_EQ (0.5f, view.getValues().time);

    mouse.release (view, handle);
    EXPECT_FALSE (view.isDragging());
    view.setTime (0.9f);
    EXPECT_FLOAT_EQ (0.9f, view.getValues().time);
}

TEST (Waveform, PulseOfWidthZeroIsHighOnlyInItsFirstColumn)
{
    WaveformComponent wave;
    wave.setWaveType (WaveformComponent::pulse);
    wave.setPulseWidth (0.0f);
    wave.setBounds (0, 0, 100, 40);

    EXPECT_FLOAT_EQ (1.5f, wave.valueAt (0.0));
    EXPECT_FLOAT_EQ (0.5f, wave.valueAt (juce::MathConstants<double>::twoPi / 100.0));

    // Drawn 2 pixels wide in cyan: the line runs at y 40 - 0.5 x 20 = 30 after the first column.
    const auto image = wave.createComponentSnapshot (wave.getLocalBounds(), true, 1.0f);
    const auto line = image.getPixelAt (50, 30);
    EXPECT_GT (line.getAlpha(), 200);
    EXPECT_LT (line.getRed(), 10);
    EXPECT_GT (line.getGreen(), 240);
    EXPECT_GT (line.getBlue(), 240);
    EXPECT_EQ (0, image.getPixelAt (50, 10).getAlpha());

    wave.setPulseWidth (3.0f);
    EXPECT_FLOAT_EQ (1.0f, wave.getPulseWidth());
}

TEST (Waveform, NoiseComesFromItsOwnGeneratorNeverTheEngines)
{
    EngineRandom::resetTo();
    const auto firstDraw = engineRandom();
    EngineRandom::resetTo();

    WaveformComponent a;
    WaveformComponent b;
    EXPECT_EQ (firstDraw, engineRandom()); // the engine's sequence did not move

    // The same picture every time: the tables come from a fixed seed.
    a.setWaveType (WaveformComponent::steppedRandom);
    b.setWaveType (WaveformComponent::steppedRandom);
    bool anyDifferent = false;
    for (double phi = 0.0; phi < 6.0; phi += 1.0)
    {
        EXPECT_FLOAT_EQ (a.valueAt (phi), b.valueAt (phi));
        anyDifferent = anyDifferent || a.valueAt (phi) != a.valueAt (phi + 1.0);
    }
    EXPECT_TRUE (anyDifferent);
    // Outside the table: the middle of the random range.
    EXPECT_FLOAT_EQ (a.getAmplitude(), a.valueAt (-1.0));
    EXPECT_FLOAT_EQ (a.getAmplitude(), a.valueAt (600.0));
}
