#include "standalone/KQStandaloneFilterApp.h"

#include "editor/splash/KQSplashScreen.h"
#include "plugin_core/presets/FileLinks.h"
#include "preset_browser/BrowserMessages.h"
#include "preset_browser/alerts/AlertComponent.h"
#include "preset_browser/alerts/AlertDialog.h"
#include "standalone/QuitSignalBridge.h"
#include "standalone/SettingsFile.h"
#include "standalone/SettingsFileGuard.h"
#include "standalone/SettingsKeys.h"
#include "standalone/SingleInstanceLock.h"
#include "standalone/XDisplayConnection.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdio>
#include <functional>
#include <utility>

namespace
{
const juce::Colour kWindowBackground (0xff2e2e2e);
const char* const kLockFileName = JucePlugin_Name ".lock";
const char* const kSettingsAlertTitle = "Settings";

/** One line on stderr, for the user who started the program from a terminal or reads the
    session's log. */
void tellUser (const juce::String& message)
{
    std::fprintf (stderr, "%s: %s\n", JucePlugin_Name, message.toRawUTF8());
    std::fflush (stderr);
}

/** What follows when the settings are not saved at a quit. */
const juce::StringArray kSessionLost{"The sound and settings of this session",
                                     "will not be there at the next start."};

/** Said when the settings file could not be written into `folder` (named as the reader should
    see it), line by line. */
juce::StringArray settingsNotSaved (const juce::String& folder)
{
    juce::StringArray lines{"The settings could not be saved.", "Please check that", folder,
                            "can be written and the disk is not full."};
    lines.addArray (kSessionLost);
    return lines;
}

/** Said when the settings file `file` (named as the reader should see it) was not opened at the
    start because of `problem`, line by line: at the start, with what the program did about it,
    and at the quit, that the session is not saved. */
juce::StringArray settingsNotRead (const juce::String& file, const juce::String& problem,
                                   const juce::String& consequence)
{
    return {"The settings could not be read:", file, problem + ".", consequence};
}

juce::StringArray settingsNotSavedAfterStart (const juce::String& file, const juce::String& problem)
{
    juce::StringArray lines{"The settings could not be saved:", file, problem + "."};
    lines.addArray (kSessionLost);
    return lines;
}

/** Why a settings file that is a link cannot be written through it, as the end of a sentence
    about the file; paths given by `shown`. */
juce::String linkProblem (const FileLinks::Resolved& resolved,
                          const std::function<juce::String (const juce::File&)>& shown)
{
    using Problem = FileLinks::Resolved::Problem;
    if (resolved.problem == Problem::loop)
        return "is a link in a loop";
    if (resolved.problem == Problem::missingFolder && resolved.isLink)
        return "is a link into a folder that is not there (" + shown (resolved.missingFolder) + ")";
    if (resolved.problem == Problem::missingFolder)
        return "cannot be made: the folder " + shown (resolved.where) + " is not there";
    if (resolved.problem == Problem::notAFolder)
        return "cannot be made: " + shown (resolved.where) + " is not a folder";
    return (resolved.isLink ? "is a link that cannot be followed (" : "cannot be reached (") +
           resolved.reason + ")";
}

juce::String fullPath (const juce::File& file)
{
    return file.getFullPathName();
}
} // namespace

KQStandaloneFilterApp::KQStandaloneFilterApp()
{
    // The editor asks this to decide whether to offer the audio and MIDI settings.
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone;

    settingsOptions.applicationName = getApplicationName();
    settingsOptions.filenameSuffix = ".settings";
    settingsOptions.folderName = getUserDataFolder().getFullPathName();
    settingsOptions.osxLibrarySubFolder = "Application Support";
    settingsOptions.commonToAllUsers = false;
    settingsOptions.ignoreCaseOfKeyNames = false;
    settingsOptions.millisecondsBeforeSaving = kSettingsSaveDelayMs;
    settingsOptions.storageFormat = juce::PropertiesFile::storeAsXML;
    settingsOptions.processLock = nullptr;
}

KQStandaloneFilterApp::~KQStandaloneFilterApp() = default;

const juce::String KQStandaloneFilterApp::getApplicationName()
{
    return JucePlugin_Name;
}

const juce::String KQStandaloneFilterApp::getApplicationVersion()
{
    return JucePlugin_VersionString;
}

bool KQStandaloneFilterApp::moreThanOneInstanceAllowed()
{
    return true;
}

juce::File KQStandaloneFilterApp::getUserDataFolder()
{
    // One level at a time, as everywhere else in the program.
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile (JucePlugin_Manufacturer)
        .getChildFile (JucePlugin_Name);
}

void KQStandaloneFilterApp::initialise (const juce::String&)
{
    // Without a display the program would run unseen, keep the next start out and store a
    // window nobody saw: it ends before it takes or stores anything.
    if (const auto missing = XDisplayConnection::findMissingDisplay())
    {
        tellUser (*missing);
        setApplicationReturnValue (1);
        quit();
        return;
    }

    instanceLock = std::make_unique<SingleInstanceLock> (getUserDataFolder().getChildFile (kLockFileName));
    if (instanceLock->isHeldElsewhere())
    {
        quit();
        return;
    }

    quitSignals = std::make_unique<QuitSignalBridge> ([this] { systemRequestedQuit(); });
    displayLoss = std::make_unique<XDisplayConnection::LossHandler> (
        [this] (const juce::String& displayName)
        {
            tellUser ("lost the connection to the X display \"" + displayName + "\"; quitting.");
            setApplicationReturnValue (1);
            systemRequestedQuit();
        });

    openSettings();

    mainWindow.reset (createWindow());
    mainWindow->onCloseRequested = [this] { userRequestedQuit(); };
    mainWindow->setVisible (true);

    // A user who starts the program from a desktop never sees its standard error: what happened
    // to the settings is said in the window too, once, as soon as the splash (which stays above
    // every window for its seconds) is gone.
    if (!settingsNotReadLines.isEmpty())
    {
        startNotice = std::make_unique<AfterSplash>();
        startNotice->then = [this] { showSettingsAlert (settingsNotReadLines, false); };
        startNotice->startTimer (AfterSplash::kPollMs);
    }
}

void KQStandaloneFilterApp::AfterSplash::timerCallback()
{
    if (!KQSplashScreen::getOpenSplashes().isEmpty())
        return;
    stopTimer();
    if (then)
        std::exchange (then, nullptr)();
}

void KQStandaloneFilterApp::openSettings()
{
    // Only the running instance touches the settings file, so this comes after the lock.
    const auto path = settingsOptions.getDefaultFile();
    auto settingsCheck = SettingsFileGuard::prepare (path, getSettingsKeys(), kMaximumSettingsFileBytes);

    // The guard set aside a link that leads to anything but a regular file. A link into a folder
    // that is not there (a drive not mounted) is neither written through nor replaced.
    const auto resolved = FileLinks::resolveForWriting (path);
    auto shownProblem = settingsCheck.problem;
    if (settingsCheck.mayBeOpened && !resolved.target.has_value())
    {
        settingsCheck = SettingsFileGuard::told (path, false, linkProblem (resolved, fullPath),
                                                 "The program runs without its settings this time.");
        shownProblem = linkProblem (resolved, BrowserMessages::shownPath);
    }

    if (settingsCheck.message.isNotEmpty())
    {
        tellUser (settingsCheck.message);
        settingsNotReadLines =
            settingsNotRead (BrowserMessages::shownPath (path), shownProblem, settingsCheck.consequence);
    }

    // Not opened: the quit cannot save this session, and says why.
    if (!settingsCheck.mayBeOpened)
    {
        unopenedSettingsProblem = settingsCheck.problem;
        unopenedSettingsProblemShown = shownProblem;
        return;
    }

    settings = std::make_unique<SettingsFile> (*resolved.target, settingsOptions);
}

void KQStandaloneFilterApp::userRequestedQuit()
{
    startNotice = nullptr; // the quit's alert says what matters now

    // Closed again while the quit's alert is open: the user has read it and insists.
    if (isQuitAlertShown && settingsAlert != nullptr && settingsAlert->getWindow() != nullptr)
    {
        quit();
        return;
    }

    // Written now, while the user can still be told. The shut-down writes again only what changes
    // on the way out (the window's position, the devices).
    if (settings != nullptr ? settings->save() : unopenedSettingsProblem.isEmpty())
    {
        quit();
        return;
    }

    showSettingsAlert (settingsNotSavedLines (true), true);
}

juce::StringArray KQStandaloneFilterApp::settingsNotSavedLines (bool asShown) const
{
    const auto path = settingsOptions.getDefaultFile();
    if (settings == nullptr)
        return asShown ? settingsNotSavedAfterStart (BrowserMessages::shownPath (path),
                                                     unopenedSettingsProblemShown)
                       : settingsNotSavedAfterStart (path.getFullPathName(), unopenedSettingsProblem);

    const auto folder = settings->getFile().getParentDirectory();
    return settingsNotSaved (asShown ? BrowserMessages::shownPath (folder) : folder.getFullPathName());
}

void KQStandaloneFilterApp::showSettingsAlert (const juce::StringArray& lines, bool endsTheProgram)
{
    if (settingsAlertPanel == nullptr)
    {
        settingsAlertPanel = std::make_unique<AlertComponent> (0, kSettingsAlertTitle, juce::String());
        settingsAlertPanel->setMode (0);
        settingsAlert = std::make_unique<AlertDialog> (*settingsAlertPanel);
    }
    settingsAlertPanel->setMessage (lines.joinIntoString ("\n "));
    isQuitAlertShown = endsTheProgram;
    hasToldSettingsNotSaved = hasToldSettingsNotSaved || endsTheProgram;

    // However the quit's alert ends, the program goes on quitting as the user asked.
    settingsAlert->show (
        kSettingsAlertTitle,
        [endsTheProgram] (int)
        {
            if (endsTheProgram)
                quit();
        },
        mainWindow.get());
}

void KQStandaloneFilterApp::shutdown()
{
    // An alert the user closed the window over goes first, giving its panel back.
    startNotice = nullptr;
    settingsAlert = nullptr;
    settingsAlertPanel = nullptr;

    mainWindow = nullptr;
    const bool isSaved = settings != nullptr ? settings->saveIfNeeded() : unopenedSettingsProblem.isEmpty();
    if (!isSaved && !hasToldSettingsNotSaved)
        tellUser (settingsNotSavedLines (false).joinIntoString (" "));

    // The next instance may start once the settings are on disk.
    displayLoss = nullptr;
    quitSignals = nullptr;
    instanceLock = nullptr;
}

juce::StringArray KQStandaloneFilterApp::getSettingsKeys()
{
    juce::StringArray keys;
    for (const auto* key : SettingsKeys::all)
        keys.add (key);
    return keys;
}

void KQStandaloneFilterApp::anotherInstanceStarted (const juce::String&) {}

void KQStandaloneFilterApp::systemRequestedQuit()
{
    if (mainWindow != nullptr)
        mainWindow->savePluginState();

    // Oldest first, as they were opened; each closes asynchronously, so the quit waits for them.
    auto& modalManager = *juce::ModalComponentManager::getInstance();
    juce::Array<juce::Component::SafePointer<juce::Component>> modalComponents;
    for (int i = modalManager.getNumModalComponents(); --i >= 0;)
        modalComponents.add (modalManager.getModalComponent (i));

    for (auto& component : modalComponents)
        if (component != nullptr)
            component->exitModalState (0);

    if (modalComponents.isEmpty())
    {
        quit();
        return;
    }

    juce::Timer::callAfterDelay (kQuitRetryMs,
                                 []
                                 {
                                     if (auto* app = juce::JUCEApplicationBase::getInstance())
                                         app->systemRequestedQuit();
                                 });
}

void KQStandaloneFilterApp::memoryWarningReceived() {}

bool KQStandaloneFilterApp::backButtonPressed()
{
    return false;
}

KQStandaloneFilterWindow* KQStandaloneFilterApp::createWindow()
{
    return new KQStandaloneFilterWindow (getApplicationName(), kWindowBackground, settings.get(), {}, {});
}

// The framework's standalone wrapper (JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP) asks for this.
JUCE_CREATE_APPLICATION_DEFINE (KQStandaloneFilterApp)
