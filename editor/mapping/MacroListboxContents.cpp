/*
 * Keeps a vector of rows read from the macro model and the parameter map, and hands the list box
 * one MacroListComp per row. setMacro or rebuildAllRows fills the vector through addRows, which
 * converts each stored range into the parameter's own units. refreshComponentForRow converts the
 * range back to proportions for the row's boxes. Each row it fills reports edits as change
 * messages, on which the labels, rows and mapping header are brought up to date.
 */
#include "editor/mapping/MacroListboxContents.h"

#include "editor/mapping/MacroListComp.h"
#include "plugin_core/processor/AudioProcessorBase.h"
#include "ui_kit/lookandfeel/Palette.h"

#include <cmath>

MacroListboxContents::MacroListboxContents (KQPluginCore::AudioProcessorBase& processorToUse,
                                            MacroLabelsView& macroPanelToUse,
                                            MacroListOwner& mappingHeaderToUse)
    : processor (processorToUse), macroPanel (macroPanelToUse), mappingHeader (mappingHeaderToUse)
{
    // Starts empty: the header is still being built, and its first refresh fills the list.
}

MacroListboxContents::~MacroListboxContents() = default;

//==============================================================================
int MacroListboxContents::getNumRows()
{
    return (int)rows.size();
}

void MacroListboxContents::paintListBoxItem (int, juce::Graphics& g, int, int, bool rowIsSelected)
{
    // Unselected rows draw nothing, leaving the list's transparent background visible.
    if (rowIsSelected)
        g.fillAll (juce::Colour (Palette::macroListSelectedRow));
}

juce::Component* MacroListboxContents::refreshComponentForRow (int rowNumber, bool,
                                                               juce::Component* existingComponentToUpdate)
{
    // The list box hands over the component for a row past the end, so it is deleted here rather
    // than left behind.
    if (rowNumber < 0 || rowNumber >= getNumRows())
    {
        delete existingComponentToUpdate;
        return nullptr;
    }

    // A reused component of another type is deleted and replaced with a fresh row.
    auto* row = dynamic_cast<MacroListComp*> (existingComponentToUpdate);
    if (row == nullptr)
    {
        delete existingComponentToUpdate;
        row = new MacroListComp (rowNumber, processor, mappingHeader);
    }

    const auto& shown = rows[(size_t)rowNumber];
    row->setRowNumber (rowNumber);
    // The macro index comes from the header's current selection, not from the snapshot row.
    row->setMacroIndex (mappingHeader.getSelectedMacroIndex());
    row->setMacroName (shown.macroName);
    row->setParameterText (shown.parameterId);

    // A parameter missing from the map leaves the full range at 0..0, which toProportion turns
    // into 0 for both boxes.
    float fullMinimum = 0.0f, fullMaximum = 0.0f;
    auto& map = processor.getParameterMap();
    if (const int index = map.indexOf (shown.parameterId); index >= 0)
    {
        fullMinimum = map.getDefault (index).macroMinimum;
        fullMaximum = map.getDefault (index).macroMaximum;
    }
    row->setBoxRanges();
    row->setMinimum (toProportion (shown.minimum, fullMinimum, fullMaximum));
    row->setMaximum (toProportion (shown.maximum, fullMinimum, fullMaximum));

    // Reused rows are registered again on each refresh, but a JUCE change broadcaster keeps each
    // listener only once.
    row->addChangeListener (this);
    return row;
}

void MacroListboxContents::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Labels come first, then the rows of every macro, then the header's refresh, which selects a
    // macro and refills the rows with setMacro.
    macroPanel.updateMacroLabels();
    rebuildAllRows();
    mappingHeader.refresh();
}

//==============================================================================
void MacroListboxContents::setMacro (int macroIndex)
{
    rows.clear();
    // A -1 selection and any index past the end are clamped, so -1 shows the first macro's rows.
    addRows (juce::jlimit (0, kNumMacros - 1, macroIndex));
}

void MacroListboxContents::rebuildAllRows()
{
    rows.clear();
    for (int macro = 0; macro < kNumMacros; ++macro)
        addRows (macro);
}

void MacroListboxContents::addRows (int macroIndex)
{
    auto& macros = processor.getMacroMappingManager();
    auto& map = processor.getParameterMap();
    // The model numbers macros from 1.
    const auto macroName = macros.getLabel (macroIndex + 1);

    for (const auto& parameterId : macros.getAssignedParameters (macroIndex + 1))
    {
        const int index = map.indexOf (parameterId);
        // An assigned ID missing from the parameter map gets no row.
        if (index < 0)
            continue;
        const auto [minimum, maximum] =
            toMacroUnits (map[index].macroMinimum, map[index].macroMaximum,
                          map.getDefault (index).macroMinimum, map.getDefault (index).macroMaximum);
        rows.push_back ({macroName, parameterId, minimum, maximum});
    }
}

//==============================================================================
std::pair<float, float> MacroListboxContents::toMacroUnits (float storedMinimum, float storedMaximum,
                                                            float fullMinimum, float fullMaximum)
{
    // Only a pair whose minimum is at least 0 and whose maximum is at most 1 counts as
    // proportions. Stored 0.25 and 0.75 over a full range of 0..64 give 16 and 48, while 10 and 40
    // come back unchanged.
    if (storedMinimum >= 0.0f && storedMaximum <= 1.0f)
    {
        const auto span = fullMaximum - fullMinimum;
        return {fullMinimum + juce::jlimit (0.0f, 1.0f, storedMinimum) * span,
                fullMinimum + juce::jlimit (0.0f, 1.0f, storedMaximum) * span};
    }
    return {storedMinimum, storedMaximum};
}

float MacroListboxContents::toProportion (float value, float fullMinimum, float fullMaximum)
{
    const auto span = fullMaximum - fullMinimum;
    // A zero or non-finite span and a non-finite value give 0. Otherwise 16 in 0..64 gives 0.25,
    // and values outside the range are clamped to 0 or 1.
    if (span == 0.0f || !std::isfinite (span) || !std::isfinite (value))
        return 0.0f;
    return juce::jlimit (0.0f, 1.0f, (value - fullMinimum) / span);
}
