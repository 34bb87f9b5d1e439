/*
 * Holds the process-wide generator state, which starts at kSeed, and lets a render restart the
 * sequence from a chosen seed.
 */
#include "engine/dsp/EngineRandom.h"

namespace EngineRandom
{
namespace detail
{
std::atomic<std::uint64_t> state{kSeed};

static_assert (std::atomic<std::uint64_t>::is_always_lock_free,
               "the audio thread draws random numbers and must never take a lock");
} // namespace detail

void resetTo (std::uint64_t seed) noexcept
{
    // A draw in progress then fails its compare-exchange and starts again from this seed.
    detail::state.store (seed, std::memory_order_relaxed);
}
} // namespace EngineRandom
