/*
 * Tests MemoryBlockText::decode, a strict reader for the framework's "count.base64" text form of a
 * memory block, and checks how StateXml::parse treats attributes carrying the base64: prefix.
 * Blocks the framework encodes must always decode to equal bytes, while any text the encoder could
 * not have written must yield no value.
 */
#include "plugin_core/mapping/MemoryBlockText.h"
#include "plugin_core/mapping/StateXml.h"

#include <gtest/gtest.h>

TEST (MemoryBlockText, ReadsEveryBlockTheFrameworkWrote)
{
    // A fixed seed gives the same blocks on every run; sizes 0 to 39 cover each remainder modulo 3
    // of the base64 groups many times.
    juce::Random random (7);
    for (int size = 0; size < 40; ++size)
    {
        juce::MemoryBlock block ((size_t)size);
        random.fillBitsRandomly (block.getData(), block.getSize());

        const auto decoded = MemoryBlockText::decode (block.toBase64Encoding());
        ASSERT_TRUE (decoded.has_value()) << size;
        EXPECT_EQ (*decoded, block) << size;
    }
}

// The framework's decoder allocates whatever count it reads (a negative one becomes enormous, and
// it then writes through the failed allocation), and skips characters it does not know.
TEST (MemoryBlockText, RefusesTextTheEncoderCannotHaveWritten)
{
    const auto valid = juce::MemoryBlock ("state", 5).toBase64Encoding();
    const auto data = valid.fromFirstOccurrenceOf (".", false, false);
    // Refused cases include: no dot, an empty count, a signed or space-padded count, counts that
    // overflow or have no data, counts of 6 or 4 where the data holds 5 bytes, an extra trailing
    // character, and padding where the encoder wrote data.
    const juce::String cases[] = {"",
                                  "no dot",
                                  ".AAAA",
                                  "-5.AAAA",
                                  "+5." + data,
                                  " 5." + data,
                                  "99999999999.AAAA",
                                  "4000000000.",
                                  "6." + data,
                                  "4." + data,
                                  valid + "A",
                                  valid.dropLastCharacters (1) + "=",
                                  valid.dropLastCharacters (1) + juce::String::fromUTF8 ("\xc3\xa9")};
    for (const auto& text : cases)
        EXPECT_FALSE (MemoryBlockText::decode (text).has_value()) << text;

    ASSERT_TRUE (MemoryBlockText::decode (valid).has_value());
    // "0." is a valid empty block, not a failure.
    EXPECT_EQ (MemoryBlockText::decode ("0.")->getSize(), 0u);
}

TEST (MemoryBlockText, AStatePropertyWithABadCountStaysText)
{
    // The bad entry stays a text property under its full prefixed name. The good one, four
    // characters making 3 bytes as its count says, becomes binary data under the bare name "good".
    const auto tree = StateXml::parse ("<a base64:blob=\"-5.AAAA\" base64:good=\"3.AAAA\"/>");
    ASSERT_TRUE (tree.isValid());
    EXPECT_EQ (tree.getProperty ("base64:blob").toString(), "-5.AAAA");
    ASSERT_NE (tree.getProperty ("good").getBinaryData(), nullptr);
    EXPECT_EQ (tree.getProperty ("good").getBinaryData()->getSize(), 3u);
}
