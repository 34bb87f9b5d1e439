#include "engine/Analog.h"

#include "engine/dsp/EngineRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

// Golden renders of the whole engine, compared bit for bit.
//
// Each case renders a fixed performance (patch, keys, knob moves, wheels, host rate and block
// size) and hashes the bit patterns of every output sample. The hashes below were recorded
// from the engine as it stood before its render was optimised; a refactor or a speed-up of
// the render must leave every one of them unchanged. A deliberate change to the sound
// changes them: then re-record them (the failure message prints the new hash) and say why in
// the commit.
//
// The builds keep FP contraction off and use no fast-math, so the hashes hold for every
// optimisation level on this platform.

namespace
{
namespace Index = EngineParameterIndex;

constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ULL;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ULL;

struct Render
{
    std::uint64_t hash = kFnvOffset;
    double sumSquares = 0.0;
    std::size_t numSamples = 0;

    void add (const float* samples, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            std::uint32_t bits;
            std::memcpy (&bits, samples + i, sizeof bits);
            for (int byte = 0; byte < 4; ++byte)
            {
                hash ^= (bits >> (8 * byte)) & 0xffu;
                hash *= kFnvPrime;
            }
            sumSquares += static_cast<double> (samples[i]) * samples[i];
        }
        numSamples += static_cast<std::size_t> (count);
    }

    double rms() const
    {
        return numSamples == 0 ? 0.0 : std::sqrt (sumSquares / static_cast<double> (numSamples));
    }
};

// What happens at the start of a host block: keys, knobs and wheels.
using Performance = std::function<void (Analog&, int block, std::mt19937&)>;

struct ChecksumCase
{
    const char* name;
    double sampleRate;
    int blockSize;
    int numBlocks;
    unsigned seed; // of the generator that draws random patches, keys and knob moves
    std::function<void (Analog&, std::mt19937&)> patch;
    Performance perform;
    std::uint64_t expectedHash;
};

std::ostream& operator<< (std::ostream& os, const ChecksumCase& c)
{
    return os << c.name;
}

// A uniform value in [0, 1) from the generator's raw output, whose sequence the standard fixes
// (the library's distributions are not fixed, so they are not used).
float unit (std::mt19937& rng)
{
    return static_cast<float> (rng() >> 8) * 0x1p-24f;
}

void noPatch (Analog&, std::mt19937&) {}

// The benchmark's worst case: sync on both oscillators, noise, both sections in formant mode,
// both amplifiers panned apart, both LFOs and vibrato. A copy, not shared: the recorded hashes
// depend on it, while the benchmark's patch may change.
void worstCasePatch (Analog& engine, std::mt19937&)
{
    const std::pair<int, float> settings[]{
        {Index::kOsc1SubSync, 2.0f},    {Index::kOsc1SyncRatio, 37.0f},     {Index::kOsc2Enabled, 1.0f},
        {Index::kOsc2Waveform, 3.0f},   {Index::kOsc2SubSync, 2.0f},        {Index::kOsc2SyncRatio, 61.0f},
        {Index::kOsc2F1F2, 0.5f},       {Index::kNoiseEnabled, 1.0f},       {Index::kNoiseF1F2, 0.3f},
        {Index::kFilter1Mode, 9.0f},    {Index::kFilter1Resonance, 40.0f},  {Index::kFilter2Enabled, 1.0f},
        {Index::kFilter2Mode, 10.0f},   {Index::kFilter2Resonance, 70.0f},  {Index::kAmp2Enabled, 1.0f},
        {Index::kAmp2Pan, 30.0f},       {Index::kAmp1Pan, -30.0f},          {Index::kLFO1Enabled, 1.0f},
        {Index::kLFO1RateFree, 5.0f},   {Index::kOsc1PulseWidthLFO1, 0.3f}, {Index::kLFO2Enabled, 1.0f},
        {Index::kLFO2Waveform, 2.0f},   {Index::kFilter2FreqModLFO2, 1.0f}, {Index::kVibratoEnabled, 1.0f},
        {Index::kVibratoAmount, 30.0f},
    };
    for (const auto& [index, value] : settings)
        engine.setParameterValue (index, value);
    engine.setModWheel (0, 64);
}

// Every parameter at a random position, except that the master volume stays at its default and
// oscillator 1 and amplifier 1 stay on, so the patch is heard.
void randomPatch (Analog& engine, std::mt19937& rng)
{
    for (int index = 0; index < Analog::kNumParameters; ++index)
    {
        const float u = unit (rng);
        if (index != Index::kMasterVolume)
            engine.setParameter (index, u);
    }
    engine.setParameterValue (Index::kOsc1Enabled, 1.0f);
    engine.setParameterValue (Index::kAmp1Enabled, 1.0f);
    engine.setParameterValue (Index::kVoices, 32.0f);
}

// A chord struck on the first block and released on block releaseBlock.
Performance chord (int numKeys, int lowestKey, int releaseBlock)
{
    return [=] (Analog& engine, int block, std::mt19937&)
    {
        for (int k = 0; k < numKeys; ++k)
        {
            const auto key = static_cast<std::uint8_t> (lowestKey + 3 * k);
            if (block == 0)
                engine.noteOn (1, key, static_cast<std::uint8_t> (60 + k));
            else if (block == releaseBlock)
                engine.noteOff (1, key);
        }
    };
}

// Keys going down and up at random, with random knobs, wheels and pitch bend moved between
// blocks: parameters change while notes sound, voices are stolen and released.
Performance busyPlayer (int everyBlocks)
{
    return [=] (Analog& engine, int block, std::mt19937& rng)
    {
        if (block % everyBlocks != 0)
            return;
        const auto key = static_cast<std::uint8_t> (30 + rng() % 60);
        if (rng() % 3 != 0)
            engine.noteOn (1, key, static_cast<std::uint8_t> (1 + rng() % 127));
        else
            engine.noteOff (1, key);

        const int knob = static_cast<int> (rng() % Analog::kNumParameters);
        const float position = unit (rng);
        if (knob != Index::kMasterVolume && knob != Index::kOsc1Enabled && knob != Index::kAmp1Enabled)
            engine.setParameter (knob, position);
        engine.setModWheel (0, static_cast<std::uint8_t> (rng() % 128));
        engine.setPitchBend (static_cast<int> (rng() % 1025));
    };
}

// One held key on the default patch while the filter's cutoff, resonance, mode and drive move
// and its section is switched off and on.
Performance filterSweep()
{
    return [] (Analog& engine, int block, std::mt19937&)
    {
        if (block == 0)
        {
            engine.noteOn (1, 48, 100);
            engine.noteOn (1, 55, 90);
        }
        const float t = static_cast<float> (block % 40) / 40.0f;
        engine.setParameter (Index::kFilter1Frequency, t);
        engine.setParameter (Index::kFilter1Resonance, 1.0f - t);
        if (block % 10 == 0)
            engine.setParameterValue (Index::kFilter1Mode, static_cast<float> (1 + (block / 10) % 10));
        if (block % 7 == 0)
            engine.setParameterValue (Index::kFilter1Drive, static_cast<float> (1 + (block / 7) % 7));
        if (block == 25)
            engine.setParameterValue (Index::kFilter1Enabled, 0.0f);
        if (block == 30)
            engine.setParameterValue (Index::kFilter1Enabled, 1.0f);
        if (block == 60)
            engine.noteOff (1, 48);
    };
}

class RenderChecksum : public ::testing::TestWithParam<ChecksumCase>
{
};

TEST_P (RenderChecksum, OutputIsBitIdenticalToTheRecordedRender)
{
    const auto& c = GetParam();
    std::mt19937 rng (c.seed);

    auto engine = std::make_unique<Analog>();
    c.patch (*engine, rng);
    EngineRandom::resetTo();
    engine->prepare (static_cast<float> (c.sampleRate));

    Render render;
    std::vector<float> left (static_cast<std::size_t> (c.blockSize)), right (left.size());
    for (int block = 0; block < c.numBlocks; ++block)
    {
        c.perform (*engine, block, rng);
        engine->render (left.data(), right.data(), c.blockSize, 120.0, 0.0);
        render.add (left.data(), c.blockSize);
        render.add (right.data(), c.blockSize);
    }

    // A hash of silence would guard nothing.
    EXPECT_GT (render.rms(), 1.0e-4);
    EXPECT_EQ (render.hash, c.expectedHash) << std::hex << "recorded 0x" << c.expectedHash << ", rendered 0x"
                                            << render.hash << std::dec << " (rms " << render.rms() << ")";
}

INSTANTIATE_TEST_SUITE_P (
    Engine, RenderChecksum,
    ::testing::Values (ChecksumCase{"DefaultChord44100", 44100.0, 512, 70, 101, noPatch, chord (8, 40, 50),
                                    0x580791bd3f8fe225ULL},
                       ChecksumCase{"DefaultChord48000", 48000.0, 512, 60, 102, noPatch, chord (32, 36, 45),
                                    0x1b3aaf10c3f1b021ULL},
                       ChecksumCase{"DefaultChord96000Odd", 96000.0, 333, 120, 103, noPatch,
                                    chord (5, 50, 80), 0x578501edd1a3ba09ULL},
                       ChecksumCase{"DefaultChord22050", 22050.0, 256, 60, 104, noPatch, chord (4, 60, 40),
                                    0xdebca8e9df0d6505ULL},
                       ChecksumCase{"WorstCase48000", 48000.0, 512, 60, 105, worstCasePatch,
                                    chord (12, 36, 40), 0x28d44659fcbd327bULL},
                       ChecksumCase{"WorstCase96000", 96000.0, 480, 80, 106, worstCasePatch,
                                    chord (3, 45, 50), 0x193c86ead9e83906ULL},
                       ChecksumCase{"FilterSweep44100", 44100.0, 256, 90, 107, noPatch, filterSweep(),
                                    0x96a7aa4f88df0575ULL},
                       ChecksumCase{"FilterSweepWorst48000", 48000.0, 64, 300, 108, worstCasePatch,
                                    filterSweep(), 0x3459fedb997a4ffcULL},
                       ChecksumCase{"RandomPatchA", 48000.0, 512, 40, 109, randomPatch, busyPlayer (2),
                                    0x71bd1de6eb647cecULL},
                       ChecksumCase{"RandomPatchB", 44100.0, 100, 200, 110, randomPatch, busyPlayer (3),
                                    0xe64b35f48ec97f4bULL},
                       ChecksumCase{"RandomPatchC", 88200.0, 1024, 20, 111, randomPatch, busyPlayer (1),
                                    0xdbe41f1186f4be28ULL},
                       ChecksumCase{"RandomPatchD", 96000.0, 37, 600, 112, randomPatch, busyPlayer (20),
                                    0xee15360834700f61ULL},
                       ChecksumCase{"BusyDefault48000", 48000.0, 1, 8000, 113, noPatch, busyPlayer (400),
                                    0x83232ba59ff25625ULL},
                       ChecksumCase{"BusyWorst44100", 44100.0, 128, 120, 114, worstCasePatch, busyPlayer (4),
                                    0x7a210ce7e927a28bULL}),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });
} // namespace
