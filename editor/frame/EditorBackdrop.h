#pragma once

#include <juce_graphics/juce_graphics.h>

/** The picture the editor paints behind everything, 1437 x 619 with alpha: the graphite body
    seen around the synth panel. It is compiled into the program (tools/backdrop draws it) and
    decoded once through the framework's image cache, then shared by every editor. Any thread
    (the editor decodes it on a loader). */
namespace EditorBackdrop
{
juce::Image get();
} // namespace EditorBackdrop
