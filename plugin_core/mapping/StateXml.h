#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

/*  XML text for state trees, without the framework's XmlElement.

    The range trees name their properties by position ("0" .. "170") and the engine data has
    an attribute "1group_Selection": names that start with a digit. The host state and the
    preset files keep them, but the framework's XML layer asserts on every such name in debug
    builds (each attribute created while building or parsing an XmlElement), hundreds of
    times per save or load. These functions write and read the same text directly between a
    ValueTree and its XML form, so debug builds stay quiet and the formats stay as they are.

    The writer gives exactly the text of ValueTree::createXml() followed by
    XmlElement::writeTo / toString with the same format (header, 60-column attribute wrapping,
    line ends, escaping, "base64:" binary properties). The reader accepts what the framework's
    parser accepts for element-only documents: header, comments, processing instructions and a
    DOCTYPE are skipped, text and CDATA content are ignored (ValueTrees have no text), and a
    nesting limit keeps a hostile file from exhausting the stack.

    Any thread; everything allocates, so never on the audio thread.
*/
namespace StateXml
{
/** Writes `tree` as an XML document. An invalid tree writes nothing. */
void writeTo (juce::OutputStream& output, const juce::ValueTree& tree,
              const juce::XmlElement::TextFormat& format = {});

/** The same, as a string. */
juce::String toString (const juce::ValueTree& tree, const juce::XmlElement::TextFormat& format = {});

/** Parses a document into a tree: element tags become types, attributes become string
    properties in document order ("base64:" attributes become binary data). Returns an invalid
    tree when the text holds no well-formed root element. */
juce::ValueTree parse (const juce::String& text);

/** Host-state blocks in the framework's XML-in-binary layout (the layout of
    AudioProcessor::copyXmlToBinary and getXmlFromBinary): magic number, length, one-line XML
    text, terminating zero. */
void copyToBinary (const juce::ValueTree& tree, juce::MemoryBlock& destination);

/** Reads such a block; an invalid tree for a block of another format or too short. */
juce::ValueTree fromBinary (const void* data, int sizeInBytes);
} // namespace StateXml
