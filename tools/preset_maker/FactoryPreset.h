#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

/** One factory preset as its designer writes it down: the descriptive tags of its "Info" and
    the engine parameters it moves away from their defaults, as real values (dB, ms, Hz, ...).
    Every parameter not listed keeps the engine table's default. */
struct FactoryPreset
{
    juce::String name;
    /** One of the built-in preset types ("Bass", "Pad", ...). */
    juce::String type;
    /** Tags of each vocabulary, each followed by "|", as the save form writes them. */
    juce::String genres;
    juce::String styles;
    juce::String characteristics;
    juce::String description;
    std::vector<std::pair<juce::String, float>> settings;
};
