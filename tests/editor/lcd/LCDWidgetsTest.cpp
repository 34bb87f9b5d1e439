// The LCD widgets on their own: texts of the number and time fields, scaling, arrow keys, lists,
// overlays and what the display's look draws.
#include "editor/lcd/LCDDisplayButton.h"
#include "editor/lcd/LCDDisplayComboBox.h"
#include "editor/lcd/LCDDisplayCompLookAndFeel.h"
#include "editor/lcd/LCDDisplayLabel.h"
#include "editor/lcd/LCDDisplayNumberBox.h"
#include "editor/lcd/LCDDisplayTimeNumberBox.h"
#include "editor/lcd/LCDDisplayVerticalSeparator.h"

#include "tests/editor/lcd/LcdTestSupport.h"

using namespace quorlin::test;

namespace
{
// fieldName goes to the box's constructor, and isTime picks the time box. An empty suffix means
// none is set.
struct TextCase
{
    const char* fieldName;
    bool isTime;
    double value;
    int decimals;
    const char* suffix;
    const char* expected;
};

class FieldText : public ::testing::TestWithParam<TextCase>
{
};

/** The text a field shows for a value, before any binding. */
juce::String textOf (const TextCase& c)
{
    std::unique_ptr<LCDDisplayNumberBox> box;
    if (c.isTime)
        box = std::make_unique<LCDDisplayTimeNumberBox> (c.fieldName);
    else
        box = std::make_unique<LCDDisplayNumberBox> (c.fieldName);

    // The step is 0, so values such as 999.5 are not snapped. The wide range keeps every case's
    // value inside it.
    box->setRange (-20000.0, 20000.0, 0.0);
    box->setDecimals (c.decimals);
    if (juce::String (c.suffix).isNotEmpty())
        box->setSuffix (c.suffix);
    // No notification is sent; the value only needs to reach the text.
    box->getSlider().setValue (c.value, juce::dontSendNotification);
    return shownText (box->getSlider());
}
} // namespace

TEST_P (FieldText, ShowsTheValueInItsUnit)
{
    EXPECT_EQ (juce::String (GetParam().expected), textOf (GetParam()));
}

INSTANTIATE_TEST_SUITE_P (
    TimesAndPercentages, FieldText,
    ::testing::Values (
        // Milliseconds up to 999, seconds above: the step lies just under 1000.
        TextCase{"67%", true, 5.0, 0, "", "5.00 ms"}, TextCase{"67%", true, 999.0, 0, "", "999.00 ms"},
        TextCase{"67%", true, 999.5, 0, "", "1.00 s"}, TextCase{"67%", true, 1000.0, 0, "", "1.00 s"},
        TextCase{"67%", true, 1500.0, 0, "", "1.50 s"}, TextCase{"67%", true, 15000.0, 0, "", "15.00 s"},
        // The field named "sustainTime" holds seconds.
        TextCase{"sustainTime", true, 0.25, 0, "", "250.00 ms"},
        TextCase{"sustainTime", true, 2.0, 0, "", "2.00 s"},
        // A time field takes no suffix: its unit is its text.
        TextCase{"67%", true, 12.0, 0, "%", "12.00 ms"},
        // Number fields: the value with the field's decimals, a blank, the suffix.
        TextCase{"26%", false, 12.0, 0, "%", "12 %"}, TextCase{"26%", false, -50.0, 2, "%", "-50.00 %"},
        TextCase{"26%", false, 0.25, 2, "", "0.25"}));

TEST (TimeField, ReadsTypedTimesInEitherUnit)
{
    LCDDisplayTimeNumberBox attack ("67%");
    // The unit is read in either case. Without a unit this field takes milliseconds.
    EXPECT_DOUBLE_EQ (1500.0, attack.parseTime ("1.5 s"));
    EXPECT_DOUBLE_EQ (1500.0, attack.parseTime ("1.50 S"));
    EXPECT_DOUBLE_EQ (250.0, attack.parseTime ("250 ms"));
    EXPECT_DOUBLE_EQ (250.0, attack.parseTime ("250"));
    // What the field shows reads back as the same value.
    EXPECT_DOUBLE_EQ (1490.0, attack.parseTime (attack.formatTime (1490.0)));

    LCDDisplayTimeNumberBox sustain ("sustainTime");
    // The "sustainTime" field holds seconds, so "250.00 ms" reads as 0.25.
    EXPECT_DOUBLE_EQ (2.0, sustain.parseTime ("2 s"));
    EXPECT_DOUBLE_EQ (0.25, sustain.parseTime ("250.00 ms"));
}

TEST (NumberField, SuffixIsSetOnlyWhenItChanges)
{
    LCDDisplayNumberBox box ("26%");
    box.setRange (0.0, 100.0, 1.0);
    box.setDecimals (0);
    // The suffix is stored with a blank before it.
    box.setSuffix ("%");
    EXPECT_EQ (juce::String (" %"), box.getSlider().getTextValueSuffix());
    // Setting the same suffix again must not add a second blank.
    box.setSuffix ("%");
    EXPECT_EQ (juce::String (" %"), box.getSlider().getTextValueSuffix());
}

TEST (ChildWidget, ScaledBoundsTruncateAndIgnoreTheOffsets)
{
    LCDDisplayLabel label ("Attack");
    label.setDesignBounds ({371, 38, 84, 24});

    // The design bounds are scaled and truncated, and the first two arguments are ignored: 371 *
    // 0.5 = 185.5 gives 185, then 19, 42 and 12.
    label.setScaledBounds (100.0f, 50.0f, 0.5f, 0.5f);
    EXPECT_EQ (juce::Rectangle<int> (185, 19, 42, 12), label.getBounds());

    // 371 * 1.3 = 482.3 gives 482. Likewise 38 * 0.77 = 29.26 gives 29, 84 * 1.3 = 109.2 gives
    // 109, and 24 * 0.77 = 18.48 gives 18.
    label.setScaledBounds (0.0f, 0.0f, 1.3f, 0.77f);
    EXPECT_EQ (juce::Rectangle<int> (482, 29, 109, 18), label.getBounds());
}

TEST (NumberBoxComp, ArrowKeysStepAHundredthOfTheRangeAndSwallowEveryKey)
{
    NumberBoxComp box ("67%");
    box.setRange (-100.0, 100.0, 1.0);
    box.setValue (0.0);

    // The range is 200 wide, so one step is 2: up from 0 gives 2, and two downs give -2.
    EXPECT_TRUE (box.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_DOUBLE_EQ (2.0, box.getValue());
    EXPECT_TRUE (box.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_TRUE (box.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_DOUBLE_EQ (-2.0, box.getValue());

    box.setValue (100.0);
    // At the maximum, up is clamped and the value stays at 100.
    box.keyPressed (juce::KeyPress (juce::KeyPress::upKey));
    EXPECT_DOUBLE_EQ (100.0, box.getValue());

    // Keys that do nothing still return true, so no parent sees them.
    EXPECT_TRUE (box.keyPressed (juce::KeyPress ('a')));
    EXPECT_TRUE (box.keyPressed (juce::KeyPress (juce::KeyPress::leftKey)));
    EXPECT_DOUBLE_EQ (100.0, box.getValue());
}

TEST (NumberBoxComp, TheMouseOverAFieldGivesItTheArrowKeys)
{
    NumberBoxComp box ("67%");
    box.setRange (0.0, 100.0, 0.0);
    box.setValue (50.0);
    box.setBounds (0, 0, 84, 24);
    DesktopWindow window (box, 200, 100);
    Mouse mouse (window);

    mouse.moveTo (box, {40.0f, 12.0f});
    // Only hovering is done, with no click; the focus must arrive within the 2000 given to
    // pumpUntil.
    ASSERT_TRUE (pumpUntil ([&] { return box.hasKeyboardFocus (false); }, 2000));

    // The key goes through the window's peer, so it reaches whichever component holds the focus.
    // On the 0 to 100 range one step is 1.
    window.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::upKey));
    EXPECT_DOUBLE_EQ (51.0, box.getValue());
}

TEST (ComboBoxWidget, SetItemsSelectsWithoutNotification)
{
    LCDDisplayComboBox list ("26%");
    struct Counter : juce::ComboBox::Listener
    {
        void comboBoxChanged (juce::ComboBox*) override { ++calls; }
        int calls = 0;
    } counter;
    list.getComboBox().addListener (&counter);

    // The index counts from 0, and the selected id is the index plus 1.
    list.setItems ({"Sub", "Sync"}, 0);
    EXPECT_EQ (1, list.getComboBox().getSelectedId());
    EXPECT_EQ (juce::String ("Sub"), list.getComboBox().getText());

    list.setItems ({"OFF", "AD - R", "ADR - R", "ADS - AR"}, 1);
    EXPECT_EQ (2, list.getComboBox().getSelectedId());
    EXPECT_EQ (4, list.getComboBox().getNumItems());

    // An index past the items selects nothing (id 0).
    list.setItems ({"Sub", "Sync"}, 5);
    EXPECT_EQ (0, list.getComboBox().getSelectedId());

    // Pumping messages first means that even an asynchronous change notification would be counted.
    pump();
    EXPECT_EQ (0, counter.calls);
    list.getComboBox().removeListener (&counter);
}

TEST (ComboBoxWidget, OverlayModeDecidesWhoTakesTheClick)
{
    ScopedOverlayRegistry overlays;
    LCDDisplayComboBox list ("26%");
    list.setBounds (0, 0, 70, 24);
    list.setVisible (true);
    // The overlay is created in the scoped registry, which now holds exactly this one.
    list.enableMappingOverlay (*overlays);
    list.setMappingName ("Amp1 Loop");

    ASSERT_NE (nullptr, list.getMappingOverlay());
    EXPECT_EQ (1u, overlays->getRegisteredOverlays().size());
    EXPECT_EQ (juce::String ("Amp1 Loop"), list.getMappingOverlay()->getMappingName());

    const juce::Point<int> centre (35, 12);
    const auto reachesTheList = [&]
    {
        auto* hit = list.getComponentAt (centre);
        return hit == &list.getComboBox() || list.getComboBox().isParentOf (hit);
    };
    // In mode 0 the overlay is the top child, yet the hit at the centre still reaches the combo
    // box.
    list.setOverlayMode (0);
    EXPECT_EQ (list.getMappingOverlay(), list.getChildren().getLast()); // on top ...
    EXPECT_TRUE (reachesTheList());                                     // ... yet click-through

    // In mode 1 the overlay covers the whole widget and takes the hit itself.
    list.setOverlayMode (1);
    EXPECT_EQ (list.getMappingOverlay(), list.getComponentAt (centre));
    EXPECT_EQ (list.getLocalBounds(), list.getMappingOverlay()->getBounds());

    // The registry owns it: when the editor closes first, the widget simply has none.
    overlays->clearRegisteredComponents();
    EXPECT_EQ (nullptr, list.getMappingOverlay());
    list.setOverlayMode (1);
    list.setBounds (0, 0, 80, 30);
}

TEST (LcdLook, LabelTextIsLeftAlignedWhateverItsJustification)
{
    LCDDisplayCompLookAndFeel look;
    LCDDisplayLabel label ("Release");
    label.setLookAndFeel (&look);
    label.setBounds (0, 0, 168, 48);
    label.getLabel().setJustificationType (juce::Justification::centredRight);

    const auto image = label.createComponentSnapshot (label.getLocalBounds(), true, 1.0f);
    // The outer loop stops at the first column holding a pixel with alpha above 128, so leftmost
    // ends as that column. It stays at the image width if no such pixel exists.
    int leftmost = image.getWidth();
    for (int x = 0; x < image.getWidth() && leftmost == image.getWidth(); ++x)
        for (int y = 0; y < image.getHeight(); ++y)
            if (image.getPixelAt (x, y).getAlpha() > 128)
            {
                leftmost = x;
                break;
            }

    // The text starts just inside the 6-pixel border, not at the right.
    EXPECT_GE (leftmost, 6);
    EXPECT_LT (leftmost, 20);
    label.setLookAndFeel (nullptr);
}

TEST (LcdLook, ButtonsAreFramedAndFilledWhenOn)
{
    LCDDisplayCompLookAndFeel look;
    LCDDisplayButton tick ({});
    tick.setLookAndFeel (&look);
    tick.setBounds (0, 0, 14, 14);

    auto image = tick.createComponentSnapshot (tick.getLocalBounds(), true, 1.0f);
    // The frame is white at the edge, and the inside is transparent while the button is off.
    EXPECT_EQ (juce::Colours::white, image.getPixelAt (0, 7)); // the frame
    EXPECT_EQ (0, image.getPixelAt (7, 7).getAlpha());         // empty inside

    tick.getButton().setToggleState (true, juce::dontSendNotification);
    image = tick.createComponentSnapshot (tick.getLocalBounds(), true, 1.0f);
    // Once toggled on, the inside is filled white.
    EXPECT_EQ (juce::Colours::white, image.getPixelAt (7, 7));
    tick.setLookAndFeel (nullptr);
}

TEST (VerticalSeparator, DrawsItsPictureAtTheRightEdge)
{
    // The names and the test resource root are set so that the separator can find its picture; the
    // root is cleared at the end.
    ResourceLocator::getInstance().setNames ("Kestrovan", "Quorlin");
    ResourceLocator::setResourcesRootForTesting (GeneratedDisplayResources::root());

    LCDDisplayVerticalSeparator separator ("67%", 2);
    ASSERT_TRUE (separator.getPicture().isValid());
    bool clicks = true, childClicks = true;
    // The separator lets clicks through to what lies beneath it.
    separator.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);

    separator.setBounds (0, 0, 20, 51);
    const auto image = separator.createComponentSnapshot (separator.getLocalBounds(), true, 1.0f);
    int opaqueLeft = 0, opaqueRight = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            (x < 15 ? opaqueLeft : opaqueRight) += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
    EXPECT_EQ (0, opaqueLeft);
    EXPECT_GT (opaqueRight, 10);

    // Index 99 finds no picture, so the separator's picture is invalid.
    LCDDisplayVerticalSeparator missing ("67%", 99);
    EXPECT_FALSE (missing.getPicture().isValid());
    ResourceLocator::setResourcesRootForTesting ({});
}
