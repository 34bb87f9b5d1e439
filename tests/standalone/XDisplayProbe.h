#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <optional>
#include <sys/types.h>

namespace quorlin::test
{
/** The X server the tests run on (Xvfb), seen from outside any program: finds a process's
    windows, reads their pixels and moves and clicks the real pointer (XTest), as a user would.
    Its own connection, so it works on this process's windows and other processes' alike.
    Xlib stays inside the .cpp (its macros clash with the framework's names). */
class XDisplayProbe
{
public:
    /** The server that DISPLAY names, or the one `displayName` names. Close the probe before
        that server ends: Xlib ends a process whose connection breaks. */
    explicit XDisplayProbe (const juce::String& displayName = {});
    ~XDisplayProbe();

    bool isOpen() const noexcept;

    /** A viewable top-level window of process `pid` whose title is `title`: its id. Under a
        window manager, the program's own window inside the manager's frame. */
    std::optional<unsigned long> findWindow (pid_t pid, const juce::String& title);

    /** The window's bounds on the screen. */
    juce::Rectangle<int> getScreenBounds (unsigned long window);

    /** What the screen shows inside `area` (screen coordinates). */
    juce::Image capture (juce::Rectangle<int> area);

    /** The window's pixels once no other window lies over it: other tests share this server,
        and their windows may open over it. Raises it and gives its program time to redraw
        what was covered; an invalid image if it stays covered for `timeoutMs`. */
    juce::Image captureUncovered (unsigned long window, int timeoutMs = 10000);

    /** Puts the window above every other (there is no window manager to ask). */
    void raise (unsigned long window);

    /** Whether a window manager runs on the display (EWMH's _NET_SUPPORTING_WM_CHECK). */
    bool hasWindowManager();

    /** Whether a desktop settings daemon answers on the display (it owns _XSETTINGS_S0). */
    bool hasDesktopSettings();

    /** Whether the window and all its ancestors are mapped. */
    bool isViewable (unsigned long window);

    /** Whether top-level window `window` lies above top-level window `other` in the stacking
        order (false when either is not a child of the root). Other programs' windows do not
        matter, as they do to windowAt. */
    bool isAbove (unsigned long window, unsigned long other);

    /** Asks the window's program to close it, as a window manager's close button does
        (WM_DELETE_WINDOW). */
    void askToClose (unsigned long window);

    /** The top-level window that shows at `point`, if any. */
    std::optional<unsigned long> windowAt (juce::Point<int> point);

    /** The server's pointer to `point`, then a left click there (press and release, with the
        pauses a hand makes). The pointer is shared by every program on the display. */
    void click (juce::Point<int> point);

    XDisplayProbe (const XDisplayProbe&) = delete;
    XDisplayProbe& operator= (const XDisplayProbe&) = delete;

private:
    struct Connection;
    std::unique_ptr<Connection> connection;
};
} // namespace quorlin::test
