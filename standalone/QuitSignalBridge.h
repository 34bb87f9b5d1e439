#pragma once

#include <functional>
#include <signal.h>

/** Turns SIGINT, SIGTERM and SIGHUP into a call on the message thread, so that ending the program
    from a terminal, closing the terminal it was started from, or ending the session takes the
    same road as the window's close button and the processor state is stored. The framework
    itself would end the message loop at once on SIGINT and leave SIGTERM and SIGHUP to kill the
    process. A hang-up that was ignored when the bridge was made (nohup) stays ignored.

    The signal handler only writes a byte into a pipe (one of the few things a handler may do);
    the message loop watches the pipe's other end. One bridge at a time; the previous handlers
    come back when it goes. Construct and destroy on the message thread.
*/
class QuitSignalBridge
{
public:
    explicit QuitSignalBridge (std::function<void()> onQuitRequested);
    ~QuitSignalBridge();

    QuitSignalBridge (const QuitSignalBridge&) = delete;
    QuitSignalBridge& operator= (const QuitSignalBridge&) = delete;

private:
    static void handleSignal (int signalNumber);
    void drain();

    std::function<void()> onQuit;
    int readEnd = -1;
    int writeEnd = -1;
    struct sigaction previousInterrupt
    {
    };
    struct sigaction previousTerminate
    {
    };
    struct sigaction previousHangUp
    {
    };
};
