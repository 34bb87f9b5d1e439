/*
 * Tests how GuiComponentRegistry caches frame sets by name, creates controls through a settable
 * factory and keeps its own copy of the parsed description. Each fixture test gets a fresh
 * registry built over its own empty parameter map. A store replaces the whole set for that name.
 * One test runs a reader thread against twelve writer threads to show that a reader never sees a
 * set whose two resolutions disagree or that is only partly filled. The control factory is static,
 * so the creation test installs it, uses it and then clears it again.
 */
#include "ui_kit/description/GuiComponentRegistry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
// Builds numFrames frames keyed 0 to numFrames-1. Each 1x frame is a 4x4 ARGB image filled with
// colour, and its 2x partner is that image rescaled to 8x8, so a test can tell the two resolutions
// apart by width. Both maps are wrapped in shared const pointers, 1x first.
ImageFrameSet makeFrames (int numFrames, juce::Colour colour)
{
    FrameMap frames1x, frames2x;
    for (int i = 0; i < numFrames; ++i)
    {
        juce::Image small (juce::Image::ARGB, 4, 4, true);
        small.clear (small.getBounds(), colour);
        frames1x[i] = small;
        frames2x[i] = small.rescaled (8, 8);
    }
    return {std::make_shared<const FrameMap> (std::move (frames1x)),
            std::make_shared<const FrameMap> (std::move (frames2x))};
}

// parameters is declared before registry so that the map exists when the registry is built from
// it. KeepsItsOwnCopyOfTheDescription checks that the registry hands back this same map by
// address.
struct RegistryFixture : ::testing::Test
{
    GuiComponentRegistry::ParameterMap parameters;
    GuiComponentRegistry registry{parameters};
};
} // namespace

TEST_F (RegistryFixture, CacheKeepsTheLastStoredSetPerName)
{
    // A name that was never stored reads back as an empty set rather than failing.
    EXPECT_TRUE (registry.getImageFrames ("KNOBS_MASTER-VOLUME").isEmpty());

    registry.storeImageFrames ("KNOBS_MASTER-VOLUME", makeFrames (3, juce::Colours::red));
    // The second store replaces the first entirely: two blue frames, not three red ones and not a
    // merge of the two.
    registry.storeImageFrames ("KNOBS_MASTER-VOLUME", makeFrames (2, juce::Colours::blue));

    const auto frames = registry.getImageFrames ("KNOBS_MASTER-VOLUME");
    // ASSERT rather than EXPECT, because at(1) below needs at least two frames.
    ASSERT_EQ (2, frames.get (false).size());
    EXPECT_EQ (2, frames.get (true).size());
    EXPECT_EQ (juce::Colours::blue, frames.get (false).at (1).getPixelAt (1, 1));
    // A width of 8 confirms that get(true) returns the 2x map.
    EXPECT_EQ (8, frames.get (true).at (0).getWidth());
    // Storing under one name leaves every other name unknown.
    EXPECT_TRUE (registry.getImageFrames ("KNOBS_VCA-1-PAN").isEmpty());

    // A control keeps only the set it shows: one of the other resolution replaces both.
    const auto only2x = makeFrames (4, juce::Colours::green).frames2x;
    registry.storeImageFrames ("KNOBS_MASTER-VOLUME", {nullptr, only2x});
    EXPECT_EQ (only2x, registry.getImageFrames ("KNOBS_MASTER-VOLUME").frames2x);
    // The test expects get(false) to report size 0 when the 1x pointer is null.
    EXPECT_EQ (0u, registry.getImageFrames ("KNOBS_MASTER-VOLUME").get (false).size());

    // A loader that found nothing stores an empty set, which reads back as "nothing known".
    registry.storeImageFrames ("BUTTON_NOISE", {});
    EXPECT_TRUE (registry.getImageFrames ("BUTTON_NOISE").isEmpty());
}

TEST_F (RegistryFixture, ConcurrentLoadersNeverPublishAPartialSet)
{
    // Each of 12 loaders stores 20 fresh 64-frame sets under its own name, control0 to control11,
    // while one reader polls all twelve names.
    constexpr int kLoaders = 12;
    constexpr int kFrames = 64;
    constexpr int kRounds = 20;

    std::atomic<bool> done{false};
    std::atomic<int> partialSeen{0};

    // The message thread keeps reading while the loaders store; every set it sees must be whole.
    std::thread reader (
        [&]
        {
            while (!done.load())
                for (int i = 0; i < kLoaders; ++i)
                {
                    const auto frames = registry.getImageFrames ("control" + juce::String (i));
                    const auto n = frames.get (false).size();
                    // A set counts as partial if its 1x map holds neither 0 nor 64 frames, or if
                    // its 2x size differs from its 1x size. Zero is allowed because the reader can
                    // run before a loader's first store.
                    if ((n != 0 && n != (size_t)kFrames) || frames.get (true).size() != n)
                        ++partialSeen;
                }
        });

    std::vector<std::thread> loaders;
    for (int i = 0; i < kLoaders; ++i)
        loaders.emplace_back (
            [&, i]
            {
                for (int round = 0; round < kRounds; ++round)
                    registry.storeImageFrames ("control" + juce::String (i),
                                               makeFrames (kFrames, juce::Colours::white));
            });

    for (auto& loader : loaders)
        loader.join();
    // done is raised only after every loader has joined, so the reader's last passes see the final
    // sets.
    done = true;
    reader.join();

    EXPECT_EQ (0, partialSeen.load());
    // After all rounds, every name must hold a full 64-frame set.
    for (int i = 0; i < kLoaders; ++i)
        EXPECT_EQ (kFrames, registry.getImageFrames ("control" + juce::String (i)).get (false).size());
}

TEST_F (RegistryFixture, CreatesControlsOnlyForStylesWithAKind)
{
    // Stand-in controls: the registry only stores and returns the pointers it is given.
    int storage[3] = {};
    // made counts factory calls and also indexes storage, so each call returns a distinct address.
    int made = 0;
    GuiComponentRegistry::setControlFactory (
        [&] (std::int32_t, const juce::String&, GuiComponentRegistry&)
        { return reinterpret_cast<ResizableImageComponent*> (&storage[made++]); });

    ComponentData record;
    // Styles 0, 4, 9 and -1 must create nothing and register nothing, and must never reach the
    // factory.
    for (const auto style : {0, 4, 9, -1})
    {
        record.style = style;
        EXPECT_EQ (nullptr, registry.createComponent ("toggle", record)) << style;
    }
    EXPECT_EQ (nullptr, registry.getComponent ("toggle"));
    EXPECT_EQ (0, made);

    record.style = GuiXmlParser::imageSlider;
    auto* first = registry.createComponent ("KNOBS_VCA-1-PAN", record);
    record.style = GuiXmlParser::imageMidiKeyComponent;
    // A second creation under the same name with another style gives a new pointer, and
    // getComponent returns the latest one.
    auto* second = registry.createComponent ("KNOBS_VCA-1-PAN", record);
    EXPECT_NE (first, second);
    EXPECT_EQ (second, registry.getComponent ("KNOBS_VCA-1-PAN"));

    // Once the factory is cleared, creation returns nullptr even for a style that produced a
    // control above.
    GuiComponentRegistry::setControlFactory ({});
    EXPECT_EQ (nullptr, registry.createComponent ("KNOBS_VCA-2-PAN", record));
}

TEST_F (RegistryFixture, KeepsItsOwnCopyOfTheDescription)
{
    GuiXmlParser parser;
    parser.parse();
    registry.setParser (parser);
    parser.dataMap.clear();

    // 148 is the shipped record count. The registry still holds all 148 after the parser's own map
    // is cleared, so setParser must have copied the records.
    EXPECT_EQ (148, registry.getGuiXmlParser().dataMap.size());
    EXPECT_EQ (&parameters, &registry.getParametersById());
}
