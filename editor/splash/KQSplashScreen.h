#pragma once

#include "ui_kit/widgets/KQLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The start-up splash: a borderless, always-on-top window with a picture and the program's
    version, shown when a processor opens its first editor.

    It owns itself: once scheduleClose has run, its own timer deletes it on the first tick after
    the minimum time, whatever the user clicks; a splash still open when the program ends is
    deleted at shut-down. Nobody keeps a pointer to it.

    It never takes the keyboard focus and never waits: the editor opens beside it at once.
    Without a picture, or on a system with no display, there is no window at all; the object
    still deletes itself after the minimum time.

    Message thread.
*/
class KQSplashScreen : public juce::Component, public juce::Timer, public juce::DeletedAtShutdown
{
public:
    /** Shows the window at once, sized like the picture but no larger than the main display's
        user area, centred on the screen. */
    KQSplashScreen (const juce::String& componentName, const juce::Image& picture);
    ~KQSplashScreen() override;

    /** The version label's text colour and bounds (window pixels). */
    void placeVersionLabel (juce::Colour colour, juce::Rectangle<int> bounds);

    /** The version label's text; no notification. */
    void setVersionText (const juce::String& text);

    /** Starts the countdown: the splash deletes itself `minimumSeconds` after it appeared; mouse
        clicks no longer close it. */
    void scheduleClose (double minimumSeconds);

    void paint (juce::Graphics& g) override;

    const KQLabel& getVersionLabel() const noexcept { return versionLabel; }

private:
    static constexpr int kTimerIntervalMs = 50;

    void show (int pictureWidth, int pictureHeight);
    void timerCallback() override;
    void repaintWindowsBelow();

    juce::Image picture;
    KQLabel versionLabel;
    juce::int64 creationTime = 0;
    double minimumVisibleTime = 0.0;
    int clickCountToDelete = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KQSplashScreen)
};
