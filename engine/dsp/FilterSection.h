#pragma once

/*  FilterSection: one of a voice's two filter sections (Filter 1 or Filter 2).

    Made of three MultimodeFilter instances A, B and C at twice the engine rate
    (88200 Hz, 64 samples per call). In the ordinary modes 1..8 only A works, as
    a low-pass, band-pass, notch or high-pass; in the formant modes 9 and 10 the
    three run in parallel as resonant band-pass filters tuned to the formants of
    a vowel that the resonance amount chooses.

    Call order per 32-sample engine block (audio thread):
        1. the voice computes the modulation exponent and turns it into a factor
           and a cutoff with modulationFactor() and modulatedCutoff();
                2. process (path, settings) filters the 64-sample path in place, and only
           while the section is enabled (a disabled section leaves its path as it
           is: do not call it). The engine splits this step in two, queue() and
           finish(), so that the filters of all its voices run in one batch.

    Every value the section indexes a table with (mode, drive, vowel position) is
    brought into its range where it is used, and non-finite settings are dropped
    before they can reach a filter.
*/

#include "engine/dsp/MultimodeFilter.h"

#include <array>

class FilterSection
{
public:
    static constexpr int kBlockSize = MultimodeFilter::kBlockSize;

    /** What the voice hands the section for one block. */
    struct Settings
    {
        float modeValue = 1.0f;        // real value of "FilterN Mode", 1..10
        float driveValue = 2.0f;       // real value of "FilterN Drive", 1..7
        float cutoffHz = 22000.0f;     // modulated cutoff, already clamped to [1, 22000]
        float resonance = 0.0f;        // amount q, 0..1 (ordinary modes: feedback 4q; formant: the vowel)
        float frequencyNorm = 0.0f;    // normalised value (0..1) of "FilterN Frequency"
        float modulationFactor = 1.0f; // 2^(key-tracking + LFO + envelope exponent), see modulationFactor()
        bool enabledChanged = false;   // "FilterN Enabled" changed since the last block
        bool modeChanged = false;      // "FilterN Mode" changed since the last block
    };

    /** Lowest and highest cutoff the voice hands the section, in Hz. */
    static constexpr float kMinCutoffHz = 1.0f;
    static constexpr float kMaxCutoffHz = 22000.0f;

    /** Largest modulation the factor stands for, in octaves either way. Beyond about 15
        octaves every base frequency already meets a cutoff bound, so the bound changes no
        sound; it keeps 2^x and the cutoff clamp finite for any exponent. */
    static constexpr float kMaxModulationOctaves = 24.0f;

    FilterSection() noexcept;

    /** Prepares the three filters for sampleRate (88200 in the voice). Any thread, while
        the section is not processing. */
    void prepare (float sampleRate) noexcept;

    /** Clears all three filters; their next block starts at the targets. Audio thread. */
    void reset() noexcept;

    /** Filters kBlockSize samples of path in place with the block's settings. Applies the
        reset rules first: A is reset when Enabled changed; B and C as well when Enabled or
        Mode changed and the mode is a formant mode. Audio thread. */
    void process (float* path, const Settings& settings) noexcept;

    /** process() in two steps, so that the filters of many sections run side by side:
        queue() applies the reset rules and settings and adds the filters to run to batch
        (they read path, and the ordinary modes write it); after the batch ran, finish()
        mixes the formant bands into path. Audio thread. */
    void queue (float* path, const Settings& settings, MultimodeFilter::Batch& batch) noexcept;
    void finish (float* path) noexcept;

    /** 2 to the modulation exponent (octaves), with the exponent bounded to
        +-kMaxModulationOctaves and a non-finite exponent taken as no modulation.
        Any thread. */
    static float modulationFactor (float exponentOctaves) noexcept;

    /** The base frequency (Hz) times the modulation factor, clamped to
        [kMinCutoffHz, kMaxCutoffHz]; a non-finite product gives kMinCutoffHz. Any thread. */
    static float modulatedCutoff (float frequencyHz, float factor) noexcept;

    /** Filter 2's cutoff when it follows filter 1: cutoff2^0.43087 x cutoff1 x 0.053703386,
        clamped to [kMinCutoffHz, kMaxCutoffHz] (a ratio of about 0.23 to 4 set by filter 2's
        own frequency). Both inputs in Hz. Any thread. */
    static float followingCutoff (float ownCutoffHz, float leaderCutoffHz) noexcept;

private:
    void queueOrdinary (float* path, int mode, int drive, float cutoffHz, float q,
                        MultimodeFilter::Batch& batch) noexcept;
    void queueFormant (const float* path, int mode, int drive, float q, float frequencyNorm, float factor,
                       MultimodeFilter::Batch& batch) noexcept;
    void applyDrive (MultimodeFilter& filter, int drive) noexcept;

    MultimodeFilter filterA, filterB, filterC;
    std::array<float, kBlockSize> bandA{}, bandB{}, bandC{};
    // What finish() mixes: the queued block's formant band gains, or nothing in the ordinary modes.
    bool isFormantQueued = false;
    std::array<float, 3> bandGains{};
};
