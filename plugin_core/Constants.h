#pragma once

/*  Text constants shared across the plug-in core, the editor and the preset code.

    The processor's own host parameter IDs double as their display names and are stored in
    host states, preset files and the mapping tables, so their exact texts (case, spaces,
    hyphen) are part of the file formats. The view-state names are identifiers the editor
    switches between; view changes travel as action messages "Gui_State_" + name.

    Every constant is built during static initialisation and never changed afterwards, so
    any thread may read them. Do not read them from another static initialiser.
*/

#include <juce_core/juce_core.h>

namespace KQConstants
{
// IDs (and display names) of the processor's own host parameters.
extern const juce::String macro1ParameterId;    // "Macro 1"
extern const juce::String macro2ParameterId;    // "Macro 2"
extern const juce::String macro3ParameterId;    // "Macro 3"
extern const juce::String macro4ParameterId;    // "Macro 4"
extern const juce::String modWheelParameterId;  // "Mod-Wheel"
extern const juce::String pitchBendParameterId; // "PitchBend"

// The editor's view states.
extern const juce::Identifier guiStateDefault;
extern const juce::Identifier guiStateMacroHeader;
extern const juce::Identifier guiStateMacroMapping;
extern const juce::Identifier guiStateMidiMapping;
extern const juce::Identifier guiStateMacroMasterMapping;
extern const juce::Identifier guiStateSequencer;   // declared for stored states; no view switches to it
extern const juce::Identifier guiStateArpeggiator; // declared for stored states; no view switches to it

// Prefix of the view-state action messages; compare by text, never by address.
extern const juce::String guiStatePrefix; // "Gui_State_"

// Placeholder and folder of picture paths at 1x and 2x scale.
extern const juce::String imagePathPlaceholder1x; // "_x_"
extern const juce::String imageFolder1x;          // "100"
extern const juce::String imagePathPlaceholder2x; // "_x_"
extern const juce::String imageFolder2x;          // "200"

// The 128 MIDI note names ("C -1" to "G 9"), joined by "," without spaces.
extern const juce::String midiNoteNameList;

/** The name of MIDI note `noteNumber` (0..127): two characters for the pitch class ("C ",
    "C#", ...; no flats) followed by the octave, where note 60 is "C 4". Any thread. */
juce::String getMidiNoteName (int noteNumber);

/** The view state a "Gui_State_" message names, or an empty string when the message does not
    start with the prefix. Any thread. */
juce::String getViewStateFromMessage (const juce::String& message);
} // namespace KQConstants
