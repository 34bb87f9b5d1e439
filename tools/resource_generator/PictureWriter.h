#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

/** Renders pictures from drawing code and writes them as PNG files.

    Every drawing function works in design pixels; the writer scales the graphics context, so
    the same code yields the 1x picture and the 2x picture of exactly twice its size.
    Single-threaded; counts what it wrote and what failed.
*/
class PictureWriter
{
public:
    using Painter = std::function<void (juce::Graphics&)>;

    /** `root` is the folder below which every relative path is written. */
    explicit PictureWriter (juce::File root);

    /** Renders a width x height design-pixel picture at the given scale. */
    static juce::Image render (int width, int height, int scale, const Painter& paint);

    /** Renders and writes one picture; creates missing folders. */
    void write (const juce::String& relativePath, int width, int height, int scale, const Painter& paint);

    /** Writes the picture at 1x to `path1x` and at 2x to `path2x`. */
    void writePair (const juce::String& path1x, const juce::String& path2x, int width, int height,
                    const Painter& paint);

    int getNumWritten() const noexcept { return numWritten; }
    int getNumFailed() const noexcept { return numFailed; }
    const juce::File& getRoot() const noexcept { return root; }

private:
    juce::File root;
    int numWritten = 0;
    int numFailed = 0;
};
