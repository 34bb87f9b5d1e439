/*
 * Checks the note-name list and the view-state helpers in KQConstants against fixed values: 128
 * comma-separated names in which note 60 reads "C 4", and a view state that is read only after the
 * exact, case-sensitive "Gui_State_" prefix.
 */
#include "plugin_core/Constants.h"

#include <gtest/gtest.h>

TEST (Constants, MidiNoteNamesFollowTheOctaveRule)
{
    const auto& list = KQConstants::midiNoteNameList;
    EXPECT_EQ (juce::StringArray::fromTokens (list, ",", {}).size(), 128);
    // Twelve four-character names in octave -1 plus 116 three-character names, joined by 127
    // commas: 48 + 348 + 127 = 523.
    EXPECT_EQ (list.length(), 523);
    EXPECT_TRUE (list.startsWith ("C -1,C#-1,D -1,"));
    EXPECT_TRUE (list.endsWith (",F#9,G 9"));
    EXPECT_EQ (KQConstants::getMidiNoteName (60), "C 4");
    EXPECT_EQ (KQConstants::getMidiNoteName (61), "C#4");
}

TEST (Constants, ViewStateMessagesCarryTheStateAfterThePrefix)
{
    EXPECT_EQ (KQConstants::getViewStateFromMessage ("Gui_State_MidiMapping"), "MidiMapping");
    EXPECT_EQ (KQConstants::getViewStateFromMessage ("Gui_State_" + KQConstants::guiStateDefault.toString()),
               "Default");
    // A prefix that differs only in case, or is cut short, yields an empty state rather than a
    // partial one.
    EXPECT_EQ (KQConstants::getViewStateFromMessage ("gui_State_MidiMapping"), "");
    EXPECT_EQ (KQConstants::getViewStateFromMessage ("Gui_Stat"), "");
    EXPECT_EQ (KQConstants::modWheelParameterId, "Mod-Wheel");
    EXPECT_EQ (KQConstants::pitchBendParameterId, "PitchBend");
    EXPECT_EQ (KQConstants::macro1ParameterId, "Macro 1");
}
