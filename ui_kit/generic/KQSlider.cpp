/*
 * Installs its own look-and-feel member for the slider's lifetime and passes value changes to a
 * listener list of its own.
 */
#include "ui_kit/generic/KQSlider.h"

namespace rui_components
{
KQSlider::KQSlider (const juce::String& name) : juce::Slider (name)
{
    setLookAndFeel (&lookAndFeel);
}

KQSlider::~KQSlider()
{
    // Detaches the member look-and-feel before that member is destroyed along with the slider.
    setLookAndFeel (nullptr);
}

void KQSlider::addListener (Listener* listener)
{
    kqListeners.add (listener);
}

void KQSlider::removeListener (Listener* listener)
{
    kqListeners.remove (listener);
}

void KQSlider::valueChanged()
{
    juce::Component::BailOutChecker checker (this);
    kqListeners.callChecked (checker, [this] (Listener& l) { l.sliderValueChanged (this); });
}
} // namespace rui_components
