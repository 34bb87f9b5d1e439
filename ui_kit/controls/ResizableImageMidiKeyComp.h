#pragma once

#include "ui_kit/controls/ResizableImageComponent.h"

/** One key of the on-screen keyboard (style "imageMidiKeyComponent"). It draws nothing: its
    scaled bounds are where the keyboard draws the key. Its size comes from the first PNG file
    in the folder `image` / name / "100" (1x) or "200" (2x). Message thread.
*/
class ResizableImageMidiKeyComp : public ResizableImageComponent
{
public:
    ResizableImageMidiKeyComp (const juce::String& name, const GuiXmlParser* parser,
                               GuiComponentRegistry* registry);

    /** Scale, then the picture of the resolution in use becomes the current one. */
    void resized() override;
    void paint (juce::Graphics&) override {}

private:
    juce::Image image1x;
    juce::Image image2x;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResizableImageMidiKeyComp)
};
