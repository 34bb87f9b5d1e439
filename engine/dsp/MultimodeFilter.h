#pragma once

/*  MultimodeFilter: a four-stage ladder whose output is a weighted mix of its
    input and its four one-pole stages.

        input -> (- feedback) -> [input saturator] -> stage 1 -> stage 2 -> stage 3 -> stage 4
                    ^                                                                   |
                    +------------------ resonance x y4 [feedback saturator] <-----------+

    The five mix weights pick one of 17 responses (low-, high- and band-pass,
    notches and mixtures) without changing the structure, so a mode change
    glides instead of clicking. Each stage is a one-pole low-pass with its zero
    at z = -0.265 and unity gain at DC; resonance is negative feedback from the
    fourth stage (about 4 is the edge of self-oscillation).

    Cutoff, resonance and the mix weights are smoothed per sample with a 50 ms
    time constant, so the owner may change them once per block. Setters only
    store targets; the next process() call glides to them (or jumps, after
    reset()).

    Settings are taken in real units; a non-finite setting is ignored (the
    previous one stays), a non-finite input sample is treated as silence, and a
    state that overflowed is cleared at the end of the call, so nothing can
    leave the filter stuck on NaN until its next reset.

        The ladder is a feedback loop, so one filter's samples cannot run in
    parallel; independent filters can. processBatch() runs many (the filters of
    all sounding voices) four to an SSE2 vector, up to three vectors at a time,
    with exactly the scalar kernel's operations in every lane: the same results,
    bit for bit, as calling process() on each.

    Threads: prepare() wherever the owner prepares (no allocation anywhere);
    everything else on the audio thread.
*/

#include "engine/dsp/BlockBatch.h"

#include <array>
#include <cstdint>

class MultimodeFilter
{
public:
    /** Samples per process() call: 32-sample engine blocks at twice the engine rate. */
    static constexpr int kBlockSize = 64;
    /** Number of responses setMode() accepts (1..kNumModes). */
    static constexpr int kNumModes = 17;
    /** Shape value that selects the cubic soft clipper; any other value clips hard to [-1, 1]. */
    static constexpr int kSoftClipShape = 2;

    /** Mix weights of input, stage 1, stage 2, stage 3, stage 4 for the responses 1..17. */
    static constexpr std::array<std::array<float, 5>, kNumModes> kMixTable{{
        {0, 1, 0, 0, 0},     // 1  low-pass 6 dB/oct
        {0, 0, 1, 0, 0},     // 2  low-pass 12 dB/oct
        {0, 0, 0, 1, 0},     // 3  low-pass 18 dB/oct
        {0, 0, 0, 0, 1},     // 4  low-pass 24 dB/oct
        {1, -1, 0, 0, 0},    // 5  high-pass 6 dB/oct
        {1, -2, 1, 0, 0},    // 6  high-pass 12 dB/oct
        {1, -3, 3, -1, 0},   // 7  high-pass 18 dB/oct
        {1, -4, 6, -4, 1},   // 8  high-pass 24 dB/oct
        {0, 2, -2, 0, 0},    // 9  band-pass 6 + 6 dB/oct
        {0, 0, 6, -12, 6},   // 10 band-pass 12 + 12 dB/oct
        {1, -2, 2, 0, 0},    // 11 notch (two stages)
        {1, -4, 8, -8, 4},   // 12 notch (four stages)
        {1, -6, 12, -8, 0},  // 13 three-stage mixture
        {0, 3, -6, 3, 0},    // 14 band-pass 6 + 12 dB/oct
        {0, 4, -12, 12, -4}, // 15 band-pass 6 + 18 dB/oct
        {0, 1, -2, 2, 0},    // 16 low-pass 6 dB/oct with a two-stage notch
        {0, 1, -6, 12, -8},  // 17 four-stage mixture
    }};

    /** Starts as a 24 dB low-pass at 1000 Hz, no resonance, soft input clipping at drive 1,
        linear stages and feedback, gain compensation 1, prepared for 88200 Hz. */
    MultimodeFilter() noexcept;

    /** Sets the rate (samples per second) and the coefficients that depend on it.
        Any thread, while the filter is not processing. */
    void prepare (float sampleRate) noexcept;

    /** Clears the stages and makes the next process() start at the targets without gliding.
        Audio thread. */
    void reset() noexcept;

    /** Selects the mix weights of response n (1..17, see kMixTable); other values leave
        the mix unchanged. Audio thread. */
    void setMode (int n) noexcept;

    /** Target cutoff in Hz; the filter acts on it clamped to [1, 40000]. Audio thread. */
    void setCutoff (float hz) noexcept;
    /** Target feedback amount (0 = none, about 4 = self-oscillation). Audio thread. */
    void setResonance (float amount) noexcept;

    /** Gain into the input saturator; 0 bypasses it. Audio thread. */
    void setInputDrive (float drive) noexcept;
    /** Offset added before the input saturator (adds even harmonics, never DC at silence). */
    void setInputOffset (float offset) noexcept;
    /** kSoftClipShape for soft clipping, anything else for a hard clip. */
    void setInputShape (int shape) noexcept { inputShape = shape; }

    /** Gain into each stage's saturator; 0 (the default) keeps the stages linear. Audio thread. */
    void setStageDrive (float drive) noexcept;
    void setStageOffset (float offset) noexcept;
    void setStageShape (int shape) noexcept { stageShape = shape; }

    /** Gain into the feedback saturator; 0 (the default) keeps the feedback linear. Audio thread. */
    void setFeedbackDrive (float drive) noexcept;
    void setFeedbackOffset (float offset) noexcept;
    void setFeedbackShape (int shape) noexcept { feedbackShape = shape; }

    /** c in the output gain (1 + r) / (c^2 r + 1): 1 leaves the level to the feedback
        (as the voices use it), 0 makes up the passband loss of resonance r. Audio thread. */
    void setGainCompensation (float c) noexcept;

    /** Filters kBlockSize samples. input and output may be the same array. Audio thread. */
    void process (const float* input, float* output) noexcept;

    /** Three filters on one input, each into its own output: the same results as three
        process() calls, computed side by side (see processBatch). The outputs must be three
        arrays apart from the input. Audio thread. */
    static void processThree (MultimodeFilter& first, MultimodeFilter& second, MultimodeFilter& third,
                              const float* input, float* firstOutput, float* secondOutput,
                              float* thirdOutput) noexcept;

    /** One filter's call in a batch: what owner->process (input, output) would do. */
    using Job = BlockJob<MultimodeFilter>;

    /** Runs every job: the same results, bit for bit, as job.owner->process (job.input,
        job.output) for each job, computed with four filters to a vector so that many
        independent filters (those of several voices) share the work. An output may be its
        own job's input, but no other job's input; each filter appears once. Audio thread. */
    static void processBatch (const Job* jobs, int numJobs) noexcept;

    /** Room for the three filters of one filter section in each of 32 voices. */
    using Batch = BlockBatch<MultimodeFilter, 96>;

private:
    enum class Saturation
    {
        off,
        soft,
        hard
    };

    struct SaturationKinds
    {
        Saturation input, stage, feedback;
        bool operator!= (const SaturationKinds& o) const noexcept
        {
            return input != o.input || stage != o.stage || feedback != o.feedback;
        }
    };

    template <typename V> struct Lane;

    /** Which of a lane's smoothed values still move in a block (ordered: more moves later). */
    enum class Motion
    {
        none,
        cutoff,
        all
    };

    using Renderer = void (*) (MultimodeFilter* const*, const float*, float* const*) noexcept;

    template <int numFilters, Saturation inputKind, Saturation stageKind, Saturation feedbackKind>
    static void render (MultimodeFilter* const* filters, const float* input, float* const* outputs) noexcept;
    template <typename V, int numGroups, Saturation inputKind, Saturation stageKind, Saturation feedbackKind,
              Motion moving>
    static void runLanes (Lane<V>* lanes, const V* const* inputs, V* const* outputs) noexcept;
    template <int numGroups, Saturation inputKind>
    static void renderVectors (const Job* const* jobs, int numJobs) noexcept;
    template <int numFilters> static Renderer chooseRenderer (SaturationKinds kinds) noexcept;

    static Saturation saturationOf (float drive, int shape) noexcept;
    static SaturationKinds kindsOf (const MultimodeFilter& filter) noexcept;

    void beginBlock() noexcept;
    void endBlock (float* output) noexcept;
    bool stateIsFinite() const noexcept;
    void flushTinyState() noexcept;

    int blockSize = kBlockSize;
    float sampleRate = 0.0f;
    float smoothingCoefficient = 0.0f;
    float frequencyFactor = 0.0f;

    std::array<float, 5> mix = kMixTable[3];
    float cutoff = 1000.0f;
    float resonance = 0.0f;

    float inputDrive = 1.0f;
    float inputOffset = 0.0f;
    int inputShape = kSoftClipShape;
    float stageDrive = 0.0f;
    float stageOffset = 0.0f;
    int stageShape = kSoftClipShape;
    float feedbackDrive = 0.0f;
    float feedbackOffset = 0.0f;
    int feedbackShape = kSoftClipShape;
    float gainCompensation = 1.0f;

    bool snap = true;

    std::array<float, 4> stageOut{};
    std::array<float, 4> stageIn{};
    float lastSaturatedOut = 0.0f;

    float cutoffSmoothed = 1000.0f;
    float resonanceSmoothed = 0.0f;
    std::array<float, 5> mixSmoothed = kMixTable[3];
};
