/*
 * Draws a render as a PNG spectrogram. For every 20 ms hop, a 2048-sample mono frame is
 * transformed, and each of the 300 rows takes the nearest bin for its logarithmically spaced
 * frequency, coloured by heat. A 60-pixel strip below shows the hop's level as a green bar. The
 * image is then written over the given file, and the function returns whether every step
 * succeeded.
 */
#include "tools/preset_audition/Spectrogram.h"

#include "tests/support/AudioAnalysis.h"

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kFrame = 2048;
constexpr int kHeight = 300;
constexpr int kLevelStrip = 60;
constexpr double kLowestHz = 20.0;
constexpr double kHighestHz = 20000.0;
constexpr double kFloorDb = -100.0;

// Maps -100..0 dB onto 0..1. Red rises over the first half, green over the second and blue over
// the last quarter. For example, -50 dB gives pure red, and -25 dB gives red 1 with green 0.5.
juce::Colour heat (double db)
{
    const auto x = (float)juce::jlimit (0.0, 1.0, (db - kFloorDb) / -kFloorDb);
    return juce::Colour::fromFloatRGBA (juce::jlimit (0.0f, 1.0f, x * 2.0f),
                                        juce::jlimit (0.0f, 1.0f, x * 2.0f - 1.0f),
                                        juce::jlimit (0.0f, 1.0f, x * 4.0f - 3.0f), 1.0f);
}
} // namespace

bool Spectrogram::write (const PresetPlayer::Stereo& audio, double sampleRate, const juce::File& file)
{
    // One column per 20 ms.
    const auto hop = static_cast<size_t> (sampleRate * 0.02);
    // At 48 kHz the hop is 960 samples.
    const auto columns = static_cast<int> (audio.left.size() / hop);
    // Audio shorter than one hop gives no image and false.
    if (columns < 1)
        return false;

    juce::Image image (juce::Image::RGB, columns, kHeight + kLevelStrip, true);
    std::vector<float> frame (kFrame);
    for (int x = 0; x < columns; ++x)
    {
        const auto start = static_cast<size_t> (x) * hop;
        for (size_t i = 0; i < (size_t)kFrame; ++i)
        {
            const auto at = start + i;
            // Past the end of the audio, the frame is padded with zeros.
            frame[i] = at < audio.left.size() ? 0.5f * (audio.left[at] + audio.right[at]) : 0.0f;
        }
        const auto spectrum = quorlin::test::magnitudeSpectrum (frame);
        for (int y = 0; y < kHeight; ++y)
        {
            // Row 0 is 20 kHz and the bottom row is 20 Hz, spaced evenly on a log scale.
            const auto hz =
                kLowestHz * std::pow (kHighestHz / kLowestHz, double (kHeight - 1 - y) / (kHeight - 1));
            // Nearest bin, clamped to the last one. At 48 kHz, 1000 Hz gives round(42.67) = bin
            // 43, and the lowest rows all round to bin 1.
            const auto bin =
                std::min (spectrum.size() - 1, static_cast<size_t> (std::lround (hz * kFrame / sampleRate)));
            image.setPixelAt (x, y, heat (quorlin::test::gainToDb (spectrum[bin])));
        }

        // The level uses only the hop's samples at the frame start, not the whole 2048.
        const auto level = quorlin::test::rms (frame.data(), hop);
        const auto height = juce::roundToInt (
            juce::jlimit (0.0, 1.0, (quorlin::test::gainToDb (level) - kFloorDb) / -kFloorDb) * kLevelStrip);
        for (int y = 0; y < height; ++y)
            image.setPixelAt (x, kHeight + kLevelStrip - 1 - y, juce::Colours::lightgreen);
    }

    // An existing file is removed so the stream writes a fresh file instead of continuing after
    // the old content.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    const auto isEncoded = stream.openedOk() && png.writeImageToStream (image, stream);
    stream.flush(); // the PNG writer ignores failed writes: the stream's status tells
    return isEncoded && stream.getStatus().wasOk();
}
