#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

/*  Pictures whose pixels live in memory mapped from the system for them alone.

    The C library keeps the memory of freed blocks for later allocations, and a picture worker's
    heap keeps its top for good: megabytes of pictures read, prepared and let go stayed resident
    in a host long after the editor or the instance had gone. A mapped picture's memory goes back
    to the system when its last user lets it go. The plug-in never trims the C library's heaps
    to the same end: they are the host's, and a trim walks all of them, in a time that grows with
    the host's heap, on whatever thread asks.

    A Pool maps memory for a set of small pictures at once (a knob's 64 frames, a button's four
    pictures): the set costs the process one mapping, which goes with the set's last picture.
    A picture the framework makes "of the same type" (a copy, a converted one) gets a mapping
    of its own. The pixels are laid out as the framework's own software images lay them out, so
    every drawing operation gives the same result on them.

    Threads: any; a Pool is used by one thread at a time.
*/
namespace MappedPictures
{
/** Maps memory for many pictures, one mapping after another. */
class Pool
{
public:
    Pool();
    ~Pool();

    /** A transparent (all zero) picture whose pixels come from the pool. */
    juce::Image make (juce::Image::PixelFormat format, int width, int height);

    struct Mapping;

private:
    std::shared_ptr<Mapping> current;

    JUCE_DECLARE_NON_COPYABLE (Pool)
};

/** A transparent (all zero) picture with a mapping of its own. */
juce::Image make (juce::Image::PixelFormat format, int width, int height);

/** A file's bytes read into memory of the program's own, never mapped from the file: a file
    rewritten in place while it is read (an install over a running program) then gives bytes that
    decode or fail, where a read through the file's own pages would end the process with SIGBUS.
    A large file's bytes get a mapping of their own, given back when the object goes; a small
    file's are read into the heap. Empty when the file is no regular file, is empty or larger
    than kMaximumFileBytes, or cannot be read. */
class FileBytes
{
public:
    /** Far above any picture of the program (its largest file is well below 1 MB). */
    static constexpr std::size_t kMaximumFileBytes = 64u << 20;

    explicit FileBytes (const juce::File& file);
    ~FileBytes();

    const void* getData() const noexcept { return data; }
    std::size_t getSize() const noexcept { return size; }

private:
    std::shared_ptr<Pool::Mapping> mapping;
    juce::HeapBlock<char> heap;
    const void* data = nullptr;
    std::size_t size = 0;

    JUCE_DECLARE_NON_COPYABLE (FileBytes)
};

/** Whether the bytes start as a PNG file does. */
bool isPng (const void* data, std::size_t size);

/** The picture a PNG file holds, decoded with the framework's PNG reader's transformations and
    conversion, without its intermediate copy of the whole picture, into a mapping of its own
    (into the heap when it is small); a null image when the bytes are no PNG file or do not
    decode. */
juce::Image readPng (const void* data, std::size_t size);

/** `picture` rescaled as juce::Image::rescaled rescales it, into a picture of `pool`. */
juce::Image rescaled (const juce::Image& picture, int width, int height, juce::Graphics::ResamplingQuality quality,
                      Pool& pool);

/** A copy of `picture` in a picture of `pool`. */
juce::Image copied (const juce::Image& picture, Pool& pool);

/** Whether `picture`'s pixels are mapped this way. */
bool isMapped (const juce::Image& picture);
} // namespace MappedPictures
