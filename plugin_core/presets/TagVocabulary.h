#pragma once

#include "plugin_core/presets/PresetData.h"

/** The preset tag vocabularies: the built-in words per kind, the built-in type table, and the
    text form of the user's own tags ("|" before each tag: "|Glassy|Tape"). The preset browser
    offers a kind's built-in text followed directly by its user text, split at "|".
    Thread: any (pure functions and constants).
*/
namespace TagVocabulary
{
/** Kinds as numbered by the browser's tag groups. */
enum Kind
{
    genres = 1,
    characteristics = 2,
    styles = 3
};

/** Built-in words joined by "|". The characteristics text ends with "|", the others do not;
    stored files and the browser's splitting rely on exactly these texts. */
extern const juce::String builtInGenres;
extern const juce::String builtInCharacteristics;
extern const juce::String builtInStyles;

/** The type table: entries "key,label" each followed by "|". */
extern const juce::String builtInTypes;

/** The kind's file name below "Presets/UserStyles"; empty for an unknown kind. */
juce::String fileNameOfKind (int kind);

/** Parses a type table text: each entry's key (before the first ",") maps to its labels (the
    rest, split at ","); keys and label texts are trimmed; a later key replaces an earlier one. */
PresetTypeMap parseTypeTable (const juce::String& table);
} // namespace TagVocabulary
