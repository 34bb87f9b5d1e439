#pragma once

#include <juce_core/juce_core.h>

/*  The resources folder as the editor reads its pictures from it.

    ResourceLocator looks the folder up afresh on every call, so a folder installed while the
    program runs is seen at the next call; building an editor asks hundreds of times, each
    lookup a few system calls. While a Scope lives on the message thread, every lookup the
    message thread makes answers what the outermost scope found when it began. Other threads,
    and the message thread outside any scope, look up afresh.

    Threads: get and getCanonicalPath any thread; Scope message thread.
*/
namespace ResourcesFolder
{
/** The resources folder (ResourceLocator::getResourcesFolder). */
juce::File get();

/** Its canonical full path: two spellings of one folder give one path. */
juce::String getCanonicalPath();

/** Looks the folder up once for the message thread's lookups while it lives; nests. */
class Scope
{
public:
    Scope();
    ~Scope();

    Scope (const Scope&) = delete;
    Scope& operator= (const Scope&) = delete;
};
} // namespace ResourcesFolder
