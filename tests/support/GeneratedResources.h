#pragma once

#include "tests/support/TempFolder.h"
#include "tools/resource_generator/ResourceGenerator.h"

#include <juce_core/juce_core.h>

namespace quorlin::test
{
/** Which pictures a generated resources folder holds. The whole set takes many seconds to draw,
    and CTest runs every test in a process of its own, so tests that show only a part of the
    editor ask for that part. */
enum class GeneratedPictures
{
    all,       // everything the program reads
    interface, // around the synth panel: header bar, preset browser, title bar, dialogs, splash
    display    // the LCD display's glass and column dividers
};

/** A resources folder made for the tests: the pictures the resource generator draws (all of them,
    or the part chosen) and the factory bank copied from the repository. Built once per test
    process in a temporary folder (removed at exit), laid out as the program expects below its
    public documents folder:

        root()/Kestrovan/Quorlin/Resources/Images/...
        root()/Kestrovan/Quorlin/Resources/Presets/Factory/...

    Point the program at it with ResourceLocator::setResourcesRootForTesting (root()).
    Message thread (the generator draws with the framework's graphics classes).
*/
template <GeneratedPictures pictures> class BasicGeneratedResources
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
        // One folder per process; each removes its own at exit.
        : rootFolder (makeTemporaryFolder ("quorlin-resources"))
    {
        const auto folder =
            rootFolder.getChildFile ("Kestrovan").getChildFile ("Quorlin").getChildFile ("Resources");
        ResourceGenerator generator (folder);
        complete = folder.createDirectory() && generate (generator);

        const auto factory = juce::File (QUORLIN_SOURCE_DIR)
                                 .getChildFile ("resources")
                                 .getChildFile ("Presets")
                                 .getChildFile ("Factory");
        complete =
            complete && factory.copyDirectoryTo (folder.getChildFile ("Presets").getChildFile ("Factory"));
    }

    static bool generate (ResourceGenerator& generator)
    {
        switch (pictures)
        {
            case GeneratedPictures::interface:
                return generator.generateInterfacePictures();
            case GeneratedPictures::display:
                return generator.generateDisplay();
            case GeneratedPictures::all:
                break;
        }
        return generator.generateAll();
    }

    static BasicGeneratedResources& instance()
    {
        static BasicGeneratedResources resources;
        return resources;
    }

    juce::File rootFolder;
    bool complete = false;
};

using GeneratedResources = BasicGeneratedResources<GeneratedPictures::all>;
using GeneratedInterfaceResources = BasicGeneratedResources<GeneratedPictures::interface>;
using GeneratedDisplayResources = BasicGeneratedResources<GeneratedPictures::display>;
} // namespace quorlin::test
