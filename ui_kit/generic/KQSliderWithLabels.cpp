/*
 * Lays out a vertical bar slider between a title label and a value label, and rewrites the value
 * label on every change heard through the KQSlider listener list.
 */
#include "ui_kit/generic/KQSliderWithLabels.h"

namespace rui_components
{
KQSliderWithLabels::KQSliderWithLabels (const juce::String& title, const juce::String& valuePrefix,
                                        const juce::String& valueSuffix, int heightOfTitle)
    : titleLabel ("title", title), valueLabel ("value", {}), titleHeight (heightOfTitle),
      prefix (valuePrefix), suffix (valueSuffix)
{
    slider.setSliderStyle (juce::Slider::LinearBarVertical);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    titleLabel.setJustificationType (juce::Justification::centred);
    valueLabel.setJustificationType (juce::Justification::centred);
    // The cast selects the KQSlider::addListener overload rather than the framework one.
    slider.addListener (static_cast<KQSlider::Listener*> (this));

    addAndMakeVisible (titleLabel);
    addAndMakeVisible (slider);
    addAndMakeVisible (valueLabel);
    // Called once by hand so the value label shows the starting value before any change happens.
    sliderValueChanged (&slider);
}

KQSliderWithLabels::~KQSliderWithLabels()
{
    slider.removeListener (static_cast<KQSlider::Listener*> (this));
}

void KQSliderWithLabels::resized()
{
    titleLabel.setBounds (0, 0, getWidth(), titleHeight);
    const int sliderWidth = juce::jmin (getWidth(), 50);
    // The slider is at most 50 wide and centred; e.g. an 80 by 200 component with title height 18
    // gives slider bounds (15, 20, 50, 165).
    slider.setBounds ((getWidth() - sliderWidth) / 2, titleLabel.getBottom() + 2, sliderWidth,
                      getHeight() - titleHeight - 17);
    valueLabel.setBounds (0, getHeight() - 17, getWidth(), 15);
}

void KQSliderWithLabels::sliderValueChanged (KQSlider*)
{
    // Truncates toward zero: a value of 12.9 with prefix "+" and suffix " ms" shows "+12 ms".
    valueLabel.setText (prefix + juce::String ((int)slider.getValue()) + suffix, juce::dontSendNotification);
}
} // namespace rui_components
