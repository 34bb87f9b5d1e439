#pragma once

#include <juce_core/juce_core.h>

namespace GuiDescription
{
/** The compiled-in GUI description: UTF-8 XML, one `uiControl` element per control of the
    synth panel. Static storage; any thread. */
const char* getText() noexcept;
} // namespace GuiDescription
