#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

/** One control of the synth panel as the GUI description states it: where it sits in design
    pixels (the 1x panel picture), which pictures it shows, which host parameter it is bound to
    and how it behaves. A plain copyable value.

    The defaults below are those of a record asked for by a name that has no element
    (`style` 0: no control kind). The parser overwrites every field it reads.
*/
struct ComponentData
{
    float x = 0.0f;
    float y = 0.0f;
    /** Lowest frame index of a knob or fader; no attribute sets it. */
    float minValue = 0.0f;
    /** Frame count of a knob or fader, 1 for pictures and keys. */
    float maxValue = 99.0f;
    /** Picture file, or the folder of a knob's, fader's or key's frames. */
    juce::String image;
    /** 2x picture of a background picture. */
    juce::String image2xPath;
    /** Button pictures; "_x_" stands for the resolution folder ("100" or "200"). The keyboard
        keys keep the folder of their pressed pictures in `onImage`. */
    juce::String onImage;
    juce::String onDownImage;
    juce::String offImage;
    juce::String offDownImage;
    /** Host parameter ID; the control's name when the description leaves it empty. */
    juce::String param;
    juce::String name;
    /** Control kind: see GuiXmlParser::Style. */
    std::int32_t style = 0;
    /** Radio group of a button, -1 for none. */
    std::int32_t radioGrpId = -1;
    /** Knob drag behaviour: see GuiXmlParser::DragType. */
    std::int32_t mouseDragType = 1;
    bool allowMouseClicks = true;
};
