/*
 * Builds a knob as a frame control of the knob kind, then starts showing its frames as soon as it
 * is constructed.
 */
#include "ui_kit/controls/ResizableImageKnobComp.h"

ResizableImageKnobComp::ResizableImageKnobComp (const juce::String& controlName,
                                                const GuiXmlParser* parserToUse,
                                                GuiComponentRegistry* registryToUse)
    : ResizableImageFrameComp (controlName, parserToUse, registryToUse, Kind::knob)
{
    beginShowingFrames();
}

ResizableImageKnobComp::~ResizableImageKnobComp() = default;
