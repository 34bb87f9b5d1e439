/*
 * Builds a fader as the fader kind of the frame control and starts frame loading once it is fully
 * constructed.
 */
#include "ui_kit/controls/ResizableImageFaderComp.h"

ResizableImageFaderComp::ResizableImageFaderComp (const juce::String& controlName,
                                                  const GuiXmlParser* parserToUse,
                                                  GuiComponentRegistry* registryToUse)
    : ResizableImageFrameComp (controlName, parserToUse, registryToUse, Kind::fader)
{
    // Runs last, so that the decoders made while enabling loading are this kind's; a fader with no
    // folder starts nothing.
    beginShowingFrames();
}

ResizableImageFaderComp::~ResizableImageFaderComp() = default;
