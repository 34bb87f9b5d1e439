#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

/*  Reading the stored forms of the processor's state: the host-state block, a preset's name
    from its path, and the engine values kept as text.

    These inputs come from hosts, other programs and other people, so each reader assumes the
    worst: a block of any size or content, a path without a dot, a value that is empty, not a
    number or not finite.

    Thread: any; everything allocates, so never the audio thread.
*/
namespace ProcessorStateFormat
{
/** The host-state block's magic "VC2!", as a little-endian 32-bit word. */
constexpr juce::uint32 kStateMagic = 0x21324356;
/** Magic and length in front of the XML text. */
constexpr int kStateHeaderBytes = 8;
/** The element holding the engine's values in host states and preset files: the concrete
    processor writes it, the base finds it when loading. */
constexpr const char* kEngineDataTag = "EngineData";

/** The XML of a block in the framework's XML-in-binary layout: the magic, a 32-bit little-endian
    text length, the UTF-8 text. Nothing for a block of 8 bytes or fewer, another magic or a
    length of 0 or less; the text is the first min(length, size - 8) bytes after the header. The
    text is parsed as safely as a preset file (no document type definition, bounded nesting). */
std::unique_ptr<juce::XmlElement> readStateBlock (const void* data, int sizeInBytes);

/** The preset name a loaded file gets: the text between the last "/" and the last dot of the
    full path (all of the text after the "/" when no dot follows it with at least one character
    in between), trimmed of white space at both ends. */
juce::String presetNameFromPath (const juce::String& fullPath);

/** A stored engine value: the number the text holds, or nothing when the text is empty or not
    wholly a number. Non-finite numbers are returned as they are (the engine replaces them). */
std::optional<float> parseStoredValue (const juce::String& text);

/** The value a stored parameter tree holds for host parameter `parameterId` (its first "PARAM"
    child with that "id"): nothing when there is no tree or no such child, or its value is not
    wholly a finite number. */
std::optional<float> readStoredParameter (const juce::XmlElement* parameterTree,
                                          const juce::String& parameterId);
} // namespace ProcessorStateFormat
