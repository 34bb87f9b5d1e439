#include "plugin_core/parameters/EngineParameterUtilities.h"

#include "engine/Analog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace
{
namespace Index = EngineParameterIndex;

using ParametersById = std::map<juce::String, juce::RangedAudioParameter*>;

// The host parameters of one engine, with the layout that owns them kept alive.
struct HostParameters
{
    explicit HostParameters (const KQEngine& engine)
    {
        KQEngineUtilities::addEngineParamsToParameterLayout (layout, engine, byId);
    }

    juce::RangedAudioParameter& operator[] (const juce::String& id) const { return *byId.at (id); }

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    ParametersById byId;
};

std::vector<KQUtilities::ParameterData> recordsOf (const KQEngine& engine)
{
    std::vector<KQUtilities::ParameterData> records;
    KQEngineUtilities::addEngineParamsToParameterInfos (records, engine);
    return records;
}

// An engine that names parameters in its hidden and inverted lists, which this product's engine
// leaves empty; a name that matches nothing has no effect.
class ListingEngine : public Analog
{
public:
    juce::StringArray getHiddenParameterNames() const override { return {"Voices", "no such name"}; }
    juce::StringArray getInvertedParameterNames() const override { return {"Master Volume", "voices"}; }
};

TEST (EngineParameterInfos, OneRecordPerEngineParameterInTableOrder)
{
    Analog engine;
    std::vector<KQUtilities::ParameterData> records (1); // appended to, never cleared
    KQEngineUtilities::addEngineParamsToParameterInfos (records, engine);
    ASSERT_EQ (records.size(), 166u);
    records.erase (records.begin());

    int buttons = 0, values = 0;
    for (int i = 0; i < 165; ++i)
    {
        const auto& data = records[(size_t)i];
        const auto engineRecord = engine.getParameterRecord (i);
        SCOPED_TRACE (engineRecord.getName());
        EXPECT_EQ (data.id, engineRecord.getName());
        EXPECT_EQ (data.name, engineRecord.getName());
        EXPECT_EQ (data.engineIndex, i);
        EXPECT_TRUE (data.isEngineParameter);
        EXPECT_FALSE (data.isInverted);
        EXPECT_EQ (data.minimum, engineRecord.getMinimum());
        EXPECT_EQ (data.maximum, engineRecord.getMaximum());
        EXPECT_EQ (data.macroMinimum, engineRecord.getMinimum());
        EXPECT_EQ (data.macroMaximum, engineRecord.getMaximum());
        buttons += data.isButton ? 1 : 0;
        values += data.isValueParameter ? 1 : 0;
    }
    EXPECT_EQ (buttons, 20);
    EXPECT_EQ (values, 146);

    const auto& group = records[Index::k1groupSelection];
    EXPECT_TRUE (group.isButton);
    EXPECT_FALSE (group.isValueParameter);
    const auto& follow = records[Index::kFilter2Follow];
    EXPECT_TRUE (follow.isButton && follow.isValueParameter);
    EXPECT_EQ (records[Index::kMasterVolume].defaultValue, 0.0f);
}

TEST (EngineParameterInfos, HiddenAndInvertedListsMatchWholeIds)
{
    ListingEngine engine;
    const auto records = recordsOf (engine);
    ASSERT_EQ (records.size(), 164u);
    EXPECT_EQ (records[0].id, "Master Volume");
    EXPECT_TRUE (records[0].isInverted);
    // "Voices" is skipped; the next record keeps its own engine index.
    EXPECT_EQ (records[1].id, "Voice Priority");
    EXPECT_EQ (records[1].engineIndex, Index::kVoicePriority);
    for (size_t i = 1; i < records.size(); ++i)
        EXPECT_FALSE (records[i].isInverted) << records[i].id;

    HostParameters host (engine);
    EXPECT_EQ (host.byId.size(), 164u);
    EXPECT_EQ (host.byId.count ("Voices"), 0u);
}

TEST (EngineHostParameters, OnePerEngineParameterWithTheEngineRange)
{
    Analog engine;
    HostParameters host (engine);
    ASSERT_EQ (host.byId.size(), 165u);

    for (int i = 0; i < engine.getNumParameters(); ++i)
    {
        const auto record = engine.getParameterRecord (i);
        SCOPED_TRACE (record.getName());
        auto& parameter = host[record.getName()];
        EXPECT_EQ (parameter.getParameterID(), record.getName());
        EXPECT_EQ (parameter.getName (100), record.getName());
        EXPECT_NE (parameter.getLabel(), record.getName());
        const auto& range = parameter.getNormalisableRange();
        EXPECT_EQ (range.start, record.getMinimum());
        EXPECT_EQ (range.end, record.getMaximum());
        EXPECT_EQ (range.interval, record.getStep());
        EXPECT_EQ (range.skew, 1.0f); // linear: the engine skews
        EXPECT_TRUE (parameter.isAutomatable());
        EXPECT_FALSE (parameter.isDiscrete());
        EXPECT_FALSE (parameter.isBoolean());
        EXPECT_FALSE (parameter.isMetaParameter());
    }

    auto& volume = host["Master Volume"];
    EXPECT_EQ (volume.convertFrom0to1 (volume.getDefaultValue()), 0.0f);
    EXPECT_EQ (volume.getText (volume.getDefaultValue(), 100), "0.00");

    auto& voices = host["Voices"];
    EXPECT_EQ (voices.convertFrom0to1 (voices.getDefaultValue()), 32.0f);
    // Stepped parameters snap on the host side too: "Unison Voices" has only 2 and 4.
    auto& unison = host["Unison Voices"];
    EXPECT_EQ (unison.convertFrom0to1 (0.4f), 2.0f);
    EXPECT_EQ (unison.convertFrom0to1 (0.6f), 4.0f);
}

// Hosts print the label after every value: it is the unit of what the engine hears, or nothing.
TEST (EngineHostParameters, LabelIsTheEnginesUnit)
{
    Analog engine;
    HostParameters host (engine);
    const std::pair<const char*, const char*> labels[] = {
        {"Master Volume", "dB"},
        {"Amp1 Level", "dB"},
        {"Filter1 Frequency", "Hz"},
        {"LFO2 Rate Free", "Hz"},
        {"Amp1 Attack", "ms"},
        {"Filter2 Env Release", "ms"},
        {"Amp2 Sustain Time", "s"},
        {"Vibrato Amount", "%"},
        {"Filter1 Resonance", "%"},
        {"Osc1 Semi", "st"},
        {"Keyboard Octave", "oct"},
        {"LFO1 Offset", "deg"},
        {"Voices", ""},
        {"Osc1 Waveform", ""},
        {"Amp1 Pan", ""},
        {"1group_Selection", ""},
    };
    for (const auto& [id, label] : labels)
        EXPECT_EQ (host[id].getLabel(), label) << id;
}

// The host's texts are the engine's real values: at any normalised value a parameter shows, with
// two decimals, what the engine takes from that normalised value (skewed or not), and a typed
// value becomes the normalised value at which the engine takes it.
TEST (EngineHostParameters, TextsAreTheEnginesValues)
{
    Analog table;
    HostParameters host (table);
    const char* const ids[] = {"Filter1 Frequency", "Noise Color",   "Amp1 Sustain Time", "LFO1 Rate Free",
                               "Unison Detune",     "Master Volume", "Amp1 Level",        "Voices",
                               "Unison Voices",     "Osc1 Semi",     "Filter1 Resonance"};
    for (const auto* id : ids)
    {
        const int index = [&]
        {
            for (int i = 0; i < table.getNumParameters(); ++i)
                if (table.getParameterName (i) == id)
                    return i;
            return -1;
        }();
        ASSERT_GE (index, 0) << id;
        auto& parameter = host[id];

        for (float normalised : {0.0f, 0.1f, 0.25f, 0.5f, 0.77f, 1.0f})
        {
            Analog engine;
            engine.setParameter (index, normalised);
            const float heard = engine.getParameterValue (index);
            const auto text = parameter.getText (normalised, 100);
            EXPECT_EQ (text, juce::String (heard, 2)) << id << " at " << normalised;

            // Typed back, the text lands where the engine hears it (within its two decimals).
            engine.setParameter (index, parameter.getValueForText (text));
            EXPECT_NEAR (engine.getParameterValue (index), heard,
                         std::max (0.006f, table.getParameterRecord (index).getStep()))
                << id << " typed " << text;
        }
    }

    auto& cutoff = host["Filter1 Frequency"];
    EXPECT_EQ (cutoff.getText (0.5f, 100), "2776.25"); // not the linear image 11015.00
    EXPECT_NEAR (cutoff.getValueForText ("2776.25"), 0.5f, 1.0e-6f);
    // Text outside the range, or no number at all, goes to the nearest end; never to NaN.
    EXPECT_EQ (cutoff.getValueForText ("-5"), 0.0f);
    EXPECT_EQ (cutoff.getValueForText ("abc"), 0.0f);
    EXPECT_EQ (cutoff.getValueForText ("nan"), 0.0f);
    EXPECT_EQ (cutoff.getValueForText ("90000"), 1.0f);

    auto& resonance = host["Filter1 Resonance"]; // 0..100, linear
    EXPECT_FLOAT_EQ (resonance.convertFrom0to1 (resonance.getValueForText ("12.5")), 12.5f);
    EXPECT_EQ (resonance.convertFrom0to1 (resonance.getValueForText ("abc")), 0.0f);
    EXPECT_EQ (resonance.getValueForText ("nan"), 0.0f);
    EXPECT_EQ (host["Amp1 Level"].getText (host["Amp1 Level"].convertTo0to1 (-18.0f), 100), "-18.00");
}

// The host hands its default to the engine as a normalised value, which the engine skews: the
// default must be the value whose skewed image is the table default.
TEST (EngineHostParameters, DefaultIsWhatTheEngineHearsAsTheTableDefault)
{
    Analog tableEngine;
    HostParameters host (tableEngine);
    const auto records = recordsOf (tableEngine);

    Analog engine;
    for (int i = 0; i < engine.getNumParameters(); ++i)
    {
        const auto record = engine.getParameterRecord (i);
        SCOPED_TRACE (record.getName());
        auto& parameter = host[record.getName()];

        engine.setParameter (i, parameter.getDefaultValue());
        EXPECT_NEAR (engine.getParameterValue (i), record.getDefault(), record.getRange() * 1.0e-6f);
        // A fresh engine pushed into the host lands on the host's default.
        EXPECT_NEAR (KQEngineUtilities::getEngineValue (tableEngine, records[(size_t)i]),
                     parameter.getDefaultValue(), 1.0e-6f);
        EXPECT_NEAR (records[(size_t)i].defaultValue, parameter.convertFrom0to1 (parameter.getDefaultValue()),
                     record.getRange() * 1.0e-6f);
    }

    // The three skewed rows whose default is not an end of their range.
    for (int i : {Index::kNoiseColor, Index::kLFO1RateFree, Index::kLFO2RateFree})
    {
        const auto record = engine.getParameterRecord (i);
        const float hostDefault =
            host[record.getName()].convertFrom0to1 (host[record.getName()].getDefaultValue());
        EXPECT_GT (hostDefault, record.getDefault() * 2.0f) << record.getName();
    }
    EXPECT_NEAR (KQEngineUtilities::getHostDefaultValue (engine.getParameterRecord (Index::kNoiseColor)),
                 20.0f + 21980.0f * std::cbrt (662.0f / 21980.0f), 0.01f);
    // Skewed defaults at an end of the range stay exactly there.
    EXPECT_EQ (KQEngineUtilities::getHostDefaultValue (engine.getParameterRecord (Index::kFilter1Frequency)),
               22000.0f);
    EXPECT_EQ (KQEngineUtilities::getHostDefaultValue (engine.getParameterRecord (Index::kAmp1SustainTime)),
               1000.0f);
    EXPECT_EQ (KQEngineUtilities::getHostDefaultValue (engine.getParameterRecord (Index::kUnisonDetune)),
               0.0f);
}

TEST (EngineHostParameters, EngineValueHonoursInversion)
{
    Analog engine;
    engine.setParameter (Index::kVibratoAmount, 0.75f);
    auto record = recordsOf (engine)[Index::kVibratoAmount];
    EXPECT_EQ (KQEngineUtilities::getEngineValue (engine, record), 0.75f);
    record.isInverted = true;
    EXPECT_EQ (KQEngineUtilities::getEngineValue (engine, record), 0.25f);
}

TEST (EngineHostParameters, ExistingMapEntryIsReplaced)
{
    Analog engine;
    HostParameters first (engine);
    auto* old = first.byId.at ("Voices");
    KQEngineUtilities::addEngineParamsToParameterLayout (first.layout, engine, first.byId);
    EXPECT_EQ (first.byId.size(), 165u);
    EXPECT_NE (first.byId.at ("Voices"), old);
}
} // namespace
