#pragma once

#include <juce_core/juce_core.h>

/** One row of the MIDI-learn table: a controller (channel 1..16, number 0..127) bound to a
    host parameter. Both numbers are -1 while the row waits for a controller or after another
    parameter took its controller number. A plain value. */
struct MidiMappingEntry
{
    int channel = -1;
    int controller = -1;
    juce::String parameterId;

    bool isBound() const noexcept { return controller >= 0; }
    bool operator== (const MidiMappingEntry& other) const
    {
        return channel == other.channel && controller == other.controller && parameterId == other.parameterId;
    }
};
