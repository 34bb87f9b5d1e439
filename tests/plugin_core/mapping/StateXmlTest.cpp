/*
 * Checks the StateXml helpers against the framework's own XML and binary writers. Text written
 * from a ValueTree must equal XmlElement::toString in every text format, and parse must read back
 * the output of either writer as well as decorated XML. The binary block must match
 * AudioProcessor::copyXmlToBinary byte for byte. makeState builds the one fixture that the first
 * three tests share, and malformed or truncated input must give an invalid tree rather than a
 * partial one.
 */
#include "plugin_core/mapping/StateXml.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
// A state shaped like the host state: digit-named range properties long enough to wrap,
// nested children, values that need escaping and a binary property.
juce::ValueTree makeState()
{
    juce::ValueTree root ("someXmlTag");
    root.setProperty ("windowWidth", 1024.0, nullptr);
    // Holds quotes, an ampersand, angle brackets, a newline, non-ASCII UTF-8 and an apostrophe, so
    // the writer's escaping is compared on each of them.
    root.setProperty ("preset", juce::String::fromUTF8 ("Pad \"A\" & <B>\n\xc3\xa9t\xc3\xa9 'x'"), nullptr);

    juce::ValueTree parameters ("enginewrapperstate");
    for (const auto* id : {"Filter1 Frequency", "Macro 1"})
        parameters.appendChild (
            juce::ValueTree ("PARAM").setProperty ("id", id, nullptr).setProperty ("value", 0.25, nullptr),
            nullptr);
    juce::ValueTree ranges ("ParamMidiMinsTree");
    // 171 properties named "0" to "170": every third is 0 and the others are 1/i (i = 7 gives
    // 0.142857...), so the tag's attribute list runs far past the 200 used by wrappedAt (200).
    for (int i = 0; i < 171; ++i)
        ranges.setProperty (juce::String (i), i % 3 == 0 ? 0.0 : 1.0 / (double)i, nullptr);
    parameters.appendChild (ranges, nullptr);
    // An empty child, so the self-closing form is compared too.
    parameters.appendChild (juce::ValueTree ("Macro_Labels"), nullptr);
    root.appendChild (parameters, nullptr);

    juce::ValueTree engine ("EngineData");
    engine.appendChild (juce::ValueTree ("CommonData").setProperty ("1group_Selection", 3.0, nullptr),
                        nullptr);
    root.appendChild (engine, nullptr);

    // A MemoryBlock value, so binary properties go through both writers as well.
    juce::MemoryBlock blob ("\x01\x02\x03", 3);
    root.setProperty ("blob", blob, nullptr);
    return root;
}

// Only the wrap length differs from the default format; 0 and 200 are the two settings tested.
juce::XmlElement::TextFormat wrappedAt (int length)
{
    juce::XmlElement::TextFormat format;
    format.lineWrapLength = length;
    return format;
}
} // namespace

// The framework's own writer is the reference; release builds do not assert on the names.
TEST (StateXml, WritesTheFrameworksTextInEveryFormat)
{
    const auto state = makeState();
    const auto reference = state.createXml();
    for (const auto& format :
         {juce::XmlElement::TextFormat(), juce::XmlElement::TextFormat().singleLine(),
          juce::XmlElement::TextFormat().withoutHeader(), wrappedAt (0), wrappedAt (200)})
        EXPECT_EQ (StateXml::toString (state, format), reference->toString (format));
}

TEST (StateXml, ReadsBackWhatEitherWriterWrote)
{
    const auto state = makeState();
    EXPECT_TRUE (StateXml::parse (StateXml::toString (state)).isEquivalentTo (state));
    // Both readers must agree on the framework's single-line text.
    EXPECT_TRUE (StateXml::parse (state.createXml()->toString (juce::XmlElement::TextFormat().singleLine()))
                     .isEquivalentTo (juce::ValueTree::fromXml (*state.createXml())));

    const juce::String decorated =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE x [ <!ELEMENT a ANY> ]>\n<!-- note -->\n"
        "<a  k = 'v&#x41;&#66;&amp;&apos;' >text<![CDATA[<b/>]]><?pi x?><b/><!-- c --></a>";
    const auto parsed = StateXml::parse (decorated);
    EXPECT_TRUE (parsed.isEquivalentTo (juce::ValueTree::fromXml (decorated)));
    // &#x41; (hex) and &#66; (decimal) give A and B, then &amp; and &apos; give & and '.
    EXPECT_EQ (parsed.getProperty ("k").toString(), "vAB&'");
    // Only the element b is a child; text, CDATA, the processing instruction and comments add
    // none.
    EXPECT_EQ (parsed.getNumChildren(), 1);
}

TEST (StateXml, BinaryBlocksMatchTheProcessorLayout)
{
    const auto state = makeState();
    juce::MemoryBlock ours, theirs;
    StateXml::copyToBinary (state, ours);
    juce::AudioProcessor::copyXmlToBinary (*state.createXml(), theirs);
    EXPECT_EQ (ours, theirs);
    EXPECT_TRUE (StateXml::fromBinary (theirs.getData(), (int)theirs.getSize()).isEquivalentTo (state));
}

TEST (StateXml, HostileInputGivesAnInvalidTree)
{
    // 5000 nested, never-closed elements: the text is unterminated and very deep.
    juce::String deep;
    for (int i = 0; i < 5000; ++i)
        deep << "<a>";
    const juce::String cases[] = {"",          "no xml",    "<",
                                  "<a",        "<a b=\"1>", "<a b=1/>",
                                  "<a><b></a", "<=x/>",     "<a b=\"&#99999999999999;\"/>",
                                  deep,        "<!-- open"};
    for (const auto& text : cases)
        EXPECT_FALSE (StateXml::parse (text).isValid()) << text.substring (0, 20);

    const char shortBlock[] = {0x56, 0x43, 0x32, 0x21, 0, 0, 0, 0};
    EXPECT_FALSE (StateXml::fromBinary (shortBlock, sizeof (shortBlock)).isValid());
    // A null pointer with a non-zero size must give an invalid tree, not a read.
    EXPECT_FALSE (StateXml::fromBinary (nullptr, 100).isValid());
}
