#include "ui_kit/ProcessorGuiResources.h"

#include "plugin_core/presets/ResourceLocator.h"
#include "plugin_core/processor/AnalogPluginProcessor.h"
#include "tests/support/GeneratedResources.h"
#include "ui_kit/controls/ResizableImageComponent.h"
#include "ui_kit/description/SharedFrameCache.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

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
        quorlin::test::runDispatchLoopUntil (20);
    EXPECT_FALSE (registry.getImageFrames ("KNOBS_MASTER-VOLUME").isEmpty());
}

// Two plug-in instances in one host: the second shows the frames the first decoded, and the
// decoded pictures go only when the last processor holding them goes.
TEST_F (ProcessorGuiResourcesTest, ProcessorsShareDecodedFramesAndTheLastOneOutFreesThem)
{
    ASSERT_TRUE (GeneratedResources::isComplete());
    auto second = std::make_unique<AnalogPluginProcessor>();
    const auto entriesBefore = SharedFrameCache::getNumLiveEntries();
    const auto bytesBefore = SharedFrameCache::getLiveBytes();
    const auto decodesBefore = SharedFrameCache::getNumDecodes();

    const juce::StringArray names{"KNOBS_MASTER-VOLUME", "1group_Selection_LFO1"};
    const auto openPanel = [&] (AnalogPluginProcessor& owner)
    {
        auto& registry = ProcessorGuiResources::of (owner).getComponentRegistry();
        std::vector<std::unique_ptr<ResizableImageComponent>> controls;
        int loaders = 0;
        for (const auto& name : names)
        {
            controls.emplace_back (
                registry.createComponent (name, registry.getGuiXmlParser().getData (name)));
            auto& control = *controls.back();
            control.setDesignArea ({0, 0, 1440, 660});
            control.setCurrentArea ({0, 0, 1440, 660});
            loaders += control.isLoadingFrames() ? 1 : 0;
        }
        for (int i = 0; i < 500 && (controls[0]->isLoadingFrames() || controls[1]->isLoadingFrames()); ++i)
            quorlin::test::runDispatchLoopUntil (10);
        for (const auto& control : controls)
            EXPECT_TRUE (control->getCurrentImage().isValid()) << control->getName();
        return loaders;
    };

    EXPECT_EQ (2, openPanel (*processor));
    EXPECT_EQ (0, openPanel (*second)); // found decoded: no loader, shown at once
    EXPECT_EQ (decodesBefore + 2, SharedFrameCache::getNumDecodes());

    for (const auto& name : names)
    {
        const auto mine = ProcessorGuiResources::of (*processor).getComponentRegistry().getImageFrames (name);
        const auto theirs = ProcessorGuiResources::of (*second).getComponentRegistry().getImageFrames (name);
        EXPECT_NE (nullptr, mine.frames1x) << name;
        EXPECT_EQ (mine.frames1x, theirs.frames1x) << name; // the same pictures, not a copy
        EXPECT_EQ (nullptr, theirs.frames2x) << name;       // never shown at 2x
    }

    // The editors have closed; the processors keep the frames as shown (prepared for the screen)
    // for their next editors, one set per control, and nothing as read from the files.
    EXPECT_EQ (entriesBefore + 2, SharedFrameCache::getNumLiveEntries());
    EXPECT_GT (SharedFrameCache::getLiveBytes(), bytesBefore);
    processor.reset();
    EXPECT_EQ (entriesBefore + 2, SharedFrameCache::getNumLiveEntries());
    second.reset();
    EXPECT_EQ (entriesBefore, SharedFrameCache::getNumLiveEntries());
    EXPECT_EQ (bytesBefore, SharedFrameCache::getLiveBytes());
}
