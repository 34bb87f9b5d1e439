#pragma once

#include "ui_kit/description/GuiXmlParser.h"

#include <juce_graphics/juce_graphics.h>

/** Composes the synth panel at 1x from a resources folder, the way the editor places its
    controls: the background, then every control in name order at its description position with
    the size of its picture (knobs and wheels at a middle frame, buttons off, the section named
    `litSection` on). Used to look at the generated set as a whole. Message thread.
*/
namespace PanelPreview
{
juce::Image compose (const juce::File& resourcesRoot, const GuiXmlParser& description,
                     const juce::String& litSection);
} // namespace PanelPreview
