#pragma once

#include <cstdint>

/*  Giving memory the pictures held back to the system.

    The C library (glibc) keeps freed memory for later allocations, and once a large block it
    had mapped on its own is freed it raises the size from which it maps blocks on their own, so
    that later pictures come from its heaps too. Freed pictures (megabytes each: a panel picture,
    the knobs' strips, the pictures read and let go while preparing them) then stay resident in
    the host's process after an editor or a plug-in instance has gone. Asking it to trim returns
    the free pages of every heap to the system.

    Threads: any.
*/
namespace FreedMemory
{
/** Pixel bytes released at once from which the memory is given back. */
constexpr std::int64_t kLargeReleaseBytes = 1 << 20;

/** Gives the free memory of the C library's heaps back to the system now. Costs a walk over
    the heaps' free blocks: for moments when a host waits for nothing (a processor going). */
void giveBack();

/** Gives it back in a turn of the message loop of its own, soon; several calls before that
    turn make one. Without a message loop (a plug-in's last instance going, as the framework
    shuts down), at once. */
void giveBackSoon();
} // namespace FreedMemory
