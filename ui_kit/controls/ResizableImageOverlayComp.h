#pragma once

#include "ui_kit/controls/ResizableImageComponent.h"

/** A translucent mark laid over a control in the editor's MIDI-learn and macro views: a circle
    over a knob, a rectangle over anything else, in the mapping colour, with a glow while its
    mode is above 1 (the target is mapped or highlighted). It takes no mouse clicks, so clicks
    reach the control below.

    The editor names it after the target's parameter plus "_Overlay", sets its target, and calls
    setScaledBounds after every layout so it follows the target. It must not outlive its target
    while it has one. Message thread.
*/
class ResizableImageOverlayComp : public ResizableImageComponent, public juce::Slider::Listener
{
public:
    ResizableImageOverlayComp (const juce::String& name, const GuiXmlParser* parser,
                               GuiComponentRegistry* registry);
    ~ResizableImageOverlayComp() override;

    void setTarget (ResizableImageComponent* targetToMark) noexcept { target = targetToMark; }
    ResizableImageComponent* getTarget() const noexcept { return target; }

    /** Stores the mode (truncated); a mode above 1 adds the glow, any other removes it;
        repaints when the glow changed. The editor uses 1 (plain) and 4 (mapped). */
    void setHighlightMode (double mode) override;
    int getHighlightMode() const noexcept { return mode; }
    bool isGlowing() const noexcept { return getComponentEffect() != nullptr; }
    bool isRectangleShape() const noexcept { return rectangleShape; }

    /** Over a target: a square 1.2 times the larger side of a knob, moved up and left by a
        tenth of that side, or the target's bounds grown by a thousandth of its size for any
        other kind; the arguments are then ignored. Without a target the given rectangle. */
    void setScaledBounds (float x, float y, float width, float height) override;
    void resized() override {}
    void paint (juce::Graphics& g) override;
    void sliderValueChanged (juce::Slider*) override {}

private:
    ResizableImageComponent* target = nullptr;
    std::unique_ptr<juce::GlowEffect> glow;
    bool rectangleShape = true;
    int mode = 1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResizableImageOverlayComp)
};
