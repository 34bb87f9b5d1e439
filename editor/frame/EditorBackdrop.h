#pragma once

#include <juce_graphics/juce_graphics.h>

/** The picture the editor paints behind everything, 1437 x 619 with alpha: the graphite body
    seen around the synth panel. It is compiled into the program (tools/backdrop draws it) and
    decoded afresh at each call (the editor keeps it only at the size it draws it at, shared by
    every editor of that size). Any thread (the editor decodes it on a picture worker). */
namespace EditorBackdrop
{
juce::Image get();
} // namespace EditorBackdrop
