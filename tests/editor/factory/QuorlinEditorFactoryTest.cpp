// The processor the shells make: the VST3 wrapper and the standalone holder both call
// createPluginFilter, which must hand the processor the editor factory.
#include "editor/factory/QuorlinEditorFactory.h"

#include <gtest/gtest.h>

#include <memory>

TEST (QuorlinEditorFactory, TheShellsProcessorMakesItsEditorsThroughTheFactory)
{
    std::unique_ptr<juce::AudioProcessor> made (createPluginFilter());
    auto* processor = dynamic_cast<AnalogPluginProcessor*> (made.get());
    ASSERT_NE (processor, nullptr);
    EXPECT_NE (dynamic_cast<QuorlinEditorFactory*> (processor->getEditorFactory()), nullptr);
    EXPECT_TRUE (processor->hasEditor());

    // As a host asks: the framework keeps the processor's active editor until it is deleted.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (processor->getActiveEditor(), editor.get());
    editor.reset();
    EXPECT_EQ (processor->getActiveEditor(), nullptr);
}
