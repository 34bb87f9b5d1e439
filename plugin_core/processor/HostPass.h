#pragma once

#include <cstdint>

/** How long before a state call the framework's host must have had what the plug-in told it (a
    value, a program) for the pass it makes before that call to have taken it, on a machine not
    held up: the host's own work between its pass and the call (for a restore, reading the whole
    state). Told later, it is taken as still on its way after the call. */
namespace HostPass
{
constexpr std::uint32_t kBeforeRestoreMs = 10;
constexpr std::uint32_t kBeforeSaveMs = 5;
} // namespace HostPass
