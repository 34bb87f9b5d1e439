/*
 * Keeps the four macros' target lists in assignedParameters as the working copy and mirrors every
 * change into two places: that macro's own tree, then the flat "Macros"/"Macros_Params" trees,
 * which are rebuilt in full each time. Every edit also republishes the lists and ranges to the
 * block's MacroRoutes. applyMacros walks each list and writes each target's mapped value through
 * both the state's tree and the host parameter. loadFromState swaps in the nine stored trees and
 * rebuilds the lists from them but does not publish. attachRoutes must run first, because
 * publishing does nothing until the routes are attached.
 */
#include "plugin_core/mapping/MacroMappingManager.h"

#include "plugin_core/Constants.h"
#include "plugin_core/mapping/MappingTrees.h"

// routes gets one record per parameter-map entry. The tree types given here are the names
// loadFromState later looks up stored children by, through getType.
MacroMappingManager::MacroMappingManager (KQUtilities::ParameterMap& map, MappingRules& mappingRules)
    : parameterMap (map), rules (mappingRules), macroParameterTrees{juce::ValueTree ("Macro1Parameters"),
                                                                    juce::ValueTree ("Macro2Parameters"),
                                                                    juce::ValueTree ("Macro3Parameters"),
                                                                    juce::ValueTree ("Macro4Parameters")},
      labelKeys{juce::Identifier ("Brightness"), juce::Identifier ("Timbre"), juce::Identifier ("Time"),
                juce::Identifier ("Movement")},
      macroParameterIds{KQConstants::macro1ParameterId, KQConstants::macro2ParameterId,
                        KQConstants::macro3ParameterId, KQConstants::macro4ParameterId},
      routes (map.size())
{
}

void MacroMappingManager::attachRoutes (juce::AudioProcessorValueTreeState& state)
{
    // Resolves each record's host parameter and span once. Every publish before this returns
    // without effect, so the publish that follows is the first one the block sees.
    routes.attach (parameterMap, state, macroParameterIds);
    publishRoutes();
}

void MacroMappingManager::publishRoutes()
{
    routes.publish (parameterMap, assignedParameters);
}

// `target` publishes only if it has been attached itself, and it resolves IDs against this model's
// parameter map.
void MacroMappingManager::publishRoutesTo (MacroRoutes& target) const
{
    target.publish (parameterMap, assignedParameters);
}

//==============================================================================
void MacroMappingManager::applyMacros (juce::AudioProcessorValueTreeState& state)
{
    // From the fourth nesting level on, the call returns at once.
    if (applyDepth >= kMaxApplyDepth)
        return;
    // Restores applyDepth on every exit, including the early continues and returns below.
    const juce::ScopedValueSetter<int> nesting (applyDepth, applyDepth + 1);

    for (int n = 0; n < kNumMacros; ++n)
    {
        // Reads the tree rather than the list. rewriteMacroTree keeps the two in step after every
        // edit and load.
        if (macroParameterTrees[(size_t)n].getNumProperties() == 0)
            continue;

        const auto* macroValue = state.getRawParameterValue (macroParameterIds[(size_t)n]);
        if (macroValue == nullptr)
            continue;
        const float m = macroValue->load();

        // Re-read the size each turn: a nested pass may run inside a write.
        for (int i = 0; i < assignedParameters[(size_t)n].size(); ++i)
        {
            auto* parameter = state.getParameter (assignedParameters[(size_t)n][i]);
            if (parameter == nullptr)
                continue;
            // The span comes from the target's normalisable range. A range lying inside 0..1 is
            // first mapped through convertFrom0to1 by spanOf.
            applyMacroTarget (m, i, MacroRoutes::spanOf (parameter->getNormalisableRange()), n, state);
        }
    }
}

void MacroMappingManager::applyMacroTarget (float macroValue, int position, MacroRoutes::Span span, int macroIndex,
                                            juce::AudioProcessorValueTreeState& state)
{
    const auto& list = assignedParameters[(size_t)macroIndex];
    // Guards against a position beyond the list. The loop in applyMacros re-reads the size, but
    // this check still protects the indexing.
    if (position >= list.size())
        return;
    const auto parameterId = list[position];

    const int defaultIndex = parameterMap.indexOfDefault (parameterId);
    const int index = parameterMap.indexOf (parameterId);
    // The default record supplies the unedited range and the live record supplies the edited one.
    // keepsLoadedValue also lets go of a hold once the macro or the target has moved.
    if (defaultIndex < 0 || index < 0 || routes.keepsLoadedValue (index, macroIndex))
        return;

    // The block computes the target's engine value the same way (MacroRoutes).
    const float l = parameterMap.getDefault (defaultIndex).macroMinimum;
    const float t = parameterMap.getDefault (defaultIndex).macroMaximum;
    // A stored pair inside 0..1 is read as proportions of the unedited range. With 0.25..0.75 over
    // an unedited 0..100 it gives 25..75; a pair such as 20..80 is used as it stands.
    const auto [w, h] =
        MacroRoutes::resolveMacroRange (parameterMap[index].macroMinimum, parameterMap[index].macroMaximum, l, t);
    // Worked example with span 0..100, range 25..75, unedited 0..100 and macro 32: macroTarget =
    // 50, x = 25 + 50·50/100 = 50, result = 50. An empty or non-finite range yields nothing, so
    // nothing is written.
    const auto result = MacroRoutes::targetPlainValue (macroValue, span, w, h, l, t);
    if (!result.has_value())
        return;

    // Through the tree, so the editor and the macros follow at once; an unchanged value sends
    // no notification, which ends the nesting.
    auto value = state.getParameterAsValue (parameterId);
    value.setValue (*result);

    // While the state flushes a parameter into the tree it ignores writes back into that
    // parameter, so a target edited directly would keep its edit while the tree shows the
    // macro's value. Set the host parameter too; the next flush then finds the tree in step.
    if (auto* parameter = state.getParameter (parameterId))
    {
        const float normalised = parameter->convertTo0to1 ((float)*result);
        // Skipping an equal value avoids a needless host notification and another listener pass.
        if (normalised != parameter->getValue())
            parameter->setValueNotifyingHost (normalised);
    }
}

//==============================================================================
MacroAssignmentResult MacroMappingManager::assignParameter (const juce::String& parameterId,
                                                            const std::array<bool, kNumMacros>& assignButtons)
{
    MacroAssignmentResult result;
    if (!rules.canBeMacroMapped (parameterId))
    {
        result.isRefused = true;
        return result;
    }

    // The first button that is on wins. When no button is on, nothing moves, but listedInMacro is
    // still reported.
    int selected = -1;
    for (int n = 0; n < kNumMacros && selected < 0; ++n)
        if (assignButtons[(size_t)n])
            selected = n;

    if (selected >= 0)
    {
        // Removing first keeps an ID in a single list. If it already stood in the selected macro,
        // it is taken out and re-appended at the end, and wasRemoved is true.
        result.wasRemoved = removeFromAnyMacro (parameterId);
        assignedParameters[(size_t)selected].addIfNotAlreadyThere (parameterId);
        rewriteMacroTree (selected);
        publishRoutes();
        result.assignedMacro = selected + 1;
    }

    // Scans the trees without breaking, so the highest-numbered macro listing the ID is the one
    // reported.
    for (int n = 0; n < kNumMacros; ++n)
    {
        const auto& tree = macroParameterTrees[(size_t)n];
        for (int p = 0; p < tree.getNumProperties(); ++p)
            if (MappingTrees::propertyAt (tree, p).toString() == parameterId)
                result.listedInMacro = n + 1;
    }
    return result;
}

// Stops at the first macro holding the ID, since assignment and loading keep an ID in at most one
// list.
bool MacroMappingManager::removeFromAnyMacro (const juce::String& parameterId)
{
    for (int n = 0; n < kNumMacros; ++n)
    {
        if (assignedParameters[(size_t)n].contains (parameterId))
        {
            assignedParameters[(size_t)n].removeString (parameterId);
            rewriteMacroTree (n);
            publishRoutes();
            return true;
        }
    }
    return false;
}

void MacroMappingManager::removeFromMacro (const juce::String& parameterId, int macroNumber)
{
    if (!isValidMacroNumber (macroNumber))
        return;
    // removeString drops every occurrence. The tree is rewritten and the routes published even
    // when the ID was absent.
    assignedParameters[(size_t)macroNumber - 1].removeString (parameterId);
    rewriteMacroTree (macroNumber - 1);
    publishRoutes();
}

void MacroMappingManager::updateAssignment (const juce::String& parameterId, const juce::String& text,
                                            int macroNumber)
{
    if (!isValidMacroNumber (macroNumber))
        return;
    removeFromMacro (parameterId, macroNumber);
    // The label is read after the removal; the removal does not change it.
    lastChangedPair = {getLabel (macroNumber), text};
}

bool MacroMappingManager::setTargetRange (const juce::String& parameterId, int listRow, float minimum,
                                          float maximum)
{
    const int index = parameterMap.indexOf (parameterId);
    if (index < 0)
        return false;

    // The record now carries the edited range. Publishing makes the block follow it, and because
    // the route's low and high changed, any hold from the last load is cleared.
    parameterMap[index].macroMinimum = minimum;
    parameterMap[index].macroMaximum = maximum;
    publishRoutes();

    // A state loaded without these trees has none to keep the rows in.
    const auto key = juce::Identifier (juce::String (listRow));
    if (macrosMinsTree.isValid())
        macrosMinsTree.setProperty (key, (double)minimum, nullptr);
    if (macrosMaxesTree.isValid())
        macrosMaxesTree.setProperty (key, (double)maximum, nullptr);
    return true;
}

MacroMappingManager::TargetRemoval MacroMappingManager::removeTarget (const juce::String& parameterId,
                                                                      const juce::String& macroLabel)
{
    TargetRemoval removal;
    const int index = parameterMap.indexOf (parameterId);

    for (int n = 1; n <= kNumMacros; ++n)
    {
        // Every macro with this label is handled, since labels need not be unique.
        if (getLabel (n) != macroLabel)
            continue;

        removal.labelMatched[(size_t)n - 1] = true;
        if (index >= 0)
        {
            // Resets to the default record's range, so the target's full extent returns.
            parameterMap[index].macroMinimum = parameterMap.getDefault (index).macroMinimum;
            parameterMap[index].macroMaximum = parameterMap.getDefault (index).macroMaximum;
        }
        // Passing the ID as the text makes the last changed pair (label, parameter ID).
        updateAssignment (parameterId, parameterId, n);
        removal.emptied[(size_t)n - 1] = getAssignedParameters (n).isEmpty();
    }
    return removal;
}

void MacroMappingManager::renameMacro (int macroNumber, const juce::String& oldName,
                                       const juce::String& newName)
{
    if (!isValidMacroNumber (macroNumber))
        return;

    // Every entry holding oldName is renamed, including entries of other macros that share the
    // name.
    for (int i = 0; i < macrosTree.getNumProperties(); ++i)
    {
        const auto property = macrosTree.getPropertyName (i);
        if (macrosTree.getProperty (property).toString() == oldName)
            macrosTree.setProperty (property, newName, nullptr);
    }
    // Labels are keyed by the macro's default name, not by its current one.
    labelsTree.setProperty (labelKeys[(size_t)macroNumber - 1], newName, nullptr);
}

int MacroMappingManager::getNumAssignments() const
{
    int count = 0;
    for (const auto& list : assignedParameters)
        count += list.size();
    return count;
}

void MacroMappingManager::rewriteMacroTree (int macroIndex)
{
    auto& tree = macroParameterTrees[(size_t)macroIndex];
    const auto& list = assignedParameters[(size_t)macroIndex];
    tree.removeAllProperties (nullptr);
    for (int i = 0; i < list.size(); ++i)
        tree.setProperty ("param" + juce::String (i), list[i], nullptr);

    rewriteAssignmentTrees();
}

void MacroMappingManager::rewriteAssignmentTrees()
{
    // Property i of both trees describes assignment i, counted over the four lists in macro
    // order; no property at all exactly when nothing is assigned. Property names start with a
    // letter so the trees stay valid XML in host states and preset files.
    macrosTree.removeAllProperties (nullptr);
    macrosParamsTree.removeAllProperties (nullptr);

    // Example: macro 1 holds [a, b], macro 2 none, macro 3 [c]. The result is label0/param0 = a,
    // label1/param1 = b, and label2/param2 = c with macro 3's label.
    int position = 0;
    for (int n = 0; n < kNumMacros; ++n)
    {
        const auto label = getLabel (n + 1);

        for (const auto& parameterId : assignedParameters[(size_t)n])
        {
            const auto suffix = juce::String (position++);
            macrosTree.setProperty ("label" + suffix, label, nullptr);
            macrosParamsTree.setProperty ("param" + suffix, parameterId, nullptr);
        }
    }
}

//==============================================================================
std::array<juce::ValueTree*, 9> MacroMappingManager::allTrees() noexcept
{
    return {&macroParameterTrees[0],
            &macroParameterTrees[1],
            &macroParameterTrees[2],
            &macroParameterTrees[3],
            &labelsTree,
            &macrosTree,
            &macrosParamsTree,
            &macrosMinsTree,
            &macrosMaxesTree};
}

void MacroMappingManager::saveToState (juce::ValueTree& stateTree)
{
    // Each tree replaces a stored child of its own type, so saving twice leaves one copy of each.
    for (auto* tree : allTrees())
        MappingTrees::attachReplacing (stateTree, *tree);
}

void MacroMappingManager::saveToState (juce::AudioProcessorValueTreeState& state)
{
    saveToState (state.state);
}

void MacroMappingManager::loadFromState (const juce::ValueTree& stateTree)
{
    // Looks each child up by the type set at construction; a missing one becomes an empty tree of
    // that type.
    for (auto* tree : allTrees())
        *tree = MappingTrees::takeChildOrFresh (stateTree, tree->getType());

    // The lists are rebuilt only from the macro trees just taken.
    for (auto& list : assignedParameters)
        list.clear();

    for (int n = 0; n < kNumMacros; ++n)
    {
        const auto& tree = macroParameterTrees[(size_t)n];
        bool dropped = false;
        for (int p = 0; p < tree.getNumProperties(); ++p)
        {
            const auto parameterId = MappingTrees::propertyAt (tree, p).toString();
            bool heldByEarlier = false;
            // Repeats within the same tree are skipped by addIfNotAlreadyThere below.
            for (int earlier = 0; earlier < n; ++earlier)
                heldByEarlier = heldByEarlier || assignedParameters[(size_t)earlier].contains (parameterId);

            // Two macros driving one parameter would overwrite each other after every change;
            // a refused target (a wheel, the section selector) must not load from a file any
            // more than the editor can assign it.
            if (heldByEarlier || !rules.canBeMacroMapped (parameterId))
                dropped = true;
            else
                assignedParameters[(size_t)n].addIfNotAlreadyThere (parameterId);
        }
        // Rewriting also rewrites the assignment trees, so the stored tree matches the filtered
        // list.
        if (dropped)
            rewriteMacroTree (n);
    }

    // Only an entirely empty label tree gets defaults; a partly filled one keeps its own values,
    // and getLabel falls back per key.
    if (labelsTree.getNumProperties() == 0)
        for (const auto& key : labelKeys)
            labelsTree.setProperty (key, key.toString(), nullptr);

    // Runs even when no macro dropped anything, so "Macros" and "Macros_Params" always match the
    // loaded lists.
    rewriteAssignmentTrees();
}

void MacroMappingManager::loadFromState (juce::AudioProcessorValueTreeState& state)
{
    loadFromState (state.state);
}

//==============================================================================
const juce::StringArray& MacroMappingManager::getAssignedParameters (int macroNumber) const
{
    jassert (isValidMacroNumber (macroNumber));
    // The assertion fires only in debug builds. In release, jlimit clamps the number, so 0 reads
    // macro 1 and 7 reads macro 4; the same holds for the getters below.
    return assignedParameters[(size_t)juce::jlimit (1, kNumMacros, macroNumber) - 1];
}

juce::ValueTree& MacroMappingManager::getMacroParameterTree (int macroNumber)
{
    jassert (isValidMacroNumber (macroNumber));
    return macroParameterTrees[(size_t)juce::jlimit (1, kNumMacros, macroNumber) - 1];
}

juce::String MacroMappingManager::getLabel (int macroNumber) const
{
    if (!isValidMacroNumber (macroNumber))
        return {};
    // A label tree not filled yet (no state loaded) still names the macro by its default.
    const auto& key = labelKeys[(size_t)macroNumber - 1];
    // Outside 1..4 the label is an empty string rather than a clamped macro.
    return labelsTree.hasProperty (key) ? labelsTree.getProperty (key).toString() : key.toString();
}

juce::String MacroMappingManager::getDefaultLabel (int macroNumber) const
{
    return isValidMacroNumber (macroNumber) ? labelKeys[(size_t)macroNumber - 1].toString() : juce::String();
}

const juce::String& MacroMappingManager::getMacroParameterId (int macroNumber) const
{
    jassert (isValidMacroNumber (macroNumber));
    return macroParameterIds[(size_t)juce::jlimit (1, kNumMacros, macroNumber) - 1];
}

const juce::Identifier& MacroMappingManager::getLabelKey (int macroNumber) const
{
    jassert (isValidMacroNumber (macroNumber));
    return labelKeys[(size_t)juce::jlimit (1, kNumMacros, macroNumber) - 1];
}
