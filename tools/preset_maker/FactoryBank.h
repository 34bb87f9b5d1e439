#pragma once

#include "tools/preset_maker/FactoryPreset.h"

#include <vector>

namespace FactoryBank
{
/** The factory preset the processor loads when it starts. */
inline constexpr const char* kStartupPresetName = "Quorlin Classic";

/** Every factory preset, the start-up preset first. */
std::vector<FactoryPreset> create();
} // namespace FactoryBank
