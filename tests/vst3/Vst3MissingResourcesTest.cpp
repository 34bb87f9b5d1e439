// Installed without its resources folder, the module tells the user why its editor is empty in a
// message box. Hosts make the editor first and map the window it lives in later; the box is seen
// all the same, over that window, and comes back over it when the host shows the window again.
#include "tests/standalone/XDisplayProbe.h"
#include "tests/support/GuiTestKit.h"
#include "tests/support/TempFolder.h"
#include "tests/vst3/Vst3HostFixture.h"

#include <unistd.h>

namespace
{
using quorlin::test::loadBuiltVst3;
using quorlin::test::XDisplayProbe;
namespace hostedModule = quorlin::test::hostedModule;

constexpr const char* kAlertTitle = "Kestrovan: ALERT!";
// What a host spends between making the editor and mapping its window (sizing, its own
// layout): anything the module posts at once is on screen before it.
constexpr int kHostDelayMs = 500;
constexpr int kShowTimeoutMs = 30000;

class Vst3MissingResources : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (x.isOpen());
        ASSERT_TRUE (emptyRoot.isDirectory());
        ASSERT_TRUE (hostedModule::setResourcesRoot (emptyRoot));
        // Left by other tests of this process that showed editors without resources.
        closeAlerts();
    }

    void TearDown() override
    {
        closeAlerts();
        hostedModule::setResourcesRoot (
            juce::File::getSpecialLocation (juce::File::commonDocumentsDirectory));
        emptyRoot.deleteRecursively();
    }

    std::optional<unsigned long> findAlert() { return x.findWindow (::getpid(), kAlertTitle); }

    /** Closed as a window manager's close button closes them. */
    void closeAlerts()
    {
        for (auto alert = findAlert(); alert.has_value(); alert = findAlert())
        {
            x.askToClose (*alert);
            ASSERT_TRUE (quorlin::test::pumpUntil ([&] { return findAlert() != alert; }, kShowTimeoutMs));
        }
    }

    XDisplayProbe x;
    const juce::File emptyRoot = quorlin::test::makeTemporaryFolder ("quorlin-vst3-no-resources");
};

TEST_F (Vst3MissingResources, TheWarningShowsOverTheHostsWindowMappedAfterTheEditor)
{
    auto plugin = loadBuiltVst3();
    ASSERT_NE (plugin, nullptr);
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);

    quorlin::test::pumpFor (kHostDelayMs);
    juce::DocumentWindow window ("Host", juce::Colours::darkgrey, 0, true);
    window.setContentNonOwned (editor.get(), true);
    window.setTopLeftPosition (60, 40);
    window.setVisible (true);
    ASSERT_NE (window.getPeer(), nullptr);
    const auto hostWindow = (unsigned long)(juce::pointer_sized_uint)window.getPeer()->getNativeHandle();

    const auto isAlertOverTheHost = [&]
    {
        const auto alert = findAlert();
        return alert.has_value() && x.isViewable (hostWindow) && x.isAbove (*alert, hostWindow);
    };
    ASSERT_TRUE (quorlin::test::pumpUntil (isAlertOverTheHost, kShowTimeoutMs))
        << (findAlert().has_value() ? "the box lies under the host's window" : "no box");

    // Over the middle of the editor.
    const auto alertCentre = x.getScreenBounds (*findAlert()).getCentre();
    const auto editorCentre = editor->getScreenBounds().getCentre();
    EXPECT_NEAR (alertCentre.x, editorCentre.x, 1);
    EXPECT_NEAR (alertCentre.y, editorCentre.y, 1);
    quorlin::test::writeArtefact (x.capture (x.getScreenBounds (hostWindow)), "vst3-missing-resources-alert");

    // The host hides its window and shows it again: mapped anew, it would lie over the box.
    window.setVisible (false);
    ASSERT_TRUE (quorlin::test::pumpUntil ([&] { return !x.isViewable (hostWindow); }, kShowTimeoutMs));
    window.setVisible (true);
    EXPECT_TRUE (quorlin::test::pumpUntil (isAlertOverTheHost, kShowTimeoutMs))
        << "the box lies under the host's window";

    window.clearContentComponent();
    window.setVisible (false);
    editor.reset();
}
} // namespace
