#pragma once

#include "ui_kit/controls/ResizableImageComponent.h"

/** One key of the on-screen keyboard (style "imageMidiKeyComponent"). It draws nothing: its
    scaled bounds are where the keyboard draws the key. Its size comes from the header of the
    first PNG file in the folder `image` / name / "100" (1x) or "200" (2x); nothing is decoded.
    Message thread.
*/
class ResizableImageMidiKeyComp : public ResizableImageComponent
{
public:
    ResizableImageMidiKeyComp (const juce::String& name, const GuiXmlParser* parser,
                               GuiComponentRegistry* registry);

    void paint (juce::Graphics&) override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResizableImageMidiKeyComp)
};
