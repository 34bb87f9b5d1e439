// The program itself, started as a user starts it: under Xvfb, in a home of its own, with no
// sound card. The tests read its window from the X server, click it with the real pointer, end
// it with signals and read the settings file it leaves.
#include "plugin_core/mapping/MemoryBlockText.h"
#include "plugin_core/processor/AnalogPluginProcessor.h"
#include "standalone/KQStandaloneFilterApp.h"
#include "tests/plugin_core/presets/FullDisk.h"
#include "tests/plugin_core/presets/ReadOnlyFolder.h"
#include "tests/standalone/RunningProgram.h"
#include "tests/standalone/StandaloneTestSupport.h"
#include "tests/standalone/XDisplayProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using quorlin::test::makeUserHome;
using quorlin::test::readSettings;
using quorlin::test::RunningProgram;
using quorlin::test::XDisplayProbe;

const juce::Colour kTitleBar (0xff2e2e2e);
constexpr int kCloseButtonWidth = 47;
constexpr int kButtonCentreY = 6 + 13;
constexpr int kTitleBarHeight = 34;
constexpr int kFrame = 4; // the editor is resizable, so the window has a resizable frame
constexpr int kQuietCornerX = 1400;
constexpr int kQuietCornerY = 560;

/** A display number that no X server on this machine uses (no socket, no lock file). */
int unusedDisplayNumber (int from)
{
    for (int number = from;; ++number)
        if (!juce::File ("/tmp/.X11-unix/X" + juce::String (number)).exists() &&
            !juce::File ("/tmp/.X" + juce::String (number) + "-lock").exists())
            return number;
}

/** An X server of the test's own (Xvfb, no window manager), which the test can end. Like every
    test server it has a desktop settings daemon (tools/testing/desktop-settings.sh): without
    one, the framework in the program starts a child process to ask for the theme. */
class OwnXServer
{
public:
    static constexpr int kStartTimeoutMs = 30000;

    OwnXServer()
    {
        // Away from the numbers xvfb-run picks; a number taken meanwhile makes Xvfb end at once.
        for (int number = unusedDisplayNumber (500 + (int)(::getpid() % 300));
             name.isEmpty() && number < 1000; number = unusedDisplayNumber (number + 1))
        {
            const juce::String candidate = ":" + juce::String (number);
            // -noreset: by default the server resets when its last client goes, and the checks
            // below are clients that go; a connection made during that reset fails, and the test's
            // own probe then saw no window for as long as it looked.
            pid = quorlin::test::spawnProcess (
                {"/usr/bin/Xvfb", candidate, "-nolisten", "tcp", "-noreset", "-screen", "0", "1920x1080x24"}, {});
            bool hasEnded = pid <= 0;
            // Tests run side by side can pick the same free number at once: the display answers
            // then, but it is the other test's server, and ours ends on the lock the other holds.
            // The lock file names the server that owns the display.
            const auto isOurs = [&]
            {
                const auto lock = juce::File ("/tmp/.X" + juce::String (number) + "-lock");
                return lock.loadFileAsString().trim().getIntValue() == (int)pid && XDisplayProbe (candidate).isOpen();
            };
            (void)quorlin::test::pumpUntil (
                [&]
                {
                    hasEnded = hasEnded || quorlin::test::waitForExit (pid, 0).has_value();
                    return hasEnded || isOurs();
                },
                kStartTimeoutMs);

            if (!hasEnded && isOurs())
                name = candidate;
            else if (!hasEnded)
                end();
            pid = name.isEmpty() ? -1 : pid;
        }
        if (name.isNotEmpty())
            startDesktopSettings();
    }

    ~OwnXServer() { end(); }

    /** The server goes, as when the user's session ends. */
    void end()
    {
        if (settingsPid > 0)
        {
            ::kill (settingsPid, SIGTERM);
            (void)quorlin::test::waitForExit (settingsPid, RunningProgram::kQuitTimeoutMs);
            settingsPid = -1;
        }
        if (pid <= 0)
            return;
        ::kill (pid, SIGTERM);
        (void)quorlin::test::waitForExit (pid, RunningProgram::kQuitTimeoutMs);
        pid = -1;
    }

    /** Its display name, empty when no server could be started. */
    const juce::String& getName() const noexcept { return name; }

private:
    void startDesktopSettings()
    {
        juce::StringPairArray environment;
        environment.set ("DISPLAY", name);
        settingsPid = quorlin::test::spawnProcess (
            {"/usr/bin/xsettingsd", "-c", QUORLIN_SOURCE_DIR "/tools/testing/desktop-settings.conf"}, environment);
        const bool isAnswering = [&]
        {
            XDisplayProbe display (name);
            return settingsPid > 0 &&
                   quorlin::test::pumpUntil ([&] { return display.hasDesktopSettings(); }, kStartTimeoutMs);
        }();
        if (!isAnswering)
        {
            end(); // a server without it is not the desktop the test stands for
            name = {};
        }
    }

    juce::String name;
    pid_t pid = -1;
    pid_t settingsPid = -1;
};

/** A window manager on a display, as on a desktop: openbox, a light one that follows the EWMH
    conventions of the larger desktops (it puts each window in a frame of its own, places and
    stacks them). Started in its default configuration. */
class WindowManager
{
public:
    static constexpr int kStartTimeoutMs = 30000;

    WindowManager (const juce::String& displayName, const juce::File& home)
    {
        juce::StringPairArray environment;
        environment.set ("DISPLAY", displayName);
        environment.set ("HOME", home.getFullPathName());
        pid = quorlin::test::spawnProcess ({"/usr/bin/openbox", "--sm-disable"}, environment,
                                           home.getChildFile ("window-manager-output.txt"));
        XDisplayProbe display (displayName);
        isReady =
            pid > 0 && quorlin::test::pumpUntil ([&] { return display.hasWindowManager(); }, kStartTimeoutMs);
    }

    ~WindowManager()
    {
        if (pid <= 0)
            return;
        ::kill (pid, SIGTERM);
        (void)quorlin::test::waitForExit (pid, RunningProgram::kQuitTimeoutMs);
    }

    bool isRunning() const noexcept { return isReady; }

private:
    pid_t pid = -1;
    bool isReady = false;
};

/** Whether a capture of the program's window shows its synth panel. Until the panel's pictures
    are ready the editor paints a placeholder, a vertical gradient whose every row is one colour;
    then the panel and the backdrop around it appear together. So each part of the middle of the
    editor (clear of the header bar and the status bar) must differ, for the most part, from the
    colour at the start of its row. */
bool showsTheSynthPanel (const juce::Image& window)
{
    const juce::Rectangle<int> editor (kFrame, kTitleBarHeight, window.getWidth() - 2 * kFrame,
                                       window.getHeight() - kTitleBarHeight - kFrame);
    const auto middle = editor.reduced (editor.getWidth() / 8, editor.getHeight() / 5);
    constexpr int kCells = 4;
    constexpr int kStep = 3;
    for (int row = 0; row < kCells; ++row)
        for (int column = 0; column < kCells; ++column)
        {
            const auto cell = middle.getProportion (juce::Rectangle<float> (
                (float)column / kCells, (float)row / kCells, 1.0f / kCells, 1.0f / kCells));
            int samples = 0, differing = 0;
            for (int y = cell.getY(); y < cell.getBottom(); y += kStep)
            {
                const auto rowStart = window.getPixelAt (editor.getX() + 1, y);
                for (int px = cell.getX(); px < cell.getRight(); px += kStep, ++samples)
                    differing += window.getPixelAt (px, y) != rowStart ? 1 : 0;
            }
            if (samples == 0 || differing * 2 <= samples)
                return false;
        }
    return true;
}

/** The program's folder in a user's home: settings file, lock. */
juce::File dataFolderOf (const juce::File& home)
{
    return quorlin::test::settingsFileOf (home).getParentDirectory();
}

/** The user's settings hold the window's position, as an earlier run left them. */
void storeWindowPosition (const juce::File& home, juce::Point<int> position)
{
    auto settings = readSettings (home);
    settings->setValue ("windowX", position.x);
    settings->setValue ("windowY", position.y);
    ASSERT_TRUE (settings->save());
}

/** A processor of this process restored from the stored "filterState". */
std::unique_ptr<AnalogPluginProcessor> restoredFrom (const juce::PropertySet& settings)
{
    const auto state = MemoryBlockText::decode (settings.getValue ("filterState"));
    if (!state.has_value() || state->isEmpty())
        return nullptr;
    auto processor = std::make_unique<AnalogPluginProcessor>();
    processor->setStateInformation (state->getData(), (int)state->getSize());
    return processor;
}

void expectEveryKeyAfterAnOrderlyQuit (const juce::File& home)
{
    const auto settings = readSettings (home);
    for (const auto* key :
         {"filterState", "audioSetup", "shouldMuteInput", "windowX", "windowY", "windowMaximised"})
        EXPECT_TRUE (settings->containsKey (key)) << key;

    const auto processor = restoredFrom (*settings);
    ASSERT_NE (processor, nullptr) << "filterState decodes to a state";
    EXPECT_FALSE (processor->isStartupPresetPending()) << "a state of this processor";
    EXPECT_EQ (processor->getCurrentPresetName(), AnalogPluginProcessor::startupPresetName);
}

/** Runs the program for the user whose settings store the position (130, 110): it must open
    its window there, and end cleanly on SIGTERM. */
void runAtTheStoredPosition (const juce::File& home, XDisplayProbe& x)
{
    RunningProgram program (quorlin::test::testProgram(), home);
    const auto window = program.waitForWindow (x);
    ASSERT_TRUE (window.has_value()) << program.getOutput();
    EXPECT_EQ (x.getScreenBounds (*window).getPosition(), juce::Point<int> (130, 110));
    program.sendSignal (SIGTERM);
    ASSERT_EQ (program.waitForExitCode(), std::optional<int> (0));
}

class Program : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (x.isOpen());
        ASSERT_TRUE (quorlin::test::GeneratedResources::isComplete());
    }

    quorlin::test::StandaloneProcess standalone; // for the processors this process restores
    XDisplayProbe x;
};

TEST_F (Program, StartsWithItsEditorAndRunsOncePerUser)
{
    const auto home = makeUserHome ("first-user");
    RunningProgram program (quorlin::test::testProgram(), home);
    const auto window = program.waitForWindow (x);
    ASSERT_TRUE (window.has_value());

    const auto bounds = x.getScreenBounds (*window);
    // The window shows before the synth panel's pictures are ready, and the program's splash
    // lies over it for a while: captured until the panel shows.
    juce::Image screenshot;
    const bool showsThePanel = quorlin::test::pumpUntil (
        [&]
        {
            screenshot = x.captureUncovered (*window);
            return screenshot.isValid() && showsTheSynthPanel (screenshot);
        },
        60000);
    ASSERT_TRUE (screenshot.isValid()) << "other windows keep covering the program's";
    quorlin::test::writeArtefact (screenshot, "standalone-program.png");
    EXPECT_TRUE (showsThePanel) << "the editor draws its synth panel below the title bar";

    // Centred on the screen, the title bar on top, the editor below it.
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    EXPECT_NEAR (bounds.getCentreX(), screen.getCentreX(), 1);
    EXPECT_NEAR (bounds.getCentreY(), screen.getCentreY(), 1);
    EXPECT_EQ (screenshot.getPixelAt (8, 17), kTitleBar);

    // The same user again: ends before it opens a window.
    {
        RunningProgram second (quorlin::test::testProgram(), home);
        const auto exitCode = second.waitForExitCode (RunningProgram::kStartTimeoutMs);
        ASSERT_TRUE (exitCode.has_value());
        EXPECT_EQ (*exitCode, 0);
        EXPECT_FALSE (x.findWindow (second.getPid(), RunningProgram::kTitle).has_value());
    }

    // Another user on the same machine is not kept out.
    RunningProgram otherUser (quorlin::test::testProgram(), makeUserHome ("second-user"));
    EXPECT_TRUE (otherUser.waitForWindow (x).has_value());

    for (auto* running : {&program, &otherUser})
    {
        running->sendSignal (SIGTERM);
        EXPECT_EQ (running->waitForExitCode(), std::optional<int> (0));
    }
}

// The shipped program, not the test build: it starts, shows its window and stores its settings
// on SIGTERM. It reads the installed resources folder, which need not exist here.
TEST_F (Program, TheShippedProgramStartsAndStoresItsSettings)
{
    const auto home = makeUserHome ("shipped");
    RunningProgram program (quorlin::test::shippedProgram(), home);
    ASSERT_TRUE (program.waitForWindow (x).has_value());
    program.sendSignal (SIGTERM);
    EXPECT_EQ (program.waitForExitCode(), std::optional<int> (0));
    EXPECT_TRUE (readSettings (home)->containsKey ("filterState"));
}

enum class Quit
{
    closeButton,
    terminate,
    interrupt,
    hangUp // the terminal it was started from closed
};

class QuitRoad : public Program, public ::testing::WithParamInterface<Quit>
{
};

TEST_P (QuitRoad, StoresTheSoundTheDevicesAndThePosition)
{
    // Away from the middle of the screen, where the windows of other GUI tests sharing this X
    // server tend to open.
    const auto home = makeUserHome ("quitting");
    {
        auto settings = readSettings (home);
        settings->setValue ("windowX", kQuietCornerX);
        settings->setValue ("windowY", kQuietCornerY);
        ASSERT_TRUE (settings->save());
    }
    RunningProgram program (quorlin::test::testProgram(), home);
    const auto window = program.waitForWindow (x);
    ASSERT_TRUE (window.has_value());

    switch (GetParam())
    {
        case Quit::closeButton:
        {
            // The close button sits at the title bar's right end, inside the window's frame.
            const auto bounds = x.getScreenBounds (*window);
            const juce::Point<int> closeButton (bounds.getRight() - kFrame - kCloseButtonWidth / 2,
                                                bounds.getY() + kButtonCentreY);
            // Other tests' windows share this X server and may open over the corner between
            // the check and the click; a click that went to one of them is made again.
            // Once the window has gone, the program is quitting: no further click.
            x.raise (*window);
            ASSERT_EQ (x.windowAt (closeButton), window) << "nothing covers the button";
            for (int attempt = 0; attempt < 3 && x.windowAt (closeButton) == window; ++attempt)
            {
                x.click (closeButton);
                if (program.waitForExitCode (10000).has_value())
                    break;
                x.raise (*window);
            }
            break;
        }
        case Quit::terminate:
            program.sendSignal (SIGTERM);
            break;
        case Quit::interrupt:
            program.sendSignal (SIGINT);
            break;
        case Quit::hangUp:
            program.sendSignal (SIGHUP);
            break;
    }

    ASSERT_EQ (program.waitForExitCode(), std::optional<int> (0));
    expectEveryKeyAfterAnOrderlyQuit (home);
}

INSTANTIATE_TEST_SUITE_P (Roads, QuitRoad,
                          ::testing::Values (Quit::closeButton, Quit::terminate, Quit::interrupt,
                                             Quit::hangUp));

TEST_F (Program, ARestartBringsBackTheSoundAndThePosition)
{
    // The settings of an earlier run: a preset other than the start-up one with one parameter
    // changed, and a position.
    const auto home = makeUserHome ("returning");
    juce::String preset;
    {
        AnalogPluginProcessor earlier;
        preset = earlier.getFactoryPresetNames()[3];
        earlier.selectPreset (-1, preset, {});
        ASSERT_TRUE (quorlin::test::pumpUntil ([&] { return !earlier.isLoadInProgress(); }));
        // Without audio the engine has not heard it yet; the save stores it all the same.
        earlier.getParameterState().getParameter ("Amp1 Pan")->setValueNotifyingHost (0.8f);

        juce::MemoryBlock state;
        earlier.getStateInformation (state);
        auto settings = readSettings (home);
        settings->setValue ("filterState", state.toBase64Encoding());
        settings->setValue ("windowX", 130);
        settings->setValue ("windowY", 110);
        ASSERT_TRUE (settings->save());
    }

    RunningProgram program (quorlin::test::testProgram(), home);
    const auto window = program.waitForWindow (x);
    ASSERT_TRUE (window.has_value());
    EXPECT_EQ (x.getScreenBounds (*window).getPosition(), juce::Point<int> (130, 110));
    program.sendSignal (SIGTERM);
    ASSERT_EQ (program.waitForExitCode(), std::optional<int> (0));

    const auto settings = readSettings (home);
    const auto restored = restoredFrom (*settings);
    ASSERT_NE (restored, nullptr);
    EXPECT_EQ (restored->getCurrentPresetName(), preset);
    EXPECT_NEAR (restored->getParameterValue ("Amp1 Pan"), 30.0f, 1e-3f);
    EXPECT_EQ (settings->getIntValue ("windowX"), 130);
    EXPECT_EQ (settings->getIntValue ("windowY"), 110);
}

/** Where the title bar's buttons of a window with these bounds are pressed. */
juce::Point<int> closeButtonOf (juce::Rectangle<int> window)
{
    return {window.getRight() - kFrame - kCloseButtonWidth / 2, window.getY() + kButtonCentreY};
}
juce::Point<int> maximiseButtonOf (juce::Rectangle<int> window)
{
    return closeButtonOf (window).translated (-kCloseButtonWidth, 0);
}

/** Clicks `point` until `done` holds. Under a sanitizer on a starved machine a title bar button
    was seen drawn pressed with its click never delivered (about one run in four, under the window
    manager), so a click that changed nothing in its time is given again. A late click that comes
    after all toggles back, and the next round clicks once more. */
bool clickUntil (XDisplayProbe& display, juce::Point<int> point, const std::function<bool()>& done)
{
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        display.click (point);
        if (quorlin::test::pumpUntil (done, 4000))
            return true;
    }
    return false;
}

class MaximisedRoad : public Program, public ::testing::WithParamInterface<bool>
{
};

// Maximised, quit, started again: the window opens maximised, and the maximise button gives the
// normal window back at its place and size. Under no window manager and under one (which frames
// and places the windows).
TEST_P (MaximisedRoad, StartsMaximisedAndReturnsToTheNormalWindow)
{
    OwnXServer server;
    ASSERT_TRUE (server.getName().isNotEmpty()) << "no X server of the test's own";
    const auto home = makeUserHome ("maximised");
    std::optional<WindowManager> windowManager;
    if (GetParam())
    {
        windowManager.emplace (server.getName(), home);
        ASSERT_TRUE (windowManager->isRunning());
    }
    XDisplayProbe display (server.getName());
    const juce::Rectangle<int> screen (0, 0, 1920, 1080); // the server's, with no panel on it
    storeWindowPosition (home, {130, 110});
    juce::StringPairArray environment;
    environment.set ("DISPLAY", server.getName());

    juce::Rectangle<int> normal;
    {
        RunningProgram program (quorlin::test::testProgram(), home, environment);
        const auto window = program.waitForWindow (display);
        ASSERT_TRUE (window.has_value()) << program.getOutput();
        normal = display.getScreenBounds (*window);
        EXPECT_EQ (normal.getPosition(), juce::Point<int> (130, 110));

        ASSERT_TRUE (clickUntil (display, maximiseButtonOf (normal),
                                 [&] { return display.getScreenBounds (*window) == screen; }))
            << display.getScreenBounds (*window).toString();
        ASSERT_TRUE (clickUntil (display, closeButtonOf (screen), [&] { return program.hasExited(); }));
        ASSERT_EQ (program.waitForExitCode(), std::optional<int> (0));
    }

    // The normal window and the maximised state, each kept apart.
    {
        const auto settings = readSettings (home);
        EXPECT_EQ (settings->getIntValue ("windowX"), 130);
        EXPECT_EQ (settings->getIntValue ("windowY"), 110);
        EXPECT_TRUE (settings->getBoolValue ("windowMaximised", false));
        const auto processor = restoredFrom (*settings);
        ASSERT_NE (processor, nullptr);
        EXPECT_EQ (processor->getEditorWidth(), (float)(normal.getWidth() - 2 * kFrame));
        EXPECT_EQ (processor->getEditorHeight(), (float)(normal.getHeight() - 2 * kFrame - kTitleBarHeight));
    }

    {
        RunningProgram program (quorlin::test::testProgram(), home, environment);
        const auto window = program.waitForWindow (display);
        ASSERT_TRUE (window.has_value()) << program.getOutput();
        EXPECT_EQ (display.getScreenBounds (*window), screen) << "opens maximised";

        EXPECT_TRUE (clickUntil (display, maximiseButtonOf (screen),
                                 [&] { return display.getScreenBounds (*window) == normal; }))
            << display.getScreenBounds (*window).toString() << ", normal " << normal.toString();
        program.sendSignal (SIGTERM);
        ASSERT_EQ (program.waitForExitCode(), std::optional<int> (0));
    }
    const auto settings = readSettings (home);
    EXPECT_FALSE (settings->getBoolValue ("windowMaximised", true));
    EXPECT_EQ (settings->getIntValue ("windowX"), 130);
    EXPECT_EQ (settings->getIntValue ("windowY"), 110);
}

INSTANTIATE_TEST_SUITE_P (WindowManagers, MaximisedRoad, ::testing::Values (false, true),
                          [] (const auto& instance) { return instance.param ? "Openbox" : "None"; });

// A settings file kept with the user's other configuration and linked into place: it used to be
// replaced by a plain file at the first quit that changed something, and the linked file stopped
// being used. Now the program reads and writes it through the link, which stays.
TEST_F (Program, ALinkedSettingsFileIsWrittenThroughItsLink)
{
    const auto home = makeUserHome ("linked");
    const auto target = home.getChildFile ("dotfiles/Quorlin.settings");
    {
        ASSERT_TRUE (target.getParentDirectory().createDirectory());
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        juce::PropertiesFile earlier (target, options);
        earlier.setValue ("windowX", 130);
        earlier.setValue ("windowY", 110);
        ASSERT_TRUE (earlier.save());
    }
    const auto link = quorlin::test::settingsFileOf (home);
    ASSERT_TRUE (link.getParentDirectory().createDirectory());
    ASSERT_EQ (::symlink ("../../../dotfiles/Quorlin.settings", link.getFullPathName().toRawUTF8()), 0);

    runAtTheStoredPosition (home, x);

    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_EQ (link.getLinkedTarget(), target);
    expectEveryKeyAfterAnOrderlyQuit (home);
    EXPECT_TRUE (target.loadFileAsString().contains ("filterState"));
    EXPECT_EQ (dataFolderOf (home).findChildFiles (juce::File::findFiles, false, "Quorlin.settings*").size(), 1)
        << "nothing set aside";
}

// A settings file that is not one, and one whose values are damaged: the program starts, and
// leaves a sound settings file behind.
TEST_F (Program, SurvivesADamagedSettingsFile)
{
    const juce::String files[] = {
        "not a settings file \x01\x02 at all",
        "<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"filterState\" val=\"-5.AAAA\"/>"
        "<VALUE name=\"audioSetup\" val=\"&lt;DEVICESETUP deviceType=&quot;Nowhere&quot;\"/>"
        "<VALUE name=\"windowX\" val=\"left\"/><VALUE name=\"windowY\" val=\"99999999\"/>"
        "<VALUE name=\"shouldMuteInput\" val=\"perhaps\"/></PROPERTIES>"};

    for (const auto& contents : files)
    {
        SCOPED_TRACE (contents.substring (0, 40));
        const auto home = makeUserHome ("damaged");
        auto file = quorlin::test::settingsFileOf (home);
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (file.replaceWithText (contents));

        RunningProgram program (quorlin::test::testProgram(), home);
        ASSERT_TRUE (program.waitForWindow (x).has_value());
        program.sendSignal (SIGTERM);
        ASSERT_EQ (program.waitForExitCode(), std::optional<int> (0));
        expectEveryKeyAfterAnOrderlyQuit (home);
    }
}

// Something at the settings path that is no regular file: a named pipe made the program wait in
// open() for ever, before any window and deaf to SIGTERM. Now it is set aside as it is, the
// program says so, starts, and leaves a sound settings file behind.
TEST_F (Program, SetsAsideASettingsPathThatIsNoFile)
{
    const std::pair<const char*, std::function<bool (const juce::File&)>> cases[] = {
        {"a named pipe", [] (const juce::File& f)
         { return ::mkfifo (f.getFullPathName().toRawUTF8(), S_IRUSR | S_IWUSR) == 0; }},
        {"a folder", [] (const juce::File& f) { return f.createDirectory(); }}};

    for (const auto& [what, make] : cases)
    {
        SCOPED_TRACE (what);
        const auto home = makeUserHome ("not-a-file");
        const auto file = quorlin::test::settingsFileOf (home);
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (make (file));

        RunningProgram program (quorlin::test::testProgram(), home);
        ASSERT_TRUE (program.waitForWindow (x).has_value()) << program.getOutput();
        const auto aside = dataFolderOf (home).getChildFile ("Quorlin.settings.not-a-file");
        EXPECT_TRUE (aside.exists());
        EXPECT_TRUE (program.getOutput().contains (file.getFullPathName() + " is " + what))
            << program.getOutput();
        EXPECT_TRUE (program.getOutput().contains (aside.getFileName())) << program.getOutput();

        program.sendSignal (SIGTERM);
        ASSERT_EQ (program.waitForExitCode(), std::optional<int> (0));
        EXPECT_TRUE (file.existsAsFile());
        expectEveryKeyAfterAnOrderlyQuit (home);
    }
}

// A quit that finds an alert open dismisses it (result 0), stores the state, and quits on the
// retry once the alert has gone.
TEST_F (Program, AQuitClosesOpenDialogsFirst)
{
    const auto home = makeUserHome ("alert");
    juce::StringPairArray environment;
    environment.set ("QUORLIN_TEST_OPEN_ALERT", "1");
    RunningProgram program (quorlin::test::testProgram(), home, environment);
    ASSERT_TRUE (program.waitForWindow (x).has_value());
    ASSERT_TRUE (quorlin::test::pumpUntil (
        [&] { return x.findWindow (program.getPid(), "Test").has_value(); }, RunningProgram::kStartTimeoutMs))
        << "the alert is open";

    program.sendSignal (SIGTERM);
    ASSERT_EQ (program.waitForExitCode(), std::optional<int> (0));
    EXPECT_EQ (home.getChildFile ("quit-report.txt").loadFileAsString(), "quitRequests=2 alertResult=0");
    expectEveryKeyAfterAnOrderlyQuit (home);
}
// Without a display to show the window on, the program says so and ends before it takes the
// lock or stores anything, so the user's next start in a session is not kept out.
TEST_F (Program, WithoutADisplayItSaysSoAndLeavesNothingBehind)
{
    const juce::String noServer = ":" + juce::String (unusedDisplayNumber (1000 + (int)(::getpid() % 500)));
    const std::pair<juce::String, juce::String> cases[] = {{"", "DISPLAY is not set"},
                                                           {noServer, "\"" + noServer + "\""}};
    for (const auto& [display, says] : cases)
    {
        SCOPED_TRACE (display);
        const auto home = makeUserHome ("no-display");
        juce::StringPairArray environment;
        environment.set ("DISPLAY", display); // empty: unset
        RunningProgram program (quorlin::test::testProgram(), home, environment);

        EXPECT_EQ (program.waitForExitCode(), std::optional<int> (1));
        EXPECT_TRUE (program.getOutput().contains (says)) << program.getOutput();
        EXPECT_FALSE (dataFolderOf (home).exists()) << "neither lock nor settings";
    }
}

// The X server ending (the session's end, a crashed server) quits the program the orderly way:
// what the session set up is stored, and the program says why it ended.
TEST_F (Program, LosingTheXServerStoresTheSessionBeforeItEnds)
{
    OwnXServer server;
    ASSERT_TRUE (server.getName().isNotEmpty()) << "no X server of the test's own";

    const auto home = makeUserHome ("lost-display");
    storeWindowPosition (home, {130, 110});
    juce::StringPairArray environment;
    environment.set ("DISPLAY", server.getName());
    RunningProgram program (quorlin::test::testProgram(), home, environment);
    {
        // Closed before the server goes: Xlib would end this test's process too.
        XDisplayProbe ownDisplay (server.getName());
        ASSERT_TRUE (program.waitForWindow (ownDisplay).has_value()) << program.getOutput();
    }

    server.end();
    EXPECT_EQ (program.waitForExitCode(), std::optional<int> (1)) << program.getOutput();
    EXPECT_TRUE (
        program.getOutput().contains ("lost the connection to the X display \"" + server.getName() + "\""))
        << program.getOutput();
    expectEveryKeyAfterAnOrderlyQuit (home);
    EXPECT_EQ (readSettings (home)->getIntValue ("windowX"), 130);
    EXPECT_EQ (readSettings (home)->getIntValue ("windowY"), 110);
}

/** A settings file in the framework's format: the given entries between the program's own
    position, written twice (the second wins). */
void writeSettingsFile (const juce::File& home, int otherEntries)
{
    juce::MemoryOutputStream text;
    text << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n"
         << "  <VALUE name=\"windowX\" val=\"700\"/>\n";
    for (int i = 0; i < otherEntries; ++i)
        text << "  <VALUE name=\"k" << i << "\" val=\"" << i << "\"/>\n";
    text << "  <VALUE name=\"windowX\" val=\"130\"/>\n  <VALUE name=\"windowY\" "
            "val=\"110\"/>\n</PROPERTIES>\n";

    const auto file = quorlin::test::settingsFileOf (home);
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithText (text.toString()));
}

// A file with thousands of entries the program does not use: it reads only its own (the
// position), starts as soon as with a small file, and keeps only its own keys.
TEST_F (Program, ReadsOnlyItsOwnKeysFromASettingsFileWithManyEntries)
{
    const auto home = makeUserHome ("many-entries");
    writeSettingsFile (home, 20000);
    runAtTheStoredPosition (home, x);

    expectEveryKeyAfterAnOrderlyQuit (home);
    EXPECT_EQ (readSettings (home)->getAllProperties().size(), 6);
    EXPECT_TRUE (
        dataFolderOf (home).findChildFiles (juce::File::findFiles, false, "Quorlin.settings.*").isEmpty())
        << "nothing set aside";
}

// A file far larger than any the program writes is not read: it is kept beside, renamed, the
// program says so and starts with its default settings.
TEST_F (Program, SetsAsideASettingsFileTooLargeToBeItsOwn)
{
    const auto home = makeUserHome ("huge-settings");
    writeSettingsFile (home, 100000);
    const auto original = quorlin::test::settingsFileOf (home).loadFileAsString();
    ASSERT_GT (original.length(), KQStandaloneFilterApp::kMaximumSettingsFileBytes);

    RunningProgram program (quorlin::test::testProgram(), home);
    const auto window = program.waitForWindow (x);
    ASSERT_TRUE (window.has_value()) << program.getOutput();
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    EXPECT_NEAR (x.getScreenBounds (*window).getCentreX(), screen.getCentreX(), 1)
        << "the position was not read";

    const auto aside = dataFolderOf (home).getChildFile ("Quorlin.settings.too-large");
    EXPECT_EQ (aside.loadFileAsString(), original);
    EXPECT_TRUE (program.getOutput().contains (quorlin::test::settingsFileOf (home).getFullPathName()))
        << program.getOutput();
    EXPECT_TRUE (program.getOutput().contains (aside.getFileName())) << program.getOutput();

    program.sendSignal (SIGTERM);
    ASSERT_EQ (program.waitForExitCode(), std::optional<int> (0));
    expectEveryKeyAfterAnOrderlyQuit (home);
}

/** Why the settings file cannot be written when the program quits. */
enum class Unwritable
{
    fileIsAFolder, // the file replaced by a folder behind the program's back
    readOnlyFolder,
    fullDisk
};

/** How the quit goes on once the write failed. */
enum class Ending
{
    okClicked,   // the alert's button
    closedAgain, // the window closed once more while the alert shows
    terminated   // the system's quit: nobody to click
};

struct UnsavedCase
{
    const char* name;
    Unwritable why;
    Ending ending;
};

/** Whether `folder` is a file system of its own (a full disk could be mounted there). */
bool isMountPoint (const juce::File& folder)
{
    struct stat inside = {}, above = {};
    return ::stat (folder.getFullPathName().toRawUTF8(), &inside) == 0 &&
           ::stat (folder.getParentDirectory().getFullPathName().toRawUTF8(), &above) == 0 &&
           inside.st_dev != above.st_dev;
}

/** The middle of the alert's button in its picture: the one area in orange, small and centred,
    on the alert's dark panel. */
std::optional<juce::Point<int>> buttonIn (const juce::Image& alert)
{
    // Until the alert has drawn itself the capture shows what lies under it, and the editor has
    // orange of its own (its splash, its knobs): the panel's plain edges tell the alert apart.
    const int w = alert.getWidth(), h = alert.getHeight();
    if (w < 20 || h < 20)
        return std::nullopt;
    const auto middle = alert.getPixelAt (4, h / 2), bottom = alert.getPixelAt (4, h - 5);
    if (middle.getBrightness() > 0.3f || bottom.getBrightness() > 0.3f ||
        alert.getPixelAt (w - 5, h / 2) != middle || alert.getPixelAt (w / 2, h - 5) != bottom ||
        alert.getPixelAt (w - 5, h - 5) != bottom)
        return std::nullopt;

    const auto isOrange = [] (juce::Colour c)
    { return c.getSaturation() > 0.7f && c.getBrightness() > 0.8f && std::abs (c.getHue() - 0.1f) < 0.05f; };

    // The dialog's frame is not drawn by the program: its few pixels show whatever lay there.
    constexpr int kFrame = 3;
    juce::Rectangle<int> orange;
    for (int y = 0; y < alert.getHeight() - kFrame; ++y)
        for (int px = kFrame; px < alert.getWidth() - kFrame; ++px)
            if (isOrange (alert.getPixelAt (px, y)))
                orange =
                    orange.isEmpty() ? juce::Rectangle<int> (px, y, 1, 1) : orange.getUnion ({px, y, 1, 1});
    if (orange.isEmpty() || orange.getWidth() > w / 3 || orange.getHeight() > h / 4 ||
        std::abs (orange.getCentreX() - w / 2) > w / 10)
        return std::nullopt;
    return orange.getCentre();
}

class UnsavedSettings : public Program, public ::testing::WithParamInterface<UnsavedCase>
{
};

// The settings file cannot be written when the program quits. It used to quit all the same and
// say nothing, and the next start had neither the sound nor the settings of the session. Closed
// by the user, the program now stays and says so in its alert until the user has read it; a quit
// the system asks for says it on stderr.
TEST_P (UnsavedSettings, AreSaidBeforeTheProgramEnds)
{
    const auto [name, why, ending] = GetParam();
    const auto home = makeUserHome (juce::String ("unsaved-") + name);
    const auto folder = dataFolderOf (home);
    ASSERT_TRUE (folder.createDirectory());

    std::optional<quorlin::test::ScopedFullDisk> disk;
    if (why == Unwritable::fullDisk)
    {
        disk.emplace (folder);
        if (!isMountPoint (folder))
            GTEST_SKIP() << "no file system of the test's own can be mounted here";
    }
    storeWindowPosition (home, {kQuietCornerX, kQuietCornerY});

    // The alert is looked at and clicked on a display of the test's own, where no other test's
    // window comes over it. Closing a window while it shows an alert is a window manager's close
    // (the alert takes the clicks), and only a desktop's window manager gives one.
    std::optional<OwnXServer> server;
    std::optional<WindowManager> windowManager;
    std::optional<XDisplayProbe> ownDisplay;
    auto* display = &x;
    juce::StringPairArray environment;
    if (ending != Ending::terminated)
    {
        server.emplace();
        ASSERT_TRUE (server->getName().isNotEmpty()) << "no X server of the test's own";
        if (ending == Ending::closedAgain)
        {
            windowManager.emplace (server->getName(), home);
            ASSERT_TRUE (windowManager->isRunning());
        }
        display = &ownDisplay.emplace (server->getName());
        environment.set ("DISPLAY", server->getName());
    }

    // Root writes into any folder: the program runs without that power, as a user's program does.
    juce::StringArray launcher;
    if (why == Unwritable::readOnlyFolder && ::geteuid() == 0)
        launcher = {"/usr/bin/setpriv", "--bounding-set=-dac_override,-dac_read_search"};
    RunningProgram program (quorlin::test::testProgram(), home, environment, launcher);
    const auto window = program.waitForWindow (*display);
    ASSERT_TRUE (window.has_value()) << program.getOutput();

    std::optional<quorlin::test::ScopedReadOnlyFolder> readOnly;
    switch (why)
    {
        case Unwritable::fileIsAFolder:
        {
            const auto file = quorlin::test::settingsFileOf (home);
            ASSERT_TRUE (file.deleteFile());
            ASSERT_TRUE (file.createDirectory());
            break;
        }
        case Unwritable::readOnlyFolder:
            readOnly.emplace (folder);
            if (!readOnly->isInForce())
                GTEST_SKIP() << "this system lets every write through a read-only folder";
            break;
        case Unwritable::fullDisk:
            disk->fill();
            break;
    }

    const juce::String said = "The settings could not be saved. Please check that " +
                              folder.getFullPathName() +
                              " can be written and the disk is not full. The sound and settings of this "
                              "session will not be there at the next start.";
    if (ending == Ending::terminated)
    {
        program.sendSignal (SIGTERM);
        ASSERT_EQ (program.waitForExitCode(), std::optional<int> (0));
        EXPECT_TRUE (program.getOutput().contains (said)) << program.getOutput();
        return;
    }

    const auto bounds = display->getScreenBounds (*window);
    std::optional<unsigned long> alert;
    ASSERT_TRUE (clickUntil (*display, closeButtonOf (bounds),
                             [&]
                             {
                                 alert = display->findWindow (program.getPid(), "Settings");
                                 return alert.has_value() || program.hasExited();
                             }))
        << program.getOutput();
    ASSERT_TRUE (alert.has_value()) << "the program quit without a word";

    // A new window shows what lay under it until its program has drawn it.
    juce::Image picture;
    std::optional<juce::Point<int>> button;
    ASSERT_TRUE (quorlin::test::pumpUntil (
        [&]
        {
            picture = display->capture (display->getScreenBounds (*alert));
            button = buttonIn (picture);
            return button.has_value();
        },
        RunningProgram::kStartTimeoutMs))
        << "the alert is drawn";
    quorlin::test::writeArtefact (picture, juce::String ("settings-not-saved-") + name + ".png");
    const auto alertBounds = display->getScreenBounds (*alert);
    EXPECT_TRUE (bounds.contains (alertBounds.getCentre())) << "over the program's window";
    EXPECT_FALSE (program.hasExited()) << "the program waits for the user";

    if (ending == Ending::okClicked)
        EXPECT_TRUE (
            clickUntil (*display, alertBounds.getPosition() + *button, [&] { return program.hasExited(); }));
    else
        display->askToClose (*window);

    ASSERT_EQ (program.waitForExitCode(), std::optional<int> (0)) << program.getOutput();
    EXPECT_FALSE (program.getOutput().contains ("could not be saved")) << "said once, in the alert";
}

INSTANTIATE_TEST_SUITE_P (
    Quits, UnsavedSettings,
    ::testing::Values (UnsavedCase{"FileReplacedByAFolder", Unwritable::fileIsAFolder, Ending::okClicked},
                       UnsavedCase{"ReadOnlyFolder", Unwritable::readOnlyFolder, Ending::closedAgain},
                       UnsavedCase{"FullDisk", Unwritable::fullDisk, Ending::terminated}),
    [] (const auto& instance) { return std::string (instance.param.name); });

/** Why the settings file is not opened at the start, and how the program is then ended. */
struct UnreadCase
{
    const char* name;
    /** Lays out the user's settings (the folder exists) so that they cannot be opened. */
    std::function<void (const juce::File& home, const juce::File& file)> make;
    /** Runs the program without the permission override (a read-only folder). */
    bool asUser;
    /** Clicked through both alerts on a display of the test's own; else ended by SIGTERM. */
    bool isClosedByTheUser;
    /** What the program says the problem is. */
    const char* problem;
};

class UnreadSettings : public Program, public ::testing::WithParamInterface<UnreadCase>
{
};

// Settings that could not be opened at the start (a link into a folder that is not there, an
// unreadable or damaged file in a read-only folder) were said on stderr only, and the quit then
// wrote nothing and said nothing: a user who starts from a desktop lost the session unaware. Now
// the window says so at once, naming the file and the cause, and the quit says the session is not
// saved, as for a settings file that cannot be written.
TEST_P (UnreadSettings, AreSaidInTheWindowAndAgainAtTheQuit)
{
    const auto& c = GetParam();
    const auto home = makeUserHome (juce::String ("unread-") + c.name);
    const auto file = quorlin::test::settingsFileOf (home);
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    // The folder writable again at the end, however the test ends, so its home can go.
    struct WritableAtTheEnd
    {
        juce::File folder;
        ~WritableAtTheEnd() { (void)::chmod (folder.getFullPathName().toRawUTF8(), 0755); }
    } writableAtTheEnd{file.getParentDirectory()};
    c.make (home, file);
    const auto before = file.isSymbolicLink() ? juce::String() : file.loadFileAsString();

    // The alerts are looked at and clicked on a display of the test's own, where no other test's
    // window comes over them.
    OwnXServer server;
    ASSERT_TRUE (server.getName().isNotEmpty()) << "no X server of the test's own";
    XDisplayProbe ownDisplay (server.getName());
    auto* display = &ownDisplay;
    juce::StringPairArray environment;
    environment.set ("DISPLAY", server.getName());
    juce::StringArray launcher;
    if (c.asUser && ::geteuid() == 0)
        launcher = {"/usr/bin/setpriv", "--bounding-set=-dac_override,-dac_read_search"};
    RunningProgram program (quorlin::test::testProgram(), home, environment, launcher);
    const auto window = program.waitForWindow (*display);
    ASSERT_TRUE (window.has_value()) << program.getOutput();

    // The alert of the start, over the window; its picture kept for people to look at.
    const auto waitForAlert = [&] (const juce::String& artefact) -> std::optional<juce::Point<int>>
    {
        std::optional<unsigned long> alert;
        std::optional<juce::Point<int>> button;
        const bool isShown = quorlin::test::pumpUntil (
            [&]
            {
                alert = display->findWindow (program.getPid(), "Settings");
                if (!alert.has_value())
                    return false;
                const auto picture = display->capture (display->getScreenBounds (*alert));
                button = buttonIn (picture);
                if (button.has_value())
                    quorlin::test::writeArtefact (picture, artefact);
                return button.has_value();
            },
            RunningProgram::kStartTimeoutMs);
        if (!isShown)
            return std::nullopt;
        const auto alertBounds = display->getScreenBounds (*alert);
        EXPECT_TRUE (display->getScreenBounds (*window).contains (alertBounds.getCentre()))
            << "over the window";
        return alertBounds.getPosition() + *button;
    };
    const auto atStart = waitForAlert (juce::String ("settings-not-read-") + c.name + ".png");
    ASSERT_TRUE (atStart.has_value()) << "the window says it at the start";
    EXPECT_TRUE (program.getOutput().contains (file.getFullPathName() + " " + c.problem))
        << program.getOutput();

    const juce::String atQuit =
        "The settings could not be saved: " + file.getFullPathName() + " " + c.problem;
    if (!c.isClosedByTheUser)
    {
        program.sendSignal (SIGTERM);
        ASSERT_EQ (program.waitForExitCode(), std::optional<int> (0));
        EXPECT_TRUE (program.getOutput().contains (atQuit)) << program.getOutput();
    }
    else
    {
        // Read and closed; then the quit says the session is not saved, and its alert's Ok quits.
        ASSERT_TRUE (
            clickUntil (*display, *atStart,
                        [&] { return !display->findWindow (program.getPid(), "Settings").has_value(); }));
        ASSERT_TRUE (clickUntil (*display, closeButtonOf (display->getScreenBounds (*window)),
                                 [&]
                                 { return display->findWindow (program.getPid(), "Settings").has_value(); }))
            << program.getOutput();
        const auto atQuitButton =
            waitForAlert (juce::String ("settings-not-saved-after-start-") + c.name + ".png");
        ASSERT_TRUE (atQuitButton.has_value());
        EXPECT_FALSE (program.hasExited()) << "the program waits for the user";
        EXPECT_TRUE (clickUntil (*display, *atQuitButton, [&] { return program.hasExited(); }));
        ASSERT_EQ (program.waitForExitCode(), std::optional<int> (0)) << program.getOutput();
        EXPECT_FALSE (program.getOutput().contains ("could not be saved")) << "said in the alert";
    }

    // Nothing the program could not read was replaced, nor made where a link leads.
    if (before.isNotEmpty())
        EXPECT_EQ (file.loadFileAsString(), before);
    else
        EXPECT_TRUE (file.isSymbolicLink());
    EXPECT_FALSE (home.getChildFile ("unmounted").exists());
}

INSTANTIATE_TEST_SUITE_P (
    Start, UnreadSettings,
    ::testing::Values (
        UnreadCase{"LinkIntoAFolderThatIsNotThere",
                   [] (const juce::File& home, const juce::File& file)
                   {
                       ASSERT_EQ (
                           ::symlink (
                               home.getChildFile ("unmounted/Quorlin.settings").getFullPathName().toRawUTF8(),
                               file.getFullPathName().toRawUTF8()),
                           0);
                   },
                   false, true, "is a link into a folder that is not there"},
        // The program keeps only its own keys and would rewrite the file without the others; in a
        // folder it cannot write, it does not open the file at all. The folder holds what the
        // program makes there beforehand (its locks, the presets' data folder).
        UnreadCase{
            "UnknownKeyInAReadOnlyFolder",
            [] (const juce::File&, const juce::File& file)
            {
                const auto folder = file.getParentDirectory();
                ASSERT_TRUE (file.replaceWithText (
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <VALUE name=\"windowX\" "
                    "val=\"130\"/>\n  <VALUE name=\"someoneElse\" val=\"1\"/>\n</PROPERTIES>\n"));
                for (const auto* made : {"Quorlin.lock", ".user-data.lock"})
                    ASSERT_TRUE (folder.getChildFile (made).create().wasOk());
                ASSERT_TRUE (folder.getChildFile ("Presets/UserStyles").createDirectory());
                ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 0555), 0);
            },
            true, false, "holds entries this program does not use and could not be rewritten without them"}),
    [] (const auto& instance) { return std::string (instance.param.name); });
} // namespace
