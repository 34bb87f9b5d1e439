#pragma once

#include "engine/EngineParameter.h"
#include "engine/ParameterChoice.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <map>

/*  The engine interface: all the plug-in core knows of the sound generator.

    Engine parameters are addressed by their index into the engine's table and cross this
    boundary as normalised values (0..1); the engine applies each parameter's skew and step.
    Indexes must lie in 0..getNumParameters() - 1; they are not validated.

    Threads: render, the note calls and reset run on the audio thread; prepare while no render
    runs; setParameter, setModWheel and the parameter reads on the parameter road (message thread,
    or the audio thread for MIDI-learned controllers); the name lists and choices on the message
    thread (they build containers).

    The virtual operations keep this order.
*/
class KQEngine
{
public:
    virtual ~KQEngine() = default;

    /** Sizes buffers for the host rate in Hz and resets; never during a render. */
    virtual void prepare (float sampleRate) = 0;
    /** Silences everything; audio thread. */
    virtual void reset() = 0;
    /** Queues a note-on for the next sub-block; the channel is ignored. Audio thread. */
    virtual void noteOn (int channel, std::uint8_t note, std::uint8_t velocity) = 0;
    /** Queues a note-off; the release velocity is dropped. Audio thread. */
    virtual void noteOffWithVelocity (int channel, std::uint8_t note, std::uint8_t velocity)
    {
        noteOff (channel, note);
    }
    /** Queues a note-off; the channel is ignored. Audio thread. */
    virtual void noteOff (int channel, std::uint8_t note) = 0;
    /** Sets a parameter from a normalised value (0..1). Parameter road. */
    virtual void setParameter (int index, float normalisedValue) = 0;
    /** The parameter's current normalised value. Any thread. */
    virtual float getParameter (int index) const = 0;
    /** Same as render. Audio thread. */
    virtual void process (float* left, float* right, int numSamples, double tempoBpm, double songPosition)
    {
        render (left, right, numSamples, tempoBpm, songPosition);
    }
    /** Overwrites numSamples samples of two distinct buffers; songPosition (quarter notes) is
        not used. Audio thread; allocates nothing and takes no lock. */
    virtual void render (float* left, float* right, int numSamples, double tempoBpm, double songPosition) = 0;
    /** A copy of the table entry. Any thread. */
    virtual EngineParameter getParameterRecord (int index) const = 0;
    virtual int getNumParameters() const = 0;
    /** Modulation wheel 0..127; the channel is ignored. Parameter road. */
    virtual void setModWheel (int channel, std::uint8_t value) = 0;

    // Message thread: the lists the plug-in core builds its host parameters from.
    virtual juce::StringArray getHiddenParameterNames() const = 0;
    virtual juce::StringArray getButtonParameterNames() const = 0;
    virtual juce::StringArray getInvertedParameterNames() const = 0;
    virtual juce::StringArray getValueParameterNames() const = 0;
    /** The host parameter ID of an engine parameter name. */
    virtual juce::String getParameterIdForName (const juce::String& name) const = 0;
    /** Selector parameter ID -> its buttons, in button order within one ID. */
    virtual std::multimap<juce::String, ParameterChoice> getParameterChoices() const = 0;

    /** All sound off: releases every key and ramps every sounding voice to silence within a
        few milliseconds, without a click. Audio thread; allocates nothing, takes no lock. */
    virtual void cutAllVoices() = 0;

    /** The unit of a parameter's real value as hosts show it ("Hz", "ms", "dB", "%", ...), or
        empty text. Any thread. */
    virtual juce::String getParameterUnit (int index) const
    {
        juce::ignoreUnused (index);
        return {};
    }
};
