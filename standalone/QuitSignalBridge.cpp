#include "standalone/QuitSignalBridge.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// Read by the signal handler, so a lock-free atomic rather than a member.
std::atomic<int> signalWriteEnd{-1};
static_assert (std::atomic<int>::is_always_lock_free);
} // namespace

QuitSignalBridge::QuitSignalBridge (std::function<void()> onQuitRequested)
    : onQuit (std::move (onQuitRequested))
{
    jassert (signalWriteEnd.load() < 0); // one bridge at a time

    int ends[2];
    if (::pipe2 (ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    readEnd = ends[0];
    writeEnd = ends[1];
    signalWriteEnd.store (writeEnd);

    juce::LinuxEventLoop::registerFdCallback (readEnd, [this] (int) { drain(); });

    struct sigaction action
    {
    };
    action.sa_handler = &QuitSignalBridge::handleSignal;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction (SIGINT, &action, &previousInterrupt);
    ::sigaction (SIGTERM, &action, &previousTerminate);
    // Started under nohup (hang-up ignored), the program is meant to outlive its terminal.
    ::sigaction (SIGHUP, nullptr, &previousHangUp);
    if (previousHangUp.sa_handler != SIG_IGN)
        ::sigaction (SIGHUP, &action, nullptr);
}

QuitSignalBridge::~QuitSignalBridge()
{
    if (readEnd < 0)
        return;

    // Handlers first, so that no signal writes into a pipe that is about to close.
    ::sigaction (SIGINT, &previousInterrupt, nullptr);
    ::sigaction (SIGTERM, &previousTerminate, nullptr);
    ::sigaction (SIGHUP, &previousHangUp, nullptr);
    signalWriteEnd.store (-1);

    juce::LinuxEventLoop::unregisterFdCallback (readEnd);
    ::close (readEnd);
    ::close (writeEnd);
}

void QuitSignalBridge::handleSignal (int)
{
    const int savedErrno = errno;
    const int fd = signalWriteEnd.load();
    if (fd >= 0)
    {
        const char byte = 1;
        // A full pipe already holds a request; nothing is lost by dropping this one.
        [[maybe_unused]] const auto written = ::write (fd, &byte, 1);
    }
    errno = savedErrno;
}

void QuitSignalBridge::drain()
{
    char bytes[64];
    bool requested = false;
    while (::read (readEnd, bytes, sizeof (bytes)) > 0)
        requested = true;

    if (requested && onQuit)
        onQuit();
}
