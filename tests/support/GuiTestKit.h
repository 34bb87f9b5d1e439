#pragma once

// What every GUI test needs, in one place:
//   - pumping the message loop until a condition holds (pumpUntil), with a timeout that stretches
//     in sanitizer builds, so a slow build or a loaded machine never fails a test that waits;
//   - the mouse as the window system delivers it (PeerMouse): events handed to the peer of the
//     target's top-level window, so the framework hit-tests, captures and counts clicks itself,
//     without moving the X server's one pointer that GUI tests running side by side share;
//   - artefacts: pictures written to the build folder for people to look at (writeArtefact).
// Message thread throughout.

#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <memory>

namespace quorlin::test
{
/** How much longer than usual a wait may take. Only waits that fail, or that prove something
    does not happen, ever last their timeout; the others end as soon as their condition holds. */
#if defined(__SANITIZE_THREAD__)
constexpr int kTimeoutScale = 10;
#elif defined(__SANITIZE_ADDRESS__)
constexpr int kTimeoutScale = 4;
#else
constexpr int kTimeoutScale = 1;
#endif

/** A timeout in milliseconds stretched for the build's sanitizer. */
constexpr int scaledTimeoutMs (int timeoutMs) noexcept
{
    return timeoutMs * kTimeoutScale;
}

/** Runs the message loop until `done` holds or the timeout (stretched in sanitizer builds)
    passed; returns `done()`. */
inline bool pumpUntil (const std::function<bool()>& done, int timeoutMs = 10000)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + (double)scaledTimeoutMs (timeoutMs);
    while (!done() && juce::Time::getMillisecondCounterHiRes() < end)
        quorlin::test::runDispatchLoopUntil (5);
    return done();
}

/** Runs the message loop until every message posted before the call has been delivered (the
    queue is first in, first out: a marker posted now arrives after them). Messages those post in
    turn, and timers, may still be on the way. */
inline bool deliverPostedMessages (int timeoutMs = 10000)
{
    auto delivered = std::make_shared<std::atomic<bool>> (false);
    juce::MessageManager::callAsync ([delivered] { delivered->store (true); });
    return pumpUntil ([delivered] { return delivered->load(); }, timeoutMs);
}

/** Runs the message loop for a fixed time. Only for proving that something does NOT happen
    within a while, or for letting messages already posted be delivered; to wait for something,
    use pumpUntil. */
inline void pumpFor (int milliseconds)
{
    quorlin::test::runDispatchLoopUntil (milliseconds);
}

/** Shows `window` on the desktop (if it is not yet) and waits until the framework reports it
    showing with a peer. */
inline bool showAndWait (juce::Component& window, int styleFlags = 0)
{
    if (!window.isOnDesktop())
        window.addToDesktop (styleFlags);
    window.setVisible (true);
    return pumpUntil ([&window] { return window.isShowing() && window.getPeer() != nullptr; });
}

/** The mouse, driven through the peer of the target's top-level window as the X server's events
    are. The buttons held are set in the framework's current modifiers before each event, as the
    windowing layer does. Event times come from one clock for the whole process that only these
    events move: each new gesture starts a second after the last event, so separate clicks never
    merge into a double click, and the clicks of a double click are close whatever the load. */
class PeerMouse
{
public:
    static constexpr int kGesturePauseMs = 1000;
    static constexpr int kEventGapMs = 10;
    static constexpr int kDragSteps = 10;

    /** One event at `local` (the target's own coordinates) `msLater` after the last event. */
    static void send (juce::Component& target, juce::Point<float> local, juce::ModifierKeys buttons,
                      int msLater = kEventGapMs)
    {
        auto* topLevel = target.getTopLevelComponent();
        auto* peer = topLevel->getPeer();
        ASSERT_NE (peer, nullptr) << "not on screen: " << target.getName();
        sendToPeer (*peer, topLevel->getLocalPoint (&target, local), buttons, msLater);
    }

    /** One event at a point of the screen, to the peer of `window`. */
    static void sendAtScreen (juce::Component& window, juce::Point<float> screenPoint, juce::ModifierKeys buttons,
                              int msLater = kEventGapMs)
    {
        auto* peer = window.getPeer();
        ASSERT_NE (peer, nullptr) << "not on screen: " << window.getName();
        sendToPeer (*peer, peer->globalToLocal (screenPoint), buttons, msLater);
    }

    static void moveTo (juce::Component& target, juce::Point<float> local) { send (target, local, {}); }

    /** Move there, press and release, with no message pumped in between: on an X server shared
        with other test processes, a crossing event of the real pointer delivered mid-click would
        move the framework's mouse away and cancel the click. */
    static void click (juce::Component& target, juce::Point<float> local,
                       juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier,
                       int msAfterLast = kGesturePauseMs)
    {
        send (target, local, {}, msAfterLast);
        send (target, local, buttons);
        send (target, local, {}, 30);
    }

    /** A click in the middle of `target`. */
    static void click (juce::Component& target,
                       juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier)
    {
        click (target, centreOf (target), buttons);
    }

    /** Two clicks close enough in time and place to count as a double click. */
    static void doubleClick (juce::Component& target, juce::Point<float> local)
    {
        click (target, local);
        click (target, local, juce::ModifierKeys::leftButtonModifier, 100);
    }

    /** Press at `from`, move in `steps` steps to `to`, release there. */
    static void drag (juce::Component& target, juce::Point<float> from, juce::Point<float> to,
                      int steps = kDragSteps)
    {
        send (target, from, {}, kGesturePauseMs);
        send (target, from, juce::ModifierKeys::leftButtonModifier);
        for (int step = 1; step <= steps; ++step)
            send (target, from + (to - from) * ((float)step / (float)steps), juce::ModifierKeys::leftButtonModifier);
        send (target, to, {});
    }

    /** A left click at a point of the screen, on the peer of `window`. */
    static void clickAtScreen (juce::Component& window, juce::Point<int> screenPoint)
    {
        const auto point = screenPoint.toFloat();
        sendAtScreen (window, point, {}, kGesturePauseMs);
        sendAtScreen (window, point, juce::ModifierKeys::leftButtonModifier);
        sendAtScreen (window, point, {}, 30);
    }

    static juce::Point<float> centreOf (const juce::Component& target)
    {
        return target.getLocalBounds().getCentre().toFloat();
    }

private:
    static void sendToPeer (juce::ComponentPeer& peer, juce::Point<float> pointInPeer, juce::ModifierKeys buttons,
                            int msLater)
    {
        // Its own clock, not the wall's: on a slow machine real time between two clicks of a
        // double click can pass the double-click interval.
        static juce::int64 clock = juce::Time::currentTimeMillis();
        clock += msLater;
        juce::ModifierKeys::currentModifiers = buttons;
        peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, pointInPeer, buttons,
                               juce::MouseInputSource::defaultPressure,
                               juce::MouseInputSource::defaultOrientation, clock);
    }
};

/** The folder the test binaries write their pictures to, for people to look at (the build
    folder's "artefacts"). */
inline juce::File artefactFolder()
{
    return juce::File (QUORLIN_ARTEFACT_DIR);
}

/** Writes `image` as a PNG file named `name` (".png" added when missing) into the artefact
    folder; the file written. */
inline juce::File writeArtefact (const juce::Image& image, const juce::String& name)
{
    const auto folder = artefactFolder();
    EXPECT_TRUE (folder.createDirectory()) << folder.getFullPathName();
    const auto file = folder.getChildFile (name.endsWithIgnoreCase (".png") ? name : name + ".png");
    (void)file.deleteFile();
    {
        juce::FileOutputStream stream (file);
        EXPECT_TRUE (stream.openedOk()) << file.getFullPathName();
        EXPECT_TRUE (image.isValid()) << file.getFileName();
        EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream)) << file.getFullPathName();
    }
    return file;
}
} // namespace quorlin::test
