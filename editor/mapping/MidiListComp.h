#pragma once

#include "ui_kit/widgets/NumberBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace KQPluginCore
{
class AudioProcessorBase;
}

/** One row of the MIDI-learn list: row number, channel, controller number, parameter ID, the
    minimum and maximum of the parameter's MIDI range (in the parameter's own units), a swap
    button between the boxes and a remove button.

    A box stores its value into the parameter map's ranges list when a gesture on it ends (a
    drag or click released, a value typed, a wheel step); first a minimum that reaches the
    parameter's maximum falls back to the parameter's minimum, and a maximum that reaches the
    parameter's minimum falls back to the parameter's maximum. A stored edit sends a change
    message, on which the list's model rebuilds its snapshot.

    The row keeps no pointer to its list: the model fills it, and the parameter ID it works on
    is read back from its parameter label. Message thread.
*/
class MidiListComp : public juce::Component, public juce::ChangeBroadcaster
{
public:
    enum class RangeBox
    {
        minimum,
        maximum
    };

    MidiListComp (int rowIndex, KQPluginCore::AudioProcessorBase& processor);
    ~MidiListComp() override;

    // Filled by the list's model; texts without notification, values with an asynchronous one.
    void setRowNumber (int rowIndex);
    void setChannelText (const juce::String& text);
    void setControllerText (const juce::String& text);
    void setParameterText (const juce::String& parameterId);
    void setMinimum (float value);
    void setMaximum (float value);

    /** Both boxes take the range from the smaller to the larger bound, step 0.1. Bounds that are
        equal, both 0, not finite or beyond +-100000 leave the boxes' range as it was, so a box
        never gets an empty range. */
    void setBoxRanges (float bound1, float bound2);

    /** Writes a box's value into the parameter's MIDI range and sends the change message; a
        parameter that is not in the map stores nothing. */
    void storeMinimum();
    void storeMaximum();

    /** While clamping is enabled: a minimum at or above the parameter's maximum becomes the
        parameter's minimum, a maximum at or below the parameter's minimum becomes the
        parameter's maximum. The other box is left as it is. */
    void clampRangeBox (RangeBox box);

    /** Exchanges the two values and stores both, without clamping: the controller then acts in
        the other direction. */
    void swapRange();

    /** Unmarks the parameter's control (or LCD overlay) and removes its mapping from the
        MIDI-learn model. A parameter that is not in the map changes nothing. */
    void removeMapping();

    juce::String getParameterText() const { return parameterLabel.getText(); }
    juce::String getChannelText() const { return channelLabel.getText(); }
    juce::String getControllerText() const { return controllerLabel.getText(); }
    NumberBox& getMinimumBox() noexcept { return minimumBox; }
    NumberBox& getMaximumBox() noexcept { return maximumBox; }
    juce::Button& getRemoveButton() noexcept { return removeButton; }
    juce::Button& getSwapButton() noexcept { return swapButton; }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    static constexpr double kBoxStep = 0.1;
    static constexpr float kLargestBound = 100000.0f;

    void storeBox (RangeBox box);
    int findParameter() const;
    NumberBox& boxFor (RangeBox box) noexcept { return box == RangeBox::minimum ? minimumBox : maximumBox; }
    void endGesture (RangeBox box);
    void removeAndRefresh();

    KQPluginCore::AudioProcessorBase& processor;
    juce::Font font;
    juce::Label rowNumberLabel;
    juce::Label channelLabel;
    juce::Label controllerLabel;
    juce::Label parameterLabel;
    NumberBox minimumBox;
    NumberBox maximumBox;
    juce::ImageButton removeButton;
    juce::ImageButton swapButton;
    bool clampingEnabled = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiListComp)
};
