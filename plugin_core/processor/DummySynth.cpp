#include "plugin_core/processor/DummySynth.h"

#include "plugin_core/Constants.h"
#include "plugin_core/processor/AudioProcessorBase.h"

namespace
{
constexpr int kModWheelController = 1;
constexpr float kPitchWheelMaximum = 16383.0f; // 14-bit wheel
constexpr float kControllerMaximum = 127.0f;

constexpr int kNumChannels = 16;

bool isValidNote (int noteNumber) noexcept
{
    return noteNumber >= 0 && noteNumber < DummySynth::kNumNotes;
}

/** The held-note mask bit of a channel 1..16; 0 for anything else. */
std::uint16_t channelBit (int midiChannel) noexcept
{
    return midiChannel >= 1 && midiChannel <= kNumChannels ? (std::uint16_t) (1u << (midiChannel - 1)) : 0;
}
} // namespace

DummySynth::DummySynth (KQEngine* engineToUse,
                        std::map<juce::String, juce::RangedAudioParameter*>& parametersById,
                        MidiMappingManager& mappingManager, KQPluginCore::AudioProcessorBase& owner)
    : engine (engineToUse), processor (owner), parameters (parametersById),
      midiMappingManager (mappingManager)
{
    for (auto& note : heldNotes)
        note.store (0);
}

void DummySynth::attachParameters()
{
    const auto find = [this] (const juce::String& id) -> juce::RangedAudioParameter*
    {
        const auto found = parameters.find (id);
        return found != parameters.end() ? found->second : nullptr;
    };

    pitchBendParameter = find (KQConstants::pitchBendParameterId);
    modWheelParameter = find (KQConstants::modWheelParameterId);
}

void DummySynth::noteOn (int midiChannel, int midiNoteNumber, float velocity)
{
    if (!isValidNote (midiNoteNumber))
        return;

    heldNotes[(size_t)midiNoteNumber].fetch_or (channelBit (midiChannel));
    // Truncation, not rounding: the framework's float velocity times 127 can fall just below
    // the MIDI value (9 arrives as 8), and the engine hears what the integer part says.
    const auto engineVelocity = juce::jlimit (0, 127, (int)(velocity * 127.0f));
    engine->noteOn (midiChannel - 1, (std::uint8_t)midiNoteNumber, (std::uint8_t)engineVelocity);
}

void DummySynth::noteOff (int midiChannel, int midiNoteNumber, float velocity, bool allowTailOff)
{
    juce::ignoreUnused (velocity, allowTailOff);
    if (!isValidNote (midiNoteNumber))
        return;

    // The engine holds one key per note whatever the channel, and any channel's note-off
    // releases it: the note is no longer held anywhere.
    heldNotes[(size_t)midiNoteNumber].store (0);
    engine->noteOff (midiChannel - 1, (std::uint8_t)midiNoteNumber);
}

void DummySynth::dispatch (const juce::MidiMessage& message) noexcept
{
    // The framework hands both panic controllers to allNotesOff with tail-off; only the
    // message tells them apart.
    if (message.isAllSoundOff())
        allNotesOff (message.getChannel(), false);
    else
        handleMidiEvent (message);
}

void DummySynth::allNotesOff (int midiChannel, bool allowTailOff)
{
    if (!allowTailOff)
    {
        // The engine's voices belong to no channel: all sound off silences them all, and with
        // the voices gone no key is held on any channel.
        engine->cutAllVoices();
        clearHeldNotes();
        return;
    }

    const auto mask = midiChannel <= 0 ? (std::uint16_t)0xffff : channelBit (midiChannel);
    for (int note = 0; note < kNumNotes; ++note)
    {
        const auto held = heldNotes[(size_t)note].load();
        if ((held & mask) == 0)
            continue;

        const int channel = midiChannel > 0 ? midiChannel : 1 + juce::findHighestSetBit (held & mask);
        noteOff (channel, note, 0.0f, true);
    }
}

void DummySynth::handlePitchWheel (int midiChannel, int wheelValue)
{
    juce::ignoreUnused (midiChannel);
    setAndNotify (pitchBendParameter, (float)wheelValue / kPitchWheelMaximum);
}

void DummySynth::handleController (int midiChannel, int controllerNumber, int controllerValue)
{
    if (controllerNumber == kModWheelController)
    {
        setAndNotify (modWheelParameter, (float)controllerValue / kControllerMaximum);
        return;
    }

    juce::Synthesiser::handleController (midiChannel, controllerNumber, controllerValue);
}

void DummySynth::handleProgramChange (int midiChannel, int programNumber)
{
    juce::ignoreUnused (midiChannel);
    // The processor plays a read-ahead program here, in the block; any other it leaves to the
    // message thread.
    processor.changeProgramName (programNumber, juce::String());
}

bool DummySynth::isNoteHeld (int noteNumber) const noexcept
{
    return isValidNote (noteNumber) && heldNotes[(size_t)noteNumber].load() != 0;
}

int DummySynth::countHeldNotes() const noexcept
{
    int count = 0;
    for (const auto& note : heldNotes)
        count += note.load() != 0 ? 1 : 0;
    return count;
}

void DummySynth::clearHeldNotes() noexcept
{
    for (auto& note : heldNotes)
        note.store (0);
}

void DummySynth::setAndNotify (juce::RangedAudioParameter* parameter, float normalisedValue) noexcept
{
    if (parameter == nullptr)
        return;

    parameter->setValue (juce::jlimit (0.0f, 1.0f, normalisedValue));
    parameter->sendValueChangedMessageToListeners (parameter->getValue());
}
