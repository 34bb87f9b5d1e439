#pragma once

#include "ui_kit/generic/KQSlider.h"
#include "ui_kit/widgets/KQLabel.h"
#include "ui_kit/widgets/KQTextButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

namespace rui_components
{
/** Four columns of three buttons (+, 0, -), each column choosing 1, 0 or -1 for one host
    parameter through a hidden slider bound to it. A button click sets the slider; a slider
    change (from the host) lights the matching button. Message thread. */
class TimePolarityComp : public juce::Component, private juce::Button::Listener, private KQSlider::Listener
{
public:
    static constexpr int kNumColumns = 4;

    /** Each column binds to the parameter of that ID in `state` (which should range -1 to 1) and
        shows its title above the buttons. */
    TimePolarityComp (juce::AudioProcessorValueTreeState& state,
                      const std::array<juce::String, kNumColumns>& parameterIds,
                      const std::array<juce::String, kNumColumns>& titles);
    ~TimePolarityComp() override;

    KQSlider& getSlider (int column) { return columns[(size_t)column].slider; }
    KQTextButton& getButton (int column, int index)
    {
        return *columns[(size_t)column].buttons[(size_t)index];
    }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    struct Column
    {
        KQLabel label;
        std::array<std::unique_ptr<KQTextButton>, 3> buttons;
        KQSlider slider;
        std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    };

    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (KQSlider*) override;

    std::array<Column, kNumColumns> columns;
};
} // namespace rui_components
