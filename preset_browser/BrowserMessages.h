#pragma once

#include <juce_core/juce_core.h>

/** Texts the preset browser's panels share in their alert panels. */
namespace BrowserMessages
{
/** Said when a chosen preset's file is gone (deleted behind the program's back). */
inline const juce::String presetGone{"The preset file is gone.\n It has been removed from the list."};
} // namespace BrowserMessages
