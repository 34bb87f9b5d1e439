/*
 * Tests the standalone program's window: its first-start size and centring around the editor, and
 * its own title bar with the three picture buttons. It also checks that a stored position is
 * brought back inside the display's user area. Maximise must fill that area and restore the
 * earlier bounds, and the maximised state must survive a restart through the shared PropertySet. A
 * drag of the left border must respect the editor's size limits. Every test builds its window
 * through makeWindow, which waits for the peer and for the splash to close. Destroying a window
 * writes its position into that same PropertySet, and the next window reads it back.
 */
#include "standalone/KQStandaloneFilterWindow.h"

#include "editor/frame/PluginEditorBase.h"
#include "standalone/SettingsComponent.h"
#include "tests/standalone/RunningProgram.h"
#include "tests/standalone/StandaloneTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using quorlin::test::isSplashOnDesktop;
using quorlin::test::pumpUntil;
using quorlin::test::screenCentreOf;
using Look = KQStandaloneWindowLookAndFeel;

// Compares red, green and blue only, each within the tolerance, and ignores alpha. It is used to
// find antialiased title text.
bool isNear (juce::Colour a, juce::Colour b, int tolerance = 2)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance &&
           std::abs (a.getGreen() - b.getGreen()) <= tolerance &&
           std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

// The expected positions are all measured against the primary display's user area.
juce::Rectangle<int> mainUserArea()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
}

class Window : public ::testing::Test
{
protected:
    // Both waits matter: without a peer no clicks can reach the window, and the splash would cover
    // it.
    std::unique_ptr<KQStandaloneFilterWindow> makeWindow()
    {
        auto window = std::make_unique<KQStandaloneFilterWindow> (
            "Quorlin", juce::Colour (Look::kTitleBarArgb), &settings);
        window->setVisible (true);
        EXPECT_TRUE (pumpUntil ([&] { return window->isShowing() && window->getPeer() != nullptr; }));
        // The splash of the processor's first editor lies over the window until it closes.
        EXPECT_TRUE (pumpUntil ([] { return !isSplashOnDesktop(); }));
        return window;
    }

    // Returns nullptr when the content is not the standalone main content component.
    static juce::AudioProcessorEditor* editorOf (KQStandaloneFilterWindow& window)
    {
        auto* content =
            dynamic_cast<KQStandaloneFilterWindow::MainContentComponent*> (window.getContentComponent());
        return content != nullptr ? content->getEditor() : nullptr;
    }

    quorlin::test::StandaloneProcess standalone;
    // Outlives each window in a test, so a window made later reads what an earlier one stored.
    juce::PropertySet settings;
};

TEST_F (Window, FirstStartIsCentredAroundTheEditorUnderItsOwnTitleBar)
{
    auto window = makeWindow();
    auto* editor = editorOf (*window);
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor, window->getPluginHolder()->getProcessor()->getActiveEditor());

    const auto border = window->getBorderThickness();
    EXPECT_EQ (window->getTitleBarHeight(), KQStandaloneFilterWindow::kTitleBarHeight);
    // Window size equals editor size plus the frame border, with the title bar height added
    // vertically.
    EXPECT_EQ (window->getWidth(), editor->getWidth() + border.getLeftAndRight());
    EXPECT_EQ (window->getHeight(),
               editor->getHeight() + KQStandaloneFilterWindow::kTitleBarHeight + border.getTopAndBottom());
    // A tolerance of 1 pixel absorbs integer halving when the sizes are odd.
    EXPECT_NEAR (window->getBounds().getCentreX(), mainUserArea().getCentreX(), 1);
    EXPECT_NEAR (window->getBounds().getCentreY(), mainUserArea().getCentreY(), 1);

    // Minimise, maximise, close from the right, 47 by 26 at y = 6, with their pictures.
    const int closeX = border.getLeft() + window->getWidth() - border.getLeftAndRight() - Look::kButtonWidth;
    // Listed right to left. Each button sits one button width left of the one after it.
    const std::pair<juce::Button*, int> buttons[] = {
        {window->getCloseButton(), closeX},
        {window->getMaximiseButton(), closeX - Look::kButtonWidth},
        {window->getMinimiseButton(), closeX - 2 * Look::kButtonWidth}};
    for (const auto& [button, x] : buttons)
    {
        ASSERT_NE (button, nullptr);
        EXPECT_EQ (button->getBounds(),
                   juce::Rectangle<int> (x, Look::kButtonY, Look::kButtonWidth, Look::kButtonHeight));
        auto* pictures = dynamic_cast<juce::ImageButton*> (button);
        ASSERT_NE (pictures, nullptr);
        EXPECT_TRUE (pictures->getNormalImage().isValid()) << "read from the resources folder";
    }

    const auto snapshot = window->createComponentSnapshot (window->getLocalBounds());
    quorlin::test::writeArtefact (snapshot, "standalone-window.png");
    const juce::Colour titleBar (Look::kTitleBarArgb);
    // A point in the title bar's left part, clear of text and buttons, must show the bar's own
    // colour.
    EXPECT_EQ (snapshot.getPixelAt (border.getLeft() + 8, 17), titleBar);
    // A point 4 pixels left of the minimise button, near the top edge, must also show the bar
    // colour.
    EXPECT_EQ (snapshot.getPixelAt (closeX - 3 * Look::kButtonWidth - 4, 3), titleBar);

    int titlePixels = 0; // the grey title, centred over the bar
    for (int y = 6; y < 28; ++y)
        for (int x = window->getWidth() / 2 - 40; x < window->getWidth() / 2 + 40; ++x)
            titlePixels +=
                isNear (snapshot.getPixelAt (x, y), juce::Colour (Look::kTitleTextArgb), 24) ? 1 : 0;
    // More than 20 of the 80 × 22 sampled pixels must be near the title text colour.
    EXPECT_GT (titlePixels, 20);

    // The window handed itself to its editor: the editor's settings page edits this window's
    // devices.
    auto* editorBase = dynamic_cast<KQPluginCore::PluginEditorBase*> (editor);
    ASSERT_NE (editorBase, nullptr);
    // Showing the settings creates the page, which the next line reads.
    editorBase->showSettings (true);
    auto* page = dynamic_cast<KQStandalonePluginHolder::SettingsComponent*> (editorBase->getSettingsPage());
    ASSERT_NE (page, nullptr);
    // Compared by address: the page must edit the window's own device manager, not a copy.
    EXPECT_EQ (&page->getDeviceSelector().deviceManager, &window->getPluginHolder()->getDeviceManager());

    // Destroying the window stores its top-left corner under "windowX" and "windowY".
    const auto position = window->getPosition();
    window = nullptr;
    EXPECT_EQ (settings.getIntValue ("windowX", -1), position.x);
    EXPECT_EQ (settings.getIntValue ("windowY", -1), position.y);
}

// An empty stored string means the key is removed before the window opens. The expected position
// is computed from the user area and the bounds the window actually opened with.
struct PositionCase
{
    const char* what;
    juce::String storedX, storedY;
    std::function<juce::Point<int> (juce::Rectangle<int> area, juce::Rectangle<int> window)> expected;
};

class StoredPosition : public Window, public ::testing::WithParamInterface<PositionCase>
{
};

TEST_P (StoredPosition, IsBroughtInsideTheUserAreaOfItsDisplay)
{
    const auto& c = GetParam();
    // Sets or removes each key before makeWindow, so the new window reads exactly this case's
    // values.
    for (const auto& [key, value] : {std::pair ("windowX", c.storedX), std::pair ("windowY", c.storedY)})
        if (value.isEmpty())
            settings.removeValue (key);
        else
            settings.setValue (key, value);

    auto window = makeWindow();
    EXPECT_EQ (window->getPosition(), c.expected (mainUserArea(), window->getBounds())) << c.what;
}

// Integer halves. For example, a 1920-wide area at x 0 and a 1000-wide window give 960 - 500 =
// 460.
juce::Point<int> centred (juce::Rectangle<int> area, juce::Rectangle<int> window)
{
    return {area.getX() + area.getWidth() / 2 - window.getWidth() / 2,
            area.getY() + area.getHeight() / 2 - window.getHeight() / 2};
}

// A position inside the area is kept. One past the right and bottom edges is pulled back so those
// edges meet the area's. One beyond every display goes to the area's top-left corner. The stored
// pair -100, 300 and the empty pair both give the centred position.
INSTANTIATE_TEST_SUITE_P (
    Cases, StoredPosition,
    ::testing::Values (PositionCase{"inside", "100", "120",
                                    [] (auto, auto) { return juce::Point<int> (100, 120); }},
                       PositionCase{"over the right and bottom edges", "1900", "1070",
                                    [] (auto area, auto w) {
                                        return juce::Point<int> (area.getRight() - w.getWidth(),
                                                                 area.getBottom() - w.getHeight());
                                    }},
                       PositionCase{"outside every display", "-5000", "-4000",
                                    [] (auto area, auto) { return area.getPosition(); }},
                       PositionCase{"only one coordinate stored", "-100", "300", centred},
                       PositionCase{"none stored", "", "", centred}));

TEST_F (Window, MaximiseFillsTheDisplayAndReturnsToWhereItWasBefore)
{
    auto window = makeWindow();
    quorlin::test::PeerPointer pointer (*window);
    window->setTopLeftPosition (100, 90);
    const auto before = window->getBounds();

    pointer.click (screenCentreOf (*window->getMaximiseButton()));
    ASSERT_TRUE (pumpUntil ([&] { return window->getBounds() == mainUserArea(); }))
        << window->getBounds().toString();

    // Moving the window while it is maximised must not change the bounds that restoring returns
    // to.
    window->setTopLeftPosition (40, 30); // moved while maximised: the way back is still the old one
    pointer.click (screenCentreOf (*window->getMaximiseButton()));
    ASSERT_TRUE (pumpUntil ([&] { return window->getBounds() == before; })) << window->getBounds().toString();

    // Quit while maximised (the close button stores the processor state first): the next start
    // opens maximised, and the button gives back the normal window.
    pointer.click (screenCentreOf (*window->getMaximiseButton()));
    ASSERT_TRUE (pumpUntil ([&] { return window->getBounds() == mainUserArea(); }));
    window->savePluginState();
    window = nullptr;
    // The stored position is the normal window's, not the maximised one's.
    EXPECT_EQ (settings.getIntValue ("windowX", -1), before.getX());
    EXPECT_EQ (settings.getIntValue ("windowY", -1), before.getY());
    EXPECT_TRUE (settings.getBoolValue ("windowMaximised", false));

    window = makeWindow();
    // The window reopens maximised from "windowMaximised" alone.
    EXPECT_TRUE (window->isMaximised());
    EXPECT_EQ (window->getBounds(), mainUserArea());
    quorlin::test::PeerPointer (*window).click (screenCentreOf (*window->getMaximiseButton()));
    ASSERT_TRUE (pumpUntil ([&] { return window->getBounds() == before; })) << window->getBounds().toString();
    window = nullptr;
    // Restored before it closed, so the flag is stored as false.
    EXPECT_FALSE (settings.getBoolValue ("windowMaximised", true));
}

// Settings kept before the maximised state was: a window quit maximised stored the display's
// corner and its size as the normal ones. It opens maximised, and the maximise button gives the
// window of a first start, centred.
TEST_F (Window, AWindowStoredFillingTheDisplayOpensMaximisedWithAWayBack)
{
    // The bounds of an ordinary first start, to compare with the restored bounds later.
    juce::Rectangle<int> firstStart;
    juce::BorderSize<int> border;
    {
        auto window = makeWindow();
        firstStart = window->getBounds();
        border = window->getContentComponentBorder();
    }
    AnalogPluginProcessor earlier;
    // An editor size that, with the window's content border added, exactly fills the user area.
    const auto filling = border.subtractedFrom (mainUserArea());
    earlier.setEditorSize ((float)filling.getWidth(), (float)filling.getHeight());
    juce::MemoryBlock state;
    earlier.getStateInformation (state);
    // Removes what the first window stored, so only this older form of state remains.
    settings.clear();
    settings.setValue ("filterState", state.toBase64Encoding());
    settings.setValue ("windowX", mainUserArea().getX());
    settings.setValue ("windowY", mainUserArea().getY());

    auto window = makeWindow();
    EXPECT_EQ (window->getBounds(), mainUserArea());
    EXPECT_TRUE (window->isMaximised());
    // Restoring from this state gives the centred first-start window, not the stored full-display
    // one.
    EXPECT_EQ (window->getNormalBounds(), firstStart);
}

// A drag of the left border: the editor's limits hold for the whole window, and the right edge
// stays where it was even though the limits cut the width the pointer asked for.
TEST_F (Window, DraggingTheLeftBorderKeepsTheRightEdgeWithinTheEditorsLimits)
{
    constexpr int kMaxEditorWidth = 600;
    auto window = makeWindow();
    quorlin::test::PeerPointer pointer (*window);
    auto* editor = editorOf (*window);
    ASSERT_NE (editor, nullptr);
    editor->setResizeLimits (300, 200, kMaxEditorWidth, 900);
    editor->setSize (400, 600); // room to grow before the limit cuts the drag
    // Gives the window a resizable border without a corner resizer, so the left edge can be
    // dragged.
    window->setResizable (true, false);
    window->setTopLeftPosition (700, 100);
    // Waits until the left frame has its full thickness. The grip one pixel inside the left edge
    // must land on that border.
    ASSERT_TRUE (pumpUntil ([&] { return window->getBorderThickness().getLeft() == Look::kFrameThickness; }));
    const auto before = window->getBounds();

    const juce::Point<int> grip (before.getX() + 1, before.getCentreY());
    // The drag asks for an editor width of 400 + 500 = 900. The 600 limit cuts it, and the window
    // must grow leftwards by only the allowed 200.
    pointer.drag (grip, grip.translated (-500, 0));
    ASSERT_TRUE (pumpUntil ([&] { return window->getWidth() != before.getWidth(); }));

    EXPECT_EQ (window->getRight(), before.getRight());
    EXPECT_EQ (window->getWidth(), kMaxEditorWidth + window->getBorderThickness().getLeftAndRight());
    EXPECT_EQ (editor->getWidth(), kMaxEditorWidth);
    // The drag moves the window only sideways.
    EXPECT_EQ (window->getY(), before.getY());
}
} // namespace
