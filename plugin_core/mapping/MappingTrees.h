#pragma once

#include <juce_data_structures/juce_data_structures.h>

/*  Helpers shared by the mapping models for the value trees they keep in the processor's
    parameter tree. Each model owns a few trees of fixed types; a save attaches them to the
    state tree (replacing what was there), a load takes the state's children of those types.
    Thread: whichever thread saves or loads (message thread or a host state call).
*/
namespace MappingTrees
{
/** Makes `tree` the last child of `stateTree`: first removes the first child of the same type
    (which may be `tree` itself) and detaches `tree` from any other parent it still has. */
void attachReplacing (juce::ValueTree& stateTree, juce::ValueTree& tree);

/** The first child of `stateTree` of this type, or a fresh empty tree of the type when there
    is none (so later edits can still be stored). */
juce::ValueTree takeChildOrFresh (const juce::ValueTree& stateTree, const juce::Identifier& type);

/** The value of the property at `position` in document order, or a void var past the end. */
juce::var propertyAt (const juce::ValueTree& tree, int position);

/** Property `position` read as a finite float; missing, non-numeric and non-finite values read
    as 0, so a hostile file cannot plant NaN or infinity in a range. */
float finiteFloatAt (const juce::ValueTree& tree, int position);
} // namespace MappingTrees
