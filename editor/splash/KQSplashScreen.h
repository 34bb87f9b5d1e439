#pragma once

#include "ui_kit/widgets/KQLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The start-up splash: a borderless, always-on-top window with a picture and the program's
    version, shown when a processor opens its first editor.

    It owns itself: once scheduleClose has run, its own timer deletes it on the first tick after
    the minimum time, whatever the user clicks; a splash still open when the program ends is
    deleted at shut-down. Nobody keeps a pointer to it.

    It never takes the keyboard focus and never waits: the editor opens beside it at once. Its
    picture may come later (decoded off the message thread): the splash is then placed at the
    picture's size, but its window is made, and its two seconds start, only in showPicture
    (making a window costs round trips to the X server, which the editor being made should not
    wait for). Without a picture, or on a system with no display, there is no window at all;
    the object still deletes itself after the minimum time.

    Message thread.
*/
class KQSplashScreen : public juce::Component, public juce::Timer, public juce::DeletedAtShutdown
{
public:
    /** Shows the window at once, sized like the picture but no larger than the main display's
        user area, centred on the screen. */
    KQSplashScreen (const juce::String& componentName, const juce::Image& picture);

    /** Places the splash for a picture of `pictureSize` that is still being read, as the other
        constructor places it; its window is made and shown by showPicture. */
    KQSplashScreen (const juce::String& componentName, juce::Rectangle<int> pictureSize);
    ~KQSplashScreen() override;

    /** Hands over the picture a splash made with its size waited for, and makes and shows the
        window; the minimum time counts from now. */
    void showPicture (const juce::Image& pictureToShow);

    /** The splashes of the process that have not gone yet: shown, or waiting for their picture
        or their editor. */
    static juce::Array<KQSplashScreen*> getOpenSplashes();

    /** Whether the window has been shown (its picture is there). */
    bool isShown() const noexcept { return shown; }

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

    /** Places the splash for a picture of this size; false when there is nothing to show it on
        or nothing to show. */
    bool place (int pictureWidth, int pictureHeight);
    /** Makes the window of a placed splash and shows it. */
    void reveal();
    void timerCallback() override;
    void repaintWindowsBelow();

    juce::Image picture;
    KQLabel versionLabel;
    juce::int64 creationTime = 0;
    double minimumVisibleTime = 0.0;
    int clickCountToDelete = 0;
    bool placed = false;
    bool shown = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KQSplashScreen)
};
