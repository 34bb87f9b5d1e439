/*
 * Checks image buttons against pictures written by the fixture, where a picture's red channel
 * names which of the four it is and its blue channel names its resolution. Each test builds a
 * control from the XML below through the shared parser and registry, lays it out, and reads the
 * control's centre pixel to tell which picture is drawn. The tests cover picture choice by toggle
 * and press state, the disabled look, the switch to 2x pictures at double size, fallbacks for
 * missing pictures, and reuse of decoded pictures.
 */
#include "ui_kit/controls/ResizableImageButtonComp.h"

#include "tests/ui_kit/controls/ImageControlTestSupport.h"

using namespace quorlin::test;

namespace
{
// BTN names all four pictures; FALLBACKS has no off-down picture and names an on-down file that is
// never written; NOOFF names an off file that is never written.
const char* const kButtonControls = R"(
  <uiControl name="BTN" style="imageButton" x="40" y="30" radioGrpId="1001"
             offImage="Images/Buttons/_x_/B_Off.png" onImage="Images/Buttons/_x_/B_On.png"
             offDownImage="Images/Buttons/_x_/B_OffDown.png" onDownImage="Images/Buttons/_x_/B_OnDown.png"/>
  <uiControl name="FALLBACKS" style="imageButton" radioGrpId="-1"
             offImage="Images/Buttons/_x_/B_Off.png" onImage="Images/Buttons/_x_/B_On.png"
             onDownImage="Images/Buttons/_x_/Missing_OnDown.png"/>
  <uiControl name="NOOFF" style="imageButton"
             offImage="Images/Buttons/_x_/Missing_Off.png" onImage="Images/Buttons/_x_/B_On.png"/>
)";

// Red channel of each picture: off 10, on 20, off held down 30, on held down 40.
constexpr int kOff = 10, kOn = 20, kOffDown = 30, kOnDown = 40;

struct ButtonControls : ::testing::Test
{
    ButtonControls()
    {
        // Each picture is written at 30x20 under the 100 folder and at 60x40 under the 200 folder.
        const std::pair<const char*, int> files[] = {
            {"B_Off", kOff}, {"B_On", kOn}, {"B_OffDown", kOffDown}, {"B_OnDown", kOnDown}};
        for (const auto& [file, red] : files)
        {
            pictures.write ("Images/Buttons/100/" + juce::String (file) + ".png", 30, 20,
                            PictureFolder::frameColour (red, kBlue1x));
            pictures.write ("Images/Buttons/200/" + juce::String (file) + ".png", 60, 40,
                            PictureFolder::frameColour (red, kBlue2x));
        }
    }

    std::unique_ptr<ResizableImageButtonComp> makeLoaded (const juce::String& name)
    {
        return quorlin::test::makeLoaded<ResizableImageButtonComp> (name, parser, registry);
    }

    PictureFolder pictures;
    GuiXmlParser parser = parserFor (kButtonControls);
    GuiComponentRegistry::ParameterMap parameters;
    GuiComponentRegistry registry{parameters};
};

// A transparent centre means nothing is drawn and gives 0; otherwise the red value names the
// picture, so 20 means the on picture.
int shownPicture (ResizableImageButtonComp& control)
{
    const auto pixel = centrePixel (control);
    return pixel.getAlpha() == 0 ? 0 : pixel.getRed();
}
} // namespace

TEST_F (ButtonControls, SwapsPicturesByToggleAndPressState)
{
    auto control = makeLoaded ("BTN");
    auto& button = *control->getButton();
    EXPECT_EQ (juce::Rectangle<int> (40, 30, 30, 20), control->getBounds());
    EXPECT_EQ (control->getLocalBounds(), button.getBounds());
    EXPECT_EQ (1001, button.getRadioGroupId());
    EXPECT_FALSE (control->getWantsOverlay());

    // Hovering changes nothing; only buttonDown selects the held-down picture for the current
    // toggle state.
    const struct
    {
        bool on;
        juce::Button::ButtonState state;
        int picture;
    } cases[] = {{false, juce::Button::buttonNormal, kOff},   {false, juce::Button::buttonOver, kOff},
                 {false, juce::Button::buttonDown, kOffDown}, {true, juce::Button::buttonNormal, kOn},
                 {true, juce::Button::buttonOver, kOn},       {true, juce::Button::buttonDown, kOnDown}};

    for (const auto& c : cases)
    {
        button.setToggleState (c.on, juce::sendNotificationSync);
        button.setState (c.state);
        EXPECT_EQ (c.picture, shownPicture (*control)) << c.on << " " << c.state;
    }

    // A disabled button is drawn at 0.4 opacity; at double size the 2x pictures are used.
    button.setState (juce::Button::buttonNormal);
    control->setEnabled (false);
    // 0.4 of full alpha is 102; the tolerance of 2 allows for rounding when the picture is
    // composited.
    EXPECT_NEAR (102, centrePixel (*control).getAlpha(), 2);
    control->setEnabled (true);

    // Twice the design size doubles the bounds, from (40, 30, 30, 20) to (80, 60, 60, 40).
    layOut (*control, {0, 0, 2000, 1000});
    EXPECT_EQ (juce::Rectangle<int> (80, 60, 60, 40), control->getBounds());
    EXPECT_EQ (kBlue1x, centrePixel (*control).getBlue()); // until the 2x pictures are decoded
    ASSERT_TRUE (pumpUntilLoaded (*control));
    EXPECT_EQ (juce::Rectangle<int> (80, 60, 60, 40), control->getBounds());
    EXPECT_EQ (kBlue2x, centrePixel (*control).getBlue());
    // The last case left the toggle on, and the state was set back to normal, so the plain on
    // picture shows.
    EXPECT_EQ (kOn, shownPicture (*control));
}

TEST_F (ButtonControls, HeldDownPicturesFallBackToThePlainOnes)
{
    auto control = makeLoaded ("FALLBACKS");
    auto& button = *control->getButton();
    EXPECT_EQ (0, button.getRadioGroupId());

    button.setState (juce::Button::buttonDown);
    EXPECT_EQ (kOff, shownPicture (*control)); // empty off-down path: the off picture
    button.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (kOn, shownPicture (*control)); // missing on-down file: the on picture

    // Shown at 1x, so only the 1x pictures were decoded.
    const auto frames = registry.getImageFrames ("FALLBACKS");
    // Slot 3 holds the on picture in place of the missing on-down one, and no 2x frames exist
    // because nothing was drawn at 2x.
    ASSERT_EQ (4u, frames.get (false).size());
    EXPECT_EQ (kOn, frames.get (false).at (3).getPixelAt (0, 0).getRed());
    EXPECT_EQ (nullptr, frames.frames2x);
}

TEST_F (ButtonControls, WithoutItsOffPictureShowsNothingButStillToggles)
{
    auto control = makeLoaded ("NOOFF");
    EXPECT_TRUE (registry.getImageFrames ("NOOFF").isEmpty());
    EXPECT_FALSE (control->isLoadingFrames());
    EXPECT_EQ (0, control->getWidth());

    auto& button = *control->getButton();
    // The toggle is awaited through the message loop rather than checked straight after the click.
    button.triggerClick();
    EXPECT_TRUE (pumpUntil ([&] { return button.getToggleState(); }, 1000));
}

TEST_F (ButtonControls, ASecondEditorsButtonShowsTheCachedPicturesAtOnce)
{
    makeLoaded ("BTN");

    // This control shares the registry of the one loaded above, so it finds the decoded pictures
    // and shows the off picture without loading.
    ResizableImageButtonComp again ("BTN", &parser, &registry);
    layOut (again);
    EXPECT_FALSE (again.isLoadingFrames());
    EXPECT_EQ (kOff, shownPicture (again));
}
