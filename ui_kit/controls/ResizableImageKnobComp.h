#pragma once

#include "ui_kit/controls/ResizableImageFrameComp.h"

/** A knob of the synth panel (style "imageSlider"): a rotary slider whose drag style follows the
    record's `mouseDragType` (vertical drag by default), 100 pixels of drag for the whole range.
    It asks the editor for a mapping overlay. Message thread; its frames are decoded on the
    picture workers (see ResizableImageFrameComp).
*/
class ResizableImageKnobComp final : public ResizableImageFrameComp
{
public:
    ResizableImageKnobComp (const juce::String& name, const GuiXmlParser* parser,
                            GuiComponentRegistry* registry);
    ~ResizableImageKnobComp() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResizableImageKnobComp)
};
