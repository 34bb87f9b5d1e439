// The audio block must never allocate: a host's audio thread may not wait on the heap. This
// binary counts every allocation the test thread makes while a block runs: through operator new,
// and through malloc, calloc and realloc, which the framework's own containers (a MIDI buffer,
// an array) call directly. The binary is linked with those three wrapped (see CMakeLists.txt).
#include "tests/plugin_core/processor/ProcessorTestSupport.h"
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>
#include <vector>

namespace quorlin::test::heap_counting
{
thread_local bool counting = false;
std::atomic<int> counted{0};

void note() noexcept
{
    if (counting)
        counted.fetch_add (1);
}
} // namespace quorlin::test::heap_counting

// The linker sends every call of the three from this binary's own code and the framework's
// static library here; the names are the linker's.
extern "C"
{
void* __real_malloc (std::size_t size);
void* __real_calloc (std::size_t count, std::size_t size);
void* __real_realloc (void* memory, std::size_t size);

void* __wrap_malloc (std::size_t size)
{
    quorlin::test::heap_counting::note();
    return __real_malloc (size);
}

void* __wrap_calloc (std::size_t count, std::size_t size)
{
    quorlin::test::heap_counting::note();
    return __real_calloc (count, size);
}

void* __wrap_realloc (void* memory, std::size_t size)
{
    quorlin::test::heap_counting::note();
    return __real_realloc (memory, size);
}
}

namespace quorlin::test
{
namespace
{
using RealTimeBlock = ProcessorTest;

/** Runs one block with counting on, for this thread only: calls of operator new plus calls of
    malloc, calloc and realloc (operator new's own malloc counts as well; only zero matters). */
int allocationsIn (juce::AudioProcessor& p, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const int heapBefore = heap_counting::counted.load();
    heap_counting::counting = true;
    const int newCalls = countAllocationsDuring ([&] { p.processBlock (buffer, midi); });
    heap_counting::counting = false;
    return newCalls + heap_counting::counted.load() - heapBefore;
}

// Notes, chords past the voice count, wheels, controllers, both panic messages, learns completed in
// the block, a program change, host parameter changes and macros moving their targets, at host
// rates that convert and one that does not.
TEST_F (RealTimeBlock, AllocatesNothingWhateverTheBlockCarries)
{
    auto& p = makeProcessor();
    p.getMidiMappingManager().setLearnMode (true);
    p.getMidiMappingManager().armLearn ("Filter1 Frequency");
    // Macros with targets, which the block moves.
    p.getMacroMappingManager().assignParameter ("Master Volume", {true, false, false, false});
    p.getMacroMappingManager().assignParameter ("Osc2 Level", {false, true, false, false});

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
                    parameter ("Macro 1").setValueNotifyingHost (float (block % 8) / 8.0f);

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

// A MIDI program change plays its program in its block, from values read ahead: with notes held
// and more played right behind it, and host automation in the same block and the next.
TEST_F (RealTimeBlock, AProgramChangeInTheBlockAllocatesNothing)
{
    const int attack = engineIndexOf ("Amp1 Attack");
    writePresetFile (factoryFolder(), "Bass", {{attack, 123.0f}});
    writePresetFile (factoryFolder(), "Quorlin Classic", {{attack, 7.0f}});
    auto& p = makeProcessor();
    p.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    std::vector<int> allocations ((size_t)8, -1);

    std::thread (
        [&]
        {
            juce::MidiBuffer midi;
            midi.ensureSize (4096);
            for (int block = 0; block < 8; ++block)
            {
                midi.clear();
                if (block == 0)
                    for (int note = 0; note < 40; ++note)
                        midi.addEvent (juce::MidiMessage::noteOn (1, 40 + note, (juce::uint8)90), note);
                if (block == 4)
                {
                    midi.addEvent (juce::MidiMessage::programChange (1, 0), 100);
                    for (int note = 0; note < 6; ++note)
                        midi.addEvent (juce::MidiMessage::noteOn (1, 60 + note, (juce::uint8)90), 110 + note);
                }
                parameter ("Osc1 Level").setValueNotifyingHost (float (block % 4) / 4.0f);
                buffer.clear();
                allocations[(size_t)block] = allocationsIn (p, buffer, midi);
            }
        })
        .join();

    for (size_t block = 0; block < allocations.size(); ++block)
        EXPECT_EQ (allocations[block], 0) << "block " << block;
    EXPECT_FLOAT_EQ (p.getAnalogEngine().getParameterValue (attack), 123.0f) << "the program played";
    EXPECT_EQ (p.getCurrentProgram(), 0);
}

// The on-screen keyboard's notes join the block's MIDI. A host's buffer may have no room to
// spare, and growing it would take the heap on the audio thread.
TEST_F (RealTimeBlock, OnScreenKeyboardNotesAllocateNothing)
{
    auto& p = makeProcessor();
    p.prepareToPlay (44100.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    std::vector<int> allocations ((size_t)24, -1);
    int mostVoices = 0;

    for (int block = 0; block < 24; ++block)
    {
        // The message thread plays the keyboard between blocks: chords down, then up.
        for (int key = 0; key < 6; ++key)
        {
            const int note = 48 + (block / 2 * 5 + key * 2) % 36;
            if (block % 2 == 0)
                p.getKeyboardState().noteOn (1, note, 0.8f);
            else
                p.getKeyboardState().noteOff (1, note, 0.0f);
        }

        juce::MidiBuffer hostMidi; // nothing reserved, as a host may hand it
        buffer.clear();
        std::thread ([&] { allocations[(size_t)block] = allocationsIn (p, buffer, hostMidi); }).join();
        mostVoices = std::max (mostVoices, p.getAnalogEngine().countSoundingVoices());
    }

    for (size_t block = 0; block < allocations.size(); ++block)
        EXPECT_EQ (allocations[block], 0) << "block " << block;
    EXPECT_GE (mostVoices, 6); // the keyboard's notes played
}
} // namespace
} // namespace quorlin::test
