#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** What the X server says of a top-level window, apart from the framework's own word on it.

    Between showing a window and a window manager mapping it, the framework's word on where the
    window is cannot be trusted. A window manager puts the window in a frame that it makes at the
    screen's corner and moves the frame to the window's place only afterwards (openbox lets the
    program run in between); the framework reads the position when the window changes parent,
    and so reads the corner, and its first paint of the window sends that corner back to the
    server as the window's place. No notice follows. Message thread. */
namespace MappedWindow
{
/** Where the X server shows `nativeWindow` (a top-level window's native handle): the top-left
    corner on the screen in the framework's coordinates, once the window is mapped. Nothing while
    it is not (a window manager may still be taking it in, in a frame it has not yet moved to the
    window's place), and nothing without the framework's connection. */
std::optional<juce::Point<int>> findMappedPosition (void* nativeWindow);
} // namespace MappedWindow
