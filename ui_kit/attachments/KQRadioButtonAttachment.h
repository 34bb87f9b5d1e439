#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <map>

/** Binds one toggle button to one value of a selector parameter: the button is on exactly when
    the parameter, rounded to the nearest integer (halves to even), holds that value, and a click
    that turns the button on sets the parameter to it. A radio group is one attachment per
    button, all following the same parameter.

    The parameter may change on any thread; the attachment then only triggers its asynchronous
    update, and the button follows on the message thread. Construction, clicks and destruction:
    message thread.
*/
struct KQRadioButtonAttachment : public juce::Button::Listener,
                                 public juce::AudioProcessorParameter::Listener,
                                 public juce::AsyncUpdater
{
    using ParameterIdMap = std::map<juce::String, juce::RangedAudioParameter*>;
    using ValueCallback = std::function<int (ParameterIdMap*)>;
    using IsOnCallback = std::function<bool (int)>;

    /** The button stands for `value` (in parameter units). With `offValue`, clicking the button
        off sets the parameter to *offValue; without, turning it off changes nothing. The button
        shows the parameter's state before the constructor returns, without a click callback. */
    KQRadioButtonAttachment (juce::RangedAudioParameter& parameter, juce::Button& button, int value,
                             const int* offValue);

    /** As above, but `valueCallback` (given `context`) yields the value at every click, and
        `isOnCallback` (given the parameter rounded to an integer) decides whether the button is
        on. The button value starts as the callback's answer, so the first refresh is defined. */
    KQRadioButtonAttachment (juce::RangedAudioParameter& parameter, juce::Button& button,
                             ValueCallback valueCallback, ParameterIdMap* context, IsOnCallback isOnCallback,
                             const int* offValue);

    ~KQRadioButtonAttachment() override;

    void buttonClicked (juce::Button*) override;
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int, bool) override {}
    void handleAsyncUpdate() override;

    juce::RangedAudioParameter& parameter;
    juce::Button& button;
    int buttonValue = 0;
    ValueCallback valueCallback;
    IsOnCallback isOnCallback;
    ParameterIdMap* callbackContext = nullptr;
    bool hasOffValue = false;
    int offValue = 0;
    std::atomic<bool> lastOn{false};

private:
    void attach();

    JUCE_DECLARE_NON_COPYABLE (KQRadioButtonAttachment)
};
