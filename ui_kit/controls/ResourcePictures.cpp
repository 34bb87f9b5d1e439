#include "ui_kit/controls/ResourcePictures.h"

#include "ui_kit/controls/MappedPictures.h"
#include "ui_kit/description/ResourcesFolder.h"

#include <cstring>
#include <optional>

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();
#endif

namespace ResourcePictures
{
namespace
{
/** While it lives, the thread race detector does not look at this thread's memory accesses; it
    still sees every lock, atomic and thread start. For work on memory no other thread can reach
    yet: under the detector every byte the PNG library copies was checked one at a time, which
    made reading pictures the largest cost of the detector's test run. Nothing in other builds. */
class UnsharedWork
{
public:
#if defined(__SANITIZE_THREAD__)
    UnsharedWork() { __tsan_ignore_thread_begin(); }
    ~UnsharedWork() { __tsan_ignore_thread_end(); }
#else
    UnsharedWork() = default;
#endif
    UnsharedWork (const UnsharedWork&) = delete;
    UnsharedWork& operator= (const UnsharedWork&) = delete;
};
} // namespace

juce::File join (const juce::File& base, const juce::String& relativePath)
{
    auto file = base;
    for (const auto& piece : juce::StringArray::fromTokens (relativePath, "/", {}))
        if (piece.isNotEmpty())
            file = file.getChildFile (piece);
    return file;
}

juce::String normalised (const juce::String& relativePath)
{
    auto pieces = juce::StringArray::fromTokens (relativePath, "/", {});
    pieces.removeEmptyStrings();
    return pieces.joinIntoString ("/");
}

juce::File resolve (const juce::String& relativePath)
{
    return join (ResourcesFolder::get(), relativePath);
}

juce::Image read (const juce::File& file)
{
    // Read whole into memory of the program's own before decoding: an install may rewrite the
    // file while it is read, and pages mapped from the file itself would then end the host's
    // process. A large file's bytes are not put on the heap either, where a block that large,
    // freed, stays with the host's process.
    // The bytes and the picture are this call's own until it returns the picture, which is
    // handed to other threads only through the caches' locks.
    const UnsharedWork unshared;
    const MappedPictures::FileBytes bytes (file);
    if (bytes.getData() == nullptr)
        return {};

    // PNG files (all the program's pictures) into memory of their own, given back to the system
    // as soon as they are let go; anything else through the framework's readers.
    if (MappedPictures::isPng (bytes.getData(), bytes.getSize()))
        return MappedPictures::readPng (bytes.getData(), bytes.getSize());
    return juce::ImageFileFormat::loadFrom (bytes.getData(), bytes.getSize());
}

namespace
{
/** Width and height from a PNG file's leading IHDR chunk: empty when the header is cut short or
    names no size; nothing when the file does not start with the PNG signature. */
std::optional<juce::Rectangle<int>> pngHeaderSize (const juce::File& file)
{
    static constexpr unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

    juce::FileInputStream stream (file);
    unsigned char header[24] = {};
    const auto numRead = stream.openedOk() ? stream.read (header, (int)sizeof (header)) : 0;
    if (numRead < (int)sizeof (signature) || std::memcmp (header, signature, sizeof (signature)) != 0)
        return std::nullopt;
    if (numRead != (int)sizeof (header) || std::memcmp (header + 12, "IHDR", 4) != 0)
        return juce::Rectangle<int>();

    // The format allows sizes up to 2^31 - 1: a sign bit set is no PNG.
    const auto width = (int)juce::ByteOrder::bigEndianInt (header + 16);
    const auto height = (int)juce::ByteOrder::bigEndianInt (header + 20);
    if (width <= 0 || height <= 0)
        return juce::Rectangle<int>();
    return juce::Rectangle<int> (width, height);
}

} // namespace

juce::File firstPng (const juce::File& folder)
{
    if (!folder.isDirectory())
        return {};

    const auto files = folder.findChildFiles (juce::File::findFiles, false, "*.png");
    return files.isEmpty() ? juce::File() : files.getFirst();
}

juce::Rectangle<int> readSize (const juce::File& file)
{
    if (!file.existsAsFile())
        return {};
    // A PNG file whose header names no size is not handed to the decoder either.
    if (const auto size = pngHeaderSize (file))
        return *size;
    return read (file).getBounds();
}

juce::Image pictureOf (const SharedFrames& shared)
{
    return shared != nullptr ? pictureAt (*shared, 0) : juce::Image();
}

juce::Image pictureAt (const std::map<int, juce::Image>& pictures, int key)
{
    const auto found = pictures.find (key);
    return found != pictures.end() ? found->second : juce::Image();
}

juce::String Scaling::describe() const
{
    if (!fixedSize.isEmpty())
        return "size " + juce::String (fixedSize.getWidth()) + "x" + juce::String (fixedSize.getHeight());
    // Exact: two scales that differ in the last bit make different sizes somewhere.
    return "scale " + juce::String (k) + " " + juce::String (scaleX, 9) + " " + juce::String (scaleY, 9);
}

juce::String preparedKey (const juce::String& sourceKey, const Scaling& scaling)
{
    return sourceKey + "\nprepared " + scaling.describe();
}

namespace
{
const juce::Identifier kSourceWidth ("quorlinSourceWidth");
const juce::Identifier kSourceHeight ("quorlinSourceHeight");
const juce::Identifier kOpaqueInset ("quorlinOpaqueInset");
} // namespace

FilePreparer::FilePreparer (Scaling scalingToUse) : scaling (scalingToUse) {}

juce::Image FilePreparer::prepare (const juce::File& file)
{
    const auto path = file.getFullPathName();
    if (const auto done = prepared.find (path); done != prepared.end())
        return done->second;
    return prepared[path] = prepare (read (file));
}

juce::Image FilePreparer::prepare (const juce::Image& picture)
{
    if (!picture.isValid())
        return {};

    // The size on screen, as it always was: each side truncated toward zero.
    auto width = scaling.fixedSize.getWidth();
    auto height = scaling.fixedSize.getHeight();
    if (scaling.fixedSize.isEmpty())
    {
        width = (int)((float)picture.getWidth() / scaling.k * scaling.scaleX);
        height = (int)((float)picture.getHeight() / scaling.k * scaling.scaleY);
        if (width <= 0 || height <= 0)
            return {};
    }

    // Into the preparer's pool: the set it makes shares one mapping.
    auto result = MappedPictures::rescaled (picture, width, height, juce::Graphics::highResamplingQuality, pool);
    if (auto* properties = result.getProperties())
    {
        properties->set (kSourceWidth, picture.getWidth());
        properties->set (kSourceHeight, picture.getHeight());
    }
    return result;
}

juce::Rectangle<int> findOpaqueInside (const juce::Image& picture)
{
    if (!picture.isValid())
        return {};
    if (!picture.hasAlphaChannel())
        return picture.getBounds();

    // The margin: one more than the distance to the nearest edge of the least inset pixel that
    // lets anything beneath show.
    const auto width = picture.getWidth();
    const auto height = picture.getHeight();
    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);
    int margin = 0;
    const auto alphaAt = [&pixels, isArgb = picture.getFormat() == juce::Image::ARGB] (int x, int y)
    {
        return isArgb ? reinterpret_cast<const juce::PixelARGB*> (pixels.getPixelPointer (x, y))->getAlpha()
                      : pixels.getPixelColour (x, y).getAlpha();
    };
    for (int y = 0; y < height; ++y)
    {
        const auto rowDistance = juce::jmin (y, height - 1 - y);
        for (int x = 0; x < width; ++x)
            if (alphaAt (x, y) != 0xff)
                margin = juce::jmax (margin, juce::jmin (rowDistance, x, width - 1 - x) + 1);
    }

    if (margin > juce::jmin (width, height) / 4)
        return {};
    return picture.getBounds().reduced (margin);
}

void recordOpaqueInside (juce::Image& picture)
{
    if (auto* properties = picture.getProperties())
    {
        const auto inside = findOpaqueInside (picture);
        properties->set (kOpaqueInset, inside.isEmpty() ? -1 : inside.getX());
    }
}

juce::Rectangle<int> opaqueInsideOf (const juce::Image& picture)
{
    if (auto* properties = picture.getProperties())
        if (properties->contains (kOpaqueInset) && (int)(*properties)[kOpaqueInset] >= 0)
            return picture.getBounds().reduced ((int)(*properties)[kOpaqueInset]);
    return {};
}

void drawStandIn (juce::Graphics& g, const juce::Image& prepared, juce::Rectangle<float> area)
{
    const juce::Graphics::ScopedSaveState saved (g);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImage (prepared, area, juce::RectanglePlacement::stretchToFit);
}

juce::Rectangle<int> sourceSizeOf (const juce::Image& prepared)
{
    if (auto* properties = prepared.getProperties())
        if (properties->contains (kSourceWidth) && properties->contains (kSourceHeight))
            return {(int)(*properties)[kSourceWidth], (int)(*properties)[kSourceHeight]};
    return prepared.getBounds();
}
} // namespace ResourcePictures
