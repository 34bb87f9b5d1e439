/*
 * Checks the small widgets one at a time: label font switching and input limits, text button
 * defaults, widths and narrow drawing, image button images, combo box layout and popup look, and
 * NumberBox keys and text box. Each test builds a widget, usually sizes it, and either reads its
 * state back or renders it with renderComponent and samples pixels. NumberBox arrow keys run as a
 * parameterised suite over StepCase rows of range, start value, key and expected value.
 */
#include "tests/ui_kit/lookandfeel/RenderProbe.h"
#include "ui_kit/fonts/Typefaces.h"
#include "ui_kit/widgets/KQComboBox.h"
#include "ui_kit/widgets/KQImageButton.h"
#include "ui_kit/widgets/KQLabel.h"
#include "ui_kit/widgets/KQTextButton.h"
#include "ui_kit/widgets/NumberBox.h"

#include <gtest/gtest.h>

namespace
{
using quorlin::test::hex;
using quorlin::test::isNear;
using quorlin::test::renderComponent;
using quorlin::test::solidImage;

// ---------------------------------------------------------------------------------------------
TEST (KQLabel, SwitchesFamiliesByExactNameAndKeepsEachFamilysHeight)
{
    // A new label starts with the embedded Myriad regular face at 14.
    KQLabel label ("l", "text");
    const auto sans = getMyriadRegularTypeface().getTypefacePtr();
    EXPECT_EQ (label.getFont().getTypefacePtr(), sans);
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 14.0f);

    label.setFontHeight (10.0f);
    // A requested height is scaled by 1.2: 10 gives 12 here and 5 gives 6 further down.
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 12.0f);

    // Names match only in exact case, so both lowercase names leave the family unchanged.
    label.setFontName ("myriad"); // wrong case: ignored
    label.setFontName ("freepixel");
    EXPECT_EQ (label.getFontName(), juce::String ("Myriad"));

    label.setFontName ("FreePixel");
    EXPECT_EQ (label.getFont().getTypefaceName(), juce::String ("FreePixel"));
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 14.0f) << "the pixel font keeps its own height";

    label.setFontHeight (5.0f);
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 6.0f);

    label.setFontName ("Myriad");
    EXPECT_EQ (label.getFont().getTypefacePtr(), sans);
    // Back on Myriad the label regains 12, the height it had before the switch, so each family
    // keeps its own height.
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 12.0f);
}

// Counts editorShown calls; labelTextChanged is required by the listener interface and does
// nothing here.
struct EditorCounter : juce::Label::Listener
{
    void labelTextChanged (juce::Label*) override {}
    void editorShown (juce::Label*, juce::TextEditor&) override { ++shown; }
    int shown = 0;
};

TEST (KQLabel, LimitedEditorStopsAt32CharactersWithoutPopupOrCallbacks)
{
    // The unlimited run comes first so its 40 characters and enabled popup show the difference
    // comes from limitInputLength.
    for (const bool isLimited : {false, true})
    {
        SCOPED_TRACE (isLimited ? "limited" : "unlimited");
        KQLabel label ("l", "");
        label.setSize (200, 20);
        label.setEditable (true);
        EditorCounter counter;
        label.addListener (&counter);
        int callbacks = 0;
        // Neither the listener nor onEditorShow is expected to fire in either run.
        label.onEditorShow = [&] { ++callbacks; };
        if (isLimited)
            label.limitInputLength();

        label.showEditor();
        auto* editor = label.getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        // Forty characters in one insertion; the limited editor ends up with 32.
        editor->insertTextAtCaret (juce::String::repeatedString ("x", 40));

        EXPECT_EQ (editor->getText().length(), isLimited ? 32 : 40);
        EXPECT_EQ (editor->isPopupMenuEnabled(), !isLimited);
        EXPECT_EQ (counter.shown, 0);
        EXPECT_EQ (callbacks, 0);
        // The editor is hidden and the listener removed before counter goes out of scope at the
        // end of the iteration.
        label.hideEditor (true);
        label.removeListener (&counter);
    }
}

// ---------------------------------------------------------------------------------------------
TEST (KQTextButton, StartsAsAToggleOfColourType2)
{
    KQTextButton button ("b");
    EXPECT_TRUE (button.getClickingTogglesState());
    EXPECT_EQ (button.getColourType(), 2);
    EXPECT_FLOAT_EQ (button.getFont().getHeight(), 14.4f);
    EXPECT_EQ (button.getFont().getTypefacePtr(), getMyriadRegularTypeface().getTypefacePtr())
        << "restating the style Regular keeps the embedded face";

    button.setSize (40, 20);
    EXPECT_EQ (renderComponent (button).getPixelAt (20, 10), juce::Colour (0xff424242))
        << "grey off (no saturation to change)";

    button.setColourType (1);
    EXPECT_EQ (renderComponent (button).getPixelAt (20, 10).getAlpha(), 0) << "type 1 is transparent off";
    button.setColourType (7);
    EXPECT_EQ (button.getColourType(), 7);
    EXPECT_EQ (renderComponent (button).getPixelAt (20, 10).getAlpha(), 0) << "other types keep the colours";
}

TEST (KQTextButton, OnFillLosesSaturationWithoutFocus)
{
    KQTextButton button ("");
    button.setSize (40, 20);
    // Toggled on but never focused, so the on fill is drawn with reduced saturation.
    button.setToggleState (true, juce::dontSendNotification);

    // 0xffffa700 at saturation 0.9: the blue channel rises from 0 to a tenth of the brightness.
    const auto unfocused = renderComponent (button).getPixelAt (20, 10);
    EXPECT_EQ (unfocused.getRed(), 255);
    EXPECT_NEAR (unfocused.getBlue(), 25, 2) << hex (unfocused);
    // Green 0xa7 = 167 moves a tenth of the way toward 255: 167 + 0.1 × 88 ≈ 176.
    EXPECT_NEAR (unfocused.getGreen(), 176, 2) << hex (unfocused);
}

TEST (KQTextButton, WidthToFitTextAddsIndentsCappedAt4AndAMargin)
{
    KQTextButton button ("Quorlin Preset");
    const auto textWidth = [&]
    { return (int)std::ceil (button.getFont().getStringWidthFloat ("Quorlin Preset")); };

    // At the default height of 14.4 the indent hits its cap of 4 on each side, adding 8, plus a
    // margin of 10.
    EXPECT_EQ (button.getWidthToFitText(), textWidth() + 8 + 10);
    button.setFontHeight (2.0f); // 2.4 high: indent round(1.44) = 1
    EXPECT_EQ (button.getWidthToFitText(), textWidth() + 2 + 10);
}

TEST (KQTextButton, NarrowButtonDrawsItsIconButNoText)
{
    // 20 x 30 with a 16-pixel icon: the text would start at 33, so only the icon shows, at
    // (10, 7) and with the text colour's opacity.
    KQTextButton button ("WWWW");
    const juce::Colour none (0x00000000);
    button.setColours (none, none, none, none, juce::Colours::white, juce::Colours::white);
    // One solid red 16 × 16 icon; the second icon is left empty.
    button.setIcons (solidImage (16, 16, juce::Colours::red), {});
    button.setSize (20, 30);

    for (const bool isEnabled : {true, false})
    {
        button.setEnabled (isEnabled);
        const auto image = renderComponent (button);
        // The icon shows at full opacity when enabled and at about half when disabled.
        EXPECT_NEAR (image.getPixelAt (12, 8).getAlpha(), isEnabled ? 255 : 128, 1);
        EXPECT_EQ (image.getPixelAt (12, 8).getRed(), 255);
        // (12, 6) is one row above the icon, whose top is at 7.
        EXPECT_EQ (image.getPixelAt (12, 6).getAlpha(), 0);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 10; ++x)
                ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0)
                    << "no text left of the icon at " << x << "," << y;
    }
}

// ---------------------------------------------------------------------------------------------
TEST (KQImageButton, SetsAllThreeImagesWithoutResizing)
{
    KQImageButton button ("img");
    button.setSize (30, 10);
    const auto normal = solidImage (8, 8, juce::Colours::red);
    const auto over = solidImage (8, 8, juce::Colours::green);
    const auto down = solidImage (8, 8, juce::Colours::blue);
    // All three images are 8 × 8, so the test can check the call leaves the 30 × 10 bounds alone.
    button.setButtonImages (normal, over, down);

    EXPECT_EQ (button.getNormalImage(), normal);
    EXPECT_EQ (button.getOverImage(), over);
    EXPECT_EQ (button.getDownImage(), down);
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (30, 10));
    // A square image centred in 30 × 10 covers the middle column 15 but not column 2.
    EXPECT_EQ (renderComponent (button).getPixelAt (15, 5), juce::Colour (juce::Colours::red))
        << "proportions kept, centred";
    EXPECT_EQ (renderComponent (button).getPixelAt (2, 5).getAlpha(), 0);
    // makeImageButton returns a button carrying the name it was given.
    EXPECT_NE (makeImageButton ("x"), nullptr);
    EXPECT_EQ (makeImageButton ("x")->getName(), juce::String ("x"));
}

// ---------------------------------------------------------------------------------------------
TEST (KQComboBox, DrawsItsOwnBackgroundAndPlacesTheTextLeftOfTheArrow)
{
    KQComboBox box ("c");
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colours::red);
    box.setSize (120, 24);

    // (5, 12) lies left of the arrow, inside the area painted with the box's background colour.
    EXPECT_EQ (renderComponent (box).getPixelAt (5, 12), juce::Colour (juce::Colours::red));

    auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
    ASSERT_NE (label, nullptr);
    // Inset by 1 on the top, left and bottom, leaving 9 pixels on the right (120 - 111) for the
    // arrow.
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (1, 1, 110, 22));
    EXPECT_FLOAT_EQ (label->getFont().getHeight(), 14.0f);
    EXPECT_EQ (label->getFont().getTypefacePtr(), getMyriadRegularTypeface().getTypefacePtr());

    // Popup colour and font come from the box's own look-and-feel.
    EXPECT_EQ (box.getLookAndFeel().findColour (juce::PopupMenu::highlightedBackgroundColourId),
               juce::Colour (0xff17181b));
    EXPECT_FLOAT_EQ (box.getLookAndFeel().getPopupMenuFont().getHeight(), 16.0f);
}

// ---------------------------------------------------------------------------------------------
struct StepCase
{
    // Range, start value, the key pressed and the value expected after it.
    double minimum, maximum, start;
    int keyCode;
    double expected;
};

class NumberBoxKeys : public ::testing::TestWithParam<StepCase>
{
};

TEST_P (NumberBoxKeys, ArrowsStepAHundredthOfTheRangeAndEveryKeyIsConsumed)
{
    const auto& c = GetParam();
    NumberBox box;
    box.setRange (c.minimum, c.maximum);
    box.setValue (c.start, juce::dontSendNotification);
    int dragEnds = 0;
    box.onDragEnd = [&] { ++dragEnds; };

    // keyPressed returns true for every key, even 'a', which leaves the value unchanged.
    EXPECT_TRUE (box.keyPressed (juce::KeyPress (c.keyCode)));
    // A hundredth of 0 to 127 is 1.27, so up from 64 gives 65.27 and down gives 62.73; up from 127
    // stays at the maximum.
    EXPECT_NEAR (box.getValue(), c.expected, 1e-5);
    // Key steps are not reported as the end of a drag.
    EXPECT_EQ (dragEnds, 0);
}

INSTANTIATE_TEST_SUITE_P (Ranges, NumberBoxKeys,
                          ::testing::Values (StepCase{0.0, 127.0, 64.0, juce::KeyPress::upKey, 65.27},
                                             StepCase{0.0, 127.0, 64.0, juce::KeyPress::downKey, 62.73},
                                             StepCase{0.0, 1.0, 0.5, juce::KeyPress::upKey, 0.51},
                                             StepCase{0.0, 1.0, 0.5, 'a', 0.5},
                                             StepCase{0.0, 127.0, 127.0, juce::KeyPress::upKey, 127.0}));

TEST (NumberBox, TextBoxCoversTheBarAndEditsOnASingleClick)
{
    NumberBox box;
    box.setSize (96, 32);
    EXPECT_EQ (box.getSliderStyle(), juce::Slider::LinearBarVertical);
    EXPECT_EQ (box.findColour (juce::Slider::thumbColourId), juce::Colour (0xff324a76));

    auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
    ASSERT_NE (label, nullptr);
    // The text label covers the whole box.
    EXPECT_EQ (label->getBounds(), box.getLocalBounds());
    renderComponent (box);
    // One click starts editing; a double click is not the trigger.
    EXPECT_TRUE (label->isEditableOnSingleClick());
    EXPECT_FALSE (label->isEditableOnDoubleClick());
}
} // namespace
