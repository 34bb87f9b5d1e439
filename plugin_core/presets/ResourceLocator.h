#pragma once

#include <juce_core/juce_core.h>

#include <mutex>

/** Finds the program's folders on disk.

    The process holds one instance, shared by every processor of a plug-in process. Its two
    names (company and product) are set by the processor's constructor before the preset library
    loads; until then both are empty. Every folder is looked up afresh on each call: nothing is
    cached, so a folder created or removed while the program runs is seen at the next call.

    The presets folder (per-user bank folders) is not found here but through
    PresetPaths::getPresetsFolder, whose folder names are fixed.

    Thread: any. The names are guarded, because picture loader threads ask for the resources
    folder while the message thread may be constructing another processor.
*/
class ResourceLocator
{
public:
    /** The process-wide instance, created empty on first use. Any thread. */
    static ResourceLocator& getInstance();

    /** Sets the company and product folder names. Message thread (processor construction). */
    void setNames (const juce::String& company, const juce::String& product);

    juce::String getCompanyName() const;
    juce::String getProductName() const;

    /** The installed resources folder: public documents, company, product, "Resources" when that
        path exists (as a folder or a file); otherwise the public documents folder itself, so a
        caller can tell the two apart by the last path component. Never creates anything. Any
        thread. */
    juce::File getResourcesFolder() const;

    /** The per-user data folder: application data, company, product. Created (with its parents)
        when it is not an existing folder; a failure to create it is not reported. Any thread. */
    juce::File getUserDataFolder() const;

    /** Test-only hook: replaces the public documents folder (on Linux "/opt") as the root below
        which the resources folder is looked up. Pass juce::File() to return to the real root.
        Never called by the program itself. Any thread. */
    static void setResourcesRootForTesting (const juce::File& root);

private:
    ResourceLocator() = default;

    juce::File getResourcesRoot() const;

    mutable std::mutex lock;
    juce::String companyName;
    juce::String productName;
    juce::File resourcesRootForTesting;

    JUCE_DECLARE_NON_COPYABLE (ResourceLocator)
};
