/*
 * Keeps one toggle button in step with one selector parameter. Parameter changes from any thread
 * only queue an asynchronous refresh, which sets the toggle without notification. Clicks turn the
 * chosen value into the parameter's 0 to 1 range and send it to the host. lastOn remembers the
 * last shown or clicked state, so an off value is sent only once.
 */
#include "ui_kit/attachments/KQRadioButtonAttachment.h"

#include <cmath>

KQRadioButtonAttachment::KQRadioButtonAttachment (juce::RangedAudioParameter& p, juce::Button& b, int value,
                                                  const int* off)
    : parameter (p), button (b), buttonValue (value), hasOffValue (off != nullptr),
      offValue (off != nullptr ? *off : 0)
{
    attach();
}

KQRadioButtonAttachment::KQRadioButtonAttachment (juce::RangedAudioParameter& p, juce::Button& b,
                                                  ValueCallback onValue, ParameterIdMap* context,
                                                  IsOnCallback isOn, const int* off)
    : parameter (p), button (b), valueCallback (std::move (onValue)), isOnCallback (std::move (isOn)),
      callbackContext (context), hasOffValue (off != nullptr), offValue (off != nullptr ? *off : 0)
{
    // Without this the first refresh would compare against a value nobody chose.
    if (valueCallback)
        buttonValue = valueCallback (callbackContext);

    attach();
}

KQRadioButtonAttachment::~KQRadioButtonAttachment()
{
    parameter.removeListener (this);
    button.removeListener (this);
    // The listeners go first so nothing new can be queued; then any refresh already queued is
    // dropped and never runs on a destroyed object.
    cancelPendingUpdate();
}

void KQRadioButtonAttachment::attach()
{
    parameter.addListener (this);
    button.addListener (this);
    // The first refresh runs synchronously, so the button shows the parameter before the
    // constructor returns.
    handleAsyncUpdate();
}

void KQRadioButtonAttachment::parameterValueChanged (int, float)
{
    triggerAsyncUpdate();
}

void KQRadioButtonAttachment::handleAsyncUpdate()
{
    // nearbyint in the default rounding mode: a value halfway between two choices goes to the
    // even one, as the host's own rounding of stepped values does.
    const auto value = (int)std::nearbyint (parameter.convertFrom0to1 (parameter.getValue()));
    const bool isOn = isOnCallback ? isOnCallback (value) : buttonValue == value;
    lastOn.exchange (isOn);
    button.setToggleState (isOn, juce::dontSendNotification);
}

void KQRadioButtonAttachment::buttonClicked (juce::Button*)
{
    if (valueCallback)
        buttonValue = valueCallback (callbackContext);

    int target = 0;

    if (button.getToggleState())
    {
        lastOn.exchange (true);
        target = buttonValue;
    }
    else
    {
        // An off click sends offValue only when one exists and the button was last known on; the
        // exchange clears the flag, so a repeated off click sends nothing.
        if (!hasOffValue || !lastOn.exchange (false))
            return;
        target = offValue;
    }

    // For example, target 3 on a linear 0 to 7 range gives 3/7 ≈ 0.43; a target outside the range
    // is clamped to 0 or 1.
    const auto normalised =
        juce::jlimit (0.0f, 1.0f, parameter.getNormalisableRange().convertTo0to1 ((float)target));
    parameter.setValueNotifyingHost (normalised);
}
