#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <memory>

/** Decoded frames of one resolution, keyed by frame index from 0. Never changed once made, so
    every processor of the process that shows the same pictures shares one map. */
using FrameMap = std::map<int, juce::Image>;
using SharedFrames = std::shared_ptr<const FrameMap>;

/** The picture frames of one knob, fader or button at 1x and at 2x, as the control showed them
    (prepared for the size drawn at).

    A null pointer means "none kept at this resolution", an empty map "read, but no picture
    loaded". A frame whose pictures failed to load has no key. An empty set (no frame at either
    resolution) means that no frames are known. A plain value: copies share the frames.
*/
struct ImageFrameSet
{
    SharedFrames frames1x;
    SharedFrames frames2x;

    /** The frames of one resolution; an empty map while they are not decoded. */
    const FrameMap& get (bool is2x) const noexcept
    {
        static const FrameMap none;
        const auto& frames = is2x ? frames2x : frames1x;
        return frames != nullptr ? *frames : none;
    }

    SharedFrames& slot (bool is2x) noexcept { return is2x ? frames2x : frames1x; }
    const SharedFrames& slot (bool is2x) const noexcept { return is2x ? frames2x : frames1x; }

    /** Whether a resolution is decoded and holds at least one frame. */
    bool has (bool is2x) const noexcept { return !get (is2x).empty(); }

    bool isEmpty() const noexcept { return !has (false) && !has (true); }
};
