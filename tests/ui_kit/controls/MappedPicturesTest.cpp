// The program's own reading and preparing of pictures must give, pixel for pixel, what the
// framework's reader and rescaler give (the pictures at every size are what they always were),
// while keeping the pixels in memory that goes back to the system with the last picture.
#include "ui_kit/controls/MappedPictures.h"
#include "ui_kit/controls/ResourcePictures.h"
#include "ui_kit/description/SharedFrameCache.h"

#include "tests/support/GeneratedResources.h"
#include "tests/support/GuiTestKit.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>
#include <png.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
using quorlin::test::GeneratedResources;

/** Whether the two pictures are the same: format, size, every byte of every pixel. */
bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.isValid() != b.isValid())
        return false;
    if (!a.isValid())
        return true;
    if (a.getFormat() != b.getFormat() || a.getBounds() != b.getBounds())
        return false;

    const juce::Image::BitmapData first (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData second (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y)
        if (std::memcmp (first.getLinePointer (y), second.getLinePointer (y), (size_t)(a.getWidth() * first.pixelStride)) != 0)
            return false;
    return true;
}

/** Whether the process has memory mapped at `address`. */
bool isMapped (const void* address)
{
    const auto where = (juce::uint64)(juce::pointer_sized_uint)address;
    for (const auto& line : juce::StringArray::fromLines (juce::File ("/proc/self/maps").loadFileAsString()))
    {
        const auto range = line.upToFirstOccurrenceOf (" ", false, false);
        const auto start = (juce::uint64)range.upToFirstOccurrenceOf ("-", false, false).getHexValue64();
        const auto end = (juce::uint64)range.fromFirstOccurrenceOf ("-", false, false).getHexValue64();
        if (where >= start && where < end)
            return true;
    }
    return false;
}

const void* pixelsOf (const juce::Image& picture)
{
    return juce::Image::BitmapData (picture, juce::Image::BitmapData::readOnly).data;
}

/** A PNG file of a kind the framework's own writer does not make (its colour type, bit depth,
    transparency chunk, interlacing), filled with a pattern that uses every channel. */
struct PngKind
{
    const char* name;
    int colourType;
    int bitDepth;
    bool withTransparency;
    bool interlaced;
};

void writePng (const juce::File& file, const PngKind& kind, int width, int height)
{
    auto* out = std::fopen (file.getFullPathName().toRawUTF8(), "wb");
    ASSERT_NE (out, nullptr);
    auto* png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    auto* info = png_create_info_struct (png);
    png_init_io (png, out);
    png_set_IHDR (png, info, (png_uint_32)width, (png_uint_32)height, kind.bitDepth, kind.colourType,
                  kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                  PNG_FILTER_TYPE_DEFAULT);

    std::vector<png_color> palette;
    std::vector<png_byte> paletteAlpha;
    if (kind.colourType == PNG_COLOR_TYPE_PALETTE)
    {
        for (int i = 0; i < (1 << kind.bitDepth); ++i)
        {
            palette.push_back ({(png_byte)(i * 37), (png_byte)(255 - i * 11), (png_byte)(i * 91)});
            paletteAlpha.push_back ((png_byte)(i * 53));
        }
        png_set_PLTE (png, info, palette.data(), (int)palette.size());
        if (kind.withTransparency)
            png_set_tRNS (png, info, paletteAlpha.data(), (int)paletteAlpha.size(), nullptr);
    }
    else if (kind.withTransparency)
    {
        png_color_16 transparent{};
        transparent.gray = transparent.red = 1;
        png_set_tRNS (png, info, nullptr, 0, &transparent);
    }
    png_write_info (png, info);

    const auto channels = png_get_channels (png, info);
    const auto bytesPerRow = png_get_rowbytes (png, info);
    std::vector<png_byte> row (bytesPerRow);
    for (int pass = 0, passes = png_set_interlace_handling (png); pass < passes; ++pass)
        for (int y = 0; y < height; ++y)
        {
            for (size_t i = 0; i < bytesPerRow; ++i)
                row[i] = (png_byte)((i * 29 + (size_t)y * 13 + channels * 7) & 0xff);
            png_write_row (png, row.data());
        }
    png_write_end (png, info);
    png_destroy_write_struct (&png, &info);
    std::fclose (out);
}

class MappedPicturesRead : public ::testing::TestWithParam<PngKind>
{
};
} // namespace

TEST_P (MappedPicturesRead, GiveWhatTheFrameworksReaderGives)
{
    const auto& kind = GetParam();
    const auto folder = quorlin::test::makeTemporaryFolder ("quorlin-png-kinds");
    const auto file = folder.getChildFile (juce::String (kind.name) + ".png");
    writePng (file, kind, 37, 23);

    const auto ours = ResourcePictures::read (file);
    const auto theirs = juce::ImageFileFormat::loadFrom (file);
    ASSERT_TRUE (theirs.isValid());
    EXPECT_TRUE (samePixels (ours, theirs));
    EXPECT_EQ ((bool)ours.getProperties()->getWithDefault ("originalImageHadAlpha", false),
               (bool)theirs.getProperties()->getWithDefault ("originalImageHadAlpha", false));
    folder.deleteRecursively();
}

INSTANTIATE_TEST_SUITE_P (
    Kinds, MappedPicturesRead,
    ::testing::Values (PngKind{"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false},
                       PngKind{"rgb8", PNG_COLOR_TYPE_RGB, 8, false, false},
                       PngKind{"rgb8Transparent", PNG_COLOR_TYPE_RGB, 8, true, false},
                       PngKind{"rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false},
                       PngKind{"gray8", PNG_COLOR_TYPE_GRAY, 8, false, false},
                       PngKind{"gray2", PNG_COLOR_TYPE_GRAY, 2, false, false},
                       PngKind{"grayAlpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false},
                       PngKind{"palette4", PNG_COLOR_TYPE_PALETTE, 4, false, false},
                       PngKind{"palette8Transparent", PNG_COLOR_TYPE_PALETTE, 8, true, false},
                       PngKind{"rgbaInterlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, true}),
    [] (const auto& kindInfo) { return std::string (kindInfo.param.name); });

// Every picture of the program, read, and prepared for the screen at the scales the editor
// shows them at (2x pictures halved and scaled as by a 900 to a 2880 pixel wide editor, fixed
// sizes as for the panel picture and the backdrop), is what reading with the framework and
// rescaling with juce::Image::rescaled gave.
TEST (FilePreparer, PreparesWhatTheFrameworksReaderAndRescalerMake)
{
    ASSERT_TRUE (GeneratedResources::isComplete());
    auto files = GeneratedResources::resources().findChildFiles (juce::File::findFiles, true, "*.png");
    // Of the knobs' strips, the first frames: one strip's frames differ only in the dial drawn.
    files.removeIf ([] (const juce::File& file)
                    { return file.getFullPathName().contains ("/Knobs/") && file.getFileNameWithoutExtension().getIntValue() > 3; });
    ASSERT_GT (files.size(), 300);

    struct Scale
    {
        float k, scale;
    };
    for (const auto& file : files)
    {
        const auto read = juce::ImageFileFormat::loadFrom (file);
        ASSERT_TRUE (samePixels (ResourcePictures::read (file), read)) << file.getFullPathName();

        for (const auto& scale : {Scale{2.0f, 0.5f}, Scale{2.0f, 0.9335f}, Scale{1.0f, 1.0f}, Scale{2.0f, 1.3333f}})
        {
            ResourcePictures::FilePreparer preparer ({scale.k, scale.scale, scale.scale, {}});
            const auto width = (int)((float)read.getWidth() / scale.k * scale.scale);
            const auto height = (int)((float)read.getHeight() / scale.k * scale.scale);
            const auto prepared = preparer.prepare (file);
            if (width <= 0 || height <= 0)
            {
                EXPECT_FALSE (prepared.isValid()) << file.getFileName();
                continue;
            }
            EXPECT_TRUE (samePixels (prepared, read.rescaled (width, height, juce::Graphics::highResamplingQuality)))
                << file.getFullPathName() << " at " << scale.scale;
            EXPECT_EQ (ResourcePictures::sourceSizeOf (prepared), read.getBounds());
            EXPECT_TRUE (MappedPictures::isMapped (prepared));
        }
    }

    const auto panel = GeneratedResources::resources().getChildFile ("Images/Background/background_2x.png");
    for (const auto fixed : {juce::Rectangle<int> (1555, 713), juce::Rectangle<int> (811, 372)})
    {
        ResourcePictures::FilePreparer preparer ({1.0f, 1.0f, 1.0f, fixed});
        EXPECT_TRUE (samePixels (preparer.prepare (panel),
                                 juce::ImageFileFormat::loadFrom (panel).rescaled (fixed.getWidth(), fixed.getHeight(),
                                                                                   juce::Graphics::highResamplingQuality)))
            << fixed.toString();
    }
}

// A set made from one pool lives in one mapping, which goes back to the system with the set's
// last picture; a large picture has a mapping of its own, gone with it.
TEST (MappedPictures, MemoryGoesBackWithTheLastPicture)
{
    const void* setPixels = nullptr;
    const void* largePixels = nullptr;
    {
        std::vector<juce::Image> set;
        {
            MappedPictures::Pool pool;
            for (int i = 0; i < 64; ++i)
                set.push_back (pool.make (juce::Image::ARGB, 40, 40));
        }
        setPixels = pixelsOf (set.front());
        EXPECT_EQ ((const char*)pixelsOf (set.back()) - (const char*)setPixels, 63 * 40 * 40 * 4)
            << "one after the other in one mapping";
        set.erase (set.begin(), set.begin() + 63);
        EXPECT_TRUE (isMapped (setPixels)) << "held by the last picture";

        auto large = MappedPictures::make (juce::Image::ARGB, 1000, 1000);
        largePixels = pixelsOf (large);
        {
            juce::Graphics g (large);
            g.fillAll (juce::Colours::red);
        }
        EXPECT_EQ (large.getPixelAt (999, 999), juce::Colours::red);
        EXPECT_TRUE (MappedPictures::isMapped (large.createCopy())) << "a copy keeps the kind";
        EXPECT_TRUE (isMapped (largePixels));
    }
    EXPECT_FALSE (isMapped (setPixels));
    EXPECT_FALSE (isMapped (largePixels));
}

// The C library's trim, as this test binary links it: counted, never done. A trim walks every
// heap of the process, the host's own included, on the thread that asks.
namespace
{
std::atomic<int> numHeapTrims{0};
} // namespace

extern "C" int malloc_trim (std::size_t)
{
    ++numHeapTrims;
    return 0;
}

// Large pictures read, prepared, shared and let go give their memory back through their own
// mappings: nothing asks the C library to trim its heaps, then or in the turns of the message
// loop after.
TEST (MappedPictures, LettingLargePicturesGoTrimsNoHeap)
{
    ASSERT_TRUE (GeneratedResources::isComplete());
    const auto panel = GeneratedResources::resources().getChildFile ("Images/Background/background_2x.png");
    const auto trimsBefore = numHeapTrims.load();
    {
        const auto shared = SharedFrameCache::obtain (
            SharedFrameCache::keyFor ("trim test\n" + juce::Uuid().toString()),
            [panel]
            {
                FrameMap frames;
                frames[0] = ResourcePictures::FilePreparer ({1.0f, 1.0f, 1.0f, {2000, 900}}).prepare (panel);
                frames[1] = ResourcePictures::read (panel);
                return frames;
            });
        ASSERT_GE (SharedFrameCache::pixelBytes (shared->at (0)), 2000 * 900 * 4);
    }
    EXPECT_TRUE (quorlin::test::deliverPostedMessages());
    EXPECT_EQ (numHeapTrims.load(), trimsBefore);
}
