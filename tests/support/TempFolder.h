#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <string>

namespace quorlin::test
{
/** Creates a new, empty folder under the system's temporary folder and returns it.

    CTest runs test processes side by side. Choosing a name that does not exist yet and
    creating it afterwards lets two processes pick the same folder, and the first one to
    finish deletes it under the other; the system creates this one atomically under a name
    no other process holds.
*/
inline juce::File makeTemporaryFolder (const juce::String& prefix)
{
    auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                       .getChildFile (prefix + "-XXXXXX")
                       .getFullPathName()
                       .toStdString();
    if (pattern.rfind ("/", 0) != 0)
        pattern = "/tmp/" + prefix.toStdString() + "-XXXXXX";

    if (const char* made = ::mkdtemp (pattern.data()))
        return juce::File (juce::String (made));

    // Only when the temporary folder cannot be written: let the caller's own checks fail.
    return juce::File ("/tmp").getNonexistentChildFile (prefix, {}, false);
}
} // namespace quorlin::test
