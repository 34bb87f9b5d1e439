// MIDI acts where it stands in the block, not at the block's start: the block dispatches the
// events of each 32-sample chunk just before rendering it. So an event's effect may come at
// most 32 samples early, and the host's block size changes nothing in what is heard.
#include "tests/plugin_core/processor/ProcessorTestSupport.h"

#include "tests/support/AudioAnalysis.h"

#include <vector>

namespace quorlin::test
{
namespace
{
constexpr int kChunk = 32;
constexpr double kRate = 44100.0;

struct TimedEvent
{
    int sample = 0; // from the start of the performance
    juce::MidiMessage message;
};

class MidiTiming : public ProcessorTest
{
protected:
    /** A fresh processor at 44.1 kHz whose controller 20 drives "Osc1 Level" through MIDI learn,
        learnt in a silent block of the same length whatever the host's block size. */
    AnalogPluginProcessor& makeLearnedProcessor (int blockSize)
    {
        EngineRandom::resetTo();
        auto& p = makeProcessor();
        p.prepareToPlay (kRate, blockSize);
        auto& learn = p.getMidiMappingManager();
        learn.setLearnMode (true);
        learn.armLearn ("Osc1 Level");
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 20, 127), 0);
        render (p, midi, 1, 2, kChunk);
        learn.setLearnMode (false);
        return p;
    }

    /** Renders `numSamples` of the left channel in host blocks of `blockSize`, each event in
        the block that holds its sample, at its offset there. */
    std::vector<float> perform (int blockSize, const std::vector<TimedEvent>& events, int numSamples)
    {
        auto& p = makeLearnedProcessor (blockSize);
        std::vector<float> out;
        juce::AudioBuffer<float> buffer (2, blockSize);
        for (int start = 0; start < numSamples; start += blockSize)
        {
            juce::MidiBuffer midi;
            for (const auto& event : events)
                if (event.sample >= start && event.sample < start + blockSize)
                    midi.addEvent (event.message, event.sample - start);
            buffer.clear();
            p.processBlock (buffer, midi);
            out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
        }
        processor.reset();
        return out;
    }

    static int firstDifference (const std::vector<float>& a, const std::vector<float>& b)
    {
        for (size_t i = 0; i < std::min (a.size(), b.size()); ++i)
            if (a[i] != b[i])
                return (int)i;
        return -1;
    }
};

// Against the same performance without the event, the sound changes from the start of the
// event's chunk: never later, never more than a chunk early.
TEST_F (MidiTiming, NoteAndControllerActWithinAChunkOfTheirOffset)
{
    const auto noteOn = juce::MidiMessage::noteOn (1, 60, (juce::uint8)100);
    struct Case
    {
        const char* what;
        std::vector<TimedEvent> base;
        TimedEvent event;
    };
    const std::vector<Case> cases{
        {"note", {}, {1000, noteOn}},
        {"note off the chunk grid", {}, {1337, noteOn}},
        {"learned controller", {{0, noteOn}}, {1500, juce::MidiMessage::controllerEvent (1, 20, 0)}},
        {"pitch wheel", {{0, noteOn}}, {1201, juce::MidiMessage::pitchWheel (1, 16000)}},
    };

    for (const auto& c : cases)
    {
        for (const int blockSize : {64, 512, 2048})
        {
            SCOPED_TRACE (juce::String (c.what) + ", block " + juce::String (blockSize));
            auto withEvent = c.base;
            withEvent.push_back (c.event);
            const auto without = perform (blockSize, c.base, 4096);
            const auto with = perform (blockSize, withEvent, 4096);

            const int changed = firstDifference (without, with);
            ASSERT_GE (changed, 0);
            EXPECT_GE (changed, c.event.sample / kChunk * kChunk);
            EXPECT_LT (changed, c.event.sample + kChunk);
        }
    }
}

// Notes, chords, wheels, a learned controller and releases across block boundaries: the same
// samples whatever the host's block size.
TEST_F (MidiTiming, AFixedPerformanceRendersIdenticallyForEveryBlockSize)
{
    std::vector<TimedEvent> events;
    for (int i = 0; i < 12; ++i)
    {
        const int at = 300 + i * 517;
        events.push_back ({at, juce::MidiMessage::noteOn (1, 48 + i * 3, (juce::uint8) (60 + i * 5))});
        events.push_back ({at + 2100, juce::MidiMessage::noteOff (1, 48 + i * 3)});
        events.push_back ({at + 90, juce::MidiMessage::pitchWheel (1, 8192 + (i % 4) * 1500)});
        events.push_back ({at + 250, juce::MidiMessage::controllerEvent (1, 1, i * 10)});
        events.push_back ({at + 400, juce::MidiMessage::controllerEvent (1, 20, 127 - i * 9)});
    }

    const auto reference = perform (64, events, 10240);
    ASSERT_GT (rms (reference), 1.0e-3);
    for (const int blockSize : {512, 2048})
    {
        SCOPED_TRACE (blockSize);
        EXPECT_EQ (perform (blockSize, events, 10240), reference);
    }
}
} // namespace
} // namespace quorlin::test
