#pragma once

/*  engineRandom: the one random generator of the whole process.

    A 64-bit linear congruential state (seed 0xcafebabedeadbeef) advanced by
    state = state * 0x27bb2ee687b0b0fd + 0xb504f32d; each draw returns the new
    state shifted right by 22 to 29 bits depending on its top three bits.
    Callers use the low 32 bits as an unsigned integer.

    Oscillators and voices draw on the audio thread, the editor's waveform view
    on the message thread: the state is advanced with a lock-free
    compare-exchange, so concurrent draws never tear it (each draw gets a
    distinct step of the sequence). Any thread; never blocks, never allocates.
*/

#include <atomic>
#include <cstdint>

namespace EngineRandom
{
constexpr std::uint64_t kSeed = 0xcafebabedeadbeefULL;
constexpr std::uint64_t kMultiplier = 0x27bb2ee687b0b0fdULL;
constexpr std::uint64_t kIncrement = 0xb504f32dULL;

/** 2^-32: maps a 32-bit draw to [0, 1). */
constexpr float kUnitScale = 2.3283064e-10f;

namespace detail
{
extern std::atomic<std::uint64_t> state;

constexpr std::uint64_t advance (std::uint64_t s) noexcept
{
    return s * kMultiplier + kIncrement;
}

constexpr std::uint64_t output (std::uint64_t s) noexcept
{
    return s >> (29 - (s >> 61));
}
} // namespace detail

/** The next raw value of the process-wide sequence. Any thread. */
inline std::uint64_t next() noexcept
{
    auto current = detail::state.load (std::memory_order_relaxed);
    std::uint64_t advanced;
    do
        advanced = detail::advance (current);
    while (!detail::state.compare_exchange_weak (current, advanced, std::memory_order_relaxed));
    return detail::output (advanced);
}

/** Fills out[0..count) with the low 32 bits of `count` consecutive draws, taken
    in one exchange: the same values as `count` calls of next() when nobody else
    draws meanwhile, at the cost of one atomic operation. Any thread. */
inline void fill (std::uint32_t* out, int count) noexcept
{
    auto current = detail::state.load (std::memory_order_relaxed);
    std::uint64_t s;
    do
    {
        s = current;
        for (int i = 0; i < count; ++i)
        {
            s = detail::advance (s);
            out[i] = static_cast<std::uint32_t> (detail::output (s));
        }
    } while (!detail::state.compare_exchange_weak (current, s, std::memory_order_relaxed));
}

/** Puts the sequence back to `seed`, so a render can start from a known state.
    For tests and golden renders; any thread. */
void resetTo (std::uint64_t seed = kSeed) noexcept;

/** A draw's low 32 bits as a value in [-1, 1): (u * 2^-32 - 0.5) * 2. */
inline float toBipolar (std::uint32_t u) noexcept
{
    return (static_cast<float> (u) * kUnitScale - 0.5f) * 2.0f;
}
} // namespace EngineRandom

/** The process-wide generator: the next raw value (callers use its low 32 bits). Any thread. */
inline std::uint64_t engineRandom() noexcept
{
    return EngineRandom::next();
}
