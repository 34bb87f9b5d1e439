#pragma once

#include "editor/splash/KQSplashScreen.h"
#include "tests/support/SplashWindows.h"
#include "plugin_core/presets/ResourceLocator.h"
#include "plugin_core/processor/AnalogPluginProcessor.h"
#include "tests/support/GeneratedResources.h"
#include "tests/support/GuiTestKit.h"

#include <gtest/gtest.h>
#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quorlin::test
{
/** The component's centre in screen coordinates. */
inline juce::Point<int> screenCentreOf (juce::Component& component)
{
    return component.localPointToGlobal (component.getLocalBounds().getCentre());
}

/** The engine's normalised value of a parameter: where a host parameter's change has arrived
    once the processor passed it on. */
inline float engineValue (AnalogPluginProcessor& processor, const juce::String& name)
{
    auto& engine = processor.getAnalogEngine();
    for (int i = 0; i < engine.getNumParameters(); ++i)
        if (engine.getParameterRecord (i).getName() == name)
            return engine.getParameter (i);
    ADD_FAILURE() << "no engine parameter " << name;
    return -1.0f;
}

/** The generated resources folder stands in for the installed one, and this process counts as
    the standalone program (as KQStandaloneFilterApp makes it), for one test. */
class StandaloneProcess
{
public:
    StandaloneProcess()
    {
        EXPECT_TRUE (GeneratedResources::isComplete());
        ResourceLocator::setResourcesRootForTesting (GeneratedResources::root());
        juce::PluginHostType::jucePlugInClientCurrentWrapperType =
            juce::AudioProcessor::wrapperType_Standalone;
    }

    ~StandaloneProcess()
    {
        juce::PluginHostType::jucePlugInClientCurrentWrapperType =
            juce::AudioProcessor::wrapperType_Undefined;
        ResourceLocator::setResourcesRootForTesting (juce::File());
    }
};

/** The left mouse button on a top-level window of this process, through the window's peer (see
    PeerMouse). Screen coordinates. */
class PeerPointer
{
public:
    static constexpr int kDragSteps = PeerMouse::kDragSteps;

    explicit PeerPointer (juce::Component& topLevelWindow) : window (topLevelWindow) {}

    void click (juce::Point<int> point) { PeerMouse::clickAtScreen (window, point); }

    /** A drag with the message loop run between its steps, as a user's hand is slower than the
        program. */
    void drag (juce::Point<int> from, juce::Point<int> to)
    {
        const auto step = [this] (juce::Point<int> point, bool down, int msLater)
        {
            PeerMouse::sendAtScreen (window, point.toFloat(),
                                     down ? juce::ModifierKeys::leftButtonModifier : juce::ModifierKeys(), msLater);
            pumpFor (5);
        };
        step (from, false, PeerMouse::kGesturePauseMs);
        step (from, true, PeerMouse::kEventGapMs);
        for (int i = 1; i <= kDragSteps; ++i)
            step (from + (to - from) * i / kDragSteps, true, PeerMouse::kEventGapMs);
        step (to, false, PeerMouse::kEventGapMs);
    }

private:
    juce::Component& window;
};

/** A device that never runs by itself: the test calls its callback. */
class FakeAudioDevice : public juce::AudioIODevice
{
public:
    FakeAudioDevice (int bufferSizeToReport, int numInputs, int numOutputs, double rate = 48000.0)
        : juce::AudioIODevice ("Fake", "Fake"), bufferSize (bufferSizeToReport), sampleRate (rate)
    {
        inputs.setRange (0, numInputs, true);
        outputs.setRange (0, numOutputs, true);
    }

    juce::StringArray getOutputChannelNames() override { return {"L", "R"}; }
    juce::StringArray getInputChannelNames() override { return {"L", "R"}; }
    juce::Array<double> getAvailableSampleRates() override { return {sampleRate}; }
    juce::Array<int> getAvailableBufferSizes() override { return {bufferSize}; }
    int getDefaultBufferSize() override { return bufferSize; }
    juce::String open (const juce::BigInteger&, const juce::BigInteger&, double, int) override { return {}; }
    void close() override {}
    bool isOpen() override { return true; }
    void start (juce::AudioIODeviceCallback*) override {}
    void stop() override {}
    bool isPlaying() override { return true; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return bufferSize; }
    double getCurrentSampleRate() override { return sampleRate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return outputs; }
    juce::BigInteger getActiveInputChannels() const override { return inputs; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

private:
    int bufferSize;
    double sampleRate;
    juce::BigInteger inputs, outputs;
};

/** Starts a child process with `arguments` (the first is the program) and the environment of
    this process changed by `environment` (an empty value removes a variable). With an
    `outputFile`, the child's stdout and stderr go into it. */
inline pid_t spawnProcess (const juce::StringArray& arguments, const juce::StringPairArray& environment,
                           const juce::File& outputFile = {})
{
    juce::StringArray variables;
    for (auto** entry = environ; *entry != nullptr; ++entry)
    {
        const auto variable = juce::String::fromUTF8 (*entry);
        if (!environment.containsKey (variable.upToFirstOccurrenceOf ("=", false, false)))
            variables.add (variable);
    }
    for (const auto& key : environment.getAllKeys())
        if (environment[key].isNotEmpty())
            variables.add (key + "=" + environment[key]);

    std::vector<std::string> storage;
    for (const auto& text : arguments)
        storage.push_back (text.toStdString());
    const auto numArguments = storage.size();
    for (const auto& text : variables)
        storage.push_back (text.toStdString());

    std::vector<char*> argv, envp;
    for (size_t i = 0; i < storage.size(); ++i)
        (i < numArguments ? argv : envp).push_back (storage[i].data());
    argv.push_back (nullptr);
    envp.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init (&actions);
    if (outputFile != juce::File())
    {
        ::posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, outputFile.getFullPathName().toRawUTF8(),
                                            O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::posix_spawn_file_actions_adddup2 (&actions, STDERR_FILENO, STDOUT_FILENO);
    }

    // The child starts with the quit signals at their defaults and none blocked, whatever this
    // process inherited: run under nohup, the program would ignore the hang-up a test sends it.
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init (&attributes);
    sigset_t defaults, none;
    sigemptyset (&defaults);
    for (const int quitSignal : { SIGHUP, SIGINT, SIGQUIT, SIGTERM })
        sigaddset (&defaults, quitSignal);
    sigemptyset (&none);
    ::posix_spawnattr_setsigdefault (&attributes, &defaults);
    ::posix_spawnattr_setsigmask (&attributes, &none);
    ::posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = -1;
    const auto result = ::posix_spawn (&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    ::posix_spawnattr_destroy (&attributes);
    ::posix_spawn_file_actions_destroy (&actions);
    return result == 0 ? pid : -1;
}

/** Waits up to `timeoutMs` for the child to end; its exit status (or 128 + the signal that ended
    it), or nothing while it still runs. */
inline std::optional<int> waitForExit (pid_t pid, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMs;
    for (;;)
    {
        int status = 0;
        const auto result = ::waitpid (pid, &status, WNOHANG);
        if (result == pid)
            return WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
        if (result < 0 || juce::Time::getMillisecondCounter() >= end)
            return std::nullopt;
        juce::Thread::sleep (10);
    }
}

/** A JACK server of its own for one test, on the dummy backend (no sound card): 2 playback
    ports, no capture, the given rate and period. This process uses it while it lives
    (JACK_DEFAULT_SERVER).

    One such server runs at a time across the test processes of a build: JACK servers share the
    machine's JACK registry, and a server starting or ending beside another one now and then made
    the other drop its first client ("Cannot notify add client"), so a test running in parallel
    found no device. */
class JackDummyServer
{
public:
    static constexpr int kClientTimeoutMs = 10000;
    static constexpr int kPlaybackPorts = 2;

    explicit JackDummyServer (int sampleRate = 48000, int period = 256)
        : name ("quorlin-test-" + juce::String (::getpid()))
    {
        const auto lockFile = juce::File (QUORLIN_TEST_STORE_DIR).getSiblingFile ("jack-server.lock");
        (void)lockFile.getParentDirectory().createDirectory();
        lockDescriptor = ::open (lockFile.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lockDescriptor >= 0)
            while (::flock (lockDescriptor, LOCK_EX) != 0 && errno == EINTR)
            {
            }

        // A client on a busy test machine may take long over a period; the server waits for it
        // rather than dropping it (its default patience is half a second).
        pid = spawnProcess ({"/usr/bin/jackd", "-n", name, "--no-realtime", "-t",
                             juce::String (kClientTimeoutMs), "-d", "dummy", "-r", juce::String (sampleRate),
                             "-p", juce::String (period), "-C", "0", "-P", juce::String (kPlaybackPorts)},
                            {});
        ::setenv ("JACK_DEFAULT_SERVER", name.toRawUTF8(), 1);
    }

    ~JackDummyServer()
    {
        ::unsetenv ("JACK_DEFAULT_SERVER");
        if (pid > 0)
        {
            ::kill (pid, SIGTERM);
            if (!waitForExit (pid, 10000).has_value())
            {
                ::kill (pid, SIGKILL);
                (void)waitForExit (pid, 10000);
            }
        }
        if (lockDescriptor >= 0)
            ::close (lockDescriptor); // the next test's server may start
    }

    /** Whether a client can open and start the server's playback device within the timeout.
        Listing its ports is not enough: on a busy machine a server that already answers a scan
        can still refuse the next client for a while, and the program under test would then
        start without a device. */
    bool waitUntilReady (int timeoutMs = 60000) const
    {
        if (pid <= 0)
            return false;
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMs;
        while (juce::Time::getMillisecondCounter() < end)
        {
            if (canOpenPlaybackDevice())
                return true;
            juce::Thread::sleep (50);
        }
        return false;
    }

    const juce::String& getName() const noexcept { return name; }

    JackDummyServer (const JackDummyServer&) = delete;
    JackDummyServer& operator= (const JackDummyServer&) = delete;

private:
    static bool canOpenPlaybackDevice()
    {
        std::unique_ptr<juce::AudioIODeviceType> jack (
            juce::AudioIODeviceType::createAudioIODeviceType_JACK());
        jack->scanForDevices();
        if (!jack->getDeviceNames (false).contains ("system"))
            return false;

        // The backend registers its ports one by one: wait for both.
        std::unique_ptr<juce::AudioIODevice> device (jack->createDevice ("system", {}));
        if (device == nullptr || device->getOutputChannelNames().size() < kPlaybackPorts)
            return false;

        struct Silence : juce::AudioIODeviceCallback
        {
            void audioDeviceIOCallbackWithContext (const float* const*, int, float* const* outputs,
                                                   int numOutputs, int numSamples,
                                                   const juce::AudioIODeviceCallbackContext&) override
            {
                for (int channel = 0; channel < numOutputs; ++channel)
                    if (outputs[channel] != nullptr)
                        juce::FloatVectorOperations::clear (outputs[channel], numSamples);
            }
            void audioDeviceAboutToStart (juce::AudioIODevice*) override {}
            void audioDeviceStopped() override {}
        } silence;

        juce::BigInteger outputs;
        outputs.setRange (0, kPlaybackPorts, true);
        const auto error =
            device->open ({}, outputs, device->getCurrentSampleRate(), device->getCurrentBufferSizeSamples());
        if (error.isNotEmpty())
            return false;
        device->start (&silence);
        const bool playing =
            device->isPlaying() && device->getActiveOutputChannels().countNumberOfSetBits() == kPlaybackPorts;
        device->stop();
        device->close();
        return playing;
    }

    juce::String name;
    pid_t pid = -1;
    int lockDescriptor = -1;
};
} // namespace quorlin::test
