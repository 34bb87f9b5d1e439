/*
 * Caches the resources folder and its canonical path for the message thread while any Scope lives,
 * counting nested scopes in one static Found record. Other threads, and calls made outside a
 * scope, ask ResourceLocator every time.
 */
#include "ui_kit/description/ResourcesFolder.h"

#include "plugin_core/presets/ResourceLocator.h"

#include <juce_events/juce_events.h>

#include <filesystem>

namespace ResourcesFolder
{
namespace
{
/** What the outermost scope found; read and written on the message thread only. */
struct Found
{
    int depth = 0;
    juce::File folder;
    juce::String canonicalPath;
};

Found& found()
{
    static Found state;
    return state;
}

bool isInScope()
{
    return juce::MessageManager::existsAndIsCurrentThread() && found().depth > 0;
}

juce::String canonicalPathOf (const juce::File& folder)
{
    const auto path = folder.getFullPathName();
    std::error_code error;
    const auto canonical = std::filesystem::weakly_canonical (path.toStdString(), error);
    // weakly_canonical resolves the part of the path that exists. On error, the plain full path is
    // used.
    return error ? path : juce::String (canonical.string());
}
} // namespace

juce::File get()
{
    return isInScope() ? found().folder : ResourceLocator::getInstance().getResourcesFolder();
}

juce::String getCanonicalPath()
{
    return isInScope() ? found().canonicalPath : canonicalPathOf (ResourceLocator::getInstance().getResourcesFolder());
}

Scope::Scope()
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto& state = found();
    // Only the outermost scope looks the folder up. Going from depth 0 to 1 reads it, while going
    // from 1 to 2 reuses that answer.
    if (state.depth++ == 0)
    {
        state.folder = ResourceLocator::getInstance().getResourcesFolder();
        state.canonicalPath = canonicalPathOf (state.folder);
    }
}

Scope::~Scope()
{
    auto& state = found();
    // The last scope to end clears the folder, so the next outermost scope reads it afresh.
    if (--state.depth == 0)
    {
        state.folder = juce::File();
        state.canonicalPath = {};
    }
}
} // namespace ResourcesFolder
