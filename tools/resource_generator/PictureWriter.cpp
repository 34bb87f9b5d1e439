/*
 * Renders drawing code into transparent ARGB software images scaled by an integer factor, and
 * saves them as PNG files below a root folder. render scales the context before painting, so a
 * painter written in design pixels fills an image of width*scale by height*scale. write counts
 * each attempt as written or failed, and writePair runs the same painter twice, at 1x and 2x.
 */
#include "tools/resource_generator/PictureWriter.h"

PictureWriter::PictureWriter (juce::File rootFolder) : root (std::move (rootFolder)) {}

juce::Image PictureWriter::render (int width, int height, int scale, const Painter& paint)
{
    juce::Image image (juce::Image::ARGB, width * scale, height * scale, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    // With scale 2, a 30x30 painter fills a 60x60 image.
    g.addTransform (juce::AffineTransform::scale ((float)scale));
    paint (g);
    return image;
}

void PictureWriter::write (const juce::String& relativePath, int width, int height, int scale,
                           const Painter& paint)
{
    const auto file = root.getChildFile (relativePath);
    const auto image = render (width, height, scale, paint);

    // The image is already rendered; if the folder can't be made it is dropped and counted as one
    // failure.
    if (!file.getParentDirectory().createDirectory())
    {
        ++numFailed;
        return;
    }

    // FileOutputStream appends to an existing file, so the old picture is removed first.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;

    // The PNG writer ignores failed writes to its stream: only the flushed stream's status
    // tells whether the whole picture reached the disk.
    const auto isEncoded = stream.openedOk() && png.writeImageToStream (image, stream);
    stream.flush();
    if (isEncoded && stream.getStatus().wasOk())
        ++numWritten;
    else
        ++numFailed;
}

void PictureWriter::writePair (const juce::String& path1x, const juce::String& path2x, int width, int height,
                               const Painter& paint)
{
    write (path1x, width, height, 1, paint);
    // Same painter, so the 2x file is exactly twice the 1x file's size.
    write (path2x, width, height, 2, paint);
}
