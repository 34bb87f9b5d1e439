#pragma once

// Counts the heap allocations a thread makes while it asks for them to be counted, so a test can
// prove that an audio path never waits on the heap. It replaces the global operator new and
// delete of the whole test binary: include it in exactly one source file of a binary.

#include <cstdlib>
#include <new>
#include <utility>

namespace quorlin::test
{
namespace allocation_counting
{
// Per thread, so that no thread ever touches another's bookkeeping: allocation functions run on
// every thread of the process, the device's and the framework's included.
inline thread_local bool counting = false;
inline thread_local int counted = 0;

inline void count() noexcept
{
    if (counting)
        ++counted;
}

/** Memory from malloc (or aligned_alloc), so that every release function frees it with free. */
inline void* allocateOrNull (std::size_t size) noexcept
{
    count();
    return std::malloc (size == 0 ? 1 : size);
}

inline void* allocateOrNull (std::size_t size, std::align_val_t alignment) noexcept
{
    count();
    // aligned_alloc wants a size that is a multiple of the alignment.
    const auto align = static_cast<std::size_t> (alignment);
    const auto rounded = ((size == 0 ? 1 : size) + align - 1) / align * align;
    return std::aligned_alloc (align, rounded);
}

inline void* allocate (std::size_t size)
{
    if (void* memory = allocateOrNull (size))
        return memory;
    throw std::bad_alloc();
}

inline void* allocate (std::size_t size, std::align_val_t alignment)
{
    if (void* memory = allocateOrNull (size, alignment))
        return memory;
    throw std::bad_alloc();
}
} // namespace allocation_counting

/** The allocations the calling thread makes while `work` runs (other threads are not counted). */
template <typename Work> int countAllocationsDuring (Work&& work)
{
    using namespace allocation_counting;
    const int before = counted;
    counting = true;
    std::forward<Work> (work)();
    counting = false;
    return counted - before;
}
} // namespace quorlin::test

// Every form of the allocation and release functions is replaced, or memory of one family would
// reach the other: a nothrow or aligned new left to the runtime and freed here (or the other way
// round) is a mismatch the address sanitizer stops at, and undefined behaviour without it.

void* operator new (std::size_t size)
{
    return quorlin::test::allocation_counting::allocate (size);
}
void* operator new[] (std::size_t size)
{
    return quorlin::test::allocation_counting::allocate (size);
}
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    return quorlin::test::allocation_counting::allocateOrNull (size);
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    return quorlin::test::allocation_counting::allocateOrNull (size);
}
void* operator new (std::size_t size, std::align_val_t alignment)
{
    return quorlin::test::allocation_counting::allocate (size, alignment);
}
void* operator new[] (std::size_t size, std::align_val_t alignment)
{
    return quorlin::test::allocation_counting::allocate (size, alignment);
}
void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return quorlin::test::allocation_counting::allocateOrNull (size, alignment);
}
void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return quorlin::test::allocation_counting::allocateOrNull (size, alignment);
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
void operator delete (void* memory, const std::nothrow_t&) noexcept
{
    std::free (memory);
}
void operator delete[] (void* memory, const std::nothrow_t&) noexcept
{
    std::free (memory);
}
void operator delete (void* memory, std::align_val_t) noexcept
{
    std::free (memory);
}
void operator delete[] (void* memory, std::align_val_t) noexcept
{
    std::free (memory);
}
void operator delete (void* memory, std::size_t, std::align_val_t) noexcept
{
    std::free (memory);
}
void operator delete[] (void* memory, std::size_t, std::align_val_t) noexcept
{
    std::free (memory);
}
void operator delete (void* memory, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free (memory);
}
void operator delete[] (void* memory, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free (memory);
}
