/*
 * Keeps the built-in tag words of each kind and the built-in type table as constant texts, names
 * the file holding each kind's user tags, and turns type table text into a map from each key to
 * its labels.
 */
#include "plugin_core/presets/TagVocabulary.h"

namespace TagVocabulary
{
const juce::String builtInGenres (
    "60|70|80|90|Ambient|Bass Music|Berlin|Breakbeat|Chiptune|Cinematic|Detroit Era|Disco Era|Downtempo|"
    "Drum'n'Bass|Dub or Reggae|Dubstep|Electronica|Experimental|Footwork|Funk|Fusion|Future Bass|"
    "Game Audio|Grime|Hard Techno|Heavy Metal|Hip Hop or Trap|House|Indie Dance|Industrial|"
    "Jazz or Blues|Jungleist|Lo-Fi|Minimal|Modern|Pop|Psychedelic Trance|Reggaeton|Rock|Soul and R&B|"
    "Soundtrack|Synthwave|Techno|Trance|Trip Hop|Tropical House|UK Garage|World Music");

const juce::String builtInCharacteristics (
    "Acoustic|Additive|Amped|Analogue|Arpeggio|Chord|Delayed|Digital|Distortion|Dry|Ensemble|FM|"
    "Filter|Gate|Glide|Glitchy|Granular|Hoover|Leslie|Long Release|Multi or Split|Mutating|Noise|"
    "Processing|Random|Reese|Reverb|Reverse|Rise|Sample Based|Sequence or Loop|Short|Slow Attack|"
    "Stab|Sync|Transient|Vibrato|Quorlin|Wah|");

const juce::String builtInStyles (
    "Acid|Airy|Atmosphere|Bright|Classical|Cleany|Complex|Dark|Deep|Dirty|Funk|Hard|Harsh|Huge|"
    "Melodic|Punchy|Sad|Sharp|Simple|Soft|Soundscape|Sweet|Thin|Warm|Weird");

const juce::String builtInTypes (
    "Bass,Bass|Strings,Strings|Drums,Drums|Sound Effects,Sound Effects|Brass and Winds,Brass and Winds|"
    "Sequence,Sequence|Electric Piano,Electric Piano|Organ,Organ|Vocal,Vocal|Lead,Lead|Keys,Keys|"
    "Pad,Pad|");

juce::String fileNameOfKind (int kind)
{
    // Only the three Kind values have a file; 0 or any other number gives an empty name.
    switch (kind)
    {
        case genres:
            return "presetStylesGenres";
        case characteristics:
            return "presetStylesCharacteristics";
        case styles:
            return "presetStyles";
        default:
            return {};
    }
}

PresetTypeMap parseTypeTable (const juce::String& table)
{
    PresetTypeMap map;
    auto rest = table;

    // Each turn takes the text up to the next "|" as one entry and keeps what follows;
    // "Bass,Bass|Pad,Pad|" gives Bass, then Pad, then an empty rest that ends the loop. A last
    // entry without "|" is still read once, since the rest then comes back empty.
    while (rest.isNotEmpty())
    {
        const auto entry = rest.upToFirstOccurrenceOf ("|", false, false);
        const auto key = entry.upToFirstOccurrenceOf (",", false, false).trim();
        // An entry without "," has the whole entry as its key and an empty label list.
        const auto labels = entry.fromFirstOccurrenceOf (",", false, false).trim();

        map[key] = juce::StringArray::fromTokens (labels, ",", {});
        rest = rest.fromFirstOccurrenceOf ("|", false, false);
    }

    return map;
}
} // namespace TagVocabulary
