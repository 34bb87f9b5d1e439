/*
 * Tests the engine's parameter table directly: its defaults, how normalised and plain values map
 * onto each other through each parameter's skew and step, and how stored plain values are clamped,
 * quantised or reset to the default. It also checks how changes are summed up by
 * getLastChangedParameter and cleared by a render. renderBlock is the only way these tests clear
 * pending flags, and a prepared or reset engine starts with every flag set.
 */
#include "engine/Analog.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <vector>

namespace
{
namespace Index = EngineParameterIndex;

// The non-finite stored values, which must give each parameter's default.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Renders one sub-block at the internal rate, which takes the pending changed flags.
void renderBlock (Analog& engine)
{
    std::vector<float> left (32), right (32);
    // The tempo of 120 and position 0 are arbitrary; only the clearing of flags matters here.
    engine.render (left.data(), right.data(), 32, 120.0, 0.0);
}

TEST (AnalogTable, FreshEngineHoldsTheDefaults)
{
    Analog engine;
    EXPECT_EQ (engine.getNumParameters(), 165);
    // 0 dB in -80..6.
    EXPECT_FLOAT_EQ (engine.getParameter (Index::kMasterVolume), 80.0f / 86.0f);
    EXPECT_EQ (engine.getParameterValue (Index::kMasterVolume), 0.0f);
    EXPECT_EQ (engine.getParameterValue (Index::kVoices), 32.0f);
    // 32 is the top of the voices range (a stored 40 clamps to it below), so its normalised value
    // is 1.
    EXPECT_EQ (engine.getParameter (Index::kVoices), 1.0f);

    // Index 164 is the last of the 165 records.
    const auto group = engine.getParameterRecord (164);
    EXPECT_EQ (group.getName(), "1group_Selection");
    EXPECT_EQ (group.getMinimum(), 1.0f);
    EXPECT_EQ (group.getMaximum(), 11.0f);
    EXPECT_EQ (group.getStep(), 1.0f);
    EXPECT_EQ (group.getDefault(), 1.0f);
}

TEST (AnalogTable, SetParameterGoesThroughSkewAndStep)
{
    Analog engine;
    engine.setParameter (Index::kFilter1Frequency, 0.5f);
    // Half-way in normalised units gives 2776.25, not the linear mid-point of the range, because
    // the frequency is skewed.
    EXPECT_EQ (engine.getParameterValue (Index::kFilter1Frequency), 2776.25f);
    EXPECT_EQ (engine.getParameter (Index::kFilter1Frequency), 0.5f);

    engine.setParameter (Index::kUnisonVoices, 0.5f);
    // 0.5 reaches 4 voices, the top of this parameter's range, so reading back gives 1 and not the
    // 0.5 that was set.
    EXPECT_EQ (engine.getParameterValue (Index::kUnisonVoices), 4.0f);
    EXPECT_EQ (engine.getParameter (Index::kUnisonVoices), 1.0f);

    // A record is a snapshot: later sets do not reach it.
    const auto snapshot = engine.getParameterRecord (Index::kVoices);
    // setParameterValue takes plain units, unlike setParameter.
    engine.setParameterValue (Index::kVoices, 8.0f);
    EXPECT_EQ (snapshot.getValue(), 32.0f);
    EXPECT_EQ (engine.getParameterRecord (Index::kVoices).getValue(), 8.0f);
}

// Stored engine data is the one road for real values; it may be damaged or hostile.
struct StoredValueCase
{
    const char* what;
    int index;
    float stored;
    float expected;
};

std::ostream& operator<< (std::ostream& os, const StoredValueCase& c)
{
    return os << c.what;
}

class AnalogStoredValue : public ::testing::TestWithParam<StoredValueCase>
{
};

TEST_P (AnalogStoredValue, BecomesAValueInRange)
{
    const auto& c = GetParam();
    Analog engine;
    engine.setParameterValue (c.index, c.stored);
    EXPECT_EQ (engine.getParameterValue (c.index), c.expected);
    const float normalised = engine.getParameter (c.index);
    EXPECT_GE (normalised, 0.0f);
    EXPECT_LE (normalised, 1.0f);
}

INSTANTIATE_TEST_SUITE_P (
    Cases, AnalogStoredValue,
    ::testing::Values (StoredValueCase{"in range", Index::kMasterVolume, -12.5f, -12.5f},
                       StoredValueCase{"quantised", Index::kVoices, 2.5f, 3.0f},
                       StoredValueCase{"above", Index::kVoices, 40.0f, 32.0f},
                       StoredValueCase{"below", Index::kLFO1RateSync, -7.0f, 1.0f},
                       StoredValueCase{"huge", Index::kFilter1Frequency, 1.0e30f, 22000.0f},
                       StoredValueCase{"NaN gives default", Index::kMasterVolume, kNaN, 0.0f},
                       StoredValueCase{"+inf gives default", Index::kNoiseColor, kInf, 682.0f},
                       StoredValueCase{"-inf gives default", Index::kAmp1Level, -kInf, -18.0f}));

TEST (AnalogTable, ChangedFlagsSummariseWhatChanged)
{
    Analog engine;
    engine.prepare (44100.0f);
    // A prepared engine has everything pending.
    EXPECT_EQ (engine.getLastChangedParameter(), -2);
    EXPECT_TRUE (engine.hasParameterChanged (Index::kFilter1Mode));
    renderBlock (engine);
    // -1 means nothing is pending, -2 several, and any other value is the single changed index.
    EXPECT_EQ (engine.getLastChangedParameter(), -1);
    EXPECT_FALSE (engine.hasParameterChanged (Index::kFilter1Mode));

    // Setting the value a parameter already holds marks nothing.
    engine.setParameterValue (Index::kFilter1Mode, 1.0f);
    EXPECT_EQ (engine.getLastChangedParameter(), -1);

    // One change: exactly that index, and only its flag is cleared.
    engine.setParameter (Index::kFilter1Mode, 1.0f);
    EXPECT_EQ (engine.getLastChangedParameter(), Index::kFilter1Mode);
    EXPECT_TRUE (engine.hasParameterChanged (Index::kFilter1Mode));
    renderBlock (engine);
    EXPECT_FALSE (engine.hasParameterChanged (Index::kFilter1Mode));
    EXPECT_EQ (engine.getLastChangedParameter(), -1);

    // Two different changes: several.
    engine.setParameter (Index::kFilter1Mode, 0.0f);
    // The second change may be in either unit; any two different pending indices give -2.
    engine.setParameterValue (Index::kFilter2Mode, 5.0f);
    EXPECT_EQ (engine.getLastChangedParameter(), -2);
    renderBlock (engine);
    EXPECT_FALSE (engine.hasParameterChanged (Index::kFilter1Mode));
    EXPECT_FALSE (engine.hasParameterChanged (Index::kFilter2Mode));

    // A pending parameter set again, even to the same value, also counts as several.
    engine.setParameterValue (Index::kFilter2Enabled, 1.0f);
    engine.setParameterValue (Index::kFilter2Enabled, 1.0f);
    EXPECT_EQ (engine.getLastChangedParameter(), -2);

    // reset marks everything pending, just as prepare did; indices 0 and 164 are the first and
    // last.
    engine.reset();
    EXPECT_EQ (engine.getLastChangedParameter(), -2);
    EXPECT_TRUE (engine.hasParameterChanged (0));
    EXPECT_TRUE (engine.hasParameterChanged (164));
}
} // namespace
