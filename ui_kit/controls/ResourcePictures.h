#pragma once

#include "ui_kit/controls/MappedPictures.h"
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

/** The picture in `file` (no image cache): a PNG file decoded into memory of its own
    (MappedPictures::readPng), another format with the framework's image reader; a null image
    when `file` is not an existing file or does not decode. */
juce::Image read (const juce::File& file);

/** The size of the picture in `file`: from its header when it is a PNG file (the pixels are
    neither decoded nor checked), else from decoding it. Empty when `file` is not an existing
    file, is a PNG file whose header is cut short or names no size, or reads as no picture. */
juce::Rectangle<int> readSize (const juce::File& file);

/** The first "*.png" file of `folder` (files only, not recursive, in the order the file
    system lists them); a null file when the folder is missing or holds none. */
juce::File firstPng (const juce::File& folder);

/** The picture a set of one picture holds (under key 0), or a null image. */
juce::Image pictureOf (const SharedFrames& shared);

/** The picture stored under `key`, or a null image. */
juce::Image pictureAt (const std::map<int, juce::Image>& pictures, int key);

/** How a set of pictures is brought to its size on screen: every picture to its size divided
    by `k` (2 for a 2x picture, else 1) times the scale, each side truncated toward zero (none
    below one pixel), or, with a fixed size, every picture to exactly that size; rescaled with
    high resampling quality. */
struct Scaling
{
    float k = 1.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    juce::Rectangle<int> fixedSize; // used when not empty

    /** A key part naming the scaling, for the shared cache. */
    juce::String describe() const;
};

/** The cache key of the pictures under `sourceKey` prepared with `scaling`. */
juce::String preparedKey (const juce::String& sourceKey, const Scaling& scaling);

/** Reads pictures and brings them to their size on screen with one scaling, each file once:
    what a decoder uses to make a set of prepared pictures straight from the files. A picture as
    read is let go as soon as it is prepared, so that only pictures at the size they are drawn
    at are ever kept; each prepared picture records the size of the picture it was made from
    (sourceSizeOf). For one thread at a time (a decoder on a picture worker). */
class FilePreparer
{
public:
    explicit FilePreparer (Scaling scalingToUse);

    /** The picture in `file` prepared (the same picture for a file asked for again), or a null
        image when the file is missing or does not decode or the picture would shrink below one
        pixel. */
    juce::Image prepare (const juce::File& file);

    /** `picture` prepared, recording its size; a null image for a null picture. */
    juce::Image prepare (const juce::Image& picture);

private:
    Scaling scaling;
    std::map<juce::String, juce::Image> prepared;
    /** Where the prepared pictures' pixels live: the set this preparer makes shares a mapping. */
    MappedPictures::Pool pool;
};

/** The size of the picture `prepared` was made from, as FilePreparer recorded it; its own size
    when it recorded none. */
juce::Rectangle<int> sourceSizeOf (const juce::Image& prepared);

/** The largest rectangle, inset by the same margin from every edge, in which `picture` is fully
    opaque; empty when it is not opaque within a quarter of its size from its edges. Reads every
    pixel: for a picture worker. */
juce::Rectangle<int> findOpaqueInside (const juce::Image& picture);

/** Records findOpaqueInside on `picture`, for opaqueInsideOf. */
void recordOpaqueInside (juce::Image& picture);

/** What recordOpaqueInside recorded on `picture`; empty when nothing was. */
juce::Rectangle<int> opaqueInsideOf (const juce::Image& picture);

/** Draws a picture prepared for another size into `area`, standing in while the one for this
    size is prepared: stretched at the lowest resampling quality, since it is seen only for
    moments (a window being resized repaints everything at every step). Message thread. */
void drawStandIn (juce::Graphics& g, const juce::Image& prepared, juce::Rectangle<float> area);
} // namespace ResourcePictures
