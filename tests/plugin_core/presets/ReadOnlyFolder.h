#pragma once

#include <juce_core/juce_core.h>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace quorlin::test
{
/** Makes a folder read-only for its lifetime: nothing in it can be created, renamed or deleted,
    as on a bank folder the user cannot write.

    Permission bits alone do not stop root (tests often run as root in containers): the calling
    thread also drops the capability that lets root override them (CAP_DAC_OVERRIDE) from its
    effective set, and takes it back in the destructor. Capabilities belong to a thread, so only
    the thread that made this object sees the folder read-only; the preset library runs on it.
    isInForce() says whether a write into the folder really fails; a test skips when it does not.
*/
class ScopedReadOnlyFolder
{
public:
    explicit ScopedReadOnlyFolder (const juce::File& folderToProtect) : folder (folderToProtect)
    {
        hasCapabilities = ::syscall (SYS_capget, &header, saved) == 0;
        if (hasCapabilities)
        {
            __user_cap_data_struct lowered[2] = {saved[0], saved[1]};
            lowered[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
            droppedOverride = ::syscall (SYS_capset, &header, lowered) == 0;
        }

        const auto path = folder.getFullPathName().toStdString();
        struct stat info = {};
        hasMode = ::stat (path.c_str(), &info) == 0;
        mode = info.st_mode & 07777;
        (void)::chmod (path.c_str(), mode & ~(mode_t)(S_IWUSR | S_IWGRP | S_IWOTH));

        const auto probe = folder.getChildFile (".probe");
        isProtected = !probe.create().wasOk();
        (void)probe.deleteFile();
    }

    ~ScopedReadOnlyFolder()
    {
        if (droppedOverride)
            (void)::syscall (SYS_capset, &header, saved);

        if (hasMode)
            (void)::chmod (folder.getFullPathName().toRawUTF8(), mode);
    }

    bool isInForce() const noexcept { return isProtected; }

    ScopedReadOnlyFolder (const ScopedReadOnlyFolder&) = delete;
    ScopedReadOnlyFolder& operator= (const ScopedReadOnlyFolder&) = delete;

private:
    juce::File folder;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved[2]{};
    mode_t mode = 0;
    bool hasCapabilities = false, droppedOverride = false, hasMode = false, isProtected = false;
};
} // namespace quorlin::test
