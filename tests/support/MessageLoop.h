#pragma once

// Running the message loop from a test or benchmark for a while.
//
// The program is built without the framework's modal loops (JUCE_MODAL_LOOPS_PERMITTED 0: a
// dialog that blocks inside a host is refused at compile time), and with them goes
// MessageManager::runDispatchLoopUntil. Tests still need to let timers, asynchronous updates and
// window events run on their (the message) thread between steps: this does what that function
// did, through the framework's own per-message dispatch on Linux, the one its plug-in message
// thread uses.

#include <juce_events/juce_events.h>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace quorlin::test
{
/** Dispatches messages for `milliseconds`; false once the loop was asked to stop. Message thread. */
inline bool runDispatchLoopUntil (int milliseconds)
{
    auto* messageManager = juce::MessageManager::getInstance();
    jassert (messageManager->isThisTheMessageThread());

    const auto end = juce::Time::currentTimeMillis() + milliseconds;
    while (!messageManager->hasStopMessageBeenSent())
    {
        if (!juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
        if (juce::Time::currentTimeMillis() >= end)
            break;
    }
    return !messageManager->hasStopMessageBeenSent();
}
} // namespace quorlin::test
