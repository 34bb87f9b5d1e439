/*
 * Takes a non-blocking exclusive flock on a file kept open for the lock's lifetime; closing the
 * descriptor, explicitly or when the process ends, releases the lock.
 */
#include "standalone/SingleInstanceLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

SingleInstanceLock::SingleInstanceLock (const juce::File& lockFile)
{
    (void)lockFile.getParentDirectory().createDirectory();

    fileDescriptor = ::open (lockFile.getFullPathName().toRawUTF8(),
                             O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fileDescriptor < 0)
        return;

    int result;
    // Retried only when a signal interrupts the call.
    do
        result = ::flock (fileDescriptor, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);

    if (result != 0)
    {
        // Only EWOULDBLOCK means another process holds the lock. Any other failure leaves
        // heldElsewhere false, so the program starts without the lock.
        heldElsewhere = errno == EWOULDBLOCK;
        ::close (fileDescriptor);
        fileDescriptor = -1;
    }
}

SingleInstanceLock::~SingleInstanceLock()
{
    if (fileDescriptor >= 0)
        ::close (fileDescriptor);
}
