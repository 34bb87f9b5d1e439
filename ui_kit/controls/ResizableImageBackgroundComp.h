#pragma once

#include "ui_kit/controls/ResizableImageComponent.h"

/** A fixed picture of the synth panel (style "imageBgComponent") with separate 1x (`image`) and
    2x (`image2xPath`) files. It draws nothing: its scaled bounds, the picture's size at the
    current scale, tell the owner where to place what belongs there (the keyboard, the display
    pages). Both files must exist, or neither picture is read. Message thread.
*/
class ResizableImageBackgroundComp : public ResizableImageComponent
{
public:
    ResizableImageBackgroundComp (const juce::String& name, const GuiXmlParser* parser,
                                  GuiComponentRegistry* registry);

    /** Scale, then the picture of the resolution in use becomes the current one. */
    void resized() override;
    void paint (juce::Graphics&) override {}

private:
    juce::Image image1x;
    juce::Image image2x;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResizableImageBackgroundComp)
};
