/*
 * Splits the favourites and tag files' bytes into entries and joins them again, and turns a single
 * entry into text or text into entry bytes. A prefixed list comes back from toBytes byte for byte;
 * a terminated one whose last entry lacks ";" gains one.
 */
#include "plugin_core/presets/UserDataEntries.h"

#include <cstring>

namespace
{
constexpr char kEntryTerminator = ';';
constexpr char kEntryPrefix = '|';
} // namespace

UserDataEntries UserDataEntries::fromBytes (Layout layout, const void* data, size_t numBytes)
{
    UserDataEntries list;
    list.layout = layout;

    if (numBytes == 0)
        return list;

    const auto* bytes = static_cast<const char*> (data);
    const auto separator = layout == Layout::terminated ? kEntryTerminator : kEntryPrefix;
    // Gives numBytes when the byte is not found, so the end of the data acts as one more
    // separator.
    const auto find = [bytes, numBytes] (size_t from, char c)
    {
        const auto* found = static_cast<const char*> (std::memchr (bytes + from, c, numBytes - from));
        return found == nullptr ? numBytes : (size_t)(found - bytes);
    };

    size_t start = 0;

    if (layout == Layout::prefixed)
    {
        // Bytes with no "|" at all are all head: "abc" gives head "abc" and no entries.
        const auto first = find (0, kEntryPrefix);
        list.head.assign (bytes, first);

        if (first == numBytes)
            return list;

        start = first + 1;
    }

    // A terminated list ends after its last ";"; a prefixed one has an entry after every "|",
    // even an empty last one.
    for (;;)
    {
        if (layout == Layout::terminated && start >= numBytes)
            break;

        // Terminated "a;b" gives "a" (bytes 0 to 1), then "b" (2 to 3, the end); prefixed "|x|"
        // gives "x" and then an empty entry at the end.
        const auto end = find (start, separator);
        list.entries.emplace_back (bytes + start, end - start);

        if (end == numBytes)
            break;

        start = end + 1;
    }

    return list;
}

std::string UserDataEntries::toBytes() const
{
    // One separator byte per entry, so the string is allocated once.
    size_t size = head.size();
    for (const auto& entry : entries)
        size += entry.size() + 1;

    std::string bytes;
    bytes.reserve (size);
    bytes += head;

    for (const auto& entry : entries)
    {
        if (layout == Layout::prefixed)
            bytes += kEntryPrefix;
        bytes += entry;
        if (layout == Layout::terminated)
            bytes += kEntryTerminator;
    }

    return bytes;
}

bool UserDataEntries::isClean (const std::string& bytes)
{
    return std::memchr (bytes.data(), 0, bytes.size()) == nullptr &&
           juce::CharPointer_UTF8::isValidString (bytes.data(), (int)bytes.size());
}

juce::String UserDataEntries::decode (const std::string& bytes)
{
    // A damaged entry reads as empty text, the same as an empty entry.
    if (!isClean (bytes))
        return {};

    return juce::String::fromUTF8 (bytes.data(), (int)bytes.size());
}

std::string UserDataEntries::encode (const juce::String& text)
{
    juce::MemoryOutputStream stream;
    (void)stream.writeText (text, false, false, "\r\n");
    return {static_cast<const char*> (stream.getData()), stream.getDataSize()};
}
