#pragma once

#include <array>

/** The keys the program keeps in its settings file, and the only ones it reads back from it: the
    holder's device and processor state, the window's position. */
namespace SettingsKeys
{
inline constexpr const char* audioSetup = "audioSetup";
inline constexpr const char* shouldMuteInput = "shouldMuteInput";
inline constexpr const char* filterState = "filterState";
inline constexpr const char* windowX = "windowX";
inline constexpr const char* windowY = "windowY";

inline constexpr std::array<const char*, 5> all{audioSetup, shouldMuteInput, filterState, windowX, windowY};
} // namespace SettingsKeys
