#include "tests/vst3/Vst3HostFixture.h"

#include "engine/Analog.h"

using quorlin::test::loadBuiltVst3;

TEST (Vst3Module, DescribesAStereoInstrumentFromKestrovan)
{
    auto plugin = loadBuiltVst3();
    ASSERT_NE (plugin, nullptr) << "could not load " << quorlin::test::builtVst3Bundle().getFullPathName();

    const auto description = plugin->getPluginDescription();
    EXPECT_EQ (description.name, "Quorlin");
    EXPECT_EQ (description.manufacturerName, "Kestrovan");
    EXPECT_EQ (description.version, "1.0.1+128");
    EXPECT_TRUE (description.isInstrument);
    EXPECT_TRUE (description.category.contains ("Instrument"));
    EXPECT_TRUE (description.category.contains ("Synth"));
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 0);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);
    EXPECT_TRUE (plugin->acceptsMidi());
}

// Hosted parameter IDs are numbers, so the engine's parameters are found by name. They come
// first, in table order; the wrapper appends its own (bypass, program, MIDI CC) after them.
TEST (Vst3Module, ExposesEveryEngineParameterInTableOrder)
{
    auto plugin = loadBuiltVst3();
    ASSERT_NE (plugin, nullptr);

    const Analog engine;
    const auto& parameters = plugin->getParameters();
    ASSERT_GE (parameters.size(), engine.getNumParameters());

    for (int i = 0; i < engine.getNumParameters(); ++i)
    {
        const auto record = engine.getParameterRecord (i);
        const auto* parameter = parameters[i];
        SCOPED_TRACE (record.getName());

        EXPECT_EQ (parameter->getName (1024), juce::String (record.getName()));
        EXPECT_EQ (parameter->getText (0.0f, 64), juce::String (record.getMinimum(), 2));
        EXPECT_EQ (parameter->getText (1.0f, 64), juce::String (record.getMaximum(), 2));

        // The host's range is linear; its default is the point the engine, which skews the
        // normalised value, hears as the table default.
        const float expectedDefault = record.removeSkew (record.toLinear (record.getDefault()));
        EXPECT_NEAR (parameter->getDefaultValue(), expectedDefault, 1.0e-5f);
    }
}

TEST (Vst3Module, SkewedDefaultsMatchWhatTheEngineHears)
{
    auto plugin = loadBuiltVst3();
    ASSERT_NE (plugin, nullptr);

    struct Case { int index; const char* name; const char* text; };
    // minimum + range * cbrt ((default - minimum) / range), shown with two decimals
    for (const auto& c : { Case { 58, "Noise Color", "6858.66" },
                           Case { 146, "LFO1 Rate Free", "6.21" },
                           Case { 156, "LFO2 Rate Free", "6.21" } })
    {
        const auto* parameter = plugin->getParameters()[c.index];
        EXPECT_EQ (parameter->getName (64), c.name);
        EXPECT_EQ (parameter->getText (parameter->getDefaultValue(), 64), c.text) << c.name;
    }
}
