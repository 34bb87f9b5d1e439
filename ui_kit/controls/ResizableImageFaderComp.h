#pragma once

#include "ui_kit/controls/ResizableImageFrameComp.h"

/** A fader (wheel) of the synth panel (style "imageFader"): a vertical linear slider starting at
    0. No mapping overlay. Message thread; its frames are decoded on the picture workers (see
    ResizableImageFrameComp).
*/
class ResizableImageFaderComp final : public ResizableImageFrameComp
{
public:
    ResizableImageFaderComp (const juce::String& name, const GuiXmlParser* parser,
                             GuiComponentRegistry* registry);
    ~ResizableImageFaderComp() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResizableImageFaderComp)
};
