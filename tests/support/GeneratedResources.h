#pragma once

#include "tools/resource_generator/ResourceGenerator.h"

#include <juce_core/juce_core.h>

#include <functional>

#include <unistd.h>

namespace quorlin::test
{
namespace detail
{
/** A temporary stand-in for the public documents folder, one per process and kind (CTest runs
    test processes side by side, and each removes its own folders at exit), with the resources
    folder below it laid out as the program expects:

        root()/Kestrovan/Quorlin/Resources/...
*/
class GeneratedFolder
{
public:
    GeneratedFolder (const juce::String& kind, const std::function<bool (const juce::File& resources)>& fill)
        : rootFolder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("quorlin-" + kind + "-" +
                                         juce::String (juce::Time::getHighResolutionTicks()) + "-" +
                                         juce::String (::getpid())))
    {
        complete = resources().createDirectory() && fill (resources());
    }

    ~GeneratedFolder() { rootFolder.deleteRecursively(); }

    juce::File resources() const
    {
        return rootFolder.getChildFile ("Kestrovan").getChildFile ("Quorlin").getChildFile ("Resources");
    }

    juce::File rootFolder;
    bool complete = false;
};
} // namespace detail

/** A resources folder made for the tests: every picture drawn by the resource generator and the
    factory bank copied from the repository, built once per test process in a temporary folder
    (removed at exit).

    Point the program at it with ResourceLocator::setResourcesRootForTesting (root()).
    Message thread (the generator draws with the framework's graphics classes).
*/
class GeneratedResources
{
public:
    /** The stand-in for the public documents folder. */
    static const juce::File& root() { return folder().rootFolder; }

    /** The resources folder itself ("Resources"). */
    static juce::File resources() { return folder().resources(); }

    /** Whether every picture and preset was written. */
    static bool isComplete() { return folder().complete; }

private:
    static detail::GeneratedFolder& folder()
    {
        static detail::GeneratedFolder generated (
            "resources",
            [] (const juce::File& resources)
            {
                ResourceGenerator generator (resources);
                const auto factory = juce::File (QUORLIN_SOURCE_DIR)
                                         .getChildFile ("resources")
                                         .getChildFile ("Presets")
                                         .getChildFile ("Factory");
                return generator.generateAll() &&
                       factory.copyDirectoryTo (resources.getChildFile ("Presets").getChildFile ("Factory"));
            });
        return generated;
    }
};

/** The same with the LCD display's pictures only: what the display pages read, made in a moment
    where the whole set takes many seconds. Message thread. */
class GeneratedDisplayResources
{
public:
    static const juce::File& root() { return folder().rootFolder; }
    static bool isComplete() { return folder().complete; }

private:
    static detail::GeneratedFolder& folder()
    {
        static detail::GeneratedFolder generated (
            "display",
            [] (const juce::File& resources) { return ResourceGenerator (resources).generateDisplay(); });
        return generated;
    }
};
} // namespace quorlin::test
