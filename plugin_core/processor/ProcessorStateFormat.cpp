/*
 * Checks and converts state that comes from outside. readStateBlock validates the header before
 * handing the text to the preset parser. presetNameFromPath cuts a name out of a path.
 * readStoredParameter finds a parameter child and passes its text through parseStoredValue,
 * dropping non-finite results.
 */
#include "plugin_core/processor/ProcessorStateFormat.h"

#include "plugin_core/presets/PresetFileReader.h"

#include <cmath>

namespace ProcessorStateFormat
{
std::unique_ptr<juce::XmlElement> readStateBlock (const void* data, int sizeInBytes)
{
    // A block no larger than the header has no text, and refusing it first keeps both 4-byte
    // header reads inside the block.
    if (data == nullptr || sizeInBytes <= kStateHeaderBytes)
        return nullptr;

    if (juce::ByteOrder::littleEndianInt (data) != kStateMagic)
        return nullptr;

    // Reading the length as signed makes any stored length of 2^31 or more negative, so the next
    // check refuses it.
    const auto storedLength =
        (juce::int32)juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (storedLength <= 0)
        return nullptr;

    // The stored length is capped at the bytes present: a length of 1000 in a 20-byte block reads
    // only the 12 bytes after the header.
    const auto textBytes = juce::jmin (sizeInBytes - kStateHeaderBytes, (int)storedLength);
    const auto* text = static_cast<const char*> (data) + kStateHeaderBytes;
    return PresetFileReader::parsePresetText (juce::String::fromUTF8 (text, textBytes));
}

juce::String presetNameFromPath (const juce::String& fullPath)
{
    const int lastSeparator = fullPath.lastIndexOfChar ('/');
    const int lastDot = fullPath.lastIndexOfChar ('.');

    // For "a/b.c" the separator is at 1 and the dot at 3, giving "b". For "x/.y" the dot is at 2,
    // 2 < 2 fails, and the name is ".y". For "v1.0/name" the dot lies before the separator, so the
    // name is "name".
    if (lastSeparator + 1 < lastDot)
        return fullPath.substring (lastSeparator + 1, lastDot).trim();

    return fullPath.substring (lastSeparator + 1).trim();
}

std::optional<float> parseStoredValue (const juce::String& text)
{
    const auto trimmed = text.trim();
    // The framework's number reader takes what it can and gives 0 for the rest, so "abc" would
    // read as 0; only text that is wholly a decimal number counts.
    if (trimmed.isEmpty() || !trimmed.containsOnly ("0123456789+-.eE"))
        return std::nullopt;

    // Text such as "+-." or "e" passes the character check but holds no digit, so it is refused.
    if (!trimmed.containsAnyOf ("0123456789"))
        return std::nullopt;

    return (float)trimmed.getDoubleValue();
}

std::optional<float> readStoredParameter (const juce::XmlElement* parameterTree,
                                          const juce::String& parameterId)
{
    if (parameterTree == nullptr)
        return std::nullopt;

    // The parameter-tree state's own names for its parameter children.
    for (const auto* parameter : parameterTree->getChildWithTagNameIterator ("PARAM"))
    {
        if (parameter->getStringAttribute ("id") != parameterId)
            continue;
        const auto value = parseStoredValue (parameter->getStringAttribute ("value"));
        // The first child with a matching id decides: if its value fails, the search ends without
        // looking at later children with the same id.
        if (value.has_value() && std::isfinite (*value))
            return value;
        return std::nullopt;
    }
    return std::nullopt;
}
} // namespace ProcessorStateFormat
