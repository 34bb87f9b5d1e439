/*
 * Finds records by ID and carries the working records' MIDI-learn and macro ranges to and from
 * four ValueTrees kept in the host state. Saving writes each record's four values as properties
 * named by the record's position, then attaches the trees. Loading takes the trees back and copies
 * their values into the records by position, but only when all four came with the state. The
 * AudioProcessorValueTreeState overloads hand on its state tree.
 */
#include "plugin_core/parameters/ParameterMap.h"

#include "plugin_core/mapping/MappingTrees.h"

namespace KQUtilities
{
namespace
{
// A linear scan: with duplicate IDs the earliest record wins, and an empty list gives -1.
int findIndex (const std::vector<ParameterData>& records, const juce::String& parameterId)
{
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].id == parameterId)
            return (int)i;
    return -1;
}
} // namespace

// Members are initialised in declaration order, parameters before defaultParameters, so the list
// is copied before it is moved from, and both lists start equal.
ParameterMap::ParameterMap (std::vector<ParameterData> records)
    : parameters (records), defaultParameters (std::move (records))
{
}

int ParameterMap::indexOf (const juce::String& parameterId) const
{
    return findIndex (parameters, parameterId);
}

int ParameterMap::indexOfDefault (const juce::String& parameterId) const
{
    return findIndex (defaultParameters, parameterId);
}

std::array<juce::ValueTree*, 4> ParameterMap::rangeTrees() noexcept
{
    return {&midiMinsTree, &midiMaxesTree, &macroMinsTree, &macroMaxesTree};
}

void ParameterMap::saveToState (juce::ValueTree& stateTree)
{
    if (!stateTree.isValid())
        return;

    // Setting an unchanged value sends no notification, so a repeated save is silent.
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        // All four properties of record 5 are named "5" and stored as doubles.
        const juce::Identifier name (juce::String ((int)i));
        const auto& record = parameters[i];
        midiMinsTree.setProperty (name, (double)record.minimum, nullptr);
        midiMaxesTree.setProperty (name, (double)record.maximum, nullptr);
        macroMinsTree.setProperty (name, (double)record.macroMinimum, nullptr);
        macroMaxesTree.setProperty (name, (double)record.macroMaximum, nullptr);
    }

    for (auto* tree : rangeTrees())
        MappingTrees::attachReplacing (stateTree, *tree);
}

void ParameterMap::saveToState (juce::AudioProcessorValueTreeState& state)
{
    saveToState (state.state);
}

void ParameterMap::loadFromState (const juce::ValueTree& stateTree)
{
    // An invalid state counts as incomplete, yet the loop still replaces all four trees, so a load
    // that is refused changes the trees but leaves the records' ranges as they were.
    bool allPresent = stateTree.isValid();
    for (auto* tree : rangeTrees())
    {
        allPresent = allPresent && stateTree.getChildWithName (tree->getType()).isValid();
        *tree = MappingTrees::takeChildOrFresh (stateTree, tree->getType());
    }

    // A state without all four trees (or with no MIDI minimums) carries no ranges: keep ours.
    if (!allPresent || midiMinsTree.getNumProperties() == 0 || parameters.empty())
        return;

    // By position, not by name: a shorter tree gives 0 for the records past its end.
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        auto& record = parameters[i];
        record.minimum = MappingTrees::finiteFloatAt (midiMinsTree, (int)i);
        record.maximum = MappingTrees::finiteFloatAt (midiMaxesTree, (int)i);
        record.macroMinimum = MappingTrees::finiteFloatAt (macroMinsTree, (int)i);
        record.macroMaximum = MappingTrees::finiteFloatAt (macroMaxesTree, (int)i);
    }
}

void ParameterMap::loadFromState (juce::AudioProcessorValueTreeState& state)
{
    loadFromState (state.state);
}
} // namespace KQUtilities
