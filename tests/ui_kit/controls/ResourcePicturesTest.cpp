#include "ui_kit/controls/ResourcePictures.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
struct SizeCase
{
    const char* what;
    std::function<void (const juce::File&)> write;
    juce::Rectangle<int> expected;
};

void writePicture (const juce::File& file, juce::ImageFileFormat& format, int width, int height)
{
    juce::Image picture (juce::Image::ARGB, width, height, true);
    picture.clear (picture.getBounds(), juce::Colours::red);
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (format.writeImageToStream (picture, out));
}

juce::MemoryBlock pngBytes (int width, int height)
{
    juce::Image picture (juce::Image::ARGB, width, height, true);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (picture, out);
    return out.getMemoryBlock();
}
} // namespace

// The panel's design rectangle comes from the 1x picture's size, which is read without
// decoding it; the size must match what decoding would give and fail the way decoding fails.
TEST (ResourcePictures, ReadSizeMatchesTheDecodedPictureOrIsEmpty)
{
    const auto folder = quorlin::test::makeTemporaryFolder ("quorlin-picture-size");
    ASSERT_TRUE (folder.createDirectory());

    const std::vector<SizeCase> cases{
        {"png",
         [] (const juce::File& f)
         {
             juce::PNGImageFormat png;
             writePicture (f, png, 37, 21);
         },
         {37, 21}},
        {"jpeg, decoded to learn its size",
         [] (const juce::File& f)
         {
             juce::JPEGImageFormat jpeg;
             writePicture (f, jpeg, 12, 40);
         },
         {12, 40}},
        {"missing file", [] (const juce::File&) {}, {}},
        {"empty file", [] (const juce::File& f) { f.create(); }, {}},
        {"text", [] (const juce::File& f) { f.replaceWithText ("not a picture at all, only words"); }, {}},
        {"png cut inside its header",
         [] (const juce::File& f)
         {
             const auto bytes = pngBytes (5, 5);
             f.replaceWithData (bytes.getData(), 20);
         },
         {}},
        {"png header with a zero width",
         [] (const juce::File& f)
         {
             auto bytes = pngBytes (5, 5);
             std::memset (static_cast<char*> (bytes.getData()) + 16, 0, 4);
             f.replaceWithData (bytes.getData(), bytes.getSize());
         },
         {}},
    };

    int index = 0;
    for (const auto& c : cases)
    {
        const auto file = folder.getChildFile ("picture" + juce::String (index++) + ".png");
        c.write (file);
        EXPECT_EQ (c.expected, ResourcePictures::readSize (file)) << c.what;
    }
    EXPECT_TRUE (ResourcePictures::readSize (folder).isEmpty()) << "a folder";

    folder.deleteRecursively();
}

namespace
{
/** A picture of noise (it hardly compresses) written as PNG: `width` x `height` pixels. */
juce::MemoryBlock noisePng (int width, int height)
{
    juce::Image picture (juce::Image::ARGB, width, height, true);
    juce::Random random (7);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixelAt (x, y, juce::Colour ((juce::uint32)random.nextInt() | 0xff000000u));
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (picture, out);
    return out.getMemoryBlock();
}
} // namespace

// An install rewriting a picture in place while the editor decodes it (cut to nothing, then
// written again) ended the host's whole process with SIGBUS when pictures were read through a
// mapping of the file. Read into memory of the program's own, each read gives the picture whole
// or none; a large file (read into a mapping of its own) and a small one (read into the heap).
TEST (ResourcePictures, AFileRewrittenInPlaceWhileItIsReadDecodesOrFails)
{
    const auto folder = quorlin::test::makeTemporaryFolder ("quorlin-rewritten-picture");
    for (const auto side : {420, 60})
    {
        SCOPED_TRACE (side);
        const auto bytes = noisePng (side, side);
        const auto file = folder.getChildFile ("picture.png");
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        const auto whole = ResourcePictures::read (file);
        ASSERT_TRUE (whole.isValid());

        std::atomic<bool> done{false};
        std::atomic<int> rewrites{0};
        std::thread installer (
            [&]
            {
                const auto path = file.getFullPathName().toStdString();
                while (!done.load())
                {
                    const int descriptor = ::open (path.c_str(), O_WRONLY | O_CLOEXEC);
                    if (descriptor < 0)
                        break;
                    (void)::ftruncate (descriptor, 0);
                    std::this_thread::sleep_for (std::chrono::microseconds (500));
                    (void)::write (descriptor, bytes.getData(), bytes.getSize());
                    ::close (descriptor);
                    ++rewrites;
                }
            });

        // At least 60 reads, and on until the installer rewrote the file a few times: on a loaded
        // machine it may get no turn during 60 quick reads of a small file.
        int decoded = 0, failed = 0, reads = 0;
        const auto deadline = juce::Time::getMillisecondCounter() + 60000;
        for (; (reads < 60 || rewrites.load() < 3) && juce::Time::getMillisecondCounter() < deadline; ++reads)
        {
            const auto picture = ResourcePictures::read (file);
            if (!picture.isValid())
            {
                ++failed;
                continue;
            }
            ++decoded;
            // Whole or cut short, a picture that decodes has its size and its first row.
            EXPECT_EQ (picture.getBounds(), whole.getBounds());
            EXPECT_EQ (picture.getPixelAt (1, 0), whole.getPixelAt (1, 0));
        }
        done = true;
        installer.join();
        EXPECT_GE (rewrites.load(), 3);
        EXPECT_EQ (decoded + failed, reads);
    }
    folder.deleteRecursively();
}
