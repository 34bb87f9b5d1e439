/*
 * Holds the single process-wide locator and builds folders from its company and product names. The
 * names are read under the mutex on every call, so names set later on the message thread are seen
 * by other threads. getResourcesFolder builds the public documents folder (or the test root), then
 * company, product and "Resources". getUserDataFolder builds the application data folder, then
 * company and product, and creates the result.
 */
#include "plugin_core/presets/ResourceLocator.h"

ResourceLocator& ResourceLocator::getInstance()
{
    static ResourceLocator instance;
    return instance;
}

void ResourceLocator::setNames (const juce::String& company, const juce::String& product)
{
    const std::lock_guard<std::mutex> guard (lock);
    companyName = company;
    productName = product;
}

juce::String ResourceLocator::getCompanyName() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return companyName;
}

juce::String ResourceLocator::getProductName() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return productName;
}

void ResourceLocator::setResourcesRootForTesting (const juce::File& root)
{
    auto& instance = getInstance();
    const std::lock_guard<std::mutex> guard (instance.lock);
    instance.resourcesRootForTesting = root;
}

juce::File ResourceLocator::getResourcesRoot() const
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        // A default juce::File means no test root is set. The inner block releases the lock before
        // the special-location lookup.
        if (resourcesRootForTesting != juce::File())
            return resourcesRootForTesting;
    }
    return juce::File::getSpecialLocation (juce::File::commonDocumentsDirectory);
}

juce::File ResourceLocator::getResourcesFolder() const
{
    const auto root = getResourcesRoot();

    // One level at a time: a joined "company\product" would be a single folder name on Linux.
    const auto resources =
        root.getChildFile (getCompanyName()).getChildFile (getProductName()).getChildFile ("Resources");

    // Callers detect a missing installation by the last component not being "Resources".
    return resources.exists() ? resources : root;
}

juce::File ResourceLocator::getUserDataFolder() const
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                            .getChildFile (getCompanyName())
                            .getChildFile (getProductName());

    // createDirectory also makes any missing parent folders, so company and product are created
    // together.
    if (!folder.isDirectory())
        (void)folder.createDirectory();

    return folder;
}
