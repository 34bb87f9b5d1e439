#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>

/** The loaded picture frames of one knob, fader or button, keyed by frame index from 0.

    Both maps are filled together and hold the same keys; a frame whose pictures failed to load
    is missing from both. An empty set means that no frames are known. A plain value: copies
    share the pixel data of their pictures.
*/
struct ImageFrameSet
{
    std::map<int, juce::Image> frames1x;
    std::map<int, juce::Image> frames2x;

    bool isEmpty() const noexcept { return frames1x.empty() && frames2x.empty(); }
};
