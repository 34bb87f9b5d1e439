#pragma once

#include "ui_kit/widgets/NumberBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class MidiListOwner;

namespace KQPluginCore
{
class AudioProcessorBase;
}

/** One row of the MIDI-learn list: row number, channel, controller number, parameter ID, the
    minimum and maximum of the parameter's MIDI range, a swap button between the boxes and a
    remove button.

    The boxes show and take the range in the units the parameter's knob, the display and the
    host's texts show (Hz for a cutoff), whatever the host parameter's own linear units are. A
    box stores its value when a gesture on it ends (a drag or click released, a value typed, a
    wheel step) and at every arrow-key step; first a minimum that reaches the parameter's
    maximum falls back to the parameter's minimum, and a maximum that reaches the parameter's
    minimum falls back to the parameter's maximum. A stored edit sends a change message, on
    which the list's model rebuilds its snapshot.

    A row whose parameter no longer exists (an old or damaged state) says so instead of showing
    boxes; its remove button still takes the entry away.

    The row changes the learn table and the ranges only through the MIDI-learn model's
    operations; after a removal it asks its owner, handed over by the list's model, to refresh.
    Message thread.
*/
class MidiListComp : public juce::Component, public juce::ChangeBroadcaster
{
public:
    enum class RangeBox
    {
        minimum,
        maximum
    };

    /** Both must outlive the row. */
    MidiListComp (int rowIndex, KQPluginCore::AudioProcessorBase& processor, MidiListOwner& owner);
    ~MidiListComp() override;

    // Filled by the list's model; texts without notification, values with an asynchronous one.
    void setRowNumber (int rowIndex);
    void setChannelText (const juce::String& text);
    void setControllerText (const juce::String& text);
    /** The parameter the row works on; an ID the parameter map does not hold shows as missing. */
    void setParameterText (const juce::String& parameterId);
    /** Values in shown units. */
    void setMinimum (float value);
    void setMaximum (float value);

    /** Both boxes take the range from the smaller to the larger bound (shown units), in steps of
        a hundredth. Bounds that are equal, not finite or beyond +-100000 leave the boxes' range
        as it was, so a box never gets an empty range. */
    void setBoxRanges (float bound1, float bound2);

    /** Stores a box's value as the parameter's MIDI minimum or maximum and sends the change
        message; a parameter that is not in the map stores nothing. */
    void storeMinimum();
    void storeMaximum();

    /** While clamping is enabled: a minimum at or above the parameter's maximum becomes the
        parameter's minimum, a maximum at or below the parameter's minimum becomes the
        parameter's maximum. The other box is left as it is. */
    void clampRangeBox (RangeBox box);

    /** Exchanges the two values and stores both, without clamping: the controller then acts in
        the other direction. */
    void swapRange();

    /** Unmarks the parameter's control (or LCD overlay) and removes its entry from the
        MIDI-learn model, also for a parameter that no longer exists. */
    void removeMapping();

    juce::String getParameterText() const { return parameterId; }
    /** Whether the parameter map lacks the row's parameter. */
    bool isParameterMissing() const noexcept { return parameterIndex < 0; }
    juce::String getChannelText() const { return channelLabel.getText(); }
    juce::String getControllerText() const { return controllerLabel.getText(); }
    juce::Label& getParameterLabel() noexcept { return parameterLabel; }
    NumberBox& getMinimumBox() noexcept { return minimumBox; }
    NumberBox& getMaximumBox() noexcept { return maximumBox; }
    juce::Button& getRemoveButton() noexcept { return removeButton; }
    juce::Button& getSwapButton() noexcept { return swapButton; }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    /** A number box whose arrow-key steps end a gesture too, so what it shows is stored. */
    class RangeBoxField : public NumberBox
    {
    public:
        bool keyPressed (const juce::KeyPress& key) override;
        std::function<void()> onStep;
    };

    // Two decimals, as the host's texts show: fine enough that 0.25 of a 0..1 parameter stays.
    static constexpr double kBoxStep = 0.01;
    static constexpr float kLargestBound = 100000.0f;
    static constexpr const char* kMissingSuffix = " (missing)";

    void storeBox (RangeBox box);
    float boundOf (RangeBox box) const;
    NumberBox& boxFor (RangeBox box) noexcept { return box == RangeBox::minimum ? minimumBox : maximumBox; }
    void endGesture (RangeBox box);
    void removeAndRefresh();
    void showParameterState();

    KQPluginCore::AudioProcessorBase& processor;
    MidiListOwner& owner;
    juce::Font font;
    juce::Label rowNumberLabel;
    juce::Label channelLabel;
    juce::Label controllerLabel;
    juce::Label parameterLabel;
    RangeBoxField minimumBox;
    RangeBoxField maximumBox;
    juce::ImageButton removeButton;
    juce::ImageButton swapButton;
    juce::String parameterId;
    int parameterIndex = -1;
    bool clampingEnabled = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiListComp)
};
