#pragma once

#include "ui_kit/description/ImageFrameSet.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <map>

/*  Finding, reading and sizing the pictures of the image controls.

    The GUI description names pictures by paths relative to the resources folder with "/" as
    separator. They are joined one level at a time, so a doubled or trailing separator reads as
    one and no separator character ever reaches a file name. All functions read files only and
    may run on any thread (the picture loaders call them).
*/
namespace ResourcePictures
{
/** `base` joined with each non-empty "/"-separated piece of `relativePath`. */
juce::File join (const juce::File& base, const juce::String& relativePath);

/** `relativePath` with its empty pieces dropped: "Images//Knobs/K/" reads "Images/Knobs/K",
    the same folder join and resolve find. */
juce::String normalised (const juce::String& relativePath);

/** The resources folder joined with `relativePath`. An empty path yields the folder itself. */
juce::File resolve (const juce::String& relativePath);

/** The picture in `file` read with the framework's image reader (no image cache), or a null
    image when `file` is not an existing file or does not decode. */
juce::Image read (const juce::File& file);

/** The size of the picture in `file`: from its header when it is a PNG file (the pixels are
    neither decoded nor checked), else from decoding it. Empty when `file` is not an existing
    file, is a PNG file whose header is cut short or names no size, or reads as no picture. */
juce::Rectangle<int> readSize (const juce::File& file);

/** The first "*.png" file of `folder` (files only, not recursive, in the order the file
    system lists them); a null file when the folder is missing or holds none. */
juce::File firstPng (const juce::File& folder);

/** The picture in `file`, decoded once for every holder in the process (SharedFrameCache):
    the result holds it under key 0 (an empty map when the file is missing or does not decode)
    and keeps it alive; pictureOf reads it. For pictures read on the message thread, which no
    loader thread decodes. */
SharedFrames readShared (const juce::File& file);

/** readShared of the first "*.png" file of `folder`, chosen as readFirstPng chooses. */
SharedFrames readFirstPngShared (const juce::File& folder);

/** The picture a readShared result holds, or a null image. */
juce::Image pictureOf (const SharedFrames& shared);

/** The first "*.png" file of `folder` (files only, not recursive, in the order the file
    system lists them), read as above; null when the folder is missing or holds none. */
juce::Image readFirstPng (const juce::File& folder);

/** The picture stored under `key`, or a null image. */
juce::Image pictureAt (const std::map<int, juce::Image>& pictures, int key);

/** `picture` at its size divided by `k` (2 for a 2x picture, else 1) times the scale, each
    size truncated toward zero, with high resampling quality; the picture itself when that is
    its size, and a null image when it is null or would shrink below one pixel. */
juce::Image scaledForDisplay (const juce::Image& picture, float k, float scaleX, float scaleY);

/** How a set of pictures is brought to its size on screen: every picture as scaledForDisplay
    does, or, with a fixed size, every picture to exactly that size. */
struct Scaling
{
    float k = 1.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    juce::Rectangle<int> fixedSize; // used when not empty

    /** A key part naming the scaling, for the shared cache. */
    juce::String describe() const;
};

/** The cache key of `source` (pictures under `sourceKey`) prepared with `scaling`. */
juce::String preparedKey (const juce::String& sourceKey, const Scaling& scaling);

/** A decoder, for a picture worker, that prepares every picture of `source` with `scaling` (a
    picture two keys share is prepared once and shared too). It holds `source` until it runs. */
std::function<FrameMap()> makePreparer (SharedFrames source, Scaling scaling);
} // namespace ResourcePictures
