// Entry point of every test binary: a private HOME for the whole run, the framework's
// message manager (GUI tests pump it), then GoogleTest.
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <dlfcn.h>

namespace
{
/** Hosts install an X error handler of their own, and the framework leaves that to them when it
    is not running as an application; without one, Xlib ends the process at the first harmless
    protocol error (a window put on a bare Xvfb display without a window manager raises one).
    The test binaries are the host here. */
void installHostXErrorHandler()
{
    using Handler = int (*) (void*, void*);
    using SetHandler = Handler (*) (Handler);

    if (auto* xlib = ::dlopen ("libX11.so.6", RTLD_LAZY | RTLD_GLOBAL))
        if (auto setHandler = reinterpret_cast<SetHandler> (::dlsym (xlib, "XSetErrorHandler")))
            setHandler ([] (void*, void*) { return 0; });
}
} // namespace

int main (int argc, char** argv)
{
    // Before anything can resolve a special folder: no test may reach the real user's files.
    quorlin::test::ScopedTemporaryHome home;

    installHostXErrorHandler();

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI framework;
        ::testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
    }
    return result;
}
