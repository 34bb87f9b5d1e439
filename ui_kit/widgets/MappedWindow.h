#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the X server says of a top-level window, apart from the framework's own word on it.

    Between showing a window and a window manager mapping it, the framework's word on where the
    window is cannot be trusted. A window manager puts the window in a frame that it makes at the
    screen's corner and moves the frame to the window's place only afterwards (openbox lets the
    program run in between); the framework reads the position when the window changes parent,
    and so reads the corner, and its first paint of the window sends that corner back to the
    server as the window's place. No notice follows. Message thread. */
namespace MappedWindow
{
/** Keeps a top-level window where the program put it until the X server shows it mapped; then
    takes the server's position for the window's, once. From then on the window moves only on the
    user's clicks, which come after that, so nothing of the program's own is on the way. */
class PlaceKeeper
{
public:
    explicit PlaceKeeper (juce::Component& windowToKeep) : window (windowToKeep) {}

    /** From the window's moved(): while the window is shown but not mapped, puts it back where
        the program placed it; otherwise that is where it is now. */
    void windowMoved();

    /** Whether the server has mapped the window yet (from the window's broughtToFront(): the
        framework says so when the server maps the window, before any click on it). */
    void checkMapped() { (void)isAwaitingTheWindowManager(); }

    /** Where the window is, or where the program placed it while the server has not mapped it. */
    juce::Point<int> getPosition() const noexcept { return place; }

private:
    bool isAwaitingTheWindowManager();

    juce::Component& window;
    juce::Point<int> place;
    bool isMappedByServer = false;
};
} // namespace MappedWindow
