#pragma once

#include "ui_kit/controls/ResizableImageComponent.h"

/** A fixed picture of the synth panel (style "imageBgComponent") with separate 1x (`image`) and
    2x (`image2xPath`) files. It draws nothing: its scaled bounds, the size at the current scale
    of the picture of the resolution in use, tell the owner where to place what belongs there
    (the keyboard, the display pages). The sizes are read from the files' headers, so nothing
    is decoded. Both files must exist, or the control has no size. Message thread.
*/
class ResizableImageBackgroundComp : public ResizableImageComponent
{
public:
    ResizableImageBackgroundComp (const juce::String& name, const GuiXmlParser* parser,
                                  GuiComponentRegistry* registry);

    void paint (juce::Graphics&) override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResizableImageBackgroundComp)
};
