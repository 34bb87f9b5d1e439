#pragma once

#include <array>

/** The keys the program keeps in its settings file, and the only ones it reads back from it: the
    holder's device and processor state, the window's normal position and whether it was
    maximised (its normal size is the editor's, kept in the processor state). */
namespace SettingsKeys
{
inline constexpr const char* audioSetup = "audioSetup";
inline constexpr const char* shouldMuteInput = "shouldMuteInput";
inline constexpr const char* filterState = "filterState";
inline constexpr const char* windowX = "windowX";
inline constexpr const char* windowY = "windowY";
inline constexpr const char* windowMaximised = "windowMaximised";

inline constexpr std::array<const char*, 6> all{audioSetup, shouldMuteInput, filterState,
                                                windowX,    windowY,         windowMaximised};
} // namespace SettingsKeys
