#include "standalone/KQStandaloneFilterApp.h"

#include "plugin_core/presets/FileLinks.h"
#include "preset_browser/BrowserMessages.h"
#include "preset_browser/alerts/AlertComponent.h"
#include "preset_browser/alerts/AlertDialog.h"
#include "standalone/QuitSignalBridge.h"
#include "standalone/SettingsFileGuard.h"
#include "standalone/SettingsKeys.h"
#include "standalone/SingleInstanceLock.h"
#include "standalone/XDisplayConnection.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdio>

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

/** Said when the settings file could not be written into `folder` (named as the reader should
    see it), line by line. */
juce::StringArray settingsNotSaved (const juce::String& folder)
{
    return {"The settings could not be saved.",
            "Please check that",
            folder,
            "can be written and the disk is not full.",
            "The sound and settings of this session",
            "will not be there at the next start."};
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
}

void KQStandaloneFilterApp::openSettings()
{
    // Only the running instance touches the settings file, so this comes after the lock.
    const auto path = settingsOptions.getDefaultFile();
    const auto settingsCheck =
        SettingsFileGuard::prepare (path, getSettingsKeys(), kMaximumSettingsFileBytes);
    if (settingsCheck.message.isNotEmpty())
        tellUser (settingsCheck.message);
    if (!settingsCheck.mayBeOpened)
        return;

    // The guard set aside a link that leads to anything but a regular file. A link into a folder
    // that is not there (a drive not mounted) is neither written through nor replaced.
    const auto file = FileLinks::targetForWriting (path);
    if (!file.has_value())
    {
        tellUser ("the settings file " + path.getFullPathName() +
                  " is a link that leads nowhere. The program runs without its settings this time.");
        return;
    }

    settings = std::make_unique<juce::PropertiesFile> (*file, settingsOptions);
}

void KQStandaloneFilterApp::userRequestedQuit()
{
    // Closed again while the alert is open: the user has read it and insists.
    if (settingsAlert != nullptr && settingsAlert->getWindow() != nullptr)
    {
        quit();
        return;
    }

    // Written now, while the user can still be told. The shut-down writes again only what changes
    // on the way out (the window's position, the devices).
    if (settings == nullptr || settings->save())
    {
        quit();
        return;
    }

    showSettingsNotSaved();
}

void KQStandaloneFilterApp::showSettingsNotSaved()
{
    const auto message =
        settingsNotSaved (BrowserMessages::shownPath (settings->getFile().getParentDirectory()))
            .joinIntoString ("\n ");
    settingsAlertPanel = std::make_unique<AlertComponent> (0, kSettingsAlertTitle, message);
    settingsAlertPanel->setMode (0);
    settingsAlert = std::make_unique<AlertDialog> (*settingsAlertPanel);
    hasToldSettingsNotSaved = true;

    // However it ends, the program goes on quitting as the user asked.
    settingsAlert->show (kSettingsAlertTitle, [] (int) { quit(); });
    if (auto* dialog = settingsAlert->getWindow())
        dialog->centreAroundComponent (mainWindow.get(), dialog->getWidth(), dialog->getHeight());
}

void KQStandaloneFilterApp::shutdown()
{
    // An alert the user closed the window over goes first, giving its panel back.
    settingsAlert = nullptr;
    settingsAlertPanel = nullptr;

    mainWindow = nullptr;
    if (settings != nullptr && !settings->saveIfNeeded() && !hasToldSettingsNotSaved)
        tellUser (settingsNotSaved (settings->getFile().getParentDirectory().getFullPathName())
                      .joinIntoString (" "));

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
