#include "ui_kit/controls/MappedPictures.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace MappedPictures
{
namespace
{
// A pool maps this much at a time (only the pages used become resident); larger pictures get a
// mapping of their own.
constexpr std::size_t kPoolBytes = 1 << 20;
constexpr std::size_t kAlignment = 16;
// Tells the type's pictures from the framework's own types.
constexpr int kTypeId = 0x51726c4d;
// A picture read smaller than this is read into the heap: mapping and unmapping its few pages
// costs more than reading it, and it is let go at once (a knob frame, read to be prepared).
constexpr std::size_t kSmallReadBytes = 256 * 1024;

int pixelStrideOf (juce::Image::PixelFormat format) noexcept
{
    return format == juce::Image::RGB ? 3 : (format == juce::Image::ARGB ? 4 : 1);
}

/** The framework's software images' line stride, so that the layout is theirs. */
int lineStrideOf (juce::Image::PixelFormat format, int width) noexcept
{
    return (pixelStrideOf (format) * juce::jmax (1, width) + 3) & ~3;
}

std::size_t mappedBytesOf (juce::Image::PixelFormat format, int width, int height) noexcept
{
    return (std::size_t)lineStrideOf (format, width) * (std::size_t)juce::jmax (1, height);
}
} // namespace

/** Anonymous memory mapped for pictures, given back when the last picture using it goes. */
struct Pool::Mapping
{
    Mapping (std::size_t bytesWanted, bool willBeWrittenWhole)
    {
        const auto page = (std::size_t)::sysconf (_SC_PAGESIZE);
        size = (bytesWanted + page - 1) / page * page;
        // A picture written whole at once (read or prepared) takes its pages in one go.
        auto* mapped = ::mmap (nullptr, size, PROT_READ | PROT_WRITE,
                               MAP_PRIVATE | MAP_ANONYMOUS | (willBeWrittenWhole ? MAP_POPULATE : 0), -1, 0);
        base = mapped != MAP_FAILED ? static_cast<std::uint8_t*> (mapped) : nullptr;
    }

    ~Mapping()
    {
        if (base != nullptr)
            ::munmap (base, size);
    }

    /** Room for `bytes` more, or null. */
    std::uint8_t* take (std::size_t bytes) noexcept
    {
        const auto start = (used + kAlignment - 1) / kAlignment * kAlignment;
        if (base == nullptr || start + bytes > size)
            return nullptr;
        used = start + bytes;
        return base + start;
    }

    std::uint8_t* base = nullptr;
    std::size_t size = 0;
    std::size_t used = 0;

    JUCE_DECLARE_NON_COPYABLE (Mapping)
};

namespace
{
class MappedType final : public juce::ImageType
{
public:
    juce::ImagePixelData::Ptr create (juce::Image::PixelFormat format, int width, int height, bool) const override;
    int getTypeID() const override { return kTypeId; }
};

/** Pixels in a mapping, laid out as the framework's software images lay theirs out. */
class MappedPixelData final : public juce::ImagePixelData
{
public:
    MappedPixelData (juce::Image::PixelFormat format, int widthToUse, int heightToUse,
                     std::shared_ptr<Pool::Mapping> mappingToUse, std::uint8_t* pixels)
        : juce::ImagePixelData (format, widthToUse, heightToUse), mapping (std::move (mappingToUse)), data (pixels),
          pixelStride (pixelStrideOf (format)), lineStride (lineStrideOf (format, widthToUse))
    {
    }

    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override
    {
        sendDataChangeMessage();
        return std::make_unique<juce::LowLevelGraphicsSoftwareRenderer> (juce::Image (Ptr (this)));
    }

    void initialiseBitmapData (juce::Image::BitmapData& bitmap, int x, int y,
                               juce::Image::BitmapData::ReadWriteMode mode) override
    {
        const auto offset = (std::size_t)x * (std::size_t)pixelStride + (std::size_t)y * (std::size_t)lineStride;
        bitmap.data = data + offset;
        bitmap.size = (std::size_t)(height * lineStride) - offset;
        bitmap.pixelFormat = pixelFormat;
        bitmap.lineStride = lineStride;
        bitmap.pixelStride = pixelStride;

        if (mode != juce::Image::BitmapData::readOnly)
            sendDataChangeMessage();
    }

    Ptr clone() override
    {
        auto copy = MappedType().create (pixelFormat, width, height, false);
        const juce::Image::BitmapData target (juce::Image (copy), juce::Image::BitmapData::writeOnly);
        std::memcpy (target.data, data, (std::size_t)lineStride * (std::size_t)height);
        return copy;
    }

    std::unique_ptr<juce::ImageType> createType() const override { return std::make_unique<MappedType>(); }

private:
    std::shared_ptr<Pool::Mapping> mapping;
    std::uint8_t* data;
    const int pixelStride, lineStride;

    JUCE_DECLARE_NON_COPYABLE (MappedPixelData)
};

juce::ImagePixelData::Ptr MappedType::create (juce::Image::PixelFormat format, int width, int height, bool) const
{
    // The mapping starts all zero: cleared or not, the picture starts transparent black.
    auto mapping = std::make_shared<Pool::Mapping> (mappedBytesOf (format, width, height), true);
    auto* pixels = mapping->take (mappedBytesOf (format, width, height));
    if (pixels == nullptr)
        return juce::SoftwareImageType().create (format, width, height, true); // no memory to map
    return *new MappedPixelData (format, width, height, std::move (mapping), pixels);
}

//==============================================================================
/** libpng reading from a block of memory, as the framework's reader reads from a stream. */
struct PngSource
{
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position = 0;
};

void readFromSource (png_structp png, png_bytep target, png_size_t length)
{
    auto& source = *static_cast<PngSource*> (png_get_io_ptr (png));
    const auto available = juce::jmin ((std::size_t)length, source.size - source.position);
    std::memcpy (target, source.data + source.position, available);
    std::memset (target + available, 0, length - available);
    source.position += available;
}

void stopReading (png_structp png, png_const_charp)
{
    longjmp (png_jmpbuf (png), 1);
}

void ignoreWarning (png_structp, png_const_charp) {}

struct PngHeader
{
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlaceType = 0, numTrans = 0;
};

// The functions that may jump back hold nothing that needs destroying: the jump skips no
// destructor.
bool readHeader (png_structp png, png_infop info, PngSource& source, PngHeader& header)
{
    if (setjmp (png_jmpbuf (png)) != 0)
        return false;

    png_set_read_fn (png, &source, readFromSource);
    png_read_info (png, info);
    png_get_IHDR (png, info, &header.width, &header.height, &header.bitDepth, &header.colorType,
                  &header.interlaceType, nullptr, nullptr);

    // The framework's reader's transformations, in its order.
    if (header.bitDepth == 16)
        png_set_strip_16 (png);
    if (header.colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_expand (png);
    if (header.bitDepth < 8)
        png_set_expand (png);
    if (header.colorType == PNG_COLOR_TYPE_GRAY || header.colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb (png);

    png_bytep transAlpha = nullptr;
    png_color_16p transColour = nullptr;
    png_get_tRNS (png, info, &transAlpha, &header.numTrans, &transColour);
    return true;
}

// libpng writes each row straight into the picture's line in the byte order of the framework's
// pixels (blue, green, red, then alpha where there is one), so a row costs one pass of the
// library's own and, for pictures with alpha, one premultiplying pass over whole pixels.
static_assert (juce::PixelARGB::indexB == 0 && juce::PixelARGB::indexG == 1 && juce::PixelARGB::indexR == 2 &&
                   juce::PixelARGB::indexA == 3 && sizeof (juce::PixelARGB) == 4,
               "ARGB pixels are laid out as B, G, R, A");
static_assert (juce::PixelRGB::indexB == 0 && juce::PixelRGB::indexG == 1 && juce::PixelRGB::indexR == 2 &&
                   sizeof (juce::PixelRGB) == 3,
               "RGB pixels are laid out as B, G, R");

/** Premultiplies a line of ARGB pixels as the framework's reader does. Each pixel is read and
    written whole. */
void premultiplyLine (std::uint8_t* line, int width) noexcept
{
    for (int i = 0; i < width; ++i, line += 4)
    {
        juce::PixelARGB pixel;
        std::memcpy (&pixel, line, 4);
        if (pixel.getAlpha() == 0xff)
            continue;
        pixel.premultiply();
        std::memcpy (line, &pixel, 4);
    }
}

/** Reads every row into `target`'s lines: premultiplied ARGB, or RGB, as the framework's reader
    converts them. */
bool readRows (png_structp png, png_infop info, png_uint_32 height, const juce::Image::BitmapData& target)
{
    if (setjmp (png_jmpbuf (png)) != 0)
        return false;

    if (png_get_valid (png, info, PNG_INFO_tRNS))
        png_set_expand (png);
    png_set_bgr (png);
    const auto isArgb = target.pixelFormat == juce::Image::ARGB;
    // An opaque picture's rows come as three bytes a pixel, as RGB pictures store them.
    if (isArgb)
        png_set_add_alpha (png, 0xff, PNG_FILLER_AFTER);

    for (png_uint_32 y = 0; y < height; ++y)
    {
        auto* line = target.getLinePointer ((int)y);
        png_read_row (png, line, nullptr);
        if (isArgb)
            premultiplyLine (line, target.width);
    }
    png_read_end (png, info);
    return true;
}

juce::Image decodePng (const void* data, std::size_t size)
{
    if (!isPng (data, size))
        return {};

    auto* png = png_create_read_struct (PNG_LIBPNG_VER_STRING, nullptr, stopReading, ignoreWarning);
    if (png == nullptr)
        return {};
    auto* info = png_create_info_struct (png);
    if (info == nullptr)
    {
        png_destroy_read_struct (&png, nullptr, nullptr);
        return {};
    }

    PngSource source{static_cast<const std::uint8_t*> (data), size};
    PngHeader header;
    juce::Image picture;
    if (readHeader (png, info, source, header))
    {
        // An interlaced picture comes in passes over the whole of it: the framework's reader,
        // copied into a mapping (rare: the program's pictures are not interlaced).
        if (header.interlaceType != PNG_INTERLACE_NONE)
        {
            png_destroy_read_struct (&png, &info, nullptr);
            const auto framework = juce::ImageFileFormat::loadFrom (data, size);
            if (!framework.isValid())
                return {};
            auto converted = MappedType().convert (framework);
            *converted.getProperties() = *framework.getProperties();
            return converted;
        }

        const auto hasAlpha = (header.colorType & PNG_COLOR_MASK_ALPHA) != 0 || header.numTrans != 0;
        const auto format = hasAlpha ? juce::Image::ARGB : juce::Image::RGB;
        picture = mappedBytesOf (format, (int)header.width, (int)header.height) < kSmallReadBytes
                      ? juce::Image (format, (int)header.width, (int)header.height, true, juce::SoftwareImageType())
                      : make (format, (int)header.width, (int)header.height);
        picture.getProperties()->set ("originalImageHadAlpha", picture.hasAlphaChannel());

        bool isRead = false;
        {
            const juce::Image::BitmapData target (picture, juce::Image::BitmapData::writeOnly);
            isRead = readRows (png, info, header.height, target);
        }
        if (!isRead)
            picture = {};
    }

    png_destroy_read_struct (&png, &info, nullptr);
    return picture;
}
} // namespace

//==============================================================================
FileBytes::FileBytes (const juce::File& file)
{
    const auto descriptor = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return;

    struct stat status
    {
    };
    if (::fstat (descriptor, &status) != 0 || !S_ISREG (status.st_mode) || status.st_size <= 0 ||
        (std::uint64_t)status.st_size > kMaximumFileBytes)
    {
        ::close (descriptor);
        return;
    }

    // The size as it is now: a file that grows meanwhile is read that far, one that shrinks up to
    // its new end. Either way the decoder gets bytes of this memory only.
    const auto wanted = (std::size_t)status.st_size;
    char* target = nullptr;
    if (wanted < kSmallReadBytes)
    {
        heap.malloc (wanted);
        target = heap.get();
    }
    else
    {
        mapping = std::make_shared<Pool::Mapping> (wanted, true);
        target = reinterpret_cast<char*> (mapping->take (wanted));
    }

    std::size_t done = 0;
    while (target != nullptr && done < wanted)
    {
        const auto count = ::read (descriptor, target + done, wanted - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
        {
            done = 0;
            break;
        }
        if (count == 0)
            break;
        done += (std::size_t)count;
    }
    ::close (descriptor);

    if (target != nullptr && done > 0)
    {
        data = target;
        size = done;
    }
}

FileBytes::~FileBytes() = default;

//==============================================================================
Pool::Pool() = default;
Pool::~Pool() = default;

juce::Image Pool::make (juce::Image::PixelFormat format, int width, int height)
{
    const auto bytes = mappedBytesOf (format, width, height);
    if (bytes > kPoolBytes / 2)
        return MappedPictures::make (format, width, height);

    auto* pixels = current != nullptr ? current->take (bytes) : nullptr;
    if (pixels == nullptr)
    {
        current = std::make_shared<Mapping> (kPoolBytes, false);
        pixels = current->take (bytes);
    }
    if (pixels == nullptr)
        return juce::Image (format, width, height, true, juce::SoftwareImageType()); // no memory to map
    return juce::Image (juce::ImagePixelData::Ptr (new MappedPixelData (format, width, height, current, pixels)));
}

juce::Image make (juce::Image::PixelFormat format, int width, int height)
{
    return juce::Image (MappedType().create (format, width, height, true));
}

bool isPng (const void* data, std::size_t size)
{
    return size >= 8 && png_sig_cmp (static_cast<png_const_bytep> (data), 0, 8) == 0;
}

juce::Image readPng (const void* data, std::size_t size)
{
    return decodePng (data, size);
}

juce::Image rescaled (const juce::Image& picture, int width, int height, juce::Graphics::ResamplingQuality quality,
                      Pool& pool)
{
    if (!picture.isValid())
        return {};
    if (picture.getWidth() == width && picture.getHeight() == height)
        return copied (picture, pool);

    // What juce::Image::rescaled does, drawn into a picture of the pool.
    auto result = pool.make (picture.getFormat(), width, height);
    juce::Graphics g (result);
    g.setImageResamplingQuality (quality);
    g.drawImageTransformed (picture,
                            juce::AffineTransform::scale ((float)width / (float)picture.getWidth(),
                                                          (float)height / (float)picture.getHeight()),
                            false);
    return result;
}

juce::Image copied (const juce::Image& picture, Pool& pool)
{
    if (!picture.isValid())
        return {};

    auto result = pool.make (picture.getFormat(), picture.getWidth(), picture.getHeight());
    const juce::Image::BitmapData source (picture, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData target (result, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < picture.getHeight(); ++y)
        std::memcpy (target.getLinePointer (y), source.getLinePointer (y),
                     (std::size_t)(picture.getWidth() * source.pixelStride));
    return result;
}

bool isMapped (const juce::Image& picture)
{
    auto* pixels = picture.getPixelData();
    return pixels != nullptr && pixels->createType()->getTypeID() == kTypeId;
}
} // namespace MappedPictures
