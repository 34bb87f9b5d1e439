/*
 * Drives the X server from its own Xlib connection, held in a private Connection that owns the
 * Display pointer and wraps property reads, child walks and flushing. Each public method either
 * checks isOpen first or builds only on methods that do, and returns an empty value when the
 * server cannot be reached. findWindow walks the root's children and one level below them,
 * matching on _NET_WM_PID and the WM_NAME text. captureUncovered combines getScreenBounds,
 * windowAt, capture and raise in a loop that retries until a deadline. click sends XTest pointer
 * events, flushing and pausing after each one.
 */
#include "tests/standalone/XDisplayProbe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <functional>
#include <thread>

namespace quorlin::test
{
namespace
{
constexpr int kLeftButton = 1;
// Time for the program under test to see one pointer event before the next.
constexpr std::chrono::milliseconds kEventPause{60};
} // namespace

struct XDisplayProbe::Connection
{
    // An empty name passes null, so XOpenDisplay falls back to the DISPLAY variable. The result
    // may be null on failure, which is what isOpen reports.
    explicit Connection (const juce::String& name)
        : display (XOpenDisplay (name.isEmpty() ? nullptr : name.toRawUTF8()))
    {
    }

    Display* display;

    ~Connection()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    // Looks the atom up with only_if_exists set, so a name the server has never interned gives
    // nullopt without creating it. Xlib hands format-32 data back as an array of long, which is
    // why a long is read.
    std::optional<long> cardinalProperty (Window window, const char* name) const
    {
        const auto atom = XInternAtom (display, name, True);
        if (atom == None)
            return std::nullopt;

        Atom type = None;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        std::optional<long> value;
        // The request asks for one long of type CARDINAL. A property of another type, or an empty
        // one, fails the count and format checks, and the result stays empty.
        if (XGetWindowProperty (display, window, atom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                                &remaining, &data) == Success &&
            data != nullptr && count == 1 && format == 32)
            value = *reinterpret_cast<long*> (data);
        // Freed on every path, whether the read succeeded or not.
        if (data != nullptr)
            XFree (data);
        return value;
    }

    /** WM_NAME in whatever text type the window set it (the framework uses UTF8_STRING, which
        XFetchName does not return). */
    juce::String title (Window window) const
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        juce::String result;
        // Asks for up to 1024 longs of any type, which is 4096 bytes. Only 8-bit text is accepted,
        // and for format 8 the count is a byte count, so it goes straight to fromUTF8.
        if (XGetWindowProperty (display, window, XA_WM_NAME, 0, 1024, False, AnyPropertyType, &type, &format,
                                &count, &remaining, &data) == Success &&
            data != nullptr && format == 8)
            result = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int)count);
        if (data != nullptr)
            XFree (data);
        return result;
    }

    // XQueryTree lists children from bottom to top of the stacking order. A zero return means the
    // query failed and no list was allocated, so nothing is freed in that case.
    void forEachChild (Window parent, const std::function<void (Window)>& visit) const
    {
        Window root = 0, parentOut = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (display, parent, &root, &parentOut, &children, &count) == 0)
            return;
        for (unsigned int i = 0; i < count; ++i)
            visit (children[i]);
        if (children != nullptr)
            XFree (children);
    }

    // XFlush sends the queued requests to the server. The sleep then gives the program under test
    // time to handle one event before the next one arrives.
    void pause() const
    {
        XFlush (display);
        std::this_thread::sleep_for (kEventPause);
    }
};

XDisplayProbe::XDisplayProbe (const juce::String& displayName)
    : connection (std::make_unique<Connection> (displayName))
{
}

XDisplayProbe::~XDisplayProbe() = default;

bool XDisplayProbe::isOpen() const noexcept
{
    return connection->display != nullptr;
}

std::optional<unsigned long> XDisplayProbe::findWindow (pid_t pid, const juce::String& title)
{
    if (!isOpen())
        return std::nullopt;

    std::optional<unsigned long> found;
    // Skips the window once a match is found, and skips any window whose attributes cannot be read
    // or that is not viewable. A window without _NET_WM_PID yields nullopt, which never equals a
    // pid.
    const auto check = [&] (Window window)
    {
        XWindowAttributes attributes;
        if (found || XGetWindowAttributes (connection->display, window, &attributes) == 0 ||
            attributes.map_state != IsViewable)
            return;
        if (connection->cardinalProperty (window, "_NET_WM_PID") == (long)pid &&
            connection->title (window) == title)
            found = window;
    };
    // A window manager puts each window inside a frame of its own, a child of the root.
    connection->forEachChild (DefaultRootWindow (connection->display),
                              [&] (Window window)
                              {
                                  // Each top-level window is checked itself first, and only if it
                                  // does not match are its direct children checked. Deeper
                                  // descendants are never visited.
                                  check (window);
                                  if (!found)
                                      connection->forEachChild (window, check);
                              });
    return found;
}

juce::Rectangle<int> XDisplayProbe::getScreenBounds (unsigned long window)
{
    XWindowAttributes attributes;
    if (!isOpen() || XGetWindowAttributes (connection->display, window, &attributes) == 0)
        return {};

    int x = 0, y = 0;
    Window child = 0;
    // The size comes from the window's attributes, and the position comes from translating the
    // window's origin into root coordinates. That makes the position absolute even when the window
    // sits inside a frame.
    XTranslateCoordinates (connection->display, window, DefaultRootWindow (connection->display), 0, 0, &x, &y,
                           &child);
    return {x, y, attributes.width, attributes.height};
}

juce::Image XDisplayProbe::capture (juce::Rectangle<int> area)
{
    if (!isOpen() || area.isEmpty())
        return {};

    // Reads from the root window, so it captures whatever is on top at that spot. An area reaching
    // past the screen makes XGetImage fail, which returns an invalid image.
    auto* picture =
        XGetImage (connection->display, DefaultRootWindow (connection->display), area.getX(), area.getY(),
                   (unsigned)area.getWidth(), (unsigned)area.getHeight(), AllPlanes, ZPixmap);
    if (picture == nullptr)
        return {};

    juce::Image image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
        {
            // Each channel is taken by shift: red from bits 16 to 23, green from 8 to 15 and blue
            // from 0 to 7. For example, a pixel of 0x336699 becomes red 0x33, green 0x66 and blue
            // 0x99.
            const auto pixel = XGetPixel (picture, x, y);
            image.setPixelAt (x, y,
                              juce::Colour ((juce::uint8) ((pixel >> 16) & 0xff),
                                            (juce::uint8) ((pixel >> 8) & 0xff),
                                            (juce::uint8) (pixel & 0xff)));
        }
    XDestroyImage (picture);
    return image;
}

juce::Image XDisplayProbe::captureUncovered (unsigned long window, int timeoutMs)
{
    const auto isUncovered = [this, window] (juce::Rectangle<int> bounds)
    {
        // Tests only five points, each one pixel in from the edges: the four corners and the
        // centre. The inset keeps border pixels shared with neighbouring windows out of the test.
        const auto inner = bounds.reduced (1);
        for (const auto point : {inner.getTopLeft(), inner.getTopRight(), inner.getBottomLeft(),
                                 inner.getBottomRight(), inner.getCentre()})
            if (windowAt (point) != window)
                return false;
        return true;
    };

    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMs;
    for (;;)
    {
        const auto bounds = getScreenBounds (window);
        if (isUncovered (bounds))
        {
            auto image = capture (bounds);
            // Checked again after the capture, because a window that opened during XGetImage would
            // spoil the image. The image is kept only if the window was uncovered both before and
            // after.
            if (isUncovered (bounds))
                return image;
        }
        if (juce::Time::getMillisecondCounter() >= end)
            return {};

        // Raises the window and waits before retrying. With the default 10000 ms timeout, this
        // allows about twenty attempts.
        raise (window);
        juce::Thread::sleep (500); // the program redraws what was covered
    }
}

void XDisplayProbe::raise (unsigned long window)
{
    if (!isOpen())
        return;
    XRaiseWindow (connection->display, window);
    // XSync waits until the server has processed the raise, so a query made right after it sees
    // the new stacking order.
    XSync (connection->display, False);
}

bool XDisplayProbe::hasWindowManager()
{
    if (!isOpen())
        return false;
    // If the atom does not exist, no window manager has ever set the property on this server.
    const auto atom = XInternAtom (connection->display, "_NET_SUPPORTING_WM_CHECK", True);
    if (atom == None)
        return false;

    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    // The property holds the manager's check window. It counts as present when exactly one window
    // id comes back.
    const bool isSet =
        XGetWindowProperty (connection->display, DefaultRootWindow (connection->display), atom, 0, 1, False,
                            XA_WINDOW, &type, &format, &count, &remaining, &data) == Success &&
        data != nullptr && count == 1;
    if (data != nullptr)
        XFree (data);
    return isSet;
}

bool XDisplayProbe::hasDesktopSettings()
{
    // Passing False interns the atom if it does not exist yet. An owner of None means no settings
    // daemon holds the selection.
    return isOpen() && XGetSelectionOwner (connection->display,
                                           XInternAtom (connection->display, "_XSETTINGS_S0", False)) != None;
}

bool XDisplayProbe::isViewable (unsigned long window)
{
    XWindowAttributes attributes;
    // IsViewable means the window and all of its ancestors are mapped.
    return isOpen() && XGetWindowAttributes (connection->display, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

bool XDisplayProbe::isAbove (unsigned long window, unsigned long other)
{
    if (!isOpen())
        return false;
    // The root's children come bottom to top.
    int position = 0, windowPosition = -1, otherPosition = -1;
    // Positions follow XQueryTree's bottom-to-top order, so a higher index is higher in the stack.
    // A window that is not a direct child of the root keeps -1, and the result is false.
    connection->forEachChild (DefaultRootWindow (connection->display),
                              [&] (Window child)
                              {
                                  windowPosition = child == window ? position : windowPosition;
                                  otherPosition = child == other ? position : otherPosition;
                                  ++position;
                              });
    return windowPosition >= 0 && otherPosition >= 0 && windowPosition > otherPosition;
}

void XDisplayProbe::askToClose (unsigned long window)
{
    if (!isOpen())
        return;
    // Builds the standard WM_PROTOCOLS client message, with WM_DELETE_WINDOW and a timestamp in
    // the format-32 data. With an empty event mask, the event goes to the client that created the
    // window.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom (connection->display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom (connection->display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent (connection->display, window, False, NoEventMask, &event);
    XSync (connection->display, False);
}

std::optional<unsigned long> XDisplayProbe::windowAt (juce::Point<int> point)
{
    if (!isOpen())
        return std::nullopt;
    const auto root = DefaultRootWindow (connection->display);
    int x = 0, y = 0;
    Window child = 0;
    // Translating a point from the root to the root yields the root's topmost mapped child at that
    // point, or 0 when only the root is there.
    if (XTranslateCoordinates (connection->display, root, root, point.x, point.y, &x, &y, &child) == 0 ||
        child == 0)
        return std::nullopt;
    return child;
}

void XDisplayProbe::click (juce::Point<int> point)
{
    if (!isOpen())
        return;
    // Screen -1 means the pointer's current screen. A press and a release of the same button
    // follow, each flushed and then paused on.
    XTestFakeMotionEvent (connection->display, -1, point.x, point.y, CurrentTime);
    connection->pause();
    XTestFakeButtonEvent (connection->display, kLeftButton, True, CurrentTime);
    connection->pause();
    XTestFakeButtonEvent (connection->display, kLeftButton, False, CurrentTime);
    connection->pause();
}
} // namespace quorlin::test
