#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

/** The read-out rules of one parameter, from one element of the tooltip description. An entry
    looked up for a name without an element keeps these zero values: no words, no suffix, and
    numbers in the framework's general short notation. A plain value.
*/
struct TooltipEntry
{
    juce::String name;
    /** Decimals of the value text; -1 (an empty attribute) means 2. */
    std::int32_t format_decimal = 0;
    juce::String suffix;
    bool hasSuffix = false;
    juce::String prefix;
    bool hasPrefix = false;
    /** Applied to the value before it is written as a number, not before the word lookup. */
    float multiplier = 0.0f;
    bool hasMultiplier = false;
    /** Engine values as texts with one decimal, and the words shown for them, by position. */
    juce::StringArray engineValue;
    juce::StringArray readableValue;
    /** Help sentence for the status bar. */
    juce::String description;
    bool hasDescription = false;
};
