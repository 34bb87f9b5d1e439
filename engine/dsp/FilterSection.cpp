#include "engine/dsp/FilterSection.h"

#include "engine/dsp/FastMath.h"

#include <cmath>
#include <cstddef>

namespace
{
constexpr int kNumModes = 10;
constexpr int kFirstFormantMode = 9;
constexpr int kNumDrives = 7;

// Mix response of filter A for the ordinary modes 1..8: low-pass 12 and 24 dB, band-pass
// 6 + 6 and 12 + 12 dB, the two notches, high-pass 12 and 24 dB.
constexpr std::array<int, 8> kOrdinaryResponse{2, 4, 9, 10, 11, 12, 6, 8};

// Input drive and offset of every filter of the section for drive 1..7. Drive 1 is
// practically clean; 5..7 add an offset that brings in even harmonics.
struct DriveRow
{
    float drive;
    float offset;
};
constexpr std::array<DriveRow, kNumDrives> kDriveTable{{
    {0.001f, 0.0f},
    {1.0f, 0.0f},
    {2.0f, 0.0f},
    {3.0f, 0.0f},
    {1.0f, 0.25f},
    {2.0f, 0.25f},
    {3.0f, 0.25f},
}};

// Ordinary modes run the ladder up to the edge of self-oscillation at full resonance.
constexpr float kResonanceScale = 4.0f;

// Formant bands: resonance just below self-oscillation, and the vowel table. The
// resonance amount picks a position between the vowel columns.
constexpr float kFormantResonance = 3.8f;
constexpr int kNumVowels = 7;
constexpr std::array<float, kNumVowels> kVowelPositions{0.0f, 0.33f, 0.5f, 0.75f, 0.9f, 1.0f, 2.0f};
constexpr std::array<std::array<float, kNumVowels>, 3> kBandFrequenciesHz{{
    {140.0f, 300.0f, 300.0f, 150.0f, 300.0f, 250.0f, 250.0f},
    {1200.0f, 850.0f, 500.0f, 450.0f, 600.0f, 650.0f, 650.0f},
    {1500.0f, 1200.0f, 1200.0f, 1100.0f, 1100.0f, 800.0f, 800.0f},
}};
constexpr std::array<std::array<float, kNumVowels>, 3> kBandGainsDb{{
    {10.0f, 13.0f, 13.0f, 13.0f, 13.0f, 10.0f, 10.0f},
    {-7.0f, 2.0f, 10.0f, 0.0f, 13.0f, 7.0f, 7.0f},
    {-10.0f, -7.0f, -16.0f, -22.0f, -7.0f, -4.0f, -4.0f},
}};

constexpr float kLog2E = 1.442695f;
constexpr float kDbToExponent = 0.05f; // dB / 20
constexpr float kMinFactor = 0x1p-24f; // 2^-kMaxModulationOctaves
constexpr float kMaxFactor = 0x1p24f;  // 2^+kMaxModulationOctaves

/** v within [lo, hi]; NaN gives fallback. */
float boundedValue (float v, float lo, float hi, float fallback) noexcept
{
    if (std::isnan (v))
        return fallback;
    return v < lo ? lo : (v > hi ? hi : v);
}

/** Where a resonance amount lies among the vowel columns: blend `weight` of column + 1
    into column. */
struct VowelBlend
{
    int column;
    float weight;
};

VowelBlend vowelBlend (float q) noexcept
{
    int j = 0;
    if (q > kVowelPositions[0])
    {
        j = 1;
        while (j < kNumVowels - 1 && kVowelPositions[static_cast<std::size_t> (j)] < q)
            ++j;
    }
    const auto position = [] (int i) { return kVowelPositions[static_cast<std::size_t> (i)]; };
    if (q == position (j))
        return {j < kNumVowels - 1 ? j : kNumVowels - 2, 0.0f};

    // The blend reads column + 1, so the column stays below the last one whatever q was.
    const int column = j - 1 < 0 ? 0 : (j - 1 > kNumVowels - 2 ? kNumVowels - 2 : j - 1);
    const float weight = (q - position (column)) / (position (column + 1) - position (column));
    return {column, boundedValue (weight, 0.0f, 1.0f, 0.0f)};
}
} // namespace

FilterSection::FilterSection() noexcept = default;

void FilterSection::prepare (float sampleRate) noexcept
{
    for (auto* filter : {&filterA, &filterB, &filterC})
    {
        filter->prepare (sampleRate);
        filter->setGainCompensation (1.0f);
        filter->setInputShape (MultimodeFilter::kSoftClipShape);
    }
}

void FilterSection::reset() noexcept
{
    filterA.reset();
    filterB.reset();
    filterC.reset();
}

void FilterSection::process (float* path, const Settings& settings) noexcept
{
    MultimodeFilter::Batch batch;
    queue (path, settings, batch);
    batch.run();
    finish (path);
}

void FilterSection::queue (float* path, const Settings& settings, MultimodeFilter::Batch& batch) noexcept
{
    const int mode = FastMath::nearestWhole (settings.modeValue, 1, kNumModes);
    const int drive = FastMath::nearestWhole (settings.driveValue, 1, kNumDrives);
    const bool isFormant = mode >= kFirstFormantMode;

    if (settings.enabledChanged)
        filterA.reset();
    if ((settings.enabledChanged || settings.modeChanged) && isFormant)
    {
        filterB.reset();
        filterC.reset();
    }

    const float q = boundedValue (settings.resonance, 0.0f, 1.0f, 0.0f);
    isFormantQueued = isFormant;
    if (isFormant)
        queueFormant (path, mode, drive, q, boundedValue (settings.frequencyNorm, 0.0f, 1.0f, 0.0f),
                      boundedValue (settings.modulationFactor, kMinFactor, kMaxFactor, 1.0f), batch);
    else
        queueOrdinary (path, mode, drive, settings.cutoffHz, q, batch);
}

void FilterSection::finish (float* path) noexcept
{
    if (!isFormantQueued)
        return;

    const float gainA = bandGains[0], gainB = bandGains[1], gainC = bandGains[2];
    for (int i = 0; i < kBlockSize; ++i)
    {
        const auto s = static_cast<std::size_t> (i);
        path[i] = gainB * bandB[s] + gainA * bandA[s] + gainC * bandC[s];
    }
}

void FilterSection::applyDrive (MultimodeFilter& filter, int drive) noexcept
{
    const auto& row = kDriveTable[static_cast<std::size_t> (drive - 1)];
    filter.setInputDrive (row.drive);
    filter.setInputOffset (row.offset);
}

void FilterSection::queueOrdinary (float* path, int mode, int drive, float cutoffHz, float q,
                                   MultimodeFilter::Batch& batch) noexcept
{
    filterA.setCutoff (cutoffHz); // a non-finite cutoff is dropped by the filter
    filterA.setResonance (kResonanceScale * q);
    applyDrive (filterA, drive);
    filterA.setMode (kOrdinaryResponse[static_cast<std::size_t> (mode - 1)]);
    batch.add (filterA, path, path);
}

void FilterSection::queueFormant (const float* path, int mode, int drive, float q, float frequencyNorm,
                                  float factor, MultimodeFilter::Batch& batch) noexcept
{
    const auto blend = vowelBlend (q);
    const auto column = static_cast<std::size_t> (blend.column);
    const float l = blend.weight;

    // The frequency knob moves all three formants together by up to two octaves.
    const float knobScale = FastMath::exp2 (FastMath::ln (4.0f) * frequencyNorm * kLog2E);
    const int response = mode; // the formant modes use the band-pass mixes 9 and 10
    const float gainScale = mode == kFirstFormantMode ? 0.5f : 1.0f;

    MultimodeFilter* const filters[3] = {&filterA, &filterB, &filterC};
    float* const bands[3] = {bandA.data(), bandB.data(), bandC.data()};

    for (std::size_t band = 0; band < 3; ++band)
    {
        const auto& frequencies = kBandFrequenciesHz[band];
        const auto& gainsDb = kBandGainsDb[band];

        // Interpolated on a logarithmic scale: F[k]^(1 - l) * F[k + 1]^l.
        const float centreLog2 =
            FastMath::log2 (frequencies[column]) * (1.0f - l) + FastMath::log2 (frequencies[column + 1]) * l;
        const float centreHz =
            FastMath::clamp (FastMath::exp2 (centreLog2) * knobScale * factor, kMinCutoffHz, kMaxCutoffHz);
        const float gainDb = (1.0f - l) * gainsDb[column] + l * gainsDb[column + 1];
        bandGains[band] = FastMath::pow (10.0f, gainDb * kDbToExponent) * gainScale;

        auto& filter = *filters[band];
        filter.setCutoff (centreHz);
        filter.setResonance (kFormantResonance);
        applyDrive (filter, drive);
        filter.setMode (response);
        batch.add (filter, path, bands[band]);
    }
}

float FilterSection::modulationFactor (float exponentOctaves) noexcept
{
    const float x = boundedValue (exponentOctaves, -kMaxModulationOctaves, kMaxModulationOctaves, 0.0f);
    return FastMath::exp2 (x);
}

float FilterSection::modulatedCutoff (float frequencyHz, float factor) noexcept
{
    const float hz = frequencyHz * factor;
    if (!std::isfinite (hz))
        return kMinCutoffHz;
    return FastMath::clamp (hz, kMinCutoffHz, kMaxCutoffHz);
}

float FilterSection::followingCutoff (float ownCutoffHz, float leaderCutoffHz) noexcept
{
    constexpr float kFollowExponent = 0.43087f;
    constexpr float kFollowScale = 0.053703386f;
    const float hz = FastMath::pow (ownCutoffHz, kFollowExponent) * leaderCutoffHz * kFollowScale;
    if (!std::isfinite (hz))
        return kMinCutoffHz;
    return FastMath::clamp (hz, kMinCutoffHz, kMaxCutoffHz);
}
