// Values a load told the host coming back over a later load's, and the host's own values, which
// always stand.
#include "plugin_core/processor/LoadEchoGuard.h"
#include "tests/support/TestParameterProcessor.h"

#include <gtest/gtest.h>

#include <thread>

namespace quorlin::test
{
namespace
{
/** One parameter of a processor, watched by a guard. */
struct GuardedLevel
{
    static juce::AudioProcessorValueTreeState::ParameterLayout makeLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID{"level", 1}, "Level", 0.0f, 1.0f,
                                                                 0.5f));
        return layout;
    }

    GuardedLevel() { guard.attach ({level}, {}); }

    TestParameterProcessor processor{makeLayout()};
    juce::AudioParameterFloat* level =
        dynamic_cast<juce::AudioParameterFloat*> (processor.state.getParameter ("level"));
    LoadEchoGuard guard;
};

// The start-up preset's value, then a program's, both told before the host's first block, which
// brings the start-up preset's back: it is put back to the program's, which the parameter stands
// for even before it is put back, and the program's coming with a later block changes nothing.
TEST (LoadEchoGuard, AValueToldBeforeALaterLoadComingBackWithTheBlockIsPutBack)
{
    GuardedLevel guarded;
    auto* level = guarded.level;
    auto& guard = guarded.guard;

    const float startup = 0.25f, program = 0.75f;
    for (const float value : {startup, program})
    {
        static_cast<juce::AudioProcessorParameter*> (level)->setValue (value);
        guard.pushed (0, value);
        guard.announced (0, value);
    }

    EXPECT_EQ (guard.read (0, startup), program);
    level->setValueNotifyingHost (startup);
    EXPECT_EQ (level->get(), program);

    guard.beginBlock();
    level->setValueNotifyingHost (program);
    EXPECT_EQ (level->get(), program);
}

// A value told, then a later load's value set and not told yet: the told value comes back with
// the first block since the telling, and is put back; with a later block, or through the
// controller, it is the host's. After a host's change it is put back to the host's value through
// the controller until the host's change is told back; then, and with a block, it is the host's.
// Nothing here depends on time or on audio running.
TEST (LoadEchoGuard, AToldValueComesBackOnlyWhileTheHostMayStillHoldIt)
{
    struct Case
    {
        const char* name;
        bool throughTheController; // from a thread no block ran on
        bool laterBlock;           // a block began between the telling and the arrival
        bool hostChangedFirst;     // the host changed the value in between
        bool toldBack;             // and was told its change back
        float expected;
    };
    const float told = 0.25f, loaded = 0.75f, hosts = 0.5f;
    const Case cases[] = {
        {"with the next block", false, false, false, false, loaded},
        {"through the controller, no audio since", true, false, false, false, told},
        {"with a later block", false, true, false, false, told},
        {"after a host's change, with a block", false, false, true, false, told},
        {"after a host's change, through the controller", true, false, true, false, hosts},
        {"after a host's change told back", true, false, true, true, told},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        GuardedLevel guarded;
        auto* level = guarded.level;
        auto& guard = guarded.guard;
        guard.beginBlock(); // this thread renders

        static_cast<juce::AudioProcessorParameter*> (level)->setValue (told);
        guard.pushed (0, told);
        guard.announced (0, told);
        static_cast<juce::AudioProcessorParameter*> (level)->setValue (loaded);
        guard.pushed (0, loaded);

        if (c.laterBlock)
            guard.beginBlock();
        if (c.hostChangedFirst)
            level->setValueNotifyingHost (hosts);
        if (c.toldBack)
        {
            EXPECT_TRUE (guard.takeRetell (0));
            guard.announced (0, hosts);
        }
        if (c.throughTheController)
            std::thread ([&] { level->setValueNotifyingHost (told); }).join();
        else
            level->setValueNotifyingHost (told);
        EXPECT_EQ (level->get(), c.expected);
        EXPECT_EQ (guard.isLoadValue (0, level->get()), c.expected == loaded);
    }
}
} // namespace
} // namespace quorlin::test
