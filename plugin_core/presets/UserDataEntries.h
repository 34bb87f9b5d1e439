#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

/** The favourites file and the tag vocabulary files as lists of entries, kept as the bytes read.

    The favourites file holds entries each followed by ";" ("name|bank;"); a tag file holds
    entries each preceded by "|" ("|Glassy|Tape"), after whatever stands before the first "|"
    (kept as the head). Entries stay bytes, never decoded and encoded again, so an entry that is
    not clean text (a NUL byte, broken UTF-8: a damaged or foreign file) is written back exactly
    as it was, and so is everything after it: such an entry is only never offered as a name or a
    tag. Splitting and joining are linear in the size.

    Thread: any (plain values).
*/
struct UserDataEntries
{
    enum class Layout
    {
        terminated, // each entry followed by ";"; a last entry without one is still an entry
        prefixed    // each entry preceded by "|"
    };

    Layout layout = Layout::terminated;
    /** Prefixed layout: the bytes before the first "|" (usually none). */
    std::string head;
    std::vector<std::string> entries;

    /** Splits a file's bytes. */
    static UserDataEntries fromBytes (Layout layout, const void* data, size_t numBytes);

    /** The file's bytes: every entry of a terminated list ends with ";". */
    std::string toBytes() const;

    /** The entry as text; empty when it is not clean text (a NUL byte or broken UTF-8). */
    static juce::String decode (const std::string& bytes);
    static bool isClean (const std::string& bytes);

    /** Text as stored: UTF-8 without a byte-order mark, each line feed as CR LF. */
    static std::string encode (const juce::String& text);
};
