#include "engine/Analog.h"
#include "engine/EngineParameter.h"
#include "engine/EngineParameterTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>

namespace
{
namespace Index = EngineParameterIndex;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

EngineParameter recordAt (int index)
{
    return EngineParameterTable::create()[(size_t)index];
}

// One call of `set` on a fresh record of the table: exactly one of real / normalised is given.
struct SetCase
{
    const char* what;
    int index;
    std::optional<float> real;
    std::optional<float> normalised;
    float expectedValue;
    float expectedNormalised;
};

std::ostream& operator<< (std::ostream& os, const SetCase& c)
{
    return os << c.what;
}

class EngineParameterSet : public ::testing::TestWithParam<SetCase>
{
};

TEST_P (EngineParameterSet, QuantisesAndKeepsNormalisedImage)
{
    const auto& c = GetParam();
    auto record = recordAt (c.index);
    record.set (c.real, c.normalised);
    EXPECT_FLOAT_EQ (record.getValue(), c.expectedValue);
    EXPECT_FLOAT_EQ (record.getNormalised(), c.expectedNormalised);
}

INSTANTIATE_TEST_SUITE_P (
    Table, EngineParameterSet,
    ::testing::Values (
        // Cube skew: 30 + 21970 x 0.5^3; the given normalised value is kept when nothing rounds.
        SetCase{"cutoff from 0.5", Index::kFilter1Frequency, std::nullopt, 0.5f, 2776.25f, 0.5f},
        SetCase{"cutoff from real", Index::kFilter1Frequency, 2776.25f, std::nullopt, 2776.25f, 0.5f},
        // Square skew.
        SetCase{"detune from 0.5", Index::kUnisonDetune, std::nullopt, 0.5f, 0.25f, 0.5f},
        SetCase{"detune from real", Index::kUnisonDetune, 0.25f, std::nullopt, 0.25f, 0.5f},
        // Step 2 on 2..4: a fraction of exactly one half goes up.
        SetCase{"unison voices 0.5", Index::kUnisonVoices, std::nullopt, 0.5f, 4.0f, 1.0f},
        SetCase{"unison voices 0.49", Index::kUnisonVoices, std::nullopt, 0.49f, 2.0f, 0.0f},
        // 1 + 31 x 0.5 = 16.5 rounds up; the normalised value follows the rounded value.
        SetCase{"voices 0.5", Index::kVoices, std::nullopt, 0.5f, 17.0f, 16.0f * (1.0f / 31.0f)},
        SetCase{"voices 2.5", Index::kVoices, 2.5f, std::nullopt, 3.0f, 2.0f * (1.0f / 31.0f)},
        SetCase{"voices 2.4", Index::kVoices, 2.4f, std::nullopt, 2.0f, 1.0f * (1.0f / 31.0f)},
        // Nothing is clamped: out-of-range input maps out of range.
        SetCase{"voices 40", Index::kVoices, 40.0f, std::nullopt, 40.0f, 39.0f * (1.0f / 31.0f)},
        SetCase{"volume 1.5", Index::kMasterVolume, std::nullopt, 1.5f, 49.0f, 1.5f},
        SetCase{"octave -0.5", Index::kKeyboardOctave, -0.5f, std::nullopt, 0.0f, 0.5f}));

TEST (EngineParameter, SetReportsWhetherTheValueChanged)
{
    auto voices = recordAt (Index::kVoices);
    EXPECT_TRUE (voices.setValue (2.5f));
    EXPECT_FALSE (voices.setValue (3.0f)); // 3 is what 2.5 became
    EXPECT_FALSE (voices.setNormalised (2.0f / 31.0f));
    EXPECT_TRUE (voices.setValue (2.4f));

    // NaN never compares equal, so storing it again still counts as a change.
    auto volume = recordAt (Index::kMasterVolume);
    EXPECT_TRUE (volume.setValue (kNaN));
    EXPECT_TRUE (volume.setValue (kNaN));
    EXPECT_TRUE (volume.setValue (0.0f));
}

TEST (EngineParameter, ConversionsInvertEachOther)
{
    for (int index : {Index::kMasterVolume, Index::kUnisonDetune, Index::kNoiseColor})
    {
        const auto record = recordAt (index);
        for (float x : {0.0f, 0.2f, 0.5f, 1.0f})
        {
            EXPECT_NEAR (record.removeSkew (record.applySkew (x)), x, 1.0e-6f) << record.getName();
            EXPECT_NEAR (record.toLinear (record.fromLinear (x)), x, 1.0e-6f) << record.getName();
        }
    }
    EXPECT_FLOAT_EQ (recordAt (Index::kNoiseColor).applySkew (0.5f), 0.125f);
    EXPECT_FLOAT_EQ (recordAt (Index::kUnisonDetune).removeSkew (0.25f), 0.5f);
}

TEST (EngineParameter, CopiesAreIndependentSnapshots)
{
    auto original = recordAt (Index::kVoices);
    auto copy = original;
    copy.setValue (5.0f);
    EXPECT_EQ (original.getValue(), 32.0f);
    original = copy;
    EXPECT_EQ (original.getValue(), 5.0f);
    EXPECT_EQ (&original.getName(), &copy.getName());
}
} // namespace
