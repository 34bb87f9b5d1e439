#include "ui_kit/ProcessorGuiResources.h"

#include "plugin_core/presets/ResourceLocator.h"
#include "plugin_core/processor/AnalogPluginProcessor.h"
#include "tests/support/GeneratedResources.h"
#include "ui_kit/controls/ResizableImageComponent.h"

#include <gtest/gtest.h>

#include <memory>

using quorlin::test::GeneratedResources;

namespace
{
struct ProcessorGuiResourcesTest : ::testing::Test
{
    ProcessorGuiResourcesTest() { ResourceLocator::setResourcesRootForTesting (GeneratedResources::root()); }
    ~ProcessorGuiResourcesTest() override
    {
        processor.reset();
        GuiComponentRegistry::setControlFactory ({});
        ResourceLocator::setResourcesRootForTesting ({});
    }

    std::unique_ptr<AnalogPluginProcessor> processor = std::make_unique<AnalogPluginProcessor>();
};
} // namespace

TEST_F (ProcessorGuiResourcesTest, MadeOnceAndKeptByTheProcessor)
{
    EXPECT_EQ (processor->getGuiResources(), nullptr);

    auto& first = ProcessorGuiResources::of (*processor);
    EXPECT_EQ (processor->getGuiResources(), &first);
    EXPECT_EQ (&ProcessorGuiResources::of (*processor), &first);

    const auto& parser = first.getComponentRegistry().getGuiXmlParser();
    EXPECT_EQ (parser.dataMap.size(), 148u);
    EXPECT_EQ (&first.getComponentRegistry().getParametersById(), &processor->getParametersById());
}

// The registry makes real controls bound to this processor's parameters, so an editor can
// build its panel from it; the frames it loads stay with the processor for the next editor.
TEST_F (ProcessorGuiResourcesTest, RegistryBuildsControlsOfTheProcessorsParameters)
{
    ASSERT_TRUE (GeneratedResources::isComplete());
    auto& registry = ProcessorGuiResources::of (*processor).getComponentRegistry();

    const auto record = registry.getGuiXmlParser().getData ("KNOBS_MASTER-VOLUME");
    ASSERT_NE (record.style, 0);
    std::unique_ptr<ResizableImageComponent> knob (registry.createComponent ("KNOBS_MASTER-VOLUME", record));
    ASSERT_NE (knob, nullptr);
    EXPECT_EQ (registry.getComponent ("KNOBS_MASTER-VOLUME"), knob.get());

    // Laid out, it asks for the frames of the resolution it is shown at.
    knob->setDesignArea ({0, 0, 1440, 660});
    knob->setCurrentArea ({0, 0, 1440, 660});
    for (int i = 0; i < 200 && knob->isLoadingFrames(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_FALSE (registry.getImageFrames ("KNOBS_MASTER-VOLUME").isEmpty());
}
