// Two loads told to the host as its edits one right after the other, while the host was sending
// its next block: the block may bring the first value back after the second was told, and the
// second must stand.
#include "plugin_core/processor/LoadEchoGuard.h"
#include "tests/support/TestParameterProcessor.h"

#include <gtest/gtest.h>

namespace quorlin::test
{
namespace
{
// The start-up preset's value, then a program's, both told before the host's first block, which
// brings the start-up preset's back: it is put back to the program's, which the parameter stands
// for even before it is put back, and the program's coming with a later block changes nothing.
TEST (LoadEchoGuard, AValueToldBeforeALaterLoadComingBackWithTheBlockIsPutBack)
{
    auto parameter = std::make_unique<juce::AudioParameterFloat> (juce::ParameterID{"level", 1}, "Level", 0.0f, 1.0f,
                                                                  0.5f);
    auto* level = parameter.get();
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::move (parameter));
    TestParameterProcessor processor (std::move (layout));
    LoadEchoGuard guard;
    guard.attach ({level});

    const float startup = 0.25f, program = 0.75f;
    for (const float value : {startup, program})
    {
        static_cast<juce::AudioProcessorParameter*> (level)->setValue (value);
        guard.pushed (0, value);
        guard.announced (0, value, true);
    }

    EXPECT_EQ (guard.read (0, startup), program);
    level->setValueNotifyingHost (startup);
    EXPECT_EQ (level->get(), program);
    EXPECT_TRUE (guard.takeReannouncement (0));

    guard.beginBlock (512);
    level->setValueNotifyingHost (program);
    EXPECT_EQ (level->get(), program);
}
} // namespace
} // namespace quorlin::test
