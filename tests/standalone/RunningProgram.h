#pragma once

#include "tests/standalone/StandaloneTestSupport.h"
#include "tests/standalone/XDisplayProbe.h"

#include <gtest/gtest.h>
#include <juce_data_structures/juce_data_structures.h>

#include <optional>

namespace quorlin::test
{
/** The program built for the tests (the shipped program's sources, with the resources folder
    taken from QUORLIN_TEST_RESOURCES_ROOT), and the shipped program itself. */
inline juce::File testProgram()
{
    return juce::File (QUORLIN_STANDALONE_TEST_PROGRAM);
}
inline juce::File shippedProgram()
{
    return juce::File (QUORLIN_STANDALONE_PROGRAM);
}

/** A user's home for the program: a fresh folder below this test's own temporary home. */
inline juce::File makeUserHome (const juce::String& name)
{
    auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (name);
    home.deleteRecursively();
    home.createDirectory();
    return home;
}

/** The settings file of the user whose home is `home`. */
inline juce::File settingsFileOf (const juce::File& home)
{
    return home.getChildFile (".config")
        .getChildFile ("Kestrovan")
        .getChildFile ("Quorlin")
        .getChildFile ("Quorlin.settings");
}

/** The settings file read as the program reads it. */
inline std::unique_ptr<juce::PropertiesFile> readSettings (const juce::File& home)
{
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return std::make_unique<juce::PropertiesFile> (settingsFileOf (home), options);
}

/** One run of the program for one user: started in the constructor (through `launcher`, a
    command that runs the program given after its own arguments, when there is one), killed in
    the destructor if it still runs. What it prints goes into a file of the user's home
    (getOutput). */
class RunningProgram
{
public:
    static constexpr const char* kTitle = "Quorlin";
    /** Generous: a sanitizer build on a busy two-core machine starts slowly. */
    static constexpr int kStartTimeoutMs = 90000;
    static constexpr int kQuitTimeoutMs = 60000;

    RunningProgram (const juce::File& program, const juce::File& userHome,
                    juce::StringPairArray environment = {}, juce::StringArray launcher = {})
        : outputFile (userHome.getChildFile ("program-output.txt"))
    {
        environment.set ("HOME", userHome.getFullPathName());
        if (!environment.containsKey ("QUORLIN_TEST_RESOURCES_ROOT"))
            environment.set ("QUORLIN_TEST_RESOURCES_ROOT", GeneratedResources::root().getFullPathName());
        launcher.add (program.getFullPathName());
        pid = spawnProcess (launcher, environment, outputFile);
    }

    ~RunningProgram()
    {
        if (pid > 0 && !exitCode.has_value())
        {
            ::kill (pid, SIGKILL);
            (void)waitForExit (pid, kQuitTimeoutMs);
        }
    }

    pid_t getPid() const noexcept { return pid; }

    /** Waits for the main window to be shown and drawn (its title bar in the window's colour);
        its id, or nothing after the timeout. */
    std::optional<unsigned long> waitForWindow (XDisplayProbe& x, int timeoutMs = kStartTimeoutMs)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMs;
        while (juce::Time::getMillisecondCounter() < end && !hasExited())
        {
            if (const auto window = x.findWindow (pid, kTitle))
            {
                const auto bounds = x.getScreenBounds (*window);
                const auto titleBar = x.capture ({bounds.getX(), bounds.getY() + 2, bounds.getWidth(), 1});
                if (titleBar.isValid() &&
                    titleBar.getPixelAt (bounds.getWidth() / 4, 0) == juce::Colour (0xff2e2e2e))
                    return window;
            }
            juce::Thread::sleep (50);
        }
        return std::nullopt;
    }

    bool hasExited()
    {
        if (!exitCode.has_value() && pid > 0)
            exitCode = waitForExit (pid, 0);
        return exitCode.has_value();
    }

    /** The exit status once the program ended within the timeout. */
    std::optional<int> waitForExitCode (int timeoutMs = kQuitTimeoutMs)
    {
        if (!exitCode.has_value() && pid > 0)
            exitCode = waitForExit (pid, timeoutMs);
        return exitCode;
    }

    void sendSignal (int signalNumber) const { ::kill (pid, signalNumber); }

    /** What the program printed on stdout and stderr so far. */
    juce::String getOutput() const { return outputFile.loadFileAsString(); }

    RunningProgram (const RunningProgram&) = delete;
    RunningProgram& operator= (const RunningProgram&) = delete;

private:
    juce::File outputFile;
    pid_t pid = -1;
    std::optional<int> exitCode;
};

} // namespace quorlin::test
