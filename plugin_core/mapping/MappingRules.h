#pragma once

#include <juce_core/juce_core.h>

/** What the mapping models ask their processor before they bind a parameter.

    The processor base implements it (both answers true unless a processor narrows them); the
    models hold a reference and never own it. Asked when a target is armed or assigned (message
    thread) and when a stored table loads (also on a host thread restoring a state), never when
    a controller arrives; the answers depend on the ID alone.
*/
class MappingRules
{
public:
    virtual ~MappingRules() = default;

    /** Whether a parameter may be assigned to a macro. */
    virtual bool canBeMacroMapped (const juce::String& parameterID) { return true; }

    /** Whether MIDI learn may target a parameter. */
    virtual bool canBeMidiMapped (const juce::String& parameterID) { return true; }
};
