#pragma once

#include <juce_core/juce_core.h>

#include <csignal>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace quorlin::test
{
/** A full disk under a folder, for its lifetime.

    Where the test may mount (root, as in containers), the folder becomes a small file system of
    its own (tmpfs, empty at first): the test lays its files there and then calls fill(), which
    takes every block left, so each later write of data fails as on a full disk (ENOSPC) while
    files can still be created, renamed and read. Elsewhere fill() limits the size of any file the
    process writes to nothing (RLIMIT_FSIZE, with SIGXFSZ ignored): writes fail with EFBIG, every
    write of the process alike, until this object goes.
*/
class ScopedFullDisk
{
public:
    explicit ScopedFullDisk (const juce::File& folderToFill) : folder (folderToFill)
    {
        (void)folder.createDirectory();
        isMounted = ::mount ("tmpfs", folder.getFullPathName().toRawUTF8(), "tmpfs", MS_NOSUID | MS_NODEV,
                             "size=64k,mode=0700") == 0;
    }

    ~ScopedFullDisk()
    {
        if (isMounted)
            (void)::umount2 (folder.getFullPathName().toRawUTF8(), MNT_DETACH);
        if (hasLimit)
        {
            (void)::setrlimit (RLIMIT_FSIZE, &savedLimit);
            (void)std::signal (SIGXFSZ, savedHandler);
        }
    }

    /** From now on nothing more fits. */
    void fill()
    {
        if (isMounted)
        {
            const auto filler = folder.getChildFile (".filler");
            const int descriptor = ::open (filler.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            char block[4096] = {};
            while (descriptor >= 0 && ::write (descriptor, block, sizeof (block)) > 0)
            {
            }
            if (descriptor >= 0)
                ::close (descriptor);
            return;
        }

        hasLimit = ::getrlimit (RLIMIT_FSIZE, &savedLimit) == 0;
        if (!hasLimit)
            return;
        savedHandler = std::signal (SIGXFSZ, SIG_IGN);
        auto none = savedLimit;
        none.rlim_cur = 0;
        (void)::setrlimit (RLIMIT_FSIZE, &none);
    }

    ScopedFullDisk (const ScopedFullDisk&) = delete;
    ScopedFullDisk& operator= (const ScopedFullDisk&) = delete;

private:
    juce::File folder;
    bool isMounted = false, hasLimit = false;
    rlimit savedLimit{};
    void (*savedHandler) (int) = SIG_DFL;
};
} // namespace quorlin::test
