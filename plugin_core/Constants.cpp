/*
 * Defines the shared text constants, a helper that names MIDI notes, and one that strips the
 * view-state prefix from an action message.
 */
#include "plugin_core/Constants.h"

namespace KQConstants
{
namespace
{
// Relies only on getMidiNoteName, which reads no other global, so building midiNoteNameList does
// not depend on the order of the definitions above.
juce::String makeMidiNoteNameList()
{
    juce::StringArray names;
    for (int note = 0; note < 128; ++note)
        names.add (getMidiNoteName (note));
    return names.joinIntoString (",");
}
} // namespace

const juce::String macro1ParameterId ("Macro 1");
const juce::String macro2ParameterId ("Macro 2");
const juce::String macro3ParameterId ("Macro 3");
const juce::String macro4ParameterId ("Macro 4");
const juce::String modWheelParameterId ("Mod-Wheel");
const juce::String pitchBendParameterId ("PitchBend");

const juce::Identifier guiStateDefault ("Default");
const juce::Identifier guiStateMacroHeader ("MacroHeader");
const juce::Identifier guiStateMacroMapping ("MacroMapping");
const juce::Identifier guiStateMidiMapping ("MidiMapping");
const juce::Identifier guiStateMacroMasterMapping ("MacroMasterMapping");
const juce::Identifier guiStateSequencer ("Sequencer");
const juce::Identifier guiStateArpeggiator ("Arpeggiator");

const juce::String guiStatePrefix ("Gui_State_");

const juce::String imagePathPlaceholder1x ("_x_");
const juce::String imageFolder1x ("100");
const juce::String imagePathPlaceholder2x ("_x_");
const juce::String imageFolder2x ("200");

const juce::String midiNoteNameList (makeMidiNoteNameList());

juce::String getMidiNoteName (int noteNumber)
{
    static constexpr const char* pitchClasses[] = {"C ", "C#", "D ", "D#", "E ", "F ",
                                                   "F#", "G ", "G#", "A ", "A#", "B "};
    jassert (noteNumber >= 0 && noteNumber < 128);
    // The double modulo keeps the pitch class in 0..11 for negative numbers too; for example, -1
    // gives 11 and octave -2.
    const auto pitchClass = ((noteNumber % 12) + 12) % 12;
    // Example: 60 gives pitch class 0 and octave 60 / 12 - 1 = 4, so "C 4"; 127 gives "G 9".
    const auto octave = (noteNumber - pitchClass) / 12 - 1; // MIDI note 0 is in octave -1
    return juce::String (pitchClasses[pitchClass]) + juce::String (octave);
}

juce::String getViewStateFromMessage (const juce::String& message)
{
    if (!message.startsWith (guiStatePrefix))
        return {};
    // Example: "Gui_State_Sequencer" gives "Sequencer"; a message that is just the prefix gives an
    // empty state.
    return message.substring (guiStatePrefix.length());
}
} // namespace KQConstants
