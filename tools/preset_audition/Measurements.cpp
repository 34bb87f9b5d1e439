/*
 * Turns a stereo render into the numbers an ear checks. Measurements::of first scans every sample
 * of both channels for peak, clipping, DC, non-finite values and the last frame above the silence
 * threshold. It then mixes the played part, up to the last release, to mono for the RMS, the
 * loudest-window level and an averaged power spectrum that yields the centroid and the share below
 * 250 Hz. HeldNoteMeasurements::of mixes the hold to mono, estimates pitch on its last two thirds
 * and reads attack and end level from a 5 ms RMS envelope. Each toString formats its fields as one
 * line.
 */
#include "tools/preset_audition/Measurements.h"

#include "tests/support/AudioAnalysis.h"

#include <algorithm>
#include <cmath>

namespace
{
namespace analysis = quorlin::test;

constexpr double kSilenceThreshold = 1.0e-4; // -80 dBFS
constexpr double kLowBandHz = 250.0;

// Averages left and right over [begin, end), with end clamped to the left channel's length; the
// right channel must be at least as long. When begin is not below end, the result is empty.
std::vector<float> mono (const PresetPlayer::Stereo& audio, size_t begin, size_t end)
{
    end = std::min (end, audio.left.size());
    std::vector<float> result;
    for (size_t i = begin; i < end; ++i)
        result.push_back (0.5f * (audio.left[i] + audio.right[i]));
    return result;
}

double levelDb (double amplitude)
{
    return analysis::gainToDb (amplitude);
}
} // namespace

Measurements Measurements::of (const PresetPlayer::Stereo& audio, const PresetPlayer::Phrase& phrase,
                               double sampleRate)
{
    Measurements m;
    const auto size = audio.left.size();
    // Sample index of the last key up, clamped to the buffer; for example, 4.0 s at 48 kHz gives
    // 192000.
    const auto releaseAt = std::min (size, static_cast<size_t> (phrase.lastReleaseSeconds * sampleRate));

    double peak = 0.0, dcSum = 0.0;
    size_t lastLoud = 0;
    for (size_t i = 0; i < size; ++i)
    {
        for (const auto s : {audio.left[i], audio.right[i]})
        {
            // Once any non-finite sample has been seen, the flag stays false.
            m.isFinite = m.isFinite && std::isfinite (s);
            peak = std::max (peak, (double)std::abs (s));
            // Counts each channel separately, so a frame at full scale on both sides adds 2.
            m.clippedSamples += std::abs (s) >= 1.0f ? 1 : 0;
            dcSum += s;
            // Records the frame index when either channel is above the threshold.
            if (std::abs (s) > kSilenceThreshold)
                lastLoud = i;
        }
    }
    m.peakDb = levelDb (peak);
    // Divided by 2 * size because both channels were summed; the max with 1 makes empty audio give
    // 0 instead of dividing by zero.
    m.dcOffset = dcSum / double (2 * std::max<size_t> (size, 1));
    // The tail is set only when some final frames are quiet; otherwise it keeps -1. For example,
    // lastLoud 200000 with releaseAt 192000 at 48 kHz gives 8000 / 48000 ≈ 0.167 s, and output
    // that fell quiet before the release gives 0.
    if (lastLoud + 1 < size)
        m.tailSeconds = std::max (0.0, double (lastLoud) - double (releaseAt)) / sampleRate;

    const auto played = mono (audio, 0, releaseAt);
    m.rmsDb = levelDb (analysis::rms (played));
    // A 0.3 s window, 14400 samples at 48 kHz. If the envelope yields no levels, loudestDb keeps
    // its default of -400.
    const auto window = static_cast<size_t> (0.3 * sampleRate);
    for (const auto level : analysis::rmsEnvelope (played, window))
        m.loudestDb = std::max (m.loudestDb, levelDb (level));

    // Average power spectrum of 8192-sample frames over the played part.
    constexpr size_t frame = 8192;
    // Holds 4097 bins, DC to Nyquist, so magnitudeSpectrum must return at least that many.
    std::vector<double> power (frame / 2 + 1, 0.0);
    // Frames overlap by half (hop 4096). A played part shorter than 8192 samples adds no frame, so
    // total stays 0 and the centroid and low share keep 0.
    for (size_t start = 0; start + frame <= played.size(); start += frame / 2)
    {
        const auto spectrum = analysis::magnitudeSpectrum (
            std::vector<float> (played.begin() + (long)start, played.begin() + (long)(start + frame)));
        for (size_t k = 0; k < power.size(); ++k)
            power[k] += spectrum[k] * spectrum[k];
    }
    double total = 0.0, weighted = 0.0, low = 0.0;
    // Bin 0 (DC) is left out of every sum.
    for (size_t k = 1; k < power.size(); ++k)
    {
        // The bin's frequency: at 48 kHz, bin 42 is about 246 Hz and bin 43 about 252 Hz, so the
        // low band there is bins 1..42.
        const auto hz = double (k) * sampleRate / double (frame);
        total += power[k];
        weighted += power[k] * hz;
        low += hz < kLowBandHz ? power[k] : 0.0;
    }
    if (total > 0.0)
    {
        // The centroid is the power-weighted mean frequency.
        m.centroidHz = weighted / total;
        m.lowShare = low / total;
    }
    return m;
}

juce::String Measurements::toString() const
{
    return "peak " + juce::String (peakDb, 1) + " dBFS, rms " + juce::String (rmsDb, 1) + " dB, loudest " +
           juce::String (loudestDb, 1) + " dB, dc " + juce::String (dcOffset, 5) + ", tail " +
           (tailSeconds < 0.0 ? juce::String ("NEVER") : juce::String (tailSeconds, 2) + " s") +
           ", centroid " + juce::String (juce::roundToInt (centroidHz)) + " Hz, low " +
           juce::String (juce::roundToInt (lowShare * 100.0)) + " %, clipped " +
           juce::String (clippedSamples) + (isFinite ? "" : ", NOT FINITE");
}

HeldNoteMeasurements HeldNoteMeasurements::of (const PresetPlayer::Stereo& audio, double holdSeconds,
                                               double sampleRate)
{
    HeldNoteMeasurements m;
    // The samples up to holdSeconds, clamped to the render's length.
    const auto held = mono (audio, 0, static_cast<size_t> (holdSeconds * sampleRate));
    // Pitch is estimated on the last two thirds only, leaving out the start of the note.
    const auto settled = std::vector<float> (held.begin() + (long)(held.size() / 3), held.end());
    m.pitchHz = analysis::estimatePitchHz (settled, sampleRate, 25.0, 4000.0);

    // Envelope blocks are 5 ms long, 240 samples at 48 kHz.
    const auto envelope = analysis::rmsEnvelope (held, static_cast<size_t> (0.005 * sampleRate));
    if (envelope.empty())
        return m;
    const auto loudest = *std::max_element (envelope.begin(), envelope.end());
    for (size_t i = 0; i < envelope.size(); ++i)
        if (envelope[i] >= loudest * 0.7071)
        {
            // Counts to the end of the first block at or above -3 dB of the maximum; block index 3
            // gives 20 ms.
            m.attackMs = double (i + 1) * 5.0;
            break;
        }
    // The last block's level relative to the loudest one; this is 0 when the hold ends at its
    // maximum.
    m.holdEndDb = levelDb (envelope.back()) - levelDb (loudest);
    return m;
}

juce::String HeldNoteMeasurements::toString (double expectedHz) const
{
    // When no pitch was found (0 Hz), cents are reported as 0 instead of being computed.
    const auto cents = pitchHz > 0.0 ? analysis::centsBetween (pitchHz, expectedHz) : 0.0;
    return "pitch " + juce::String (pitchHz, 1) + " Hz (" + juce::String (cents, 0) + " cents from " +
           juce::String (expectedHz, 1) + "), attack " + juce::String (juce::roundToInt (attackMs)) +
           " ms, hold end " + juce::String (holdEndDb, 1) + " dB";
}
