#pragma once

#include "tests/support/TempFolder.h"
#include "tools/resource_generator/ResourceGenerator.h"

#include <juce_core/juce_core.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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

    CTest runs every test in a process of its own, and drawing the pictures takes seconds, so the
    first process of a test binary keeps what it drew in the build tree (QUORLIN_TEST_STORE_DIR)
    and later processes of the same binary copy it. The stored copy is named after the binary's
    size and time, so a rebuilt generator draws afresh; each process still gets a folder of its
    own to change as it likes.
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
        complete = folder.createDirectory() && (copyStored (folder) || generateOnce (folder));

        const auto factory = juce::File (QUORLIN_SOURCE_DIR)
                                 .getChildFile ("resources")
                                 .getChildFile ("Presets")
                                 .getChildFile ("Factory");
        complete =
            complete && factory.copyDirectoryTo (folder.getChildFile ("Presets").getChildFile ("Factory"));
    }

    /** Processes of one binary that start together (a parallel run's first tests) draw the set
        once: the first to take the store's lock draws and keeps it, the others wait for it and
        copy what it kept, instead of all drawing the same on the same cores. */
    static bool generateOnce (const juce::File& folder)
    {
        const auto stored = storedCopy();
        int lock = -1;
        if (stored != juce::File())
        {
            const auto lockFile = stored.getSiblingFile (storedNamePrefix() + "lock");
            lock = ::open (lockFile.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            while (lock >= 0 && ::flock (lock, LOCK_EX) != 0 && errno == EINTR)
            {
            }
        }
        const bool done = copyStored (folder) || generateAndStore (folder);
        if (lock >= 0)
            ::close (lock);
        return done;
    }

    static bool generateAndStore (const juce::File& folder)
    {
        ResourceGenerator generator (folder);
        if (!generate (generator))
            return false;

        // Written beside its final name and renamed, so a process copying never sees half of it.
        // Losing the race to another process of the same binary is fine: both drew the same.
        const auto stored = storedCopy();
        if (stored != juce::File() && !stored.isDirectory())
        {
            const auto partial =
                stored.getSiblingFile (stored.getFileName() + ".partial-" + juce::String ((int)::getpid()));
            if (folder.copyDirectoryTo (partial) && !partial.moveFileTo (stored))
                partial.deleteRecursively();

            // What an earlier build of this binary kept is of no more use.
            for (const auto& old : stored.getParentDirectory().findChildFiles (
                     juce::File::findDirectories, false, storedNamePrefix() + "*"))
                if (old != stored && !old.getFileName().contains (".partial-"))
                    old.deleteRecursively();
        }
        return true;
    }

    static bool copyStored (const juce::File& folder)
    {
        const auto stored = storedCopy();
        return stored.isDirectory() && stored.copyDirectoryTo (folder);
    }

    static juce::File storedCopy()
    {
#ifdef QUORLIN_TEST_STORE_DIR
        const auto binary = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
        const auto store = juce::File (QUORLIN_TEST_STORE_DIR);
        if (!binary.existsAsFile() || !store.createDirectory())
            return {};
        return store.getChildFile (storedNamePrefix() + juce::String (binary.getSize()) + "-" +
                                   juce::String (binary.getLastModificationTime().toMilliseconds()));
#else
        return {};
#endif
    }

    /** What every stored copy of this binary and kind is named with, whichever its build. */
    static juce::String storedNamePrefix()
    {
        const auto binary = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
        return binary.getFileName() + "-" + kindName() + "-";
    }

    static const char* kindName()
    {
        switch (pictures)
        {
            case GeneratedPictures::interface:
                return "interface";
            case GeneratedPictures::display:
                return "display";
            case GeneratedPictures::all:
                break;
        }
        return "all";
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
