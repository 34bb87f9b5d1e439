// The processor the shells make: the VST3 wrapper and the standalone holder both call
// createPluginFilter, which must hand the processor the editor factory.
#include "editor/factory/QuorlinEditorFactory.h"
#include "editor/splash/KQSplashScreen.h"
#include "plugin_core/presets/ResourceLocator.h"

#include "tests/support/GeneratedResources.h"
#include "tests/support/GuiTestKit.h"

#include <gtest/gtest.h>

#include <memory>

TEST (QuorlinEditorFactory, TheShellsProcessorMakesItsEditorsThroughTheFactory)
{
    // With resources, so that no missing-resources alert opens after the test, over the next one's
    // windows.
    ASSERT_TRUE (quorlin::test::GeneratedInterfaceResources::isComplete());
    ResourceLocator::setResourcesRootForTesting (quorlin::test::GeneratedInterfaceResources::root());

    std::unique_ptr<juce::AudioProcessor> made (createPluginFilter());
    auto* processor = dynamic_cast<AnalogPluginProcessor*> (made.get());
    ASSERT_NE (processor, nullptr);
    EXPECT_NE (dynamic_cast<QuorlinEditorFactory*> (processor->getEditorFactory()), nullptr);
    EXPECT_TRUE (processor->hasEditor());

    // As a host asks: the framework keeps the processor's active editor until it is deleted.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (processor->getActiveEditor(), editor.get());

    // Shown as a host shows it, it brings the splash.
    editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    editor->setVisible (true);
    EXPECT_TRUE (quorlin::test::pumpUntil (
        []
        {
            auto& desktop = juce::Desktop::getInstance();
            for (int i = 0; i < desktop.getNumComponents(); ++i)
                if (auto* splash = dynamic_cast<KQSplashScreen*> (desktop.getComponent (i)))
                    return splash->isVisible();
            return false;
        }));
    editor.reset();
    EXPECT_EQ (processor->getActiveEditor(), nullptr);

    // The first editor's splash closes by itself.
    EXPECT_TRUE (quorlin::test::pumpUntil ([] { return juce::Desktop::getInstance().getNumComponents() == 0; }));
    ResourceLocator::setResourcesRootForTesting ({});
}
