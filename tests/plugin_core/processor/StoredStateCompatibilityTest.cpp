#include "tests/support/ProcessorWaits.h"
#include "tests/plugin_core/processor/ProcessorTestSupport.h"

#include <cstdint>
#include <cstring>

// A host state written by an earlier build of the processor must keep its sound: the fixture
// "HostStateBeforeHostTexts.bin" was saved by the processor before the host parameters showed
// the engine's skewed values, after a host had moved 25 parameters (skewed, stepped and linear
// ones, and a macro). "HostStateBeforeHostTexts.xml" holds what a fresh processor of that build
// restored from it: every host parameter's normalised value, every engine value, and the hash
// of a chord rendered at 44.1 kHz. That build left the macros where they were; they now come
// back where the state has them (Macro 2 at 48).
namespace quorlin::test
{
namespace
{
juce::File fixture (const char* name)
{
    return juce::File (QUORLIN_SOURCE_DIR)
        .getChildFile ("tests/plugin_core/processor/data")
        .getChildFile (name);
}

std::uint64_t hashOf (const std::vector<float>& samples)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL; // FNV-1a over the samples' bytes
    for (auto s : samples)
    {
        std::uint32_t bits;
        std::memcpy (&bits, &s, sizeof bits);
        for (int b = 0; b < 4; ++b)
        {
            hash ^= (bits >> (8 * b)) & 0xffu;
            hash *= 0x100000001b3ULL;
        }
    }
    return hash;
}

/** Three keys held for 40 blocks of 512 samples and released for 20, both channels. */
std::vector<float> renderChord (Analog& engine)
{
    EngineRandom::resetTo();
    engine.prepare (44100.0f);
    std::vector<float> samples, left (512), right (512);
    for (int block = 0; block < 60; ++block)
    {
        for (int note : {48, 55, 64})
        {
            if (block == 0)
                engine.noteOn (0, (std::uint8_t)note, 100);
            else if (block == 40)
                engine.noteOff (0, (std::uint8_t)note);
        }
        engine.render (left.data(), right.data(), 512, 120.0, 0.0);
        samples.insert (samples.end(), left.begin(), left.end());
        samples.insert (samples.end(), right.begin(), right.end());
    }
    return samples;
}

class StoredStateCompatibility : public ProcessorTest
{
};

TEST_F (StoredStateCompatibility, AnOlderHostStateRestoresTheSameParametersAndSound)
{
    juce::MemoryBlock block;
    ASSERT_TRUE (fixture ("HostStateBeforeHostTexts.bin").loadFileAsData (block));
    const auto expected = juce::parseXML (fixture ("HostStateBeforeHostTexts.xml"));
    ASSERT_NE (expected, nullptr);

    auto& p = makeProcessor();
    p.setStateInformation (block.getData(), (int)block.getSize());
    ASSERT_TRUE (pumpUntil ([&] { return !p.isLoadInProgress(); })); // past the loading phase

    int compared = 0;
    for (const auto* e : expected->getChildByName ("HostParameters")->getChildIterator())
    {
        const auto id = e->getStringAttribute ("id");
        const float stored = id == "Macro 2" ? 0.75f : (float)e->getDoubleAttribute ("normalised");
        EXPECT_EQ (parameter (id).getValue(), stored) << id;
        ++compared;
    }
    EXPECT_EQ (compared, (int)p.getParameters().size());

    auto& engine = p.getAnalogEngine();
    for (const auto* e : expected->getChildByName ("Engine")->getChildIterator())
    {
        const int index = e->getIntAttribute ("index");
        EXPECT_EQ (engine.getParameterValue (index), (float)e->getDoubleAttribute ("value"))
            << engine.getParameterName (index);
    }

    const auto hash = (std::uint64_t)expected->getStringAttribute ("renderHash").getHexValue64();
    EXPECT_EQ (hashOf (renderChord (engine)), hash);
}

// Saving again writes the same stored values: the engine data exactly, and the parameter tree's
// plain values as they meant before.
TEST_F (StoredStateCompatibility, SavingAnOlderStateAgainWritesTheSameValues)
{
    juce::MemoryBlock block;
    ASSERT_TRUE (fixture ("HostStateBeforeHostTexts.bin").loadFileAsData (block));
    auto& p = makeProcessor();
    p.setStateInformation (block.getData(), (int)block.getSize());
    pumpMessages (400);

    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    const auto before = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int)block.getSize());
    const auto after = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int)saved.getSize());
    ASSERT_NE (before, nullptr);
    ASSERT_NE (after, nullptr);

    const auto* commonBefore = before->getChildByName ("EngineData")->getChildByName ("CommonData");
    const auto* commonAfter = after->getChildByName ("EngineData")->getChildByName ("CommonData");
    ASSERT_EQ (commonAfter->getNumAttributes(), commonBefore->getNumAttributes());
    for (int i = 0; i < commonBefore->getNumAttributes(); ++i)
        EXPECT_EQ (commonAfter->getAttributeValue (i), commonBefore->getAttributeValue (i))
            << commonBefore->getAttributeName (i);

    // The wheels keep the values they had before the restore; the engine's parameters and the
    // macros come back as stored.
    const auto* treeBefore = before->getChildByName ("enginewrapperstate");
    const auto* treeAfter = after->getChildByName ("enginewrapperstate");
    int compared = 0;
    for (const auto* param : treeBefore->getChildWithTagNameIterator ("PARAM"))
    {
        const auto id = param->getStringAttribute ("id");
        const auto position = p.getParameterMap().indexOf (id);
        if (position < 0 || (!p.getParameterMap()[position].isEngineParameter && !id.startsWith ("Macro ")))
            continue;
        const auto* match = treeAfter->getChildByAttribute ("id", id);
        ASSERT_NE (match, nullptr) << id;
        // The restore reaches the tree through the engine's normalised values, so the plain value
        // comes back within the float rounding of one round trip.
        const auto& record = p.getParameterMap()[position];
        EXPECT_NEAR (match->getDoubleAttribute ("value"), param->getDoubleAttribute ("value"),
                     1.0e-6 * (record.maximum - record.minimum))
            << id;
        ++compared;
    }
    EXPECT_EQ (compared, Analog::kNumParameters + 4);
}
} // namespace
} // namespace quorlin::test
