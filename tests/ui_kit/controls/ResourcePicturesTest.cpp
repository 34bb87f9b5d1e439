#include "ui_kit/controls/ResourcePictures.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <cstring>
#include <functional>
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
