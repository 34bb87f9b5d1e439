// Hosts call from threads of their own: the audio thread renders and automates, another thread
// builds, saves, restores, selects programs and destroys, while the message thread runs the
// parameter tree's timer, the macros and the ends of loads. Under ThreadSanitizer this test
// also proves the calls race-free.
#include "tests/plugin_core/processor/ProcessorTestSupport.h"
#include "tests/support/ProcessorWaits.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace quorlin::test
{
namespace
{
class HostThreads : public ProcessorTest
{
protected:
    void SetUp() override
    {
        ProcessorTest::SetUp();
        const int level = engineIndexOf ("Osc1 Level");
        writePresetFile (factoryFolder(), "Bass", {{level, 0.1f}});
        writePresetFile (factoryFolder(), "Lead", {{level, 0.4f}});
        writePresetFile (factoryFolder(), "Pad", {{level, 0.7f}});
    }

    /** A state with its own engine values, macro assignment, learned controller and editor
        size, saved by a processor of its own. */
    static juce::MemoryBlock makeState (float level, const juce::String& macroTarget, int width)
    {
        AnalogPluginProcessor source;
        source.getAnalogEngine().setParameterValue (engineIndexOf ("Osc1 Level"), level);
        source.getAnalogEngine().setParameterValue (engineIndexOf ("Filter1 Frequency"),
                                                    200.0f + level * 1000.0f);
        source.pushEngineValuesToParameters();
        source.getMacroMappingManager().assignParameter (macroTarget, {true, false, false, false});
        source.getMidiMappingManager().armLearn (macroTarget);
        source.setEditorSize ((float)width, 500.0f);

        juce::MemoryBlock block;
        source.getStateInformation (block);
        return block;
    }

    /** What must survive a restore and save: engine data, mapping tables, editor size. Once a
        load has settled the macros move their targets (a macro keeps its own value across a
        restore), so the engine data is compared only right after the restore. */
    static juce::String essentials (const juce::MemoryBlock& block, bool withEngineData = true)
    {
        const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int)block.getSize());
        if (xml == nullptr)
            return "unreadable";
        juce::String text;
        if (const auto* engineData = xml->getChildByName ("EngineData");
            engineData != nullptr && withEngineData)
            text << engineData->toString();
        if (const auto* tree = xml->getChildByName ("enginewrapperstate"))
        {
            text << tree->getStringAttribute ("windowWidth");
            for (const auto* type : {"Macro1Parameters", "MidiParameters", "ParamMidiMinsTree"})
                if (const auto* child = tree->getChildByName (type))
                    text << child->toString();
        }
        return text;
    }
};

TEST_F (HostThreads, StateAndProgramCallsFromAHostThreadWhileTheAudioThreadAutomates)
{
    const std::array<juce::MemoryBlock, 3> states{makeState (0.25f, "Osc1 Level", 900),
                                                  makeState (0.5f, "Filter1 Frequency", 1000),
                                                  makeState (0.75f, "Osc2 Level", 1100)};
    ASSERT_NE (essentials (states[0]), essentials (states[1]));

    std::unique_ptr<AnalogPluginProcessor> p;
    std::atomic<bool> built{false}, audioRunning{true}, audioStopped{false}, hostDone{false};
    std::atomic<int> blocks{0}, unreadable{0};
    juce::String lastSet, lastSetTables, quietGet, settledGet;

    // The audio thread: notes, wheels and automation of parameters the states also hold.
    std::thread audio;
    const auto startAudio = [&]
    {
        audio = std::thread (
            [&]
            {
                auto* level = p->getParametersById().at ("Osc1 Level");
                auto* macro = p->getParametersById().at ("Macro 1");
                juce::AudioBuffer<float> buffer (2, 256);
                juce::MidiBuffer midi;
                midi.ensureSize (1024);
                for (int block = 0; audioRunning; ++block)
                {
                    midi.clear();
                    midi.addEvent (juce::MidiMessage::noteOn (1, 40 + block % 30, (juce::uint8)90),
                                   block % 200);
                    midi.addEvent (juce::MidiMessage::noteOff (1, 40 + (block + 15) % 30), 100);
                    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, block % 128), 50);
                    midi.addEvent (juce::MidiMessage::pitchWheel (1, (block * 97) % 16384), 130);
                    level->setValueNotifyingHost ((float)(block % 10) / 10.0f);
                    macro->setValueNotifyingHost ((float)(block % 7) / 7.0f);
                    buffer.clear();
                    p->processBlock (buffer, midi);
                    ++blocks;
                }
                audioStopped = true;
            });
    };

    // The host thread builds the processor, then saves, restores and selects programs against
    // the audio thread for a few seconds; once the audio has stopped it restores one last state,
    // saves at once and again after the load has settled, and destroys the processor.
    std::thread host (
        [&]
        {
            p = std::make_unique<AnalogPluginProcessor>();
            p->prepareToPlay (44100.0, 256);
            built = true;
            while (blocks.load() == 0)
                std::this_thread::yield();

            const auto until = juce::Time::getMillisecondCounter() + 3000;
            for (int round = 0; juce::Time::getMillisecondCounter() < until; ++round)
            {
                const auto& state = states[(size_t)round % states.size()];
                p->setStateInformation (state.getData(), (int)state.getSize());
                juce::MemoryBlock saved;
                p->getStateInformation (saved);
                if (essentials (saved) == "unreadable")
                    ++unreadable;
                if (round % 3 == 0)
                    p->setCurrentProgram (round % p->getNumPrograms());
                (void)p->getProgramName (round % 3);
            }

            audioRunning = false;
            while (!audioStopped)
                std::this_thread::yield();

            const auto& last = states[1];
            p->setStateInformation (last.getData(), (int)last.getSize());
            lastSet = essentials (last);
            lastSetTables = essentials (last, false);
            juce::MemoryBlock saved;
            p->getStateInformation (saved);
            quietGet = essentials (saved);

            while (p->isLoadInProgress())
                std::this_thread::sleep_for (std::chrono::milliseconds (10));
            saved.reset();
            p->getStateInformation (saved);
            settledGet = essentials (saved, false);

            p.reset();
            hostDone = true;
        });

    // The message thread pumps all along: tree timer, macros, learns, ends of loads.
    bool audioStarted = false;
    while (!hostDone)
    {
        if (built && !audioStarted)
        {
            startAudio();
            audioStarted = true;
        }
        pumpMessages (5);
    }
    host.join();
    audio.join();

    EXPECT_GT (blocks.load(), 10);
    EXPECT_EQ (unreadable.load(), 0);
    EXPECT_EQ (quietGet, lastSet);
    EXPECT_EQ (settledGet, lastSetTables);
}

// A host may park its message thread while a worker of its own saves, restores, selects
// programs, builds or destroys a plug-in (the framework's VST3 host locks its message manager
// for each state call). None of those calls may wait for the message thread: here it is parked
// inside a message until the worker is done, for at most a minute. What the calls hand to the
// message thread follows once it runs again.
TEST_F (HostThreads, CallsCompleteWhileTheMessageThreadIsParked)
{
    const auto first = makeState (0.25f, "Osc1 Level", 900);
    const auto second = makeState (0.75f, "Osc2 Level", 1100);
    auto& p = makeProcessor();
    p.prepareToPlay (44100.0, 256);
    pumpMessages (50);

    juce::WaitableEvent parked, workerDone{true}; // workerDone: seen by both threads
    std::atomic<bool> finishedWhileParked{false}; // set by the parked message thread
    juce::String setThenGet, programThenGet;
    int programAfterSelect = -1;
    juce::String nameOfProgram;

    std::thread worker (
        [&]
        {
            parked.wait (-1);
            p.setStateInformation (first.getData(), (int)first.getSize());
            p.setStateInformation (second.getData(), (int)second.getSize());
            juce::MemoryBlock saved;
            p.getStateInformation (saved);
            setThenGet = essentials (saved);

            p.setCurrentProgram (2);
            programAfterSelect = p.getCurrentProgram();
            nameOfProgram = p.getProgramName (2);
            saved.reset();
            p.getStateInformation (saved);
            programThenGet = essentials (saved);

            {
                AnalogPluginProcessor another; // built and destroyed on this thread
                another.setStateInformation (first.getData(), (int)first.getSize());
            }

            workerDone.signal();
        });

    juce::MessageManager::callAsync (
        [&]
        {
            parked.signal();
            // The message thread is held here, as a host holds it, for a minute at most.
            finishedWhileParked = workerDone.wait (60000);
        });
    const auto until = juce::Time::getMillisecondCounter() + 120000;
    while (!workerDone.wait (0) && juce::Time::getMillisecondCounter() < until)
        pumpMessages (10);
    worker.join();

    ASSERT_TRUE (finishedWhileParked.load());
    EXPECT_EQ (setThenGet, essentials (second));
    EXPECT_EQ (programAfterSelect, 2);
    EXPECT_EQ (nameOfProgram, "Pad");
    EXPECT_NE (programThenGet, setThenGet); // the program's sound and tables, not the state's

    // The message thread takes the rest up: the program's preset is the current one.
    const auto settle = juce::Time::getMillisecondCounter() + 10000;
    while ((p.getLoadedPresetName() != "Pad" || p.isLoadInProgress()) && juce::Time::getMillisecondCounter() < settle)
        pumpMessages (10);
    EXPECT_EQ (p.getLoadedPresetName(), "Pad");
    EXPECT_EQ (p.getCurrentIndex(), 2);
    juce::MemoryBlock settled;
    p.getStateInformation (settled);
    EXPECT_EQ (essentials (settled), programThenGet);
}
// A program's value the host passes on to its controller late, after a restore set another, is
// put back. The host's controller then holds the value put back: with no audio, no block tells
// the host the restored one again, so the message thread must, or a host reading its
// controller's values back would show what does not play.
TEST_F (HostThreads, AValuePutBackWithNoAudioIsToldAgain)
{
    const auto state = makeState (0.55f, "Filter1 Frequency", 900);
    // Built as a VST3 host loads it: loads tell the host their values.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
    auto& p = makeProcessor();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    // The restore comes right after the telling, however long a loaded machine holds this thread.
    p.setEchoClockForTesting ([]() noexcept { return std::uint32_t{1000}; });
    p.prepareToPlay (44100.0, 256);
    auto& level = *p.getParametersById().at ("Osc1 Level");
    struct Told : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            if (index == watched)
                last = value;
        }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        int watched = -1;
        std::atomic<float> last{-1.0f};
    } told;
    told.watched = level.getParameterIndex();
    p.addListener (&told);

    // The host renders a block on its audio thread; then stops.
    std::thread ([&] { render (p, {}, 1); }).join();
    pumpMessages (50);

    p.setCurrentProgram (1);
    ASSERT_TRUE (
        pumpUntil ([&] { return p.getCurrentProgram() == 1 && told.last.load() == level.getValue(); }));
    const float program = level.getValue();
    p.setStateInformation (state.getData(), (int)state.getSize());
    const float restored = level.getValue();
    ASSERT_NE (program, restored);

    std::thread ([&] { level.setValueNotifyingHost (program); }).join();
    EXPECT_EQ (level.getValue(), restored);
    EXPECT_TRUE (pumpUntil ([&] { return told.last.load() == restored; })) << told.last.load();
    p.removeListener (&told);
}

// Holds the thread named in `holdThread` at its second look at the echo guard's clock (a
// restore's begin, once its state call was seen) until `releaseHeld`.
std::atomic<juce::Thread::ThreadID> holdThread{nullptr};
std::atomic<int> heldThreadLooks{0};
std::atomic<bool> isHeld{false}, releaseHeld{false};
std::uint32_t holdingClock() noexcept
{
    if (holdThread.load() == juce::Thread::getCurrentThreadId() && ++heldThreadLooks == 2)
    {
        isHeld = true;
        while (!releaseHeld.load())
            std::this_thread::yield();
    }
    return 1000;
}

TEST_F (HostThreads, AValueToldDuringARestoreDoesNotHideTheOneToldBefore)
{
    // While a host restores a state, the framework's wrapper passes nothing the plug-in tells on
    // to the host: what the host may still hand back is the value told before.
    const auto state = makeState (0.55f, "Filter1 Frequency", 900);
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
    auto& p = makeProcessor();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    p.setEchoClockForTesting (&holdingClock);
    p.prepareToPlay (44100.0, 256);
    auto& level = *p.getParametersById().at ("Osc1 Level");
    std::thread ([&] { render (p, {}, 1); }).join();
    pumpMessages (50);

    // Told to the host; the host's dispatcher keeps its copy to pass on later.
    p.setCurrentProgram (0);
    ASSERT_TRUE (pumpUntil ([&] { return p.getCurrentProgram() == 0; }));
    const float toldBefore = level.getValue();

    // A host's worker restores; as it begins, the message thread loads and tells another program.
    std::thread restore (
        [&]
        {
            holdThread = juce::Thread::getCurrentThreadId();
            p.setStateInformation (state.getData(), (int)state.getSize());
        });
    ASSERT_TRUE (pumpUntil ([&] { return isHeld.load(); }));
    p.setCurrentProgram (2);
    ASSERT_NE (level.getValue(), toldBefore);
    releaseHeld = true;
    restore.join();
    const float restored = level.getValue();
    ASSERT_NE (restored, toldBefore);

    // The dispatcher passes its copy on after the restore: the plug-in's own, put back.
    std::thread ([&] { level.setValueNotifyingHost (toldBefore); }).join();
    EXPECT_EQ (level.getValue(), restored);
    pumpMessages (50);
    EXPECT_EQ (level.getValue(), restored);
}

} // namespace
} // namespace quorlin::test
