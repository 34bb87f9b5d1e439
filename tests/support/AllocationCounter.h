#pragma once

// Counts the heap allocations a thread makes while it asks for them to be counted, so a test can
// prove that an audio path never waits on the heap. It replaces the global operator new and
// delete of the whole test binary: include it in exactly one source file of a binary.

#include <atomic>
#include <cstdlib>
#include <new>
#include <utility>

namespace quorlin::test
{
namespace allocation_counting
{
inline thread_local bool counting = false;
inline std::atomic<int> counted{0};

inline void* allocate (std::size_t size)
{
    if (counting)
        counted.fetch_add (1);
    if (void* memory = std::malloc (size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}
} // namespace allocation_counting

/** The allocations the calling thread makes while `work` runs (other threads are not counted). */
template <typename Work> int countAllocationsDuring (Work&& work)
{
    using namespace allocation_counting;
    const int before = counted.load();
    counting = true;
    std::forward<Work> (work)();
    counting = false;
    return counted.load() - before;
}
} // namespace quorlin::test

void* operator new (std::size_t size)
{
    return quorlin::test::allocation_counting::allocate (size);
}
void* operator new[] (std::size_t size)
{
    return quorlin::test::allocation_counting::allocate (size);
}
void operator delete (void* memory) noexcept
{
    std::free (memory);
}
void operator delete[] (void* memory) noexcept
{
    std::free (memory);
}
void operator delete (void* memory, std::size_t) noexcept
{
    std::free (memory);
}
void operator delete[] (void* memory, std::size_t) noexcept
{
    std::free (memory);
}
