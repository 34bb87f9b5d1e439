#pragma once

/*  Block calls of many DSP objects collected and run together.

    A voice's filters and decimators each process one block per sub-block; the engine
    queues those of all its voices and hands them over at once, so that the object's
    processBatch() can run independent instances side by side in vector lanes.

    Audio thread; fixed capacity, nothing allocates.
*/

#include <array>

/** One queued call: owner->process (input, output) on one block. */
template <class Owner> struct BlockJob
{
    Owner* owner;
    const float* input;
    float* output;
};

/** Up to `capacity` calls, run by Owner::processBatch (const BlockJob<Owner>*, int). */
template <class Owner, int capacity> class BlockBatch
{
public:
    static constexpr int kCapacity = capacity;

    /** Queues owner's call; see Owner::processBatch for what may alias. */
    void add (Owner& owner, const float* input, float* output) noexcept
    {
        // The owners size the capacity for a full engine; the bound only keeps memory safe.
        if (count < capacity)
            jobs[static_cast<std::size_t> (count++)] = {&owner, input, output};
    }

    /** Runs and forgets every queued call. */
    void run() noexcept
    {
        Owner::processBatch (jobs.data(), count);
        count = 0;
    }

private:
    std::array<BlockJob<Owner>, capacity> jobs{};
    int count = 0;
};
