#pragma once

/*  The four macros: each is a host parameter ("Macro 1" .. "Macro 4", 0 to 64) with a label
    and an ordered list of target parameters. Each target follows its macro's value, mapped into
    the target's macro range, so an assigned parameter always returns to its macro's value.

    Two roads carry that out. The sound: the lists and ranges are published to the audio block
    (MacroRoutes) after every change and load, and the block sets the targets' engine values in
    the block that receives a change. The host parameters and the editor: after every parameter
    change the processor's tree listener calls applyMacros, which sets the targets' host
    parameters to the same values on the message thread. Both leave alone a target that still
    keeps the value the last load gave it (MacroRoutes::holdLoadedValues): a restore or preset
    load brings the macros back to their stored positions, and no later edit of anything else
    may move a stored value.

    Trees kept in the parameter tree of host states and presets: "Macro1Parameters" ..
    "Macro4Parameters" (the lists), "Macro_Labels" (the labels), "Macros" and "Macros_Params"
    (every assignment of all four macros in macro order: its macro's label and its parameter ID,
    rewritten from the lists whenever they change and after every load, so the editor's macro
    panel and list can read them), and "Macros_Mins", "Macros_Maxes", which the editor's macro
    list writes and this model only stores and restores.

    Threads: everything runs on the message thread (the editor's assignments, the tree
    listener that calls applyMacros, loads and saves), except for models of their own that host
    threads build to read a state's tables (they publish to the processor's routes). The block
    reads only the published routes.
*/

#include "plugin_core/mapping/MacroRoutes.h"
#include "plugin_core/mapping/MappingRules.h"
#include "plugin_core/parameters/ParameterMap.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

/** What one click in the macro-assign view did, for the editor to mark the clicked item. */
struct MacroAssignmentResult
{
    bool isRefused = false;  // the rules refused the ID: nothing changed, nothing to mark
    bool wasRemoved = false; // taken out of the macro it stood in: mark "not assigned"
    int assignedMacro = 0;   // 1..4: appended to that macro: mark "assigned"; 0 when no button was on
    int listedInMacro = 0;   // 1..4: the last macro whose tree lists the ID: mark "assigned to it"
};

class MacroMappingManager
{
public:
    /** The number of macros: every list of per-macro things in the program has this size. */
    static constexpr int kNumMacros = 4;

    /** What removeTarget did, macro by macro (index 0 is macro 1). */
    struct TargetRemoval
    {
        std::array<bool, kNumMacros> labelMatched{}; // the macro carries the label asked for
        std::array<bool, kNumMacros> emptied{};      // ...and has no target left afterwards

        bool matchedAny() const noexcept
        {
            for (const bool matched : labelMatched)
                if (matched)
                    return true;
            return false;
        }
    };

    /** Message thread. Both references must outlive the manager. */
    MacroMappingManager (KQUtilities::ParameterMap& parameterMap, MappingRules& rules);

    /** Sets every target's host parameter from its macro's current value (message thread),
        except targets that keep the value a load gave them (MacroRoutes). Nested calls from the
        tree listener (each write re-enters it) stop at a fixed depth, so a crafted state can
        never recurse without end. */
    void applyMacros (juce::AudioProcessorValueTreeState& state);

    /** Resolves the block's routes against `state`'s parameters and publishes the lists. Once,
        on the message thread, before audio runs. */
    void attachRoutes (juce::AudioProcessorValueTreeState& state);

    /** Publishes the lists and macro ranges to the block: after every edit, and by the
        processor once a load has set both the lists and the ranges. Message thread. */
    void publishRoutes();

    /** Publishes this model's lists and ranges to `routes` (another model's): a host thread
        that read a state's tables into models of its own. */
    void publishRoutesTo (MacroRoutes& routes) const;

    /** What the block reads. */
    MacroRoutes& getRoutes() noexcept { return routes; }

    /** A click on an editor item whose parameter is `parameterId`, with the states of the four
        assign buttons: moves the parameter to the first macro whose button is on, then reports
        where the trees list it. Message thread. */
    MacroAssignmentResult assignParameter (const juce::String& parameterId,
                                           const std::array<bool, kNumMacros>& assignButtons);

    /** Removes `parameterId` from the first macro that holds it and rewrites that macro's tree;
        false when no macro holds it. Message thread. */
    bool removeFromAnyMacro (const juce::String& parameterId);

    /** Removes `parameterId` from macro `macroNumber` (1..4) and rewrites its tree; any other
        number changes nothing. Message thread. */
    void removeFromMacro (const juce::String& parameterId, int macroNumber);

    /** The macro list's remove button: removeFromMacro, and remembers the macro's label and
        `text` as the last changed pair. Message thread. */
    void updateAssignment (const juce::String& parameterId, const juce::String& text, int macroNumber);
    std::pair<juce::String, juce::String> getLastChangedPair() const { return lastChangedPair; }

    /** The macro list's range boxes: sets the macro range of `parameterId` (a pair inside 0..1
        is read as proportions of its full macro range, anything else as its own units) and
        keeps the pair in "Macros_Mins"/"Macros_Maxes" under `listRow`, the list row showing it
        (the trees the list stores rows in). The targets follow at the next application of the
        macros. False, changing nothing, for an ID the parameter map does not hold. Message
        thread. */
    bool setTargetRange (const juce::String& parameterId, int listRow, float minimum, float maximum);

    /** The macro list's remove button: takes `parameterId` out of every macro labelled
        `macroLabel` (two macros may share a label) and gives its macro range back its full
        extent. Message thread. */
    TargetRemoval removeTarget (const juce::String& parameterId, const juce::String& macroLabel);

    /** The editor renamed macro `macroNumber` (1..4): every "Macros" entry that holds `oldName`
        and the macro's label take `newName`. Any other number changes nothing. Message thread. */
    void renameMacro (int macroNumber, const juce::String& oldName, const juce::String& newName);

    /** Number of targets over all four macros. Message thread. */
    int getNumAssignments() const;

    /** Attaches the nine trees to `stateTree` as its last children, replacing children of the
        same types. Message thread (or a host state call). */
    void saveToState (juce::ValueTree& stateTree);
    void saveToState (juce::AudioProcessorValueTreeState& state);

    /** Takes the nine trees from `stateTree` (a missing one is replaced by a fresh empty tree)
        and rebuilds the lists from the macro trees under the assignment rules: an ID the rules
        refuse is dropped, and an ID keeps only its first place (repeated in a list, or standing
        in an earlier macro already, it is dropped); a macro that lost an ID gets its tree
        rewritten. An empty label tree gets the default labels. "Macros" and "Macros_Params" are
        rewritten from the lists, so a state stored before they were kept gets them too. The
        routes are not published: the ranges load after the lists. Message thread (or a host
        state call on a model of its own). */
    void loadFromState (const juce::ValueTree& stateTree);
    void loadFromState (juce::AudioProcessorValueTreeState& state);

    /** Macro `macroNumber` (1..4): its targets, its tree, its label (its default name while no
        state has filled the label tree), its default name ("Brightness", "Timbre", "Time",
        "Movement", also the label's key) and its host parameter. */
    const juce::StringArray& getAssignedParameters (int macroNumber) const;
    juce::ValueTree& getMacroParameterTree (int macroNumber);
    juce::String getLabel (int macroNumber) const;
    juce::String getDefaultLabel (int macroNumber) const;
    const juce::String& getMacroParameterId (int macroNumber) const;
    const juce::Identifier& getLabelKey (int macroNumber) const;

    juce::ValueTree& getMacrosTree() noexcept { return macrosTree; }
    juce::ValueTree& getMacrosParamsTree() noexcept { return macrosParamsTree; }
    juce::ValueTree& getMacrosMinsTree() noexcept { return macrosMinsTree; }
    juce::ValueTree& getMacrosMaxesTree() noexcept { return macrosMaxesTree; }
    juce::ValueTree& getLabelsTree() noexcept { return labelsTree; }

private:
    // A legitimate pass nests once per target it changes; since every level walks all
    // targets, cutting the nesting short loses no write, it only stops runaway recursion.
    static constexpr int kMaxApplyDepth = 4;
    static_assert (kNumMacros == MacroRoutes::kNumMacros);

    void applyMacroTarget (float macroValue, int position, MacroRoutes::Span span, int macroIndex,
                           juce::AudioProcessorValueTreeState& state);
    void rewriteMacroTree (int macroIndex);
    void rewriteAssignmentTrees();
    std::array<juce::ValueTree*, 9> allTrees() noexcept;
    static bool isValidMacroNumber (int macroNumber) noexcept
    {
        return macroNumber >= 1 && macroNumber <= kNumMacros;
    }

    juce::ValueTree macrosTree{"Macros"};
    juce::ValueTree macrosParamsTree{"Macros_Params"};
    juce::ValueTree macrosMinsTree{"Macros_Mins"};
    juce::ValueTree macrosMaxesTree{"Macros_Maxes"};
    juce::ValueTree labelsTree{"Macro_Labels"};
    KQUtilities::ParameterMap& parameterMap;
    MappingRules& rules;
    std::array<juce::ValueTree, kNumMacros> macroParameterTrees;
    MacroRoutes::Lists assignedParameters;
    const std::array<juce::Identifier, kNumMacros> labelKeys;
    const std::array<juce::String, kNumMacros> macroParameterIds;

    int applyDepth = 0;
    std::pair<juce::String, juce::String> lastChangedPair;
    MacroRoutes routes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MacroMappingManager)
};
