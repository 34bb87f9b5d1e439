#include "standalone/KQStandaloneFilterApp.h"

#include "standalone/QuitSignalBridge.h"
#include "standalone/SingleInstanceLock.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
const juce::Colour kWindowBackground (0xff2e2e2e);
const char* const kLockFileName = JucePlugin_Name ".lock";
} // namespace

KQStandaloneFilterApp::KQStandaloneFilterApp()
{
    // The editor asks this to decide whether to offer the audio and MIDI settings.
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone;

    juce::PropertiesFile::Options options;
    options.applicationName = getApplicationName();
    options.filenameSuffix = ".settings";
    options.folderName = getUserDataFolder().getFullPathName();
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.millisecondsBeforeSaving = kSettingsSaveDelayMs;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    appProperties.setStorageParameters (options);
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
    instanceLock = std::make_unique<SingleInstanceLock> (getUserDataFolder().getChildFile (kLockFileName));
    if (instanceLock->isHeldElsewhere())
    {
        quit();
        return;
    }

    quitSignals = std::make_unique<QuitSignalBridge> ([this] { systemRequestedQuit(); });

    mainWindow.reset (createWindow());
    mainWindow->setVisible (true);
}

void KQStandaloneFilterApp::shutdown()
{
    mainWindow = nullptr;
    (void)appProperties.saveIfNeeded();

    // The next instance may start once the settings are on disk.
    quitSignals = nullptr;
    instanceLock = nullptr;
}

void KQStandaloneFilterApp::anotherInstanceStarted (const juce::String&) {}

void KQStandaloneFilterApp::systemRequestedQuit()
{
    if (mainWindow != nullptr)
        mainWindow->getPluginHolder()->savePluginState();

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
    return new KQStandaloneFilterWindow (getApplicationName(), kWindowBackground,
                                         appProperties.getUserSettings(), {}, {});
}

// The framework's standalone wrapper (JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP) asks for this.
JUCE_CREATE_APPLICATION_DEFINE (KQStandaloneFilterApp)
