#pragma once

#include "ui_kit/controls/ResizableImageFrameComp.h"

/** A fader (wheel) of the synth panel (style "imageFader"): a vertical linear slider starting at
    0. No mapping overlay. Message thread; loads its frames on a thread of its own (see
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
