/*
 * Halves the sample rate. Each input sample runs through a cascade of six fixed second-order
 * sections, and every second output is kept. process handles one instance for any block length.
 * processBatch groups instances that still hold the stored sections into fours and filters them
 * side by side in Float4 lanes through processFour; any other instance goes through process. After
 * either path, an instance whose state holds NaN or infinity is reset.
 */
#include "engine/dsp/Decimator.h"

#include "engine/dsp/Float4.h"

#include <cmath>

const SecondOrderSection Decimator::kSections[kSectionCount] = {
    {0.5864053f, 0.29165623f, 0.35578933f, -0.8202561f},
    {0.4869781f, 0.3054813f, 0.2601622f, -0.5395997f},
    {0.4057216f, 0.36008495f, 0.15785146f, -0.32937965f},
    {0.34050018f, 0.42916474f, 0.061642867f, -0.17180793f},
    {0.29359826f, 0.49058166f, -0.0140924025f, -0.06368581f},
    {0.26878887f, 0.526481f, -0.05605715f, -0.008001532f},
};

void Decimator::init() noexcept
{
    factor = -2;
    sectionCount = kSectionCount;
    coefficients = kSections;
}

void Decimator::reset() noexcept
{
    sectionState.fill ({});
}

void Decimator::process (const float* input, float* output, int count) noexcept
{
    // counter counts down to factor (-2) and then restarts, so outputs at i = 1, 3, 5… are kept.
    // Four inputs give two outputs, and it restarts with each call.
    int counter = 0;
    int written = 0;
    for (int i = 0; i < count; ++i)
    {
        const float y =
            SecondOrderCascade::process (coefficients, sectionState.data(), sectionCount, input[i]);
        if (--counter == factor)
        {
            output[written++] = y;
            counter = 0;
        }
    }
    forgetNonFiniteState();
}

// A recursive filter that took in NaN or infinity would give NaN for ever after; checking the
// state once per call costs far less than checking every sample.
void Decimator::forgetNonFiniteState() noexcept
{
    for (const auto& s : sectionState)
        if (!std::isfinite (s.s1) || !std::isfinite (s.s2))
        {
            reset();
            return;
        }
}

bool Decimator::hasStoredSections() const noexcept
{
    // processFour hardcodes kSections, six sections and a factor of two, so only instances still
    // set up by init can share its lanes.
    return factor == -2 && sectionCount == kSectionCount && coefficients == kSections;
}

void Decimator::processFour (const Job* const* jobs, int numJobs) noexcept
{
    constexpr int kWidth = 4;
    constexpr int n = kBatchInputSize;

    // Lane j is job j; missing lanes filter silence into a scratch block.
    static const float silence[n] = {};
    // Lanes without a job still compute. Their results land in this local scratch block and are
    // dropped.
    float unused[n / 2];
    const float* sources[kWidth];
    float* destinations[kWidth];
    for (int j = 0; j < kWidth; ++j)
    {
        sources[j] = j < numJobs ? jobs[j]->input : silence;
        destinations[j] = j < numJobs ? jobs[j]->output : unused;
    }
    Float4 in[n];
    Float4 out[n / 2];
    interleave (sources, n, in);

    // Empty lanes start from zero state.
    const auto stateOf = [&] (int section, float SecondOrderState::*value)
    {
        float lanes[kWidth]{};
        for (int j = 0; j < numJobs; ++j)
            lanes[j] = jobs[j]->owner->sectionState[static_cast<std::size_t> (section)].*value;
        return Float4::fromLanes (lanes[0], lanes[1], lanes[2], lanes[3]);
    };

    Float4 s1[kSectionCount], s2[kSectionCount];
    for (int k = 0; k < kSectionCount; ++k)
    {
        s1[k] = stateOf (k, &SecondOrderState::s1);
        s2[k] = stateOf (k, &SecondOrderState::s2);
    }

    // SecondOrderCascade::process, lane by lane, keeping every second output as process() does.
    for (int i = 0; i < n; ++i)
    {
        Float4 x = in[i];
        for (int k = 0; k < kSectionCount; ++k)
        {
            const auto& c = kSections[k];
            const Float4 y = Float4 (c.b0) * x + s1[k];
            s1[k] = Float4 (c.b1) * x + Float4 (c.c2) * y + s2[k];
            s2[k] = Float4 (c.b0) * x + Float4 (c.c3) * y;
            x = y;
        }
        // Odd i are kept, as with process's counter, so n inputs give n / 2 outputs per lane.
        if (i % 2 == 1)
            out[i / 2] = x;
    }

    deinterleave (out, n / 2, destinations);
    for (int j = 0; j < numJobs; ++j)
    {
        auto& state = jobs[j]->owner->sectionState;
        for (int k = 0; k < kSectionCount; ++k)
            state[static_cast<std::size_t> (k)] = {s1[k].lane (j), s2[k].lane (j)};
        // Each instance checks only its own state, so a non-finite value in one lane resets only
        // that instance.
        jobs[j]->owner->forgetNonFiniteState();
    }
}

void Decimator::processBatch (const Job* jobs, int numJobs) noexcept
{
    constexpr int kWidth = 4;
    const Job* four[kWidth];
    int count = 0;

    for (int n = 0; n < numJobs; ++n)
    {
        if (!jobs[n].owner->hasStoredSections())
        {
            // This path uses the instance's own sections and factor for one block of
            // kBatchInputSize samples.
            jobs[n].owner->process (jobs[n].input, jobs[n].output, kBatchInputSize);
            continue;
        }
        four[count++] = &jobs[n];
        if (count == kWidth)
        {
            processFour (four, count);
            count = 0;
        }
    }
    // A remainder of one to three instances runs with the unused lanes idle.
    if (count > 0)
        processFour (four, count);
}
