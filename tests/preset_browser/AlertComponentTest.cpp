/*
 * Tests an alert panel lent to a dialog: where each mode puts its buttons, what each button or
 * escape answers and stores, how a second show replaces the open window, and how the panel draws
 * without its picture. Each test builds an AlertComponent, hands it to an AlertDialog, shows it in
 * a real window and drives it with peer-level clicks and keys. The fixture's callback stores the
 * answer, and waitForAnswer pumps the message loop until one arrives.
 */
#include "preset_browser/alerts/AlertDialog.h"

#include "tests/preset_browser/BrowserTestSupport.h"
#include "ui_kit/lookandfeel/Palette.h"

#include <optional>

namespace quorlin::test
{
namespace
{
class AlertTest : public BrowserTest
{
protected:
    /** Opens the panel in a dialog; the dialog's answer lands in `answer`. */
    void ask (AlertDialog& dialog, const juce::String& title = "Delete Bank")
    {
        // Clearing the answer first keeps a value from an earlier round from satisfying the next
        // waitForAnswer.
        answer.reset();
        dialog.show (title, [this] (int result) { answer = result; });
        ASSERT_NE (dialog.getWindow(), nullptr);
        pump (20);
    }

    // False when pumpUntil gives up before any callback has stored an answer.
    bool waitForAnswer()
    {
        return pumpUntil ([this] { return answer.has_value(); });
    }

    // Empty until the shown dialog's callback runs; a replaced dialog's callback never writes it.
    std::optional<int> answer;
};

TEST_F (AlertTest, EachModeCentresItsButtonsUnderTheMessage)
{
    AlertComponent panel (3, "Delete Bank...", "Are you sure you want to delete the bank?");
    panel.setMode (3);
    panel.setSize (AlertComponent::kWidth, AlertComponent::kHeight);

    auto& yes = dynamic_cast<KQTextButton&> (panel.getYesButton());
    auto& cancel = dynamic_cast<KQTextButton&> (panel.getCancelButton());
    // Worked case: with wYes 40 and wCancel 60 the pair is 110 wide, so centring would put Yes at
    // 106, but the expected x is (322 - 120) / 2 = 101.
    const auto wYes = yes.getWidthToFitText();
    const auto wCancel = cancel.getWidthToFitText();

    // The pair sits 5 pixels left of the centre.
    EXPECT_EQ (yes.getBounds(), juce::Rectangle<int> ((322 - 20 - wYes - wCancel) / 2, 113, wYes, 26));
    // Cancel follows Yes after a 10-pixel gap on the same 26-pixel row at y 113.
    EXPECT_EQ (cancel.getBounds(), juce::Rectangle<int> (yes.getRight() + 10, 113, wCancel, 26));
    // In mode 3 the Ok button is given empty bounds rather than a place in the row.
    EXPECT_TRUE (panel.getOkButton().getBounds().isEmpty());
    // The first child is the message, which fills the width above the button row.
    EXPECT_EQ (panel.getChildComponent (0)->getBounds(), juce::Rectangle<int> (0, 0, 322, 113))
        << "the message";
    EXPECT_EQ (panel.getTitle(), "Delete Bank...");
    EXPECT_EQ (panel.getIndexOfChildComponent (nullptr), -1);

    // Mode 0 shows Ok alone, centred under the message.
    AlertComponent message (0, "Save preset...", "Preset name should not be empty.");
    message.setMode (0);
    message.setSize (AlertComponent::kWidth, AlertComponent::kHeight);
    auto& ok = message.getOkButton();
    EXPECT_TRUE (ok.isVisible());
    EXPECT_FALSE (message.getCancelButton().isVisible());
    EXPECT_EQ (ok.getX() + ok.getWidth() / 2, 322 / 2) << "centred";
    EXPECT_TRUE (message.getYesButton().getBounds().isEmpty()) << "unused buttons are not seen";

    message.setMode (1);
    // The size has not changed, so setSize would not relayout; resized is called by hand to place
    // the mode 1 buttons.
    message.resized();
    EXPECT_TRUE (message.getCancelButton().isVisible());
    // In mode 1, Cancel sits 10 pixels right of Ok.
    EXPECT_EQ (message.getCancelButton().getX(), ok.getRight() + 10);
}

TEST_F (AlertTest, TheButtonsAnswerAndEndTheDialog)
{
    AlertComponent panel (1, "Save preset...", "Preset with same name already exist.");
    AlertDialog dialog (panel);

    struct Case
    {
        int mode;
        const char* button; // "Yes", "Cancel", "Ok" or "escape"
        // Set by a first dialog answered in mode 3 before the case's own dialog opens.
        int storedBefore;   // the answer stored by an earlier dialog: 1 "Yes", 0 "Cancel"
        int expectedResult;
        int expectedAnswer;
    };
    // A Yes or Ok click answers 1, while Cancel and escape answer 0. In {0, "Ok", 0, 0, 1}, Ok
    // answers 1 but the stored 0 stays. In {3, "escape", 1, 1, 0}, escape answers 0 and the stored
    // 1 stays.
    const Case cases[] = {
        {3, "Yes", 0, 1, 1}, {3, "Cancel", 1, 0, 0}, {1, "Ok", 1, 1, 1},
        {0, "Ok", 0, 0, 1},  {3, "escape", 1, 1, 0}, {1, "Cancel", 1, 0, 0},
    };

    for (const auto& c : cases)
    {
        panel.setMode (3);
        ask (dialog);
        Gestures::clickCentre (c.storedBefore == 1 ? panel.getYesButton() : panel.getCancelButton());
        ASSERT_TRUE (waitForAnswer());
        ASSERT_EQ (panel.getResult(), c.storedBefore);

        panel.setMode (c.mode);
        ask (dialog, "Save Preset");
        auto* window = dialog.getWindow();
        EXPECT_EQ (window->getName(), "Save Preset");
        EXPECT_EQ (window->getContentComponent(), &panel);
        EXPECT_EQ (window->getTitleBarHeight(), 32);
        EXPECT_FALSE (window->isResizable());
        EXPECT_EQ (panel.getBounds().getWidth(), 322);

        const juce::String button (c.button);
        if (button == "escape")
            Gestures::press (*window, juce::KeyPress (juce::KeyPress::escapeKey));
        else
            Gestures::clickCentre (button == "Yes"  ? panel.getYesButton()
                                   : button == "Ok" ? panel.getOkButton()
                                                    : panel.getCancelButton());

        ASSERT_TRUE (waitForAnswer()) << button;
        EXPECT_EQ (*answer, c.expectedAnswer) << button << " in mode " << c.mode;
        EXPECT_EQ (panel.getResult(), c.expectedResult) << button << " in mode " << c.mode;
        // Once answered, the dialog hands the panel back and its window is gone.
        EXPECT_EQ (panel.getParentComponent(), nullptr) << "taken back";
        EXPECT_EQ (dialog.getWindow(), nullptr);
    }
}

TEST_F (AlertTest, ADialogShownAgainReplacesTheOpenOneAndLendsTheSamePanel)
{
    AlertComponent panel (3, "Delete Preset...", "Are you sure you want to delete the preset?");
    AlertDialog dialog (panel);
    panel.setMode (3);

    int answers = 0;
    dialog.show ("Delete Preset", [&] (int) { ++answers; });
    // The SafePointer turns null when the first window is deleted, which shows that the second
    // show closed it.
    const juce::Component::SafePointer<juce::DialogWindow> first (dialog.getWindow());
    ask (dialog, "Delete Preset");
    EXPECT_EQ (first, nullptr) << "the older window is closed";
    ASSERT_NE (dialog.getWindow(), nullptr) << "the older window's end must not close the new one";
    EXPECT_EQ (dialog.getWindow()->getContentComponent(), &panel);

    auto* window = dialog.getWindow();
    const auto image = snapshot (*window, "preset-browser-alert.png");
    const auto inPanel = window->getLocalPoint (&panel, juce::Point<int> (5, 5));
    // At (5, 5) inside the panel, a colour other than the plain background means the picture
    // covers it.
    EXPECT_NE (image.getPixelAt (inPanel.x, inPanel.y), juce::Colour (Palette::browserDialogBackground))
        << "the dialog background picture is drawn";

    Gestures::clickCentre (panel.getYesButton());
    ASSERT_TRUE (waitForAnswer());
    // Extra time lets any late callback from the replaced dialog arrive before the count is
    // checked.
    pump (50);
    EXPECT_EQ (*answer, 1);
    EXPECT_EQ (answers, 0) << "the replaced dialog's answer is dropped";
    EXPECT_TRUE (panel.isConfirmed());
}

TEST_F (AlertTest, WithoutItsPictureThePanelStillAsksAndAnswers)
{
    // Pointing resources at a folder that does not exist leaves the panel with no picture to load.
    ResourceLocator::setResourcesRootForTesting (home.getFolder().getChildFile ("nothing"));
    AlertComponent panel (3, "Delete Bank...", "Are you sure you want to delete the bank?");
    AlertDialog dialog (panel);
    panel.setMode (3);

    ask (dialog);
    const auto image = dialog.getWindow()->createComponentSnapshot (dialog.getWindow()->getLocalBounds());
    const auto centre = dialog.getWindow()->getLocalPoint (&panel, juce::Point<int> (5, 5));
    // With no picture, the pixel at the same point shows the plain background colour.
    EXPECT_EQ (image.getPixelAt (centre.x, centre.y), juce::Colour (Palette::browserDialogBackground))
        << "the dialog's own background shows";

    Gestures::clickCentre (panel.getYesButton());
    ASSERT_TRUE (waitForAnswer());
    EXPECT_EQ (*answer, 1);
    EXPECT_TRUE (panel.isConfirmed());
}
} // namespace
} // namespace quorlin::test
