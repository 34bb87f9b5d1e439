#pragma once

#include "engine/dsp/BlockBatch.h"
#include "engine/dsp/RateConverter.h"

#include <array>

/** Halves the sample rate (88200 to 44100 Hz in the voices) through the
    converter's kind of low-pass, stored for a ratio of -2: flat to 0.4 of the
    input Nyquist frequency, about -30 dB at 0.5 and below -100 dB from 0.6.
    Audio thread; allocation-free.
*/
class Decimator
{
public:
    static constexpr int kSectionCount = 6;
    static constexpr int kMaxSections = RateConverter::kMaxSections;

    /** The stored sections: RateConverter::designSections (-2) rounded once. */
    static const SecondOrderSection kSections[kSectionCount];

    /** Points the decimator at the stored sections (factor -2: keep every second sample). Prepare time. */
    void init() noexcept;

    /** Clears the filter state. */
    void reset() noexcept;

    /** Filters `count` input samples and writes every second one (the 2nd,
        4th, ... of this call): count / 2 samples for an even count. A sample that is not
        finite spoils only the outputs of its own call: a state that is no longer finite at
        the end of a call is cleared. */
    void process (const float* input, float* output, int count) noexcept;

    /** Input samples of one batched call (a voice's 64 samples at 88200 Hz). */
    static constexpr int kBatchInputSize = 64;

    /** One decimator's call in a batch: owner->process (input, output, kBatchInputSize). */
    using Job = BlockJob<Decimator>;

    /** Runs every job: the same results, bit for bit, as job.owner->process (job.input,
        job.output, kBatchInputSize) for each, computed with four decimators to a vector. No
        output may overlap another job's input; each decimator appears once. Audio thread. */
    static void processBatch (const Job* jobs, int numJobs) noexcept;

    /** Room for the two amplifiers of each of 32 voices. */
    using Batch = BlockBatch<Decimator, 64>;

private:
    bool hasStoredSections() const noexcept;
    void forgetNonFiniteState() noexcept;
    static void processFour (const Job* const* jobs, int numJobs) noexcept;

    int factor = -2;
    int sectionCount = kSectionCount;
    const SecondOrderSection* coefficients = kSections;
    std::array<SecondOrderState, kMaxSections> sectionState{};
};
