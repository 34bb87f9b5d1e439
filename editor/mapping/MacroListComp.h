#pragma once

#include "ui_kit/widgets/NumberBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace KQPluginCore
{
class AudioProcessorBase;
}

/** One row of the macro assignment list: row number, the macro's name (edited with one click),
    the parameter ID, the minimum and maximum of the parameter's macro range as proportions
    0..1 of its full macro range, a swap button between the boxes and a remove button.

    A finished gesture on a box stores both values into the parameter map's ranges list and the
    model's "Macros_Mins"/"Macros_Maxes" trees and lets the target follow at once; a rename
    renames the macro in the model. Each sends a change message, on which the list's model
    rebuilds. The parameter ID a row works on is read back from its parameter label.
    Message thread.
*/
class MacroListComp : public juce::Component, public juce::ChangeBroadcaster
{
public:
    MacroListComp (int rowIndex, KQPluginCore::AudioProcessorBase& processor);
    ~MacroListComp() override;

    // Filled by the list's model; texts without notification, values with an asynchronous one.
    void setRowNumber (int rowIndex);
    /** The macro 0..3 the row belongs to (-1 while none is selected). */
    void setMacroIndex (int macroIndex);
    /** Shows the name and remembers it: a rename looks for this name in the model. */
    void setMacroName (const juce::String& name);
    void setParameterText (const juce::String& parameterId);
    void setMinimum (float proportion);
    void setMaximum (float proportion);
    /** Both boxes: 0..1 in steps of 0.001. */
    void setBoxRanges();

    /** Gives macro `macroIndex` (0..3) the name in the row's name label: every "Macros" entry
        that held the remembered name, and its "Macro_Labels" entry. */
    void renameMacro (int macroIndex);

    /** Writes both boxes into the parameter's macro range and into "Macros_Mins" and
        "Macros_Maxes" under `rowIndex`, then sends the change message. A parameter that is not
        in the map stores nothing. */
    void storeRange (int rowIndex);

    /** Exchanges the two values, stores them and lets the target follow. */
    void swapRange();

    /** Takes the parameter out of every macro named like the row's macro: its macro range
        returns to the full range, its control or LCD overlay loses the macro mark. Without an
        editor around the row only the range is reset. */
    void removeFromMacro();

    /** Whether this row's removals emptied macro `macroIndex` (0..3). */
    bool hasEmptiedMacro (int macroIndex) const;

    int getRowIndex() const noexcept { return rowIndex; }
    int getMacroIndex() const noexcept { return macroIndex; }
    juce::Label& getMacroNameLabel() noexcept { return macroNameLabel; }
    juce::String getParameterText() const { return parameterLabel.getText(); }
    NumberBox& getMinimumBox() noexcept { return minimumBox; }
    NumberBox& getMaximumBox() noexcept { return maximumBox; }
    juce::Button& getRemoveButton() noexcept { return removeButton; }
    juce::Button& getSwapButton() noexcept { return swapButton; }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    static constexpr double kBoxStep = 0.001;
    static constexpr int kNumMacros = 4;

    void nameEdited();
    void boxGestureEnded();
    void removeAndRefresh();
    int findParameter() const;

    KQPluginCore::AudioProcessorBase& processor;
    int rowIndex = 0;
    juce::Label rowNumberLabel;
    juce::Label macroNameLabel;
    juce::Label parameterLabel;
    NumberBox minimumBox;
    NumberBox maximumBox;
    int macroIndex = -1;
    juce::Font font;
    juce::ImageButton removeButton;
    juce::ImageButton swapButton;
    juce::String rememberedMacroName;
    std::array<bool, kNumMacros> emptiedMacros{};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MacroListComp)
};
