#include "ui_kit/controls/ResourcePictures.h"

#include "ui_kit/description/ResourcesFolder.h"
#include "ui_kit/description/SharedFrameCache.h"

#include <cstring>
#include <optional>

namespace ResourcePictures
{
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
    if (!file.existsAsFile())
        return {};
    return juce::ImageFileFormat::loadFrom (file);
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

juce::Image readFirstPng (const juce::File& folder)
{
    const auto file = firstPng (folder);
    return file == juce::File() ? juce::Image() : read (file);
}

SharedFrames readShared (const juce::File& file)
{
    if (!file.existsAsFile())
        return std::make_shared<const FrameMap>();

    const auto root = ResourcesFolder::get();
    const auto key = SharedFrameCache::keyFor ("picture\n" + file.getRelativePathFrom (root));
    return SharedFrameCache::obtain (key,
                                     [&file]
                                     {
                                         FrameMap picture;
                                         if (auto decoded = read (file); decoded.isValid())
                                             picture[0] = std::move (decoded);
                                         return picture;
                                     });
}

SharedFrames readFirstPngShared (const juce::File& folder)
{
    const auto file = firstPng (folder);
    return file == juce::File() ? std::make_shared<const FrameMap>() : readShared (file);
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

juce::Image scaledForDisplay (const juce::Image& picture, float k, float scaleX, float scaleY)
{
    if (!picture.isValid())
        return {};

    const auto width = (int)((float)picture.getWidth() / k * scaleX);
    const auto height = (int)((float)picture.getHeight() / k * scaleY);

    if (width == picture.getWidth() && height == picture.getHeight())
        return picture;
    if (width <= 0 || height <= 0)
        return {};
    return picture.rescaled (width, height, juce::Graphics::highResamplingQuality);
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

std::function<FrameMap()> makePreparer (SharedFrames source, Scaling scaling)
{
    return [source = std::move (source), scaling]
    {
        FrameMap prepared;
        if (source == nullptr)
            return prepared;

        std::map<const void*, juce::Image> done;
        for (const auto& [key, picture] : *source)
        {
            auto& shared = done[picture.isValid() ? picture.getPixelData() : nullptr];
            if (!shared.isValid() && picture.isValid())
                shared = scaling.fixedSize.isEmpty()
                             ? scaledForDisplay (picture, scaling.k, scaling.scaleX, scaling.scaleY)
                             : picture.rescaled (scaling.fixedSize.getWidth(), scaling.fixedSize.getHeight(),
                                                 juce::Graphics::highResamplingQuality);
            prepared[key] = shared;
        }
        return prepared;
    };
}
} // namespace ResourcePictures
