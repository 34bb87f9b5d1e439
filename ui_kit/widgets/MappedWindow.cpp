// The framework's X11 interface (its display connection and its table of Xlib's functions) is
// only declared with the X headers. Through that table a plug-in calls the libX11 the framework
// opened, without linking its own.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "ui_kit/widgets/MappedWindow.h"

#include <optional>

namespace MappedWindow
{
namespace
{
/** Where the X server shows `nativeWindow` (a top-level window's native handle): the top-left
    corner on the screen in the framework's coordinates, once the window is mapped. Nothing while
    it is not (a window manager may still be taking it in, in a frame it has not yet moved to the
    window's place), and nothing without the framework's connection. */
std::optional<juce::Point<int>> findMappedPosition (void* nativeWindow)
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (display == nullptr || nativeWindow == nullptr)
        return std::nullopt;

    auto* x = juce::X11Symbols::getInstance();
    const auto window = (::Window) (juce::pointer_sized_uint)nativeWindow;
    juce::XWindowSystemUtilities::ScopedXLock xLock;
    // The state first: a window manager maps the window only after it has moved the frame to
    // the window's place, so once the window is mapped its position is the placed one.
    XWindowAttributes attributes;
    if (x->xGetWindowAttributes (display, window, &attributes) == 0 || attributes.map_state == IsUnmapped)
        return std::nullopt;

    int left = 0, top = 0;
    ::Window child = 0;
    if (!x->xTranslateCoordinates (display, window, attributes.root, 0, 0, &left, &top, &child))
        return std::nullopt;
    return juce::Desktop::getInstance().getDisplays().physicalToLogical (juce::Point<int> (left, top));
}
} // namespace

void PlaceKeeper::windowMoved()
{
    if (isAwaitingTheWindowManager())
    {
        if (window.getPosition() != place)
            window.setTopLeftPosition (place);
        return;
    }
    place = window.getPosition();
}

bool PlaceKeeper::isAwaitingTheWindowManager()
{
    auto* peer = window.getPeer();
    if (isMappedByServer || !window.isVisible() || peer == nullptr)
        return false;

    const auto mapped = findMappedPosition (peer->getNativeHandle());
    if (!mapped.has_value())
        return true;

    isMappedByServer = true;
    if (*mapped != window.getPosition())
        window.setTopLeftPosition (*mapped); // windowMoved() again, which keeps it
    return false;
}
} // namespace MappedWindow
