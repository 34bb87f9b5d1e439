#pragma once

#include "ui_kit/lookandfeel/KQScrollBar.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace KQPluginCore
{
class AudioProcessorBase;
}

/** The scrolling holder in which the editor shows the synth panel.

    The synth panel keeps the size the editor gives it (setContentSize); the viewport takes the
    view's size times the two factors, so with a height factor below 1 the panel scrolls
    vertically under a mapping panel. Never a horizontal scroll bar. The view neither owns the
    panel nor draws anything of its own. Message thread. */
class MainCompView : public juce::Component
{
public:
    MainCompView (juce::Component& mainComponent, KQPluginCore::AudioProcessorBase& processor);
    ~MainCompView() override;

    /** The synth panel's size, applied at the next resized(). */
    void setContentSize (float width, float height) noexcept;

    /** Parts of the view's width and height that the viewport takes (both 1 at first). */
    void setFactors (float widthFactor, float heightFactor) noexcept;

    void resized() override;

    juce::Viewport& getViewport() noexcept { return viewport; }

private:
    KQPluginCore::AudioProcessorBase* processor;
    juce::Viewport viewport;
    juce::Component* mainComponent;
    KQScrollBar scrollBarLookAndFeel;
    float mainComponentWidth = 0.0f;
    float mainComponentHeight = 0.0f;
    float widthFactor = 1.0f;
    float heightFactor = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainCompView)
};
