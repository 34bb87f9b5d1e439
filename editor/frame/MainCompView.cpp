/*
 * Places the synth panel in a viewport with vertical scrolling only. The setters just store
 * values, which take effect at the next resized(): the panel gets the stored content size, and the
 * viewport gets the view's size scaled by the factors.
 */
#include "editor/frame/MainCompView.h"

#include <cmath>

MainCompView::MainCompView (juce::Component& mainComponentToShow,
                            KQPluginCore::AudioProcessorBase& processorToUse)
    : processor (&processorToUse), mainComponent (&mainComponentToShow)
{
    addAndMakeVisible (*mainComponent);
    addAndMakeVisible (viewport);
    // false: the viewport does not delete the panel, which the editor owns.
    viewport.setViewedComponent (mainComponent, false);
    viewport.setScrollBarsShown (true, false);
    viewport.setLookAndFeel (&scrollBarLookAndFeel);
}

MainCompView::~MainCompView()
{
    // The scroll bars must not outlive their look-and-feel, nor the viewport keep the panel.
    viewport.setLookAndFeel (nullptr);
    viewport.setViewedComponent (nullptr, false);
}

void MainCompView::setContentSize (float width, float height) noexcept
{
    mainComponentWidth = width;
    mainComponentHeight = height;
}

void MainCompView::setFactors (float newWidthFactor, float newHeightFactor) noexcept
{
    widthFactor = newWidthFactor;
    heightFactor = newHeightFactor;
}

void MainCompView::resized()
{
    // The float sizes are truncated, so 1234.7 wide gives 1234.
    mainComponent->setSize ((int)mainComponentWidth, (int)mainComponentHeight);
    // Rounded to the nearest pixel: with factors 1 and 0.8, a 1000 x 600 view gives a 1000 x 480
    // viewport.
    viewport.setBounds (0, 0, (int)std::lround (widthFactor * (float)getWidth()),
                        (int)std::lround (heightFactor * (float)getHeight()));
}
