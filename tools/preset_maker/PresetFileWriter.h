#pragma once

#include "tools/preset_maker/FactoryPreset.h"

#include <juce_core/juce_core.h>

/*  Writes factory presets in the program's preset file format.

    The file is what the program itself saves: root "QuorlinAU" with "Info", the parameter
    tree "enginewrapperstate" (host parameter values and the mapping tables, written by the
    program's own mapping models) and "EngineData" with one "CommonData" attribute per engine
    parameter in table order; the framework's default XML text format. Only "Category" differs:
    a factory preset says "Factory".
*/
namespace PresetFileWriter
{
/** Writes `preset` to `folder`/name.Quorlin. Returns an empty string on success, otherwise what
    went wrong (an unknown parameter, a value outside its range, a file that cannot be written). */
juce::String write (const FactoryPreset& preset, const juce::File& folder);
} // namespace PresetFileWriter
