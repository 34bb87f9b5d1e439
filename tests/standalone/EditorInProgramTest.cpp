/*
 * Drives the standalone window the way a user would: clicks go through the window's peer onto the
 * editor header's settings button. The test checks that the settings page appears inside the
 * editor and disappears on the next click. A third click must show the very same page object
 * again.
 */
#include "standalone/KQStandaloneFilterWindow.h"

#include "editor/frame/QuorlinAudioProcessorEditor.h"
#include "tests/standalone/StandaloneTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using quorlin::test::isSplashOnDesktop;
using quorlin::test::pumpUntil;
using quorlin::test::screenCentreOf;

// The program's own road: the header's settings button shows the audio/MIDI settings page inside
// the editor the window holds, a second click hides it, a third shows the same page again.
TEST (EditorInProgram, SettingsButtonShowsAndHidesTheSettingsPageInsideTheEditor)
{
    // Held for the whole test so the standalone program's environment exists while the window
    // lives.
    quorlin::test::StandaloneProcess standalone;
    juce::PropertySet settings;
    auto window = std::make_unique<KQStandaloneFilterWindow> (
        "Quorlin", juce::Colour (KQStandaloneWindowLookAndFeel::kTitleBarArgb), &settings);
    window->setVisible (true);
    ASSERT_TRUE (pumpUntil ([&] { return window->isShowing() && window->getPeer() != nullptr; }));
    // Until the splash closes it lies over the window, and clicks would land on it instead.
    ASSERT_TRUE (pumpUntil ([] { return !isSplashOnDesktop(); }));

    auto* content =
        dynamic_cast<KQStandaloneFilterWindow::MainContentComponent*> (window->getContentComponent());
    ASSERT_NE (content, nullptr);
    auto* editor = dynamic_cast<QuorlinAudioProcessorEditor*> (content->getEditor());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor, window->getPluginHolder()->getProcessor()->getActiveEditor());

    auto& button = editor->getHeader().getSettingsButton();
    ASSERT_TRUE (button.isShowing());
    // Sends the clicks through the window's peer, as a real pointer would, rather than calling the
    // button directly.
    quorlin::test::PeerPointer pointer (*window);

    pointer.click (screenCentreOf (button));
    ASSERT_TRUE (pumpUntil (
        [&] { return editor->getSettingsPage() != nullptr && editor->getSettingsPage()->isShowing(); }));
    auto* page = editor->getSettingsPage();
    EXPECT_TRUE (button.getToggleState());
    EXPECT_TRUE (editor->getLocalBounds().contains (page->getBounds()));
    EXPECT_GT (page->getNumChildComponents(), 0) << "the device selector";

    pointer.click (screenCentreOf (button));
    // Waits on visibility, not on the page pointer, because hiding keeps the page object.
    ASSERT_TRUE (pumpUntil ([&] { return !page->isVisible(); }));
    EXPECT_FALSE (button.getToggleState());

    pointer.click (screenCentreOf (button));
    ASSERT_TRUE (pumpUntil ([&] { return page->isShowing(); }));
    // Comparing the pointers shows the page was reused rather than rebuilt.
    EXPECT_EQ (editor->getSettingsPage(), page) << "made once";
}
} // namespace
