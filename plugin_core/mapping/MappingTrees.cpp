#include "plugin_core/mapping/MappingTrees.h"

#include <cmath>

namespace MappingTrees
{
void attachReplacing (juce::ValueTree& stateTree, juce::ValueTree& tree)
{
    if (!stateTree.isValid() || !tree.isValid())
        return;

    const auto existing = stateTree.getChildWithName (tree.getType());
    if (existing.isValid())
        stateTree.removeChild (existing, nullptr);

    // A tree taken from a loaded state may still sit in that state: appending it elsewhere
    // without detaching it first would leave it owned by two parents.
    auto oldParent = tree.getParent();
    if (oldParent.isValid())
        oldParent.removeChild (tree, nullptr);

    stateTree.appendChild (tree, nullptr);
}

juce::ValueTree takeChildOrFresh (const juce::ValueTree& stateTree, const juce::Identifier& type)
{
    const auto child = stateTree.getChildWithName (type);
    return child.isValid() ? child : juce::ValueTree (type);
}

juce::var propertyAt (const juce::ValueTree& tree, int position)
{
    if (position < 0 || position >= tree.getNumProperties())
        return {};
    return tree.getProperty (tree.getPropertyName (position));
}

float finiteFloatAt (const juce::ValueTree& tree, int position)
{
    const auto value = propertyAt (tree, position);
    double number = 0.0;
    if (value.isString())
        number = value.toString().getDoubleValue();
    else if (value.isDouble() || value.isInt() || value.isInt64() || value.isBool())
        number = (double)value;
    const auto asFloat = (float)number;
    return std::isfinite (asFloat) ? asFloat : 0.0f;
}
} // namespace MappingTrees
