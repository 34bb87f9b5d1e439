#pragma once

#include <juce_core/juce_core.h>

/** What the mapping models ask their processor before they bind a parameter.

    The processor base implements it (both answers true unless a processor narrows them); the
    models hold a reference and never own it. Asked on the message thread only: MIDI learn
    checks its target when it is armed, not when the controller arrives.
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
