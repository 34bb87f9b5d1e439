/*
 * Tests TooltipHelper, which builds tooltip text for a parameter. It applies a description entry
 * (words, multiplier, decimals, suffix, prefix and help text) to the value it reads through the
 * processor's engine, parameter map and host parameters. Parameterized cases run formatValue
 * against the description built into the helper. One test parses a small XML text and formats
 * values with the entry it yields. The fixture tests give each test a fresh processor and check
 * that the value text follows host parameter changes. They also check that inverted records count
 * down from the maximum, that the helper keeps the map as it was at construction, that mapped
 * names decide which parameters get a value, and that controls get their tooltip set.
 */
#include "ui_kit/tooltips/TooltipHelper.h"

#include "plugin_core/parameters/ParameterMap.h"
#include "plugin_core/processor/AnalogPluginProcessor.h"
#include "ui_kit/controls/ResizableImageButtonComp.h"
#include "ui_kit/controls/ResizableImageKnobComp.h"

#include "tests/ui_kit/controls/ImageControlTestSupport.h"

#include <gtest/gtest.h>

using namespace quorlin::test;

namespace
{
/** Sets a host parameter of the processor from its plain (host) value. */
void set (KQPluginCore::AudioProcessorBase& processor, const juce::String& id, float plainValue)
{
    // The plain value is converted to the normalized 0 to 1 range before it is sent, since
    // setValueNotifyingHost expects a normalized value.
    auto* parameter = processor.getParametersById().at (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

/** The helper's sources taken from the processor piece by piece, to vary one of them. */
TooltipHelper::Sources sourcesOf (KQPluginCore::AudioProcessorBase& processor)
{
    // The fourth member is left empty so that the mapped-names test can supply its own
    // name-mapping function.
    return {*processor.getEngine(), processor.getParameterMap(), processor.getParametersById(), {}};
}

struct FormatCase
{
    const char* name;
    float value;
    const char* expected;
};

class ValueText : public ::testing::TestWithParam<FormatCase>
{
protected:
    // One processor is built before the first case and freed after the last; every case reads from
    // it through formatValue only.
    static void SetUpTestSuite() { synth = std::make_unique<AnalogPluginProcessor>(); }
    static void TearDownTestSuite() { synth.reset(); }
    static std::unique_ptr<AnalogPluginProcessor> synth;
};

std::unique_ptr<AnalogPluginProcessor> ValueText::synth;

TEST_P (ValueText, FollowsWordsMultiplierDecimalsSuffixAndPrefix)
{
    const auto c = GetParam();
    const TooltipHelper helper (*synth, nullptr);
    EXPECT_EQ (juce::String (c.expected), helper.formatValue (c.value, c.name));
}

// Two of these show position lookup: "LFO1 Rate Sync" at 24 gives the word "1/32t", while 25 has
// no word and is written as a number with two decimals. "LFO1 Sync" at 0 gives "Frequency", while
// -0.04 has no word and is written as "-0.04".
INSTANTIATE_TEST_SUITE_P (
    CompiledInDescription, ValueText,
    ::testing::Values (FormatCase{"Master Volume", -6.0f, "-6.0 db"}, FormatCase{"Voices", 8.0f, "80.0"},
                       FormatCase{"Vibrato Amount", 0.5f, "0.50 %"},
                       FormatCase{"Osc1 Waveform", 2.0f, " Saw"}, // the word keeps its leading space
                       FormatCase{"Osc1 Waveform", 4.0f, "Noise"},
                       FormatCase{"Filter1 Mode", 2.0f, "LP24 db/oct"},
                       FormatCase{"LFO1 Rate Sync", 24.0f, "1/32t"},
                       FormatCase{"LFO1 Rate Sync", 25.0f, "25.00"},
                       FormatCase{"LFO1 Sync", 0.0f, "Frequency"}, FormatCase{"LFO1 Sync", -0.04f, "-0.04"},
                       FormatCase{"Unison Detune", 0.25f, "25.00"},
                       // No entry: no words, no suffix, the general short notation.
                       FormatCase{"Unison Voices", 4.0f, "4"}, FormatCase{"Unison Voices", 0.5f, "0.5"},
                       // A repeated attribute counts once, first: "%" then empty.
                       FormatCase{"Osc1 Pitch Env Time", 50.0f, "50.0%"}));
} // namespace

TEST (TooltipDescriptionRules, SplitsCutsAndReplacesAsStated)
{
    const auto entries = TooltipHelper::parseDescription (R"(<?xml version="1.0"?>
      <root>
        <toolTipControl name="Long" format_decimal="0" suffix=" 123456789" prefix="~" multiplier="2"
                        engineValue="1.0,2.0,,3.0," readableValue="one,two" description="Help"/>
        <other name="Twice" format_decimal="3" description="first"/>
        <toolTipControl name="Twice" description="second"/>
      </root>)");

    // There are two entries, one per distinct name: an element with a different tag still counts,
    // and the repeated name "Twice" keeps only one entry.
    ASSERT_EQ (2u, entries.size());
    const auto& longEntry = entries.at ("Long");
    // The trailing empty item of the engine value list is dropped, but the empty item between two
    // values is kept.
    EXPECT_EQ (juce::StringArray ({"1.0", "2.0", "", "3.0"}), longEntry.engineValue);
    EXPECT_EQ (juce::StringArray ({"one", "two"}), longEntry.readableValue);
    EXPECT_TRUE (longEntry.hasPrefix && longEntry.hasSuffix && longEntry.hasMultiplier &&
                 longEntry.hasDescription);

    // A later element of the same name replaces every field, whatever its tag.
    const auto& twice = entries.at ("Twice");
    // The later "Twice" element has no format_decimal, so replacing the whole entry resets it to
    // -1 rather than keeping the earlier 3.
    EXPECT_EQ (-1, twice.format_decimal);
    EXPECT_EQ (juce::String ("second"), twice.description);

    // Words by position, times 2 only for numbers, a suffix cut to 8 characters, the prefix in
    // front; a value whose position lies beyond the word list, or names an empty word, is written
    // as a number.
    EXPECT_EQ (juce::String ("~one 1234567"), TooltipHelper::formatWithEntry (1.0f, longEntry));
    // 3.0 is at position 3, past the two words, so it is written as a number: 3 times 2 is 6, with
    // 0 decimals. 5.0 matches no engine value and becomes 10 the same way.
    EXPECT_EQ (juce::String ("~6 1234567"), TooltipHelper::formatWithEntry (3.0f, longEntry));
    EXPECT_EQ (juce::String ("~10 1234567"), TooltipHelper::formatWithEntry (5.0f, longEntry));

    // Text that does not parse as XML gives an empty map.
    EXPECT_TRUE (TooltipHelper::parseDescription ("not xml").empty());
}

struct Tooltips : ::testing::Test
{
    // A fresh processor for each test keeps one test's parameter changes from reaching the next.
    AnalogPluginProcessor synth;
};

TEST_F (Tooltips, ValueTextFollowsTheHostParameterThroughTheEngineRecord)
{
    juce::Component owner;
    TooltipHelper helper (synth, &owner);
    EXPECT_EQ (&owner, helper.getOwner());

    set (synth, "Master Volume", -6.0f);
    EXPECT_EQ (juce::String ("-6.0 db"), helper.getValueText ("Master Volume"));
    set (synth, "Osc1 Waveform", 2.0f);
    EXPECT_EQ (juce::String (" Saw"), helper.getValueText ("Osc1 Waveform"));
    set (synth, "LFO1 Rate Sync", 24.0f);
    EXPECT_EQ (juce::String ("1/32t"), helper.getValueText ("LFO1 Rate Sync"));

    // Only an engine parameter that is not a selector has a value readout; both lookups of an
    // unknown name give empty text.
    EXPECT_TRUE (helper.hasValueReadout ("Master Volume"));
    EXPECT_FALSE (helper.hasValueReadout ("Osc1 Waveform")); // a selector shows no value
    EXPECT_FALSE (helper.hasValueReadout ("Mod-Wheel"));     // not an engine parameter
    EXPECT_FALSE (helper.hasValueReadout ("Macro 1"));
    EXPECT_TRUE (helper.getValueText ("No Such Parameter").isEmpty());

    EXPECT_EQ (juce::String ("Overall output volume"), helper.getDescription ("Master Volume"));
    EXPECT_EQ (juce::String ("Sets Vibrato Enabled or Disabled"), helper.getDescription ("Vibrato Enabled"));
    EXPECT_TRUE (helper.getDescription ("No Such Parameter").isEmpty());
    EXPECT_EQ (163u, helper.getEntries().size());
}

TEST_F (Tooltips, InvertedRecordsCountFromTheTopAndSnapshotsAreTakenOnce)
{
    // indexOf gives a negative index when the name is missing, so the assertion stops the test
    // before that index is used.
    const auto index = synth.getParameterMap().indexOf ("Master Volume");
    ASSERT_GE (index, 0);
    synth.getParameterMap()[index].isInverted = true; // maximum 6: a real -6 reads as 12
    TooltipHelper helper (synth, nullptr);
    synth.getParameterMap()[index].isInverted = false; // not seen: the helper took its copy

    set (synth, "Master Volume", -6.0f);
    // With a maximum of 6, the inverted reading of -6 is 6 minus -6, which gives 12.
    EXPECT_EQ (juce::String ("12.0 db"), helper.getValueText ("Master Volume"));
}

TEST_F (Tooltips, MappedNamesDecideWhichParametersGetASnapshot)
{
    auto sources = sourcesOf (synth);
    // Only "Master Volume" is redirected, to a name with no parameter, so it gets no value while
    // every other name passes through unchanged.
    sources.mapParameterName = [] (const juce::String& name)
    { return name == "Master Volume" ? juce::String ("Nowhere") : name; };
    TooltipHelper helper (sources, nullptr);

    EXPECT_FALSE (helper.hasValueReadout ("Master Volume"));
    EXPECT_TRUE (helper.getValueText ("Master Volume").isEmpty());
    EXPECT_TRUE (helper.hasValueReadout ("Osc1 Level"));
}

TEST_F (Tooltips, UpdateTooltipLabelsTheControlUnderTheMouse)
{
    PictureFolder pictures;
    // Creates the empty frame folder that the knob's image attribute points at.
    pictures.resources().getChildFile ("Images/Knobs/K").createDirectory();
    const auto parser = parserFor (R"(<uiControl name="KNOBS_MASTER-VOLUME" style="imageSlider" maxValue="64"
                                                  image="Images/Knobs/K/" param="Master Volume"/>
                                       <uiControl name="BUTTON_VCO-1" style="imageButton" param="Osc1 Waveform"/>)");
    ResizableImageKnobComp knob ("KNOBS_MASTER-VOLUME", &parser, nullptr);
    ResizableImageButtonComp button ("BUTTON_VCO-1", &parser, nullptr);
    // Each control's component ID is set to its parameter name.
    knob.setComponentID (knob.getParam());
    button.setComponentID (button.getParam());
    TooltipHelper helper (synth, nullptr);

    set (synth, "Master Volume", -6.0f);
    EXPECT_EQ (juce::String ("-6.0 db"), helper.updateTooltip (knob.getSlider()));
    EXPECT_EQ (juce::String ("-6.0 db"), knob.getSlider()->getTooltip());

    set (synth, "Osc1 Waveform", 3.0f);
    EXPECT_EQ (juce::String (" Rect"), helper.updateTooltip (button.getButton()));
    EXPECT_EQ (juce::String (" Rect"), button.getButton()->getTooltip());

    juce::Slider loose;
    // A slider with none of this setup gets empty text.
    EXPECT_TRUE (helper.updateTooltip (&loose).isEmpty());
    // Waits until neither control is still loading frames before the test's locals are destroyed.
    pumpUntil ([&] { return !knob.isLoadingFrames() && !button.isLoadingFrames(); });
}
