// The framework's X11 interface (its display connection and its table of Xlib's functions) is
// only declared with the X headers. Through that table a plug-in calls the libX11 the framework
// opened, without linking its own.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "ui_kit/widgets/MappedWindow.h"

namespace MappedWindow
{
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
} // namespace MappedWindow
