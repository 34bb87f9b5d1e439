#pragma once

#include "tools/resource_generator/ResourceGenerator.h"

#include <juce_core/juce_core.h>

#include <unistd.h>

namespace quorlin::test
{
/** A resources folder made for the tests: every picture drawn by the resource generator (or, for
    GeneratedInterfaceResources, only those around the synth panel, which take a fraction of the
    time) and the factory bank copied from the repository. Built once per test process in a
    temporary folder (removed at exit), laid out as the program expects below its public
    documents folder:

        root()/Kestrovan/Quorlin/Resources/Images/...
        root()/Kestrovan/Quorlin/Resources/Presets/Factory/...

    Point the program at it with ResourceLocator::setResourcesRootForTesting (root()).
    Message thread (the generator draws with the framework's graphics classes).
*/
template <bool withPanelPictures> class BasicGeneratedResources
{
public:
    /** The stand-in for the public documents folder. */
    static const juce::File& root() { return instance().rootFolder; }

    /** The resources folder itself ("Resources"). */
    static juce::File resources()
    {
        return root().getChildFile ("Kestrovan").getChildFile ("Quorlin").getChildFile ("Resources");
    }

    /** Whether every picture and preset was written. */
    static bool isComplete() { return instance().complete; }

    ~BasicGeneratedResources() { rootFolder.deleteRecursively(); }

private:
    BasicGeneratedResources()
        // One folder per process: CTest runs test processes side by side, and each removes
        // its own folder at exit.
        : rootFolder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("quorlin-resources-" +
                                         juce::String (juce::Time::getHighResolutionTicks()) + "-" +
                                         juce::String (::getpid())))
    {
        const auto folder =
            rootFolder.getChildFile ("Kestrovan").getChildFile ("Quorlin").getChildFile ("Resources");
        ResourceGenerator generator (folder);
        complete = folder.createDirectory() &&
                   (withPanelPictures ? generator.generateAll() : generator.generateInterfacePictures());

        const auto factory = juce::File (QUORLIN_SOURCE_DIR)
                                 .getChildFile ("resources")
                                 .getChildFile ("Presets")
                                 .getChildFile ("Factory");
        complete =
            complete && factory.copyDirectoryTo (folder.getChildFile ("Presets").getChildFile ("Factory"));
    }

    static BasicGeneratedResources& instance()
    {
        static BasicGeneratedResources resources;
        return resources;
    }

    juce::File rootFolder;
    bool complete = false;
};

using GeneratedResources = BasicGeneratedResources<true>;
using GeneratedInterfaceResources = BasicGeneratedResources<false>;
} // namespace quorlin::test
