/*
 * Builds four columns, each with a title label, three radio buttons and a hidden bar slider
 * attached to one parameter, so the slider carries the value between the host and the buttons. A
 * click reads which button of its column is on and sets that column's slider synchronously. A
 * slider change, whether from the host or from that click, switches on the matching button without
 * notification.
 */
#include "ui_kit/generic/TimePolarityComp.h"

#include "ui_kit/lookandfeel/Palette.h"

#include <algorithm>

namespace rui_components
{
namespace
{
const char* const kPolarityTexts[] = {"+", "0", "-"};
// Adding the column index gives four distinct group IDs, so a click turns off only the other
// buttons in its own column.
constexpr int kFirstRadioGroup = 0x7e01; // one radio group per column
} // namespace

TimePolarityComp::TimePolarityComp (juce::AudioProcessorValueTreeState& state,
                                    const std::array<juce::String, kNumColumns>& parameterIds,
                                    const std::array<juce::String, kNumColumns>& titles)
{
    for (int c = 0; c < kNumColumns; ++c)
    {
        auto& column = columns[(size_t)c];
        column.label.setText (titles[(size_t)c], juce::dontSendNotification);
        column.label.setJustificationType (juce::Justification::centred);
        addAndMakeVisible (column.label);

        for (int b = 0; b < 3; ++b)
        {
            auto& button = column.buttons[(size_t)b];
            button = std::make_unique<KQTextButton> (kPolarityTexts[b]);
            button->setRadioGroupId (kFirstRadioGroup + c, juce::dontSendNotification);
            button->addListener (this);
            addAndMakeVisible (*button);
        }

        column.slider.setSliderStyle (juce::Slider::LinearBar);
        column.slider.addListener (static_cast<KQSlider::Listener*> (this));
        // Added hidden: the slider only holds the attached parameter's value for the buttons.
        addChildComponent (column.slider);
        column.attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
            state, parameterIds[(size_t)c], column.slider);
        // Called once by hand so the button for the parameter's current value is lit from the
        // start.
        sliderValueChanged (&column.slider);
    }
}

TimePolarityComp::~TimePolarityComp()
{
    for (auto& column : columns)
    {
        column.attachment.reset();
        column.slider.removeListener (static_cast<KQSlider::Listener*> (this));
        for (auto& button : column.buttons)
            button->removeListener (this);
    }
}

void TimePolarityComp::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (Palette::timePolarityBackground));
}

void TimePolarityComp::resized()
{
    int a = 0;
    for (int c = 0; c < kNumColumns; ++c)
    {
        auto& column = columns[(size_t)c];
        // Buttons are 14 pixels square and sit 15 apart at y 20, 35 and 50, below the 18-high
        // label.
        column.label.setBounds (a - 2, 0, 18, 18);
        for (int b = 0; b < 3; ++b)
            column.buttons[(size_t)b]->setBounds (a, 20 + 15 * b, 14, 14);

        // The label starts 2 pixels left of its buttons: the columns stand at 0, 18, 36 and 54.
        a = column.label.getRight() + 2;
    }
}

void TimePolarityComp::buttonClicked (juce::Button* clicked)
{
    for (auto& column : columns)
    {
        if (std::none_of (column.buttons.begin(), column.buttons.end(),
                          [clicked] (auto& b) { return b.get() == clicked; }))
            continue;

        // Radio grouping leaves at most one button on: the first gives 1, the last -1, and the
        // middle one or none gives 0.
        const double value = column.buttons[0]->getToggleState()   ? 1.0
                             : column.buttons[2]->getToggleState() ? -1.0
                                                                   : 0.0;
        // Synchronous notification lets the attachment pass the value to the parameter and calls
        // sliderValueChanged at once, which lights the same button again.
        column.slider.setValue (value, juce::sendNotificationSync);
        return;
    }
}

void TimePolarityComp::sliderValueChanged (KQSlider* changed)
{
    for (auto& column : columns)
    {
        if (&column.slider != changed)
            continue;

        const int v = (int)column.slider.getValue();
        // The value is truncated to int: 1 selects "+", 0 selects "0", and any other value selects
        // "-", so -0.6 becomes 0 and shows "0".
        const int index = v == 1 ? 0 : v != 0 ? 2 : 1;
        // Radio grouping turns off the column's other buttons, and dontSendNotification keeps this
        // from counting as a click.
        column.buttons[(size_t)index]->setToggleState (true, juce::dontSendNotification);
        return;
    }
}
} // namespace rui_components
