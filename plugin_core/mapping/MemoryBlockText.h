#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/*  Reading binary data kept as text in the framework's memory-block encoding
    (juce::MemoryBlock::toBase64Encoding): the byte count in decimal, ".", then one character
    per 6 bits, least significant bits first.

    The text comes from files other programs and people can edit (the standalone program's
    settings file, "base64:" properties of host states and presets). The framework's own decoder
    believes the count as it stands: it allocates a block of that size (a negative count becomes
    an enormous one, whose failed allocation it then writes through), and it skips characters it
    does not know. This reader accepts only text the encoder could have written.

    Any thread; allocates.
*/
namespace MemoryBlockText
{
/** The bytes of `text`, or nothing unless the count is plain decimal digits, exactly as many
    characters follow the dot as that count needs, and every one is of the encoding's alphabet.
    "0." is a valid empty block. */
std::optional<juce::MemoryBlock> decode (const juce::String& text);
} // namespace MemoryBlockText
