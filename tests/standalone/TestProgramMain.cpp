// The standalone program as the tests start it: the shipped application class, plus what only a
// test may ask of it through the environment (the shipped program reads none of these):
// - QUORLIN_TEST_RESOURCES_ROOT: the folder standing in for the public documents folder, so the
//   program reads the generated resources rather than an installed set;
// - QUORLIN_TEST_OPEN_ALERT: an alert window is left open once the program runs; at shut-down
//   the number of quit requests and the alert's result go into $HOME/quit-report.txt.
#include "plugin_core/presets/ResourceLocator.h"
#include "standalone/KQStandaloneFilterApp.h"

#include <cstdlib>

namespace
{
class TestProgramApp final : public KQStandaloneFilterApp
{
public:
    void initialise (const juce::String& commandLine) override
    {
        KQStandaloneFilterApp::initialise (commandLine);

        if (mainWindow != nullptr && std::getenv ("QUORLIN_TEST_OPEN_ALERT") != nullptr)
            juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                              .withTitle ("Test")
                                              .withMessage ("Left open for the quit")
                                              .withButton ("OK"),
                                          [this] (int result) { alertResult = result; });
    }

    void systemRequestedQuit() override
    {
        ++quitRequests;
        KQStandaloneFilterApp::systemRequestedQuit();
    }

    void shutdown() override
    {
        KQStandaloneFilterApp::shutdown();

        if (std::getenv ("QUORLIN_TEST_OPEN_ALERT") != nullptr)
            (void)juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                .getChildFile ("quit-report.txt")
                .replaceWithText ("quitRequests=" + juce::String (quitRequests) +
                                  " alertResult=" + juce::String (alertResult));
    }

private:
    int quitRequests = 0;
    int alertResult = -1;
};
} // namespace

int main (int argc, char* argv[])
{
    if (const char* root = std::getenv ("QUORLIN_TEST_RESOURCES_ROOT"))
        ResourceLocator::setResourcesRootForTesting (juce::File (juce::CharPointer_UTF8 (root)));

    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase*
    { return new TestProgramApp(); };
    return juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));
}
