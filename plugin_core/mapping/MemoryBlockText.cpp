#include "plugin_core/mapping/MemoryBlockText.h"

namespace
{
// The encoder's 64 characters, in the order of the values they stand for.
const char* const kAlphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
constexpr int kBitsPerCharacter = 6;
// A String holds fewer than 2^31 characters, so a count needs at most 10 digits.
constexpr int kMaxCountDigits = 10;
} // namespace

std::optional<juce::MemoryBlock> MemoryBlockText::decode (const juce::String& text)
{
    const int dot = text.indexOfChar ('.');
    if (dot <= 0 || dot > kMaxCountDigits)
        return std::nullopt;

    const auto countText = text.substring (0, dot);
    const auto characters = text.substring (dot + 1);
    if (!countText.containsOnly ("0123456789") || !characters.containsOnly (kAlphabet))
        return std::nullopt;

    // The encoder writes ceil(8 * count / 6) characters, no more and no fewer.
    const auto count = countText.getLargeIntValue();
    if ((count * 8 + kBitsPerCharacter - 1) / kBitsPerCharacter != (juce::int64)characters.length())
        return std::nullopt;

    juce::MemoryBlock block;
    if (!block.fromBase64Encoding (text))
        return std::nullopt;
    return block;
}
