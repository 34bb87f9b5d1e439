#pragma once

/* Plays a preset file through the engine the way a person tries a patch: its engine values
   are applied by position, then a short phrase that suits its type is played and recorded.

   Uses the engine and juce_core only, so the engine's own tests can render the factory bank
   with it. Every function runs on the calling thread; nothing here is real-time code.
*/

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

class Analog;

namespace PresetPlayer
{
/** A key going down (velocity > 0) or up (velocity 0), or a modulation-wheel move
    (note < 0, velocity = wheel value 0..127), at a time in seconds from the start. */
struct Event
{
    double timeSeconds;
    int note;
    int velocity;
};

struct Phrase
{
    juce::String name;
    std::vector<Event> events;
    /** When the last key goes up. */
    double lastReleaseSeconds = 0.0;
};

struct Stereo
{
    std::vector<float> left, right;
};

/** The preset's "Types" tag, read from its "Info" child; empty when it has none. */
juce::String typeOf (const juce::XmlElement& presetRoot);

/** A fresh engine with the preset's engine values, or nullptr when the preset holds no
    "EngineData"/"CommonData" child. The values are applied in table order by position, as the
    program's loader does. */
std::unique_ptr<Analog> makeEngine (const juce::XmlElement& presetRoot);

/** The phrase that shows a preset of this type: a bass line, held chords, a legato melody, ...
    A preset whose name says "Pluck" gets an arpeggio whatever its type. */
Phrase phraseFor (const juce::String& type, const juce::String& presetName);

/** One key held for holdSeconds at velocity 100. */
Phrase heldNote (int note, double holdSeconds);

/** Prepares the engine at sampleRate and plays the phrase from a reset, with events applied
    between render calls of at most 32 samples; records until tailSeconds after the last
    release. */
Stereo play (Analog& engine, const Phrase& phrase, double sampleRate, double tailSeconds);
} // namespace PresetPlayer
