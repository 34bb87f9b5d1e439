#pragma once

#include <juce_events/juce_events.h>

#include <optional>

/** Holds the message thread still while a host call made on another thread runs.

    Hosts may create, destroy, save and restore a plug-in and select its programs on a thread
    of their own, while the message thread runs the parameter tree's timer, the macros, the
    end of a load and the editor, all of which touch the same trees and lists. Rather than a
    lock around each of those, such a call runs whole under the message manager's lock: for
    its duration it is as if it ran on the message thread, so its effects are neither
    interleaved with nor reordered against anything there (a restore followed by a save
    returns what was restored).

    The lock is free when the caller is the message thread or already holds it, and when there
    is no message manager at all.

    Deadlock: acquiring waits until the message thread has finished its current message. That
    is safe as long as the message thread never waits for the calling thread, and our code
    never makes it: the audio thread never takes this lock (a program change from the block
    is handed to the message thread instead), and callers take it before any lock of ours, so
    the message thread is never blocked on a lock whose holder waits here. A host whose
    message thread blocked on the very thread making the call would hang; the framework's own
    wrappers lock the message manager the same way for their editor calls, so such a host
    could not run them either.
*/
class HostCallLock
{
public:
    /** Locks when needed. */
    HostCallLock() { acquire(); }

    /** Locks when needed and not locked yet. */
    void acquire();

    /** Lets the message thread run again. */
    void release() noexcept { messageManagerLock.reset(); }

private:
    std::optional<juce::MessageManagerLock> messageManagerLock;

    JUCE_DECLARE_NON_COPYABLE (HostCallLock)
};
