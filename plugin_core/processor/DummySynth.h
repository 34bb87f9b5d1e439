#pragma once

#include "engine/KQEngine.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <map>

class MidiMappingManager;

namespace KQPluginCore
{
class AudioProcessorBase;
}

/** The processor's MIDI front end: a framework synthesiser without voices, used only for the
    framework's MIDI parsing and dispatch.

    Notes go straight to the engine; the pitch wheel and the modulation wheel (controller 1) set
    the host parameters "PitchBend" and "Mod-Wheel", which the processor forwards to the engine
    before the block renders; a program change is handed to the processor, which plays the
    program from that point of the block (see AudioProcessorBase). All Notes Off (controller
    123) releases the notes held on its channel as their note-offs would; All Sound Off
    (controller 120) cuts every voice with a short ramp. Everything else reaches the framework's
    default handlers, which have no voices to act on.

    Threads: the handlers run on the audio thread inside the block, allocate nothing and take
    no lock. The held notes are a fixed array of atomic channel masks, so the message thread
    may read and empty them (allNotesOff) while the audio thread plays.
*/
class DummySynth : public juce::Synthesiser
{
public:
    static constexpr int kNumNotes = 128;

    /** The references must outlive the synthesiser. Message thread. */
    DummySynth (KQEngine* engine, std::map<juce::String, juce::RangedAudioParameter*>& parametersById,
                MidiMappingManager& midiMappingManager, KQPluginCore::AudioProcessorBase& processor);

    /** Resolves "PitchBend" and "Mod-Wheel" in the parameter map, once it is filled. Until then
        the wheels are ignored. Message thread, before audio runs. */
    void attachParameters();

    /** Acts on one message at once: the block calls it for each event just before rendering
        the chunk that holds it. Audio thread. */
    void dispatch (const juce::MidiMessage& message) noexcept;

    // juce::Synthesiser; audio thread. Channels are 1..16.
    void noteOn (int midiChannel, int midiNoteNumber, float velocity) override;
    void noteOff (int midiChannel, int midiNoteNumber, float velocity, bool allowTailOff) override;
    void handlePitchWheel (int midiChannel, int wheelValue) override;
    void handleController (int midiChannel, int controllerNumber, int controllerValue) override;
    void handleProgramChange (int midiChannel, int programNumber) override;
    /** With tail-off, the channel's held notes get their note-offs (All Notes Off); without, every
        voice is cut (All Sound Off). Channel 0 or below means every channel. */
    void allNotesOff (int midiChannel, bool allowTailOff) override;

    /** Whether the note's last message on any channel was a note-on. Any thread. */
    bool isNoteHeld (int noteNumber) const noexcept;
    int countHeldNotes() const noexcept;

    /** Empties the held-note set. Any thread. */
    void clearHeldNotes() noexcept;

private:
    static void setAndNotify (juce::RangedAudioParameter* parameter, float normalisedValue) noexcept;

    KQEngine* engine;
    KQPluginCore::AudioProcessorBase& processor;
    std::map<juce::String, juce::RangedAudioParameter*>& parameters;
    MidiMappingManager& midiMappingManager;
    juce::RangedAudioParameter* pitchBendParameter = nullptr;
    juce::RangedAudioParameter* modWheelParameter = nullptr;
    // Per note, bit c - 1 set while its last message on channel c was a note-on.
    std::array<std::atomic<std::uint16_t>, kNumNotes> heldNotes{};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DummySynth)
};
