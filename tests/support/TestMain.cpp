// Entry point of every test binary: a private HOME for the whole run, the framework's
// message manager (GUI tests pump it), then GoogleTest.
#include "tests/support/HostXErrorHandler.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    // Before anything can resolve a special folder: no test may reach the real user's files.
    quorlin::test::ScopedTemporaryHome home;

    quorlin::test::installHostXErrorHandler();

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI framework;
        ::testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
    }
    return result;
}
