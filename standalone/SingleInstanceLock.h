#pragma once

#include <juce_core/juce_core.h>

/** Keeps the program to one running instance per user: an advisory lock on a file in the user's
    own data folder, held for the lock's lifetime and dropped by the system when the process
    ends, however it ends. Another user's instance never stands in the way, and nothing is left
    behind that could keep the next start out.

    A file that cannot be opened or locked for any reason other than another instance holding it
    does not keep the program from starting. Message thread.
*/
class SingleInstanceLock
{
public:
    /** Tries to take the lock on `lockFile` (created, readable by its owner only, when missing;
        a symbolic link in its place is not followed). */
    explicit SingleInstanceLock (const juce::File& lockFile);
    ~SingleInstanceLock();

    /** True when another process holds the lock: this start must end. */
    bool isHeldElsewhere() const noexcept { return heldElsewhere; }

    SingleInstanceLock (const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator= (const SingleInstanceLock&) = delete;

private:
    int fileDescriptor = -1;
    bool heldElsewhere = false;
};
