// The audio block must never allocate: a host's audio thread may not wait on the heap. This
// binary counts every allocation the test thread makes while a block runs.
#include "tests/plugin_core/processor/ProcessorTestSupport.h"
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>
#include <vector>

namespace quorlin::test
{
namespace
{
using RealTimeBlock = ProcessorTest;

/** Runs one block with counting on, for this thread only. */
int allocationsIn (juce::AudioProcessor& p, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    return countAllocationsDuring ([&] { p.processBlock (buffer, midi); });
}

// Notes, chords past the voice count, wheels, controllers, both panic messages, learns completed in
// the block, a program change and host parameter changes, at host rates that convert and one that
// does not.
TEST_F (RealTimeBlock, AllocatesNothingWhateverTheBlockCarries)
{
    auto& p = makeProcessor();
    p.getMidiMappingManager().setLearnMode (true);
    p.getMidiMappingManager().armLearn ("Filter1 Frequency");

    for (const double rate : {44100.0, 48000.0, 96000.0})
    {
        SCOPED_TRACE (rate);
        p.prepareToPlay (rate, 512);
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);
        std::vector<int> allocations;
        allocations.reserve (40);

        // The blocks run on a thread of their own, as a host's audio thread would.
        std::thread audioThread (
            [&]
            {
                for (int block = 0; block < 40; ++block)
                {
                    midi.clear();
                    for (int note = 0; note < 40; ++note)
                        midi.addEvent (
                            juce::MidiMessage::noteOn (1, 30 + note + block % 7, (juce::uint8) (20 + note)),
                            note * 3);
                    midi.addEvent (juce::MidiMessage::pitchWheel (1, 1000 + block * 300), 200);
                    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, block * 3), 250);
                    midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, block * 2), 300);
                    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 64), 310);
                    // not in the last block: its controller 7 is the last learnt
                    if (block % 5 == 3)
                        midi.addEvent (juce::MidiMessage::allNotesOff (1), 400);
                    if (block % 5 == 1)
                        midi.addEvent (juce::MidiMessage::allSoundOff (1), 420);
                    if (block == 20)
                        midi.addEvent (juce::MidiMessage::programChange (1, 0), 450);
                    for (int note = 0; note < 10; ++note)
                        midi.addEvent (juce::MidiMessage::noteOff (1, 30 + note), 500);

                    // Host automation arriving with the block.
                    parameter ("Osc1 Level").setValueNotifyingHost (float (block % 10) / 10.0f);
                    parameter ("Mod-Wheel").setValueNotifyingHost (float (block % 4) / 4.0f);

                    buffer.clear();
                    allocations.push_back (allocationsIn (p, buffer, midi));
                }
            });
        audioThread.join();

        for (size_t block = 0; block < allocations.size(); ++block)
            EXPECT_EQ (allocations[block], 0) << "block " << block;

        // The measured blocks completed learns; the message thread takes them up on its own.
        EXPECT_EQ (p.getMidiMappingManager().getLastController(), 7);
        pumpMessages (100); // the learn and the program change finish on the message thread
        auto& learn = p.getMidiMappingManager();
        EXPECT_EQ (learn.getParametersTree().getProperty ("param0").toString(), "Filter1 Frequency");
        EXPECT_EQ ((int)learn.getControllersTree().getProperty ("cc0"), 7);
        p.releaseResources();
    }
}
} // namespace
} // namespace quorlin::test
