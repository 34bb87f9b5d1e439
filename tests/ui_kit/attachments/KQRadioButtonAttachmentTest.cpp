/*
 * Tests that KQRadioButtonAttachment ties toggle buttons to a continuous 0..4 selector parameter.
 * SelectorProcessor owns the parameter, the RadioGroup fixture builds four buttons for values 1 to
 * 4 with an attachment each, and HostCounter counts host notifications. Host changes reach the
 * buttons only after pumpMessages runs the dispatch loop, while the constructor shows the current
 * value at once. Other cases check clicks, the optional off value and the callback form with its
 * parameter map and predicate.
 */
#include "ui_kit/attachments/KQRadioButtonAttachment.h"

#include "tests/support/TestParameterProcessor.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace
{
// A processor with one selector: a continuous 0..4 parameter, so halfway values can occur.
class SelectorProcessor : public quorlin::test::TestParameterProcessor
{
public:
    // The layout is built by a static function because the base class needs it before any member
    // exists; the ID looked up here must match the one in makeLayout.
    SelectorProcessor() : TestParameterProcessor (makeLayout())
    {
        selector = state.getParameter ("Osc1 Waveform");
    }

    static juce::AudioProcessorValueTreeState::ParameterLayout makeLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        // The range has no interval, so values such as 2.5 can be held and the attachment must map
        // them to a button.
        layout.add (std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID ("Osc1 Waveform", 1), "Osc1 Waveform",
            juce::NormalisableRange<float> (0.0f, 4.0f), 0.0f));
        return layout;
    }

    // Converts a real value to the normalised one, for example 2.0 on 0..4 becomes 0.5, and
    // notifies listeners, which HostCounter counts.
    void setHostValue (float value) { selector->setValueNotifyingHost (selector->convertTo0to1 (value)); }
    float getSelectorValue() const { return selector->convertFrom0to1 (selector->getValue()); }

    juce::RangedAudioParameter* selector = nullptr;
};

struct HostCounter : juce::AudioProcessorListener
{
    // Begin and end both add to gestures, so one full gesture would count 2.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++changes; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestures; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++gestures; }
    int changes = 0, gestures = 0;
};

void pumpMessages()
{
    // Queued attachment updates are delivered only while the dispatch loop runs, so each check
    // after a change calls this first.
    quorlin::test::runDispatchLoopUntil (30);
}

// Four waveform buttons of values 1 to 4 in one radio group, as the synth panel builds them.
class RadioGroup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 0; i < 4; ++i)
        {
            buttons[(size_t)i] = std::make_unique<juce::ToggleButton> ("wave" + juce::String (i + 1));
            buttons[(size_t)i]->setClickingTogglesState (true);
            // A shared radio group id makes the framework switch the other three off when one
            // turns on.
            buttons[(size_t)i]->setRadioGroupId (1001);
            parent.addAndMakeVisible (*buttons[(size_t)i]);
            // Buttons hold values 1 to 4; nullptr gives no off value, so switching a button off
            // leaves the parameter as it is.
            attachments[(size_t)i] = std::make_unique<KQRadioButtonAttachment> (
                *processor.selector, *buttons[(size_t)i], i + 1, nullptr);
        }
    }

    std::array<bool, 4> states() const
    {
        return {buttons[0]->getToggleState(), buttons[1]->getToggleState(), buttons[2]->getToggleState(),
                buttons[3]->getToggleState()};
    }

    // Declared first, so it is destroyed after the attachments that refer to its selector.
    SelectorProcessor processor;
    juce::Component parent;
    std::array<std::unique_ptr<juce::ToggleButton>, 4> buttons;
    std::array<std::unique_ptr<KQRadioButtonAttachment>, 4> attachments;
};

using On = std::array<bool, 4>;

TEST_F (RadioGroup, ButtonsFollowTheHostAfterTheNextMessageLoopTurn)
{
    processor.setHostValue (3.0f);
    // The host change is applied asynchronously, so nothing has changed yet.
    EXPECT_EQ (states(), (On{false, false, false, false})) << "nothing changes before the loop runs";
    pumpMessages();
    EXPECT_EQ (states(), (On{false, false, true, false}));

    struct Case
    {
        float value;
        On expected;
    };
    // Halfway values round to the even neighbour, 1.2 rounds to 1, and 0 matches no button, so all
    // are off.
    for (const auto& c : {Case{2.5f, {false, true, false, false}}, // halfway goes to the even 2
                          Case{3.5f, {false, false, false, true}}, // and to the even 4
                          Case{1.2f, {true, false, false, false}},
                          Case{0.0f, {false, false, false, false}}}) // no button has 0
    {
        processor.setHostValue (c.value);
        pumpMessages();
        EXPECT_EQ (states(), c.expected) << "value " << c.value;
    }
}

TEST_F (RadioGroup, ClickSetsTheValueOnceWithoutAGestureAndTheGroupFollows)
{
    HostCounter host;
    processor.addListener (&host);

    buttons[1]->triggerClick();
    pumpMessages();

    EXPECT_FLOAT_EQ (processor.getSelectorValue(), 2.0f);
    // 2 on a 0..4 range is 0.5 normalised.
    EXPECT_FLOAT_EQ (processor.selector->getValue(), 0.5f);
    EXPECT_EQ (host.changes, 1);
    // A click sets the value without any begin or end gesture.
    EXPECT_EQ (host.gestures, 0);
    EXPECT_EQ (states(), (On{false, true, false, false}));

    // The button already on: the same value again, and the button stays on.
    buttons[1]->triggerClick();
    pumpMessages();
    // Clicking the button that is already on still sends the value again.
    EXPECT_EQ (host.changes, 2);
    EXPECT_FLOAT_EQ (processor.getSelectorValue(), 2.0f);
    EXPECT_EQ (states(), (On{false, true, false, false}));

    buttons[3]->triggerClick();
    pumpMessages();
    EXPECT_FLOAT_EQ (processor.getSelectorValue(), 4.0f);
    EXPECT_EQ (states(), (On{false, false, false, true}));

    // host is a local and is destroyed before the fixture's processor, so it must be unregistered
    // here.
    processor.removeListener (&host);
}

struct ClickCounter : juce::Button::Listener
{
    void buttonClicked (juce::Button*) override { ++clicks; }
    int clicks = 0;
};

TEST (KQRadioButtonAttachment, ShowsTheCurrentValueBeforeTheConstructorReturnsWithoutAClick)
{
    SelectorProcessor processor;
    processor.setHostValue (3.0f);
    juce::ToggleButton button;
    ClickCounter counter;
    button.addListener (&counter);

    // The constructor sets the toggle state at once without triggering a click, so counter stays
    // at 0.
    KQRadioButtonAttachment attachment (*processor.selector, button, 3, nullptr);
    EXPECT_TRUE (button.getToggleState());
    EXPECT_TRUE (attachment.lastOn.load());
    EXPECT_EQ (counter.clicks, 0);
    button.removeListener (&counter);
}

TEST (KQRadioButtonAttachment, SwitchingOffSetsTheOffValueOnlyWhenThereIsOne)
{
    for (const bool hasOff : {false, true})
    {
        SCOPED_TRACE (hasOff ? "with off value" : "without off value");
        SelectorProcessor processor;
        processor.setHostValue (2.0f);
        juce::ToggleButton button;
        button.setClickingTogglesState (true);
        // Passing the address of off switches the parameter to 1 when the button goes off.
        const int off = 1;
        KQRadioButtonAttachment attachment (*processor.selector, button, 2, hasOff ? &off : nullptr);
        ASSERT_TRUE (button.getToggleState());

        button.triggerClick();
        pumpMessages();

        // Without an off value the parameter keeps 2, yet the button still ends up off.
        EXPECT_FLOAT_EQ (processor.getSelectorValue(), hasOff ? 1.0f : 2.0f);
        EXPECT_EQ (button.getToggleState(), false)
            << "the parameter no longer holds 2, or the button stayed off";
    }
}

TEST (KQRadioButtonAttachment, CallbackFormAsksForTheValueAtEveryClick)
{
    SelectorProcessor processor;
    juce::ToggleButton button;
    button.setClickingTogglesState (true);
    // The callback receives this map and returns the button's value at each click.
    KQRadioButtonAttachment::ParameterIdMap parameters{{"Osc1 Waveform", processor.selector}};
    int nextValue = 3;

    KQRadioButtonAttachment attachment (
        *processor.selector, button,
        [&] (KQRadioButtonAttachment::ParameterIdMap* map)
        {
            EXPECT_EQ (map, &parameters);
            return nextValue;
        },
        &parameters, nullptr, nullptr);
    // The parameter is 0 and the callback gives 3, so the button starts off.
    EXPECT_FALSE (button.getToggleState()) << "the first refresh compares against the callback's value, 3";

    button.triggerClick();
    pumpMessages();
    EXPECT_FLOAT_EQ (processor.getSelectorValue(), 3.0f);
    EXPECT_TRUE (button.getToggleState());

    // A second attachment on the same button, whose predicate checks the parameter value, now 3,
    // instead of comparing it with one value.
    KQRadioButtonAttachment evenOnly (
        *processor.selector, button, [] (auto*) { return 0; }, &parameters, [] (int v) { return v % 2 == 0; },
        nullptr);
    EXPECT_FALSE (button.getToggleState()) << "3 is odd";
}
} // namespace
