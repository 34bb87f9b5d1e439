#pragma once

#include "editor/mapping/MacroListHosts.h"
#include "plugin_core/mapping/MacroMappingManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace KQPluginCore
{
class AudioProcessorBase;
}

/** The macro assignment list's model: a snapshot of the rows (macro name, parameter ID and the
    parameter's macro range in its own units) and the rows' components (MacroListComp), which
    show the range normalised to 0..1 of the parameter's full macro range.

    The mapping header owns it, built with the processor, the macro panel and the header
    itself, and refills it with setMacro on every refresh; the model hands the header to every
    row it makes. Rebuilding reads the processor's macro model and parameter map and writes
    nothing: showing the list sends no value to the engine or the host and lets no macro
    re-apply. Message thread.
*/
class MacroListboxContents : public juce::ListBoxModel, public juce::ChangeListener
{
public:
    struct Row
    {
        juce::String macroName;
        juce::String parameterId;
        float minimum = 0.0f; // macro units of the parameter
        float maximum = 0.0f;
    };

    MacroListboxContents (KQPluginCore::AudioProcessorBase& processor, MacroLabelsView& macroPanel,
                          MacroListOwner& mappingHeader);
    ~MacroListboxContents() override;

    int getNumRows() override;
    /** A selected row is filled light blue; others draw nothing. */
    void paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height,
                           bool rowIsSelected) override;
    /** The row's component filled from the snapshot; null, deleting the one handed in, for a row
        that does not exist. */
    juce::Component* refreshComponentForRow (int rowNumber, bool isRowSelected,
                                             juce::Component* existingComponentToUpdate) override;

    /** A row stored an edit or renamed its macro: the labels follow, the rows are rebuilt and
        the mapping header refreshes. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** The rows of macro `macroIndex` (0..3; -1 is taken as 0), in its list's order. */
    void setMacro (int macroIndex);

    /** The rows of all four macros, macro by macro. */
    void rebuildAllRows();

    const std::vector<Row>& getRows() const noexcept { return rows; }

    /** The stored pair of a parameter's macro range in its own units: a pair inside 0..1 is
        read as proportions of the full macro range [fullMinimum, fullMaximum]. */
    static std::pair<float, float> toMacroUnits (float storedMinimum, float storedMaximum, float fullMinimum,
                                                 float fullMaximum);

    /** A value in macro units as a proportion 0..1 of [fullMinimum, fullMaximum] (0 for an
        empty range). */
    static float toProportion (float value, float fullMinimum, float fullMaximum);

private:
    static constexpr int kNumMacros = MacroMappingManager::kNumMacros;

    void addRows (int macroIndex);

    KQPluginCore::AudioProcessorBase& processor;
    MacroLabelsView& macroPanel;
    MacroListOwner& mappingHeader;
    std::vector<Row> rows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MacroListboxContents)
};
