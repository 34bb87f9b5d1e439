// Controls whose frames come after the panel's first (and only) layout, on a real window.
#include "ui_kit/controls/ResizableImageButtonComp.h"
#include "ui_kit/controls/ResizableImageKnobComp.h"
#include "ui_kit/controls/ResizableImageOverlayComp.h"

#include "tests/ui_kit/controls/ImageControlTestSupport.h"

#include <memory>

using namespace quorlin::test;

namespace
{
const juce::Rectangle<float> kDesign (0.0f, 0.0f, 1000.0f, 500.0f);

const char* const kLateFrameControls = R"(
  <uiControl name="KNOB" style="imageSlider" x="100" y="50" maxValue="8" image="Images/Knobs/KNOB/"/>
  <uiControl name="BTN" style="imageButton" x="300" y="50"
             offImage="Images/Buttons/_x_/Off.png" onImage="Images/Buttons/_x_/On.png"/>
)";

/** A panel that lays its controls out as the synth panel does, in resized() alone, and counts
    its layouts: nothing here reacts to frames arriving. */
struct Panel : juce::Component
{
    explicit Panel (GuiComponentRegistry& registry)
        : knob ("KNOB", &registry.getGuiXmlParser(), &registry),
          button ("BTN", &registry.getGuiXmlParser(), &registry),
          overlay ("KNOB_Overlay", &registry.getGuiXmlParser(), &registry)
    {
        for (auto* control : {(ResizableImageComponent*)&knob, (ResizableImageComponent*)&button})
        {
            control->setDesignArea (kDesign);
            addAndMakeVisible (control);
        }
        overlay.setTarget (&knob);
        knob.setOverlay (&overlay);
        addChildComponent (overlay); // shown only in the mapping views
    }

    void resized() override
    {
        ++layouts;
        for (auto* control : {(ResizableImageComponent*)&knob, (ResizableImageComponent*)&button})
        {
            control->setCurrentArea (getLocalBounds().toFloat());
            const auto b = control->getScaledBounds();
            control->setScaledBounds (b.getX(), b.getY(), b.getWidth(), b.getHeight());
        }
        overlay.setScaledBounds (1.0f, 1.0f, 1.0f, 1.0f);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

    ResizableImageKnobComp knob;
    ResizableImageButtonComp button;
    ResizableImageOverlayComp overlay;
    int layouts = 0;
};

struct LateFrameCase
{
    int width, height;
    juce::uint8 blue; // which resolution's pictures are drawn
};

class LateFrames : public ::testing::TestWithParam<LateFrameCase>
{
protected:
    LateFrames()
    {
        pictures.writeFrames ("Images/Knobs/KNOB", 8);
        for (const auto& [file, red] : {std::pair<const char*, int> ("Off", 10), {"On", 20}})
        {
            pictures.write ("Images/Buttons/100/" + juce::String (file) + ".png", 30, 20,
                            PictureFolder::frameColour (red, kBlue1x));
            pictures.write ("Images/Buttons/200/" + juce::String (file) + ".png", 60, 40,
                            PictureFolder::frameColour (red, kBlue2x));
        }
        registry.setParser (parserFor (kLateFrameControls));
    }

    PictureFolder pictures;
    GuiComponentRegistry::ParameterMap parameters;
    GuiComponentRegistry registry{parameters};
};
} // namespace

TEST_P (LateFrames, AreDrawnInPlaceWithoutTheOwnerLayingOutAgain)
{
    const auto c = GetParam();
    Panel panel (registry);
    panel.setSize (c.width, c.height);
    panel.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    panel.setVisible (true);

    // Laid out before any frame was there: nothing to show yet.
    ASSERT_EQ (1, panel.layouts);
    EXPECT_EQ (0, panel.knob.getWidth());
    EXPECT_TRUE (panel.knob.isLoadingFrames());

    ASSERT_TRUE (
        pumpUntil ([&] { return !panel.knob.isLoadingFrames() && !panel.button.isLoadingFrames(); }));
    EXPECT_EQ (1, panel.layouts);

    // Scale 1 at the design size, 2 at double: the knob at (100, 50), the button at (300, 50).
    const auto s = (float)c.width / kDesign.getWidth();
    EXPECT_EQ (juce::Rectangle<float> (100 * s, 50 * s, 20 * s, 20 * s).toNearestInt(),
               panel.knob.getBounds());
    EXPECT_EQ (juce::Rectangle<float> (300 * s, 50 * s, 30 * s, 20 * s).toNearestInt(),
               panel.button.getBounds());
    // The overlay followed its knob: a square 1.2 times its side.
    EXPECT_EQ (juce::roundToInt (24 * s), panel.overlay.getWidth());

    const auto snapshot = panel.createComponentSnapshot (panel.getLocalBounds());
    const auto probe = [&] (const ResizableImageComponent& control)
    { return snapshot.getPixelAt (control.getBounds().getCentreX(), control.getBounds().getCentreY()); };
    EXPECT_EQ (PictureFolder::frameColour (1, c.blue), probe (panel.knob)); // frame 1 for value 0
    EXPECT_EQ (PictureFolder::frameColour (10, c.blue), probe (panel.button));

    // Only the resolution drawn was decoded.
    const auto frames = registry.getImageFrames ("KNOB");
    const auto shown2x = c.blue == kBlue2x;
    EXPECT_EQ (8u, frames.get (shown2x).size());
    EXPECT_EQ (nullptr, frames.slot (!shown2x));
}

INSTANTIATE_TEST_SUITE_P (Sizes, LateFrames,
                          ::testing::Values (LateFrameCase{1000, 500, kBlue1x},
                                             LateFrameCase{2000, 1000, kBlue2x}));
