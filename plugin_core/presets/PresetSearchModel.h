#pragma once

#include "plugin_core/presets/PresetData.h"

class KQPresetHandler;

/** The preset browser's tag search: the terms the user picked as chips and the presets they find.

    A preset matches a term when the term is contained (case-sensitive substring, an empty term
    in every text) in its designer, types, genres, styles or characteristics; its name, category
    and description are not searched. The terms are combined as a union: the results are ordered
    by term, within a term the factory presets before the user presets, each in the handler's
    order, and every preset name is listed at most once (the first record with that name wins).
    Without terms the results are all factory presets followed by all user presets.

    The preset handler owns the one model, so the terms and the last results outlive every
    editor; the browser drives it. Thread: message thread (it reads the handler's lists).
*/
class PresetSearchModel
{
public:
    explicit PresetSearchModel (const KQPresetHandler& owner) : handler (owner) {}

    /** Appends the term unless an equal one (exact) is held. */
    void addTerm (const juce::String& term);

    /** Removes every term equal (exact) to this one. */
    void removeTerm (const juce::String& term);

    void clearTerms() { terms.clear(); }

    /** Rebuilds the results from the terms and the handler's current lists. */
    void search();

    /** Appends the record unless a record of the same name (exact) was taken by this search. */
    void addResult (const PresetData& record);

    PresetDataArray getResults() const { return results; }
    int getNumResults() const { return results.size(); }
    juce::StringArray getTerms() const { return terms; }

    /** Whether the term is found in one of the record's searched texts. */
    static bool matches (const PresetData& record, const juce::String& term);

private:
    const KQPresetHandler& handler;
    PresetDataArray results;
    juce::StringArray terms;
    juce::StringArray addedNames;
};
