#pragma once

#include <juce_core/juce_core.h>

#include <unordered_map>

/** One preset as the library lists it: its name, where its file lives and the descriptive texts
    of the file's "Info" element. A plain value: copied freely, never shared between owners and
    never written to disk as a whole (the preset writer writes "Info" from it).

    The defaults are what a file without "Info" (or one that cannot be read) is listed with.
    Thread: used by one thread at a time (the message thread in practice).
*/
struct PresetData
{
    juce::String name;                  // file name without folder and extension, trimmed
    juce::String category{"Factory"};   // "Factory" or "User"; only non-factory can be deleted
    juce::String designer{"Kestrovan"}; // the maker when the file names no designer
    juce::String description{"Classic music."};
    juce::String types;           // the one type chosen in the save form
    juce::String genres;          // tags, each followed by "|"
    juce::String styles;          // same form
    juce::String characteristics; // same form
    juce::String filePath;        // full path of the preset file
    juce::String bank;            // user bank folder name; empty for factory presets
};

/** A list of records held by value; an index out of range reads as a default record. */
using PresetDataArray = juce::Array<PresetData>;

/** User bank name to that bank's presets in scan order. Its iteration order means nothing: the
    order of banks is the handler's list of bank names. */
using PresetBankMap = std::unordered_map<juce::String, PresetDataArray>;

/** Preset type key to its labels (every built-in key has one label, the same word). */
using PresetTypeMap = std::unordered_map<juce::String, juce::StringArray>;
