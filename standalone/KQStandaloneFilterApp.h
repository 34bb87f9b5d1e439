#pragma once

#include "standalone/KQStandaloneFilterWindow.h"
#include "standalone/SettingsFile.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class AlertComponent;
class AlertDialog;
class QuitSignalBridge;
class SingleInstanceLock;

namespace XDisplayConnection
{
class LossHandler;
}

/** The standalone program's application object (the framework makes it through
    juce_CreateApplication, defined with it).

    It marks the process as a standalone plug-in host before anything else is built, keeps the
    settings file "Quorlin.settings" in the user data folder (~/.config/Kestrovan/Quorlin), runs
    as one instance per user, owns the main window and decides how the program quits: the
    processor state is stored first, open modal dialogs are dismissed bottom-up and the quit is
    retried every 100 ms until none is left. SIGINT, SIGTERM and SIGHUP take that road too, and
    so does a lost connection to the X server (the program then exits with 1).

    Without a usable X display it says so on stderr and exits with 1 before it takes the lock or
    touches the settings. The settings file is read only for the keys the program uses; a file
    larger than kMaximumSettingsFileBytes, one it cannot read, and anything at its path that is no
    regular file (a named pipe would hold up the start for ever) are set aside (SettingsFileGuard).
    A settings file that is a link (kept with the user's other configuration) is read and written
    through it: the file it points to gets the settings, the link stays.

    Whatever keeps the settings file from being read at the start (set aside, or not opened at
    all: a link into a folder that is not there, a damaged file in a read-only folder) is said on
    stderr and, once the window shows, in the program's alert "Settings" over it.

    Closing the window writes the settings file at once (keeping its mode: SettingsFile). When that
    fails (a read-only folder, a full disk, a folder where the file was), or the file was not
    opened at the start, the program stays and says so in its alert, over the window; the alert's
    end quits, and so does closing the window again. A quit the system asks for cannot wait for the
    user: a settings file it cannot write is said on stderr.

    Shut-down order: the window goes (it stores its position, stops playing, deletes the editor,
    then the holder, which deletes the processor and stores the device state), then the settings
    file is written if a value changed (a failure not yet said goes to stderr), then the
    application object goes.

    Message thread.
*/
class KQStandaloneFilterApp : public juce::JUCEApplication
{
public:
    /** Between two attempts to quit while modal dialogs are still closing. */
    static constexpr int kQuitRetryMs = 100;
    /** The settings file waits this long after a change before it writes itself. */
    static constexpr int kSettingsSaveDelayMs = 3000;
    /** A settings file above this is none the program wrote. Its own hold about 25 kB, nearly
        all of it the processor state, which grows by only a short row per learned controller or
        macro target; forty times that leaves room for any session, while a file that size still
        reads in a few milliseconds. */
    static constexpr juce::int64 kMaximumSettingsFileBytes = 1024 * 1024;

    KQStandaloneFilterApp();
    ~KQStandaloneFilterApp() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    /** True for the framework, which would lock the whole machine; the program keeps to one
        instance per user itself (SingleInstanceLock). */
    bool moreThanOneInstanceAllowed() override;
    /** Ends at once (exit status 1) without a usable X display, and when another instance of
        this user runs; otherwise opens the main window. */
    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;
    /** Stores the processor state, dismisses open modal dialogs (the oldest first) and quits,
        or tries again in 100 ms while there were any. */
    void systemRequestedQuit() override;
    void memoryWarningReceived() override;
    bool backButtonPressed() override;

    /** The main window: the settings (not owned; none when the file could not be made safe to
        open), no preferred devices, no channel configuration. */
    virtual KQStandaloneFilterWindow* createWindow();

    /** The folder of the settings file and the instance lock: ~/.config/Kestrovan/Quorlin. */
    static juce::File getUserDataFolder();

    /** The keys the program keeps in its settings file, the only ones it reads. */
    static juce::StringArray getSettingsKeys();

protected:
    juce::PropertiesFile::Options settingsOptions;
    /** The user settings, opened by initialise once the file is safe to open; written 3000 ms
        after a change, at shut-down and when it goes (if a value changed). */
    std::unique_ptr<SettingsFile> settings;
    std::unique_ptr<KQStandaloneFilterWindow> mainWindow;

private:
    /** Opens the settings on the file the settings path leads to (through a link, its target),
        so that the framework's write (a temporary file renamed over the file) keeps the link. */
    void openSettings();
    /** The window's close: writes the settings and quits, or says they could not be written. */
    void userRequestedQuit();
    /** What the quit says when the settings could not be saved, line by line; paths as the user
        knows them (from "~") or in full, for the standard error. */
    juce::StringArray settingsNotSavedLines (bool asShown) const;
    /** The program's alert "Settings" over the window, saying `lines`; its end quits the program
        when it `endsTheProgram` (the quit's alert). */
    void showSettingsAlert (const juce::StringArray& lines, bool endsTheProgram);

    std::unique_ptr<SingleInstanceLock> instanceLock;
    std::unique_ptr<QuitSignalBridge> quitSignals;
    std::unique_ptr<XDisplayConnection::LossHandler> displayLoss;
    /** The alert saying that the settings could not be read or written; made when first shown. */
    std::unique_ptr<AlertComponent> settingsAlertPanel;
    std::unique_ptr<AlertDialog> settingsAlert;
    bool isQuitAlertShown = false;
    bool hasToldSettingsNotSaved = false;
    /** What the window says once it is shown when the settings could not be read at the start. */
    juce::StringArray settingsNotReadLines;
    /** Runs `then` once no splash screen is open. */
    struct AfterSplash final : juce::Timer
    {
        static constexpr int kPollMs = 100;
        std::function<void()> then;
        void timerCallback() override;
    };
    std::unique_ptr<AfterSplash> startNotice;
    /** Why the settings file was not opened at the start (empty when it was): no quit can save it.
        With full paths, and as the window shows it. */
    juce::String unopenedSettingsProblem, unopenedSettingsProblemShown;
};
