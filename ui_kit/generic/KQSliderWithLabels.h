#pragma once

#include "ui_kit/generic/KQSlider.h"
#include "ui_kit/widgets/KQLabel.h"

namespace rui_components
{
/** A slider with a title above and its value, as prefix + integer + suffix, below.
    Message thread. */
class KQSliderWithLabels : public juce::Component, private KQSlider::Listener
{
public:
    KQSliderWithLabels (const juce::String& title, const juce::String& valuePrefix = {},
                        const juce::String& valueSuffix = {}, int titleHeight = 18);
    ~KQSliderWithLabels() override;

    KQSlider& getSlider() noexcept { return slider; }
    KQLabel& getValueLabel() noexcept { return valueLabel; }

    void resized() override;

private:
    void sliderValueChanged (KQSlider*) override;

    KQSlider slider;
    KQLabel titleLabel;
    KQLabel valueLabel;
    int titleHeight;
    juce::String prefix, suffix;
};
} // namespace rui_components
