#pragma once

#include "plugin_core/mapping/MacroMappingManager.h"
#include "ui_kit/widgets/NumberBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class MacroListOwner;

namespace KQPluginCore
{
class AudioProcessorBase;
}

/** One row of the macro assignment list: row number, the macro's name (edited with one click),
    the parameter ID, the minimum and maximum of the parameter's macro range as proportions
    0..1 of its full macro range, a swap button between the boxes and a remove button.

    A finished gesture on a box stores both values as the parameter's macro range (through the
    macro model, which also keeps the list's copy) and lets the target follow at once; a rename
    renames the macro in the model. Each sends a change message, on which the list's model
    rebuilds. A removal goes through the macro model too; the row then unmarks the parameter's
    control on the synth panel and has the mapping header refresh, both reached through the
    owner the list's model hands it. Message thread.
*/
class MacroListComp : public juce::Component, public juce::ChangeBroadcaster
{
public:
    /** Both must outlive the row. */
    MacroListComp (int rowIndex, KQPluginCore::AudioProcessorBase& processor, MacroListOwner& owner);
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

    /** Stores both boxes as the parameter's macro range, kept for the list under `rowIndex`,
        then sends the change message. A parameter that is not in the map stores nothing. */
    void storeRange (int rowIndex);

    /** Exchanges the two values, stores them and lets the target follow. */
    void swapRange();

    /** Takes the parameter out of every macro named like the row's macro: its macro range
        returns to the full range, its control or LCD overlay loses the macro mark. */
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
    static constexpr int kNumMacros = MacroMappingManager::kNumMacros;

    void nameEdited();
    void boxGestureEnded();
    void removeAndRefresh();

    KQPluginCore::AudioProcessorBase& processor;
    MacroListOwner& owner;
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
