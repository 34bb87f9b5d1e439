/*
 * Tests the settings page that a KQStandaloneFilterWindow builds for the editor. The fixture
 * starts a dummy JACK server so the window opens with a current audio device, then takes ownership
 * of the page the window returns. Two helpers walk the component tree: one collects label texts at
 * any depth, the other finds a direct child by name. The tests check the layout against
 * Page::kHeadingHeight, which selector labels are shown or hidden, sampled snapshot colours, and
 * how the layout follows a resize.
 */
#include "standalone/SettingsComponent.h"

#include "standalone/KQStandaloneFilterWindow.h"
#include "tests/standalone/RunningProgram.h"
#include "tests/standalone/StandaloneTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using Page = KQStandalonePluginHolder::SettingsComponent;

/** The texts of every label inside `component`, however deep. */
juce::StringArray labelTexts (juce::Component& component)
{
    juce::StringArray texts;
    for (auto* child : component.getChildren())
    {
        if (auto* label = dynamic_cast<juce::Label*> (child))
            texts.add (label->getText());
        // Recursing after each child's own text gives depth-first order, so a label's text comes
        // before those of labels inside it.
        texts.addArray (labelTexts (*child));
    }
    return texts;
}

// Only direct children are searched; the first match wins, and nullptr comes back when none has
// the name.
juce::Component* childNamed (juce::Component& parent, const juce::String& name)
{
    for (auto* child : parent.getChildren())
        if (child->getName() == name)
            return child;
    return nullptr;
}

// The page the editor shows, made by the window as the editor asks for it, on a JACK device so
// that the selector has a device to show.
class SettingsPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The server must accept a client before the window is made, or the window's device
        // manager has no current device and the next assertion fails.
        ASSERT_TRUE (jack.waitUntilReady());
        window = std::make_unique<KQStandaloneFilterWindow> ("Quorlin", juce::Colour (0xff2e2e2e), &settings);
        ASSERT_NE (window->getPluginHolder()->getDeviceManager().getCurrentAudioDevice(), nullptr);

        auto made = window->createSettingsPage();
        // If the cast fails, `page` stays null and `made` still owns and deletes the page. Only
        // after success does `made` give it up, so it is never deleted twice.
        page.reset (dynamic_cast<Page*> (made.get()));
        ASSERT_NE (page, nullptr);
        made.release();
    }

    void TearDown() override
    {
        // The page goes first, then the window that made it.
        page = nullptr;
        window = nullptr;
    }

    // Members are built in this order and destroyed in reverse. The resources root and standalone
    // wrapper type are set before the JACK server and window exist, and they outlive both.
    quorlin::test::StandaloneProcess standalone;
    quorlin::test::JackDummyServer jack;
    juce::PropertySet settings;
    std::unique_ptr<KQStandaloneFilterWindow> window;
    std::unique_ptr<Page> page;
};

TEST_F (SettingsPage, OffersStereoOutputAndMidiInputsUnderItsHeading)
{
    EXPECT_EQ (page->getBounds(), juce::Rectangle<int> (0, 0, 500, 550)) << "its recommended size";
    EXPECT_TRUE (page->isOpaque());

    auto* heading = dynamic_cast<juce::Label*> (childNamed (*page, "audio_midi_settings"));
    auto* backdrop = dynamic_cast<juce::Label*> (childNamed (*page, "bgFill1"));
    ASSERT_NE (heading, nullptr);
    ASSERT_NE (backdrop, nullptr);
    EXPECT_EQ (heading->getText(), "Plugin Settings");
    EXPECT_EQ (heading->getBounds(), juce::Rectangle<int> (0, 0, 500, Page::kHeadingHeight));
    EXPECT_EQ (backdrop->getBounds(),
               juce::Rectangle<int> (0, Page::kHeadingHeight, 500, 550 - Page::kHeadingHeight));
    EXPECT_EQ (page->getDeviceSelector().getBounds().getTopLeft(),
               juce::Point<int> (0, Page::kHeadingHeight));
    // The last child is painted last, so the selector covers the backdrop beneath it.
    EXPECT_EQ (page->getIndexOfChildComponent (&page->getDeviceSelector()), page->getNumChildComponents() - 1)
        << "the selector lies on top";

    // Output, rate, buffer and MIDI inputs; no audio input and no MIDI output for this processor.
    const auto texts = labelTexts (*page);
    for (const auto* shown :
         {"Audio device type:", "Output:", "Sample rate:", "Audio buffer size:", "Active MIDI inputs:"})
        EXPECT_TRUE (texts.contains (shown)) << shown << " in " << texts.joinIntoString (" | ");
    for (const auto* hidden : {"Input:", "Active input channels:", "MIDI Output:"})
        EXPECT_FALSE (texts.contains (hidden)) << hidden;

    const auto snapshot = page->createComponentSnapshot (page->getLocalBounds());
    quorlin::test::writeArtefact (snapshot, "standalone-settings-page.png");
    EXPECT_EQ (snapshot.getPixelAt (8, 8), juce::Colour (Page::kHeadingArgb));
    // At y 545, five pixels above the 550 bottom, the selector's background shows.
    EXPECT_EQ (snapshot.getPixelAt (4, 545), juce::Colour (Page::kSelectorBackgroundArgb));
    int white = 0; // the heading's text
    // More than three bright pixels across the heading's middle row show that its text was drawn
    // there.
    for (int x = 200; x < 300; ++x)
        white += snapshot.getPixelAt (x, Page::kHeadingHeight / 2).getBrightness() > 0.8f ? 1 : 0;
    EXPECT_GT (white, 3);
}

TEST_F (SettingsPage, ResizingMovesTheSelectorAndKeepsTheHeading)
{
    page->setSize (700, 400);
    EXPECT_EQ (childNamed (*page, "audio_midi_settings")->getBounds(), juce::Rectangle<int> (0, 0, 700, 44));
    EXPECT_EQ (page->getDeviceSelector().getX(), 0);
    EXPECT_EQ (page->getDeviceSelector().getY(), 44);
    EXPECT_EQ (page->getDeviceSelector().getWidth(), 700);
    EXPECT_EQ (page->getBounds().getHeight(), 400) << "the selector's own height does not change the page's";

    // Lower than the heading: the selector starts at the page's bottom, the heading keeps 44.
    page->setSize (700, 30);
    EXPECT_EQ (childNamed (*page, "audio_midi_settings")->getHeight(), 44);
    EXPECT_EQ (page->getDeviceSelector().getY(), 30);
    EXPECT_EQ (childNamed (*page, "bgFill1")->getHeight(), 0);
    EXPECT_EQ (page->getHeight(), 30);
}
} // namespace
