#include "tools/preset_audition/PresetPlayer.h"

#include "engine/Analog.h"
#include "engine/dsp/EngineRandom.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace PresetPlayer
{
namespace
{
constexpr double kBeatSeconds = 0.5; // 120 beats per minute
constexpr double kTempoBpm = 120.0;
constexpr int kMaxChunk = 32;

struct PhraseBuilder
{
    Phrase phrase;

    /** Keys down together at `start` and up `lengthSeconds` later. */
    PhraseBuilder& play (std::initializer_list<int> notes, double start, double lengthSeconds,
                         int velocity = 100)
    {
        for (const auto note : notes)
        {
            phrase.events.push_back ({start, note, velocity});
            phrase.events.push_back ({start + lengthSeconds, note, 0});
        }
        phrase.lastReleaseSeconds = std::max (phrase.lastReleaseSeconds, start + lengthSeconds);
        return *this;
    }

    /** One key after another, each on its own step; a negative note is a rest. gateFraction
        above 1 overlaps each key with the next one, which a monophonic preset plays legato. */
    PhraseBuilder& line (std::initializer_list<int> notes, double start, double stepSeconds,
                         double gateFraction, int velocity = 100)
    {
        auto time = start;
        for (const auto note : notes)
        {
            if (note >= 0)
                play ({note}, time, stepSeconds * gateFraction, velocity);
            time += stepSeconds;
        }
        return *this;
    }

    Phrase done (const juce::String& name)
    {
        phrase.name = name;
        // Stable: a release and a press at the same time keep the order they were written in.
        std::stable_sort (phrase.events.begin(), phrase.events.end(),
                          [] (const Event& a, const Event& b) { return a.timeSeconds < b.timeSeconds; });
        return phrase;
    }
};

const double eighth = kBeatSeconds / 2.0;

Phrase bassLine()
{
    // Two bars of eighths around C2, then a slide between two overlapping keys.
    return PhraseBuilder()
        .line ({36, 36, 48, 36, 39, 36, 41, 43, 36, 36, 48, 36, 46, 43, 39, 41}, 0.0, eighth, 0.6)
        .play ({36}, 4.0, 0.6)
        .play ({43}, 4.4, 0.8)
        .done ("bass line");
}

Phrase leadMelody()
{
    // Legato melody from C4: every key overlaps the next by a little, then a long held note.
    return PhraseBuilder()
        .line ({60, 63, 67, 70, 72, 70, 67, 63}, 0.0, eighth * 2.0, 1.1)
        .play ({67}, 4.0, 1.5, 110)
        .done ("legato melody");
}

Phrase heldChords()
{
    // Two slow four-note chords, each held three seconds.
    return PhraseBuilder()
        .play ({48, 52, 55, 59}, 0.0, 3.0, 90)
        .play ({45, 48, 52, 55}, 3.0, 3.0, 90)
        .done ("held chords");
}

Phrase chordProgression (double holdSeconds)
{
    // Cmaj7, Am7, Fmaj7, G: one chord per bar of 120 beats per minute.
    return PhraseBuilder()
        .play ({48, 52, 55, 59}, 0.0, holdSeconds, 100)
        .play ({45, 48, 52, 55}, 2.0, holdSeconds, 90)
        .play ({41, 45, 48, 52}, 4.0, holdSeconds, 110)
        .play ({43, 47, 50, 55}, 6.0, holdSeconds, 100)
        .done ("chord progression");
}

Phrase stabs()
{
    return PhraseBuilder()
        .play ({60, 64, 67}, 0.0, 0.15, 110)
        .play ({60, 64, 67}, 0.75, 0.15, 100)
        .play ({58, 62, 65}, 1.5, 0.15, 110)
        .play ({58, 62, 65}, 2.0, 0.4, 120)
        .done ("chord stabs");
}

Phrase arpeggio()
{
    return PhraseBuilder()
        .line ({60, 64, 67, 72, 67, 64, 57, 60, 64, 69, 64, 60, 53, 57, 60, 65}, 0.0, eighth, 0.5)
        .play ({48, 55, 64}, 4.0, 0.5, 100)
        .done ("arpeggio");
}

Phrase kicks()
{
    return PhraseBuilder()
        .line ({36, 36, 36, 36, 36, 36, 36, 36}, 0.0, kBeatSeconds, 0.2, 120)
        .done ("four on the floor");
}

Phrase heldThenShort()
{
    // One long note, then short ones: a drone shows its movement, an effect its shape.
    return PhraseBuilder()
        .play ({48}, 0.0, 3.5)
        .line ({60, -1, 67, -1, 72}, 4.0, eighth, 0.8)
        .done ("held note and hits");
}

Phrase sequenceChord()
{
    // A chord held for two bars lets the tempo-synced movement show, then a few short hits.
    return PhraseBuilder()
        .play ({48, 55, 60}, 0.0, 4.0, 100)
        .line ({48, 51, 55, 58}, 4.5, eighth, 0.5)
        .done ("held chord");
}
} // namespace

juce::String typeOf (const juce::XmlElement& presetRoot)
{
    if (const auto* info = presetRoot.getChildByName ("Info"))
        return info->getStringAttribute ("Types");
    return {};
}

std::unique_ptr<Analog> makeEngine (const juce::XmlElement& presetRoot)
{
    const auto* engineData = presetRoot.getChildByName ("EngineData");
    const auto* common = engineData != nullptr ? engineData->getChildByName ("CommonData") : nullptr;
    if (common == nullptr)
        return nullptr;

    auto engine = std::make_unique<Analog>();
    const auto count = std::min (common->getNumAttributes(), engine->getNumParameters());
    for (int i = 0; i < count; ++i)
        engine->setParameterValue (i, common->getAttributeValue (i).getFloatValue());
    return engine;
}

Phrase phraseFor (const juce::String& type, const juce::String& presetName)
{
    if (presetName.containsIgnoreCase ("Pluck"))
        return arpeggio();
    if (presetName.containsIgnoreCase ("Stab"))
        return stabs();
    if (type == "Bass")
        return bassLine();
    if (type == "Lead")
        return leadMelody();
    if (type == "Pad" || type == "Strings" || type == "Vocal")
        return presetName.containsIgnoreCase ("Solo") ? leadMelody() : heldChords();
    if (type == "Drums")
        return kicks();
    if (type == "Sequence")
        return sequenceChord();
    if (type == "Sound Effects")
        return heldThenShort();
    if (type == "Brass and Winds" || type == "Organ")
        return chordProgression (1.8);
    return chordProgression (1.5); // keys, electric piano and anything else
}

Phrase heldNote (int note, double holdSeconds)
{
    return PhraseBuilder().play ({note}, 0.0, holdSeconds).done ("held note");
}

Stereo play (Analog& engine, const Phrase& phrase, double sampleRate, double tailSeconds)
{
    // The same random draws on every run, so two renders of one preset are identical.
    EngineRandom::resetTo();
    engine.prepare (static_cast<float> (sampleRate));

    const auto total = static_cast<int> (std::ceil ((phrase.lastReleaseSeconds + tailSeconds) * sampleRate));
    Stereo out;
    out.left.assign (static_cast<size_t> (total), 0.0f);
    out.right.assign (static_cast<size_t> (total), 0.0f);

    size_t next = 0;
    for (int position = 0; position < total;)
    {
        while (next < phrase.events.size() && phrase.events[next].timeSeconds * sampleRate <= position)
        {
            const auto& event = phrase.events[next++];
            if (event.note < 0)
                engine.setModWheel (0, static_cast<std::uint8_t> (event.velocity));
            else if (event.velocity > 0)
                engine.noteOn (0, static_cast<std::uint8_t> (event.note),
                               static_cast<std::uint8_t> (event.velocity));
            else
                engine.noteOff (0, static_cast<std::uint8_t> (event.note));
        }

        auto chunk = std::min (kMaxChunk, total - position);
        if (next < phrase.events.size())
        {
            const auto untilEvent =
                static_cast<int> (std::ceil (phrase.events[next].timeSeconds * sampleRate)) - position;
            chunk = std::clamp (untilEvent, 1, chunk);
        }
        engine.render (out.left.data() + position, out.right.data() + position, chunk, kTempoBpm, 0.0);
        position += chunk;
    }
    return out;
}
} // namespace PresetPlayer
