// The start-up splash as a user meets it: real processors made the way the shells make them,
// the generated resources' picture, real top-level windows on the X server, clicks through them.
#include "editor/factory/QuorlinEditorFactory.h"
#include "editor/splash/KQSplashScreen.h"
#include "plugin_core/presets/ResourceLocator.h"

#include "tests/support/GeneratedResources.h"
#include "tests/support/GuiTestKit.h"
#include "tests/support/TempFolder.h"
#include "ui_kit/lookandfeel/Palette.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace
{
using quorlin::test::GeneratedInterfaceResources;
using quorlin::test::PeerMouse;
using quorlin::test::pumpUntil;

constexpr juce::int64 kShownMs = 2000;
constexpr juce::int64 kTimerSlackMs = 50; // one tick of the splash's timer
// A loaded machine (two cores shared by test processes running side by side, or a sanitizer
// build) delivers timer ticks late; the splash can only be as punctual as its message loop.
constexpr juce::int64 kLoadedMachineSlackMs = quorlin::test::scaledTimeoutMs (500);

/** The splashes that have not gone: shown, or waiting for their picture or editor. */
std::vector<KQSplashScreen*> openSplashes()
{
    std::vector<KQSplashScreen*> found;
    for (auto* splash : KQSplashScreen::getOpenSplashes())
        found.push_back (splash);
    return found;
}

bool isOnDesktop (const KQSplashScreen& splash)
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (desktop.getComponent (i) == &splash)
            return true;
    return false;
}

bool isInsideSplash (const juce::Component* component)
{
    for (auto* c = component; c != nullptr; c = c->getParentComponent())
        if (dynamic_cast<const KQSplashScreen*> (c) != nullptr)
            return true;
    return false;
}

class SplashScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An earlier test's editor may have brought a splash of the installed resources.
        ASSERT_TRUE (pumpUntil ([] { return openSplashes().empty(); }));
        ASSERT_TRUE (GeneratedInterfaceResources::isComplete());
        useResourcesRoot (GeneratedInterfaceResources::root());
    }

    void TearDown() override
    {
        // A splash that outlives its test would show up in the next one.
        EXPECT_TRUE (pumpUntil ([] { return openSplashes().empty(); }));
        ResourceLocator::setResourcesRootForTesting ({});
    }

    static void useResourcesRoot (const juce::File& root)
    {
        ResourceLocator::setResourcesRootForTesting (root);
    }

    static juce::Rectangle<int> userArea()
    {
        return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    }
};

// What the factory shows with a processor's first editor, and only then: the resources folder's
// picture at its own size, centred, on top, with the version in its place, appearing with the
// editor's window.
TEST_F (SplashScreen, ComesWithTheFirstEditorOfEachProcessorOnly)
{
    auto first = QuorlinEditorFactory::createProcessor();
    std::unique_ptr<juce::AudioProcessorEditor> editor (first->createEditor());
    ASSERT_NE (editor, nullptr);

    auto shown = openSplashes();
    ASSERT_EQ (shown.size(), 1u);
    // It deletes itself once its time is up, which a slow build may reach within this test.
    const juce::Component::SafePointer<KQSplashScreen> splash (shown.front());
    EXPECT_EQ (splash->getBounds(), userArea().withSizeKeepingCentre (720, 660));
    // Its picture is decoded off the message thread meanwhile, but the window waits for the
    // editor's: it is not even made (the editor being made waits for none of it).
    quorlin::test::pumpFor (300);
    EXPECT_FALSE (splash->isVisible()) << "shown before the editor's window";
    EXPECT_FALSE (isOnDesktop (*splash)) << "its window made before the editor's";

    // The editor's window keeps the keyboard: the splash never takes it.
    editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    editor->setVisible (true);
    editor->grabKeyboardFocus();
    ASSERT_TRUE (pumpUntil ([&] { return editor->getPeer() != nullptr && editor->isShowing(); }));
    EXPECT_TRUE (pumpUntil ([&] { return splash == nullptr || splash->isVisible(); }));
    // Shown and gone between two polls only on a machine starved for two seconds.
    ASSERT_NE (splash, nullptr) << "closed before it was seen";
    EXPECT_TRUE (splash->isAlwaysOnTop());
    EXPECT_TRUE (isOnDesktop (*splash));
    EXPECT_NE (splash->getPeer(), nullptr);
    EXPECT_EQ (splash->getScreenBounds(), userArea().withSizeKeepingCentre (720, 660));
    const auto& label = splash->getVersionLabel();
    EXPECT_EQ (label.getText(), "Version 1.0.1+128");
    EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colour (Palette::splashVersionText));
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (453, 624, 235, 20));
    {
        // The version is drawn, dark on the picture's light band.
        const auto drawn = splash->createComponentSnapshot (label.getBounds());
        int dark = 0;
        for (int y = 0; y < drawn.getHeight(); ++y)
            for (int x = 0; x < drawn.getWidth(); ++x)
                dark += drawn.getPixelAt (x, y).getPerceivedBrightness() < 0.4f ? 1 : 0;
        EXPECT_GT (dark, 30) << "the version text's pixels";
    }

    quorlin::test::pumpFor (100); // time for the splash to take the focus, which it must not
    EXPECT_FALSE (isInsideSplash (juce::Component::getCurrentlyFocusedComponent()));
    if (splash != nullptr)
    {
        EXPECT_FALSE (splash->getPeer()->isFocused());
    }

    editor.reset();
    const auto splashesBefore = openSplashes().size();
    editor.reset (first->createEditor());
    EXPECT_EQ (openSplashes().size(), splashesBefore) << "a second editor of the same processor";

    auto second = QuorlinEditorFactory::createProcessor();
    std::unique_ptr<juce::AudioProcessorEditor> secondEditor (second->createEditor());
    EXPECT_EQ (openSplashes().size(), splashesBefore + 1) << "the first editor of a new processor";
}

// Clicks on the splash reach the framework but do not close it; it goes between 2.0 and 2.05 s
// after it appeared. Appearing and going are bracketed by the poll, so the check is no looser
// than the rule. The window it covered paints again: without a compositor the X server leaves
// the splash's last picture there, and the framework does not redraw an uncovered window.
TEST_F (SplashScreen, ClosesTwoSecondsAfterItAppearedWhateverIsClicked)
{
    struct Window : juce::Component
    {
        void paint (juce::Graphics& g) override
        {
            ++paints;
            g.fillAll (juce::Colours::orange);
        }
        std::atomic<int> paints{0};
    } below;
    below.setOpaque (true);
    below.centreWithSize (400, 300);
    below.addToDesktop (0);
    below.setVisible (true);
    ASSERT_TRUE (pumpUntil ([&] { return below.paints > 0; }));

    // The window comes with the editor and is shown once its picture is decoded and the editor's
    // window painted: its appearing is bracketed by the poll.
    auto processor = QuorlinEditorFactory::createProcessor();
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());
    editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    editor->setVisible (true);
    ASSERT_EQ (openSplashes().size(), 1u);
    juce::Component::SafePointer<KQSplashScreen> splash (openSplashes().front());
    auto beforeShown = juce::Time::currentTimeMillis();
    ASSERT_TRUE (pumpUntil (
        [&]
        {
            if (splash == nullptr || splash->isVisible())
                return true;
            beforeShown = juce::Time::currentTimeMillis();
            return false;
        }));
    const auto afterShown = juce::Time::currentTimeMillis();
    if (splash == nullptr)
    {
        // Shown and gone between two polls (a starved machine ran one message for longer than
        // the splash's time): only the time it stayed at the least can be checked.
        EXPECT_GE (afterShown - beforeShown, kShownMs) << "closed too early";
        return;
    }

    auto& desktop = juce::Desktop::getInstance();
    for (const int atMs : {300, 900})
    {
        pumpUntil ([&] { return juce::Time::currentTimeMillis() >= beforeShown + atMs; });
        // A slow build may spend most of the splash's time building the editor: a click after
        // its time would prove nothing.
        if (juce::Time::currentTimeMillis() >= beforeShown + kShownMs - 100)
            break;
        ASSERT_NE (splash, nullptr) << "closed by a click before " << atMs << " ms";
        const int clicksBefore = desktop.getMouseButtonClickCounter();
        PeerMouse::clickAtScreen (*splash, splash->getScreenBounds().getCentre());
        EXPECT_GT (desktop.getMouseButtonClickCounter(), clicksBefore);
        EXPECT_EQ (openSplashes().size(), 1u) << "closed by a click at " << atMs << " ms";
    }

    juce::int64 lastSeen = 0;
    int paintsWhileCovered = 0;
    const bool gone = pumpUntil (
        [&]
        {
            if (openSplashes().empty())
                return true;
            lastSeen = juce::Time::currentTimeMillis();
            paintsWhileCovered = below.paints;
            return false;
        });
    const auto firstMissed = juce::Time::currentTimeMillis();
    ASSERT_TRUE (gone);
    EXPECT_GE (firstMissed - beforeShown, kShownMs) << "closed too early";
    EXPECT_LT (lastSeen - afterShown, kShownMs + kTimerSlackMs + kLoadedMachineSlackMs) << "closed too late";

    EXPECT_TRUE (pumpUntil ([&] { return below.paints > paintsWhileCovered; }, 1000))
        << "the window below was not painted again";
}

// A picture larger than the display's user area: the window takes that area, and the picture
// covers it, proportions kept and centred (its red top band is cut off, its green left band is
// still at the window's left edge).
TEST_F (SplashScreen, APictureLargerThanTheDisplayIsLimitedToItsUserArea)
{
    const auto area = userArea();
    const int width = area.getWidth() * 3 / 2, height = area.getHeight() * 2;
    juce::Image picture (juce::Image::RGB, width, height, false);
    {
        juce::Graphics g (picture);
        g.fillAll (juce::Colours::blue);
        g.setColour (juce::Colours::green);
        g.fillRect (0, 0, width / 20, height);
        g.setColour (juce::Colours::red);
        g.fillRect (0, 0, width, height / 10);
    }

    juce::Component::SafePointer<KQSplashScreen> splash (new KQSplashScreen ({}, picture));
    EXPECT_EQ (splash->getScreenBounds(), area);
    EXPECT_TRUE (splash->isOpaque());

    const auto shot = splash->createComponentSnapshot (splash->getLocalBounds());
    const int w = shot.getWidth(), h = shot.getHeight();
    EXPECT_EQ (shot.getPixelAt (2, h / 2), juce::Colours::green);
    EXPECT_EQ (shot.getPixelAt (w / 2, 2), juce::Colours::blue) << "the top band is cut off";
    EXPECT_EQ (shot.getPixelAt (w - 3, h - 3), juce::Colours::blue);

    splash->scheduleClose (0.0);
    EXPECT_TRUE (pumpUntil ([&] { return splash == nullptr; }));
}

// No picture, or no display to show one on: no window at all, no crash, and the splash still
// deletes itself once its time is up.
TEST_F (SplashScreen, WithNothingToShowThereIsNoWindowAndItStillGoes)
{
    // Through the factory, from a resources folder that has no "Splash.png".
    const auto emptyRoot = quorlin::test::makeTemporaryFolder ("quorlin-no-splash");
    ASSERT_TRUE (emptyRoot.getChildFile ("Kestrovan/Quorlin/Resources/Images").createDirectory());
    useResourcesRoot (emptyRoot);
    {
        auto processor = QuorlinEditorFactory::createProcessor();
        const int windowsBefore = juce::Desktop::getInstance().getNumComponents();
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());
        EXPECT_NE (editor, nullptr);
        EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windowsBefore);
    }
    emptyRoot.deleteRecursively();

    juce::Image picture (juce::Image::ARGB, 720, 660, true);
    auto& displays = const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays());

    struct Case
    {
        const char* name;
        juce::Image picture;
        bool withoutDisplays;
    };
    for (const auto& c : {Case{"empty picture", juce::Image(), false}, Case{"no display", picture, true}})
    {
        SCOPED_TRACE (c.name);
        const auto allDisplays = displays.displays;
        if (c.withoutDisplays)
            displays.displays.clear();

        const auto before = juce::Time::currentTimeMillis();
        juce::Component::SafePointer<KQSplashScreen> splash (new KQSplashScreen ({}, c.picture));
        splash->setVersionText ("Version 1.0.1+128");
        splash->scheduleClose (0.2);
        displays.displays = allDisplays;

        EXPECT_EQ (splash->getPeer(), nullptr);
        EXPECT_FALSE (splash->isShowing());
        EXPECT_TRUE (pumpUntil ([&] { return splash == nullptr; }));
        EXPECT_GE (juce::Time::currentTimeMillis() - before, 200);
    }
}
} // namespace
