#pragma once

#include "tests/support/TempFolder.h"

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <string>

namespace quorlin::test
{
/** Points HOME at a fresh, empty temporary folder for its lifetime and restores the previous
    value afterwards. The framework resolves the user's documents and application-data
    folders from HOME on every call, so everything a test writes stays in this folder.
*/
class ScopedTemporaryHome
{
public:
    ScopedTemporaryHome()
    {
        if (const char* old = std::getenv ("HOME"))
        {
            previous = old;
            hadPrevious = true;
        }

        folder = makeTemporaryFolder ("quorlin-home");
        folder.createDirectory();
        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedTemporaryHome()
    {
        if (hadPrevious)
            ::setenv ("HOME", previous.c_str(), 1);
        else
            ::unsetenv ("HOME");
        folder.deleteRecursively();
    }

    const juce::File& getFolder() const noexcept { return folder; }

    ScopedTemporaryHome (const ScopedTemporaryHome&) = delete;
    ScopedTemporaryHome& operator= (const ScopedTemporaryHome&) = delete;

private:
    juce::File folder;
    std::string previous;
    bool hadPrevious = false;
};
} // namespace quorlin::test
