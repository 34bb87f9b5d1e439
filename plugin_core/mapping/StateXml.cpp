/*
 * Converts ValueTrees to XML text and back, and wraps that text in the binary host-state block.
 * writeTo writes the optional header lines, then writeElement recurses through the tree and passes
 * every attribute value through writeEscaped; toString and copyToBinary point it at memory
 * streams. parse runs a Parser over the string: parseDocument skips the prolog, and parseElement
 * and parseContent recurse through tags, attributes and children. Any error sets the parser's
 * shared `failed` flag, and the whole result is then dropped as an invalid tree. fromBinary checks
 * the block's head before it hands the text to parse.
 */
#include "plugin_core/mapping/StateXml.h"

#include "plugin_core/mapping/MemoryBlockText.h"

#include <cstring>

namespace StateXml
{
namespace
{
constexpr juce::uint32 kMagicXmlNumber = 0x21324356; // the framework's XML-in-binary marker
constexpr int kMaxNestingDepth = 256; // state documents nest three levels; this only stops abuse
const juce::String kBase64Prefix ("base64:");

//==============================================================================
// Writing: mirrors the framework's element writer character for character.

bool isLegalXmlChar (juce::uint32 c) noexcept
{
    static constexpr const char* punctuation = " .,;:-()_+=?!$#@[]/|*%~{}'\\";
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           (c != 0 && std::strchr (punctuation, (int)c) != nullptr);
}

void writeEscaped (juce::OutputStream& out, const juce::String& text)
{
    for (auto t = text.getCharPointer();;)
    {
        const auto c = (juce::uint32)t.getAndAdvance();
        if (c == 0)
            break;

        // Other characters fall through to the switch: tabs, line ends and all non-ASCII code
        // points become decimal references, so 'é' (233) is written as "&#233;".
        if (c < 128 && isLegalXmlChar (c))
        {
            out << (char)c;
            continue;
        }

        switch (c)
        {
            case '&':
                out << "&amp;";
                break;
            case '"':
                out << "&quot;";
                break;
            case '>':
                out << "&gt;";
                break;
            case '<':
                out << "&lt;";
                break;
            default:
                out << "&#" << (int)c << ';';
                break; // attribute values also escape line ends
        }
    }
}

// Single-line mode passes an indentation of -1, and a negative count writes nothing.
void writeSpaces (juce::OutputStream& out, int count)
{
    if (count > 0)
        out.writeRepeatedByte (' ', (size_t)count);
}

void writeElement (juce::OutputStream& out, const juce::ValueTree& tree, int indentation, int lineWrapLength,
                   const char* newLine)
{
    writeSpaces (out, indentation);

    const auto tagName = tree.getType().toString();
    out.writeByte ('<');
    out << tagName;

    // Continuation lines line up under the first attribute. With indentation 2 and tag "MidiCCs",
    // '<' is at column 2 and the first attribute's space at column 10, so wrapped lines get 10
    // spaces before their own leading space.
    const int attributeIndent = indentation + tagName.length() + 1;
    int lineLength = 0;
    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        // The check runs before each attribute, once the line is already longer than the limit, so
        // the first attribute never wraps. With a limit of 60 and 25-byte attributes, the third
        // still follows (50 is not over 60) and the fourth starts a new line; single-line mode
        // never wraps.
        if (lineLength > lineWrapLength && indentation >= 0)
        {
            out << newLine;
            writeSpaces (out, attributeIndent);
            lineLength = 0;
        }

        const auto name = tree.getPropertyName (i);
        const auto& value = tree.getProperty (name);
        // The length is measured in bytes written, so escapes, the leading space and the quotes
        // all count toward wrapping.
        const auto startPosition = out.getPosition();
        out.writeByte (' ');
        // Binary properties are written as base64 under a prefixed name; readAttribute at the
        // reading end strips the prefix and decodes them.
        if (const auto* binary = value.getBinaryData())
        {
            out << kBase64Prefix << name.toString();
            out.write ("=\"", 2);
            writeEscaped (out, binary->toBase64Encoding());
        }
        else
        {
            out << name.toString();
            out.write ("=\"", 2);
            writeEscaped (out, value.toString());
        }
        out.writeByte ('"');
        lineLength += (int)(out.getPosition() - startPosition);
    }

    // A tree without children always self-closes, since a ValueTree holds no text content.
    if (tree.getNumChildren() == 0)
    {
        out.write ("/>", 2);
        return;
    }

    out.writeByte ('>');
    for (const auto& child : tree)
    {
        if (indentation >= 0)
            out << newLine;
        writeElement (out, child, indentation >= 0 ? indentation + 2 : indentation, lineWrapLength, newLine);
    }
    if (indentation >= 0)
    {
        out << newLine;
        writeSpaces (out, indentation);
    }
    out.write ("</", 2);
    out << tagName;
    out.writeByte ('>');
}

// In single-line mode a header is followed by a space instead of a line end; blankLine adds an
// empty line after the XML declaration or custom header, but not after the DTD.
void writeHeaderLine (juce::OutputStream& out, const juce::String& text, const char* newLine, bool blankLine)
{
    out << text;
    if (newLine == nullptr)
        out.writeByte (' ');
    else
        out << newLine << (blankLine ? newLine : "");
}

//==============================================================================
// Reading.

class Parser
{
public:
    // The parser keeps only a pointer into `text`, so the string must outlive it, as it does
    // inside parse.
    explicit Parser (const juce::String& text) : input (text.getCharPointer()) {}

    juce::ValueTree parseDocument()
    {
        skipWhitespaceAndMarkup();
        if (startsWith ("<!DOCTYPE"))
        {
            skipDoctype();
            skipWhitespaceAndMarkup();
        }
        // Empty input, or text whose first content is not a tag, gives an invalid tree; anything
        // after the root element is never read.
        if (*input != '<')
            return {};
        auto root = parseElement (0);
        return failed ? juce::ValueTree() : root;
    }

private:
    static bool isNameChar (juce::juce_wchar c) noexcept
    {
        return juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == '-' || c == ':' || c == '.';
    }

    bool startsWith (const char* text) const
    {
        return input.compareUpTo (juce::CharPointer_ASCII (text), (int)strlen (text)) == 0;
    }

    // Moves past `terminator`; fails when the text ends first.
    void skipPast (const char* terminator)
    {
        // With no terminator, the pointer moves to the end so that callers' loops stop. Otherwise
        // skipWhitespaceAndMarkup would see the same "<!--" forever.
        const auto found = input.indexOf (juce::CharPointer_ASCII (terminator));
        if (found < 0)
        {
            failed = true;
            while (!input.isEmpty())
                ++input;
            return;
        }
        input += found + (int)strlen (terminator);
    }

    void skipWhitespaceAndMarkup()
    {
        for (;;)
        {
            input.incrementToEndOfWhitespace();
            if (startsWith ("<!--"))
                skipPast ("-->");
            else if (startsWith ("<?"))
                skipPast ("?>");
            else
                return;
        }
    }

    void skipDoctype()
    {
        // Nested '<' are counted so that declarations inside the DOCTYPE do not end it. In
        // "<!DOCTYPE a [<!ENTITY x 'y'>]>" depth rises to 2, the first '>' brings it to 1 and the
        // last to 0.
        int depth = 0;
        for (; !input.isEmpty(); ++input)
        {
            const auto c = *input;
            if (c == '<')
                ++depth;
            else if (c == '>' && --depth == 0)
            {
                ++input;
                return;
            }
        }
        failed = true;
    }

    juce::String readName()
    {
        auto start = input;
        while (isNameChar (*input))
            ++input;
        return juce::String (start, input);
    }

    juce::ValueTree parseElement (int depth)
    {
        // The root is depth 0, so at most kMaxNestingDepth + 1 levels parse before the document
        // fails.
        if (depth > kMaxNestingDepth)
        {
            failed = true;
            return {};
        }

        // Callers only call this with the pointer on '<'.
        ++input; // '<'
        input.incrementToEndOfWhitespace();
        const auto tagName = readName();
        if (tagName.isEmpty())
        {
            failed = true;
            return {};
        }

        juce::ValueTree element{juce::Identifier (tagName)};
        for (;;)
        {
            input.incrementToEndOfWhitespace();
            if (startsWith ("/>"))
            {
                input += 2;
                return element;
            }
            if (*input == '>')
            {
                ++input;
                parseContent (element, depth);
                return element;
            }
            // An attribute must begin with a name character; a stray character such as a quote
            // fails the document.
            if (!isNameChar (*input) || !readAttribute (element))
            {
                failed = true;
                return {};
            }
        }
    }

    bool readAttribute (juce::ValueTree& element)
    {
        const auto name = readName();
        input.incrementToEndOfWhitespace();
        if (*input != '=')
            return false;
        ++input;
        input.incrementToEndOfWhitespace();
        const auto quote = *input;
        if (quote != '"' && quote != '\'')
            return false;
        ++input;

        juce::String value;
        if (!readQuoted (quote, value))
            return false;

        // When decoding fails, the attribute is kept as a string under its full prefixed name.
        if (name.startsWith (kBase64Prefix))
        {
            if (auto data = MemoryBlockText::decode (value))
            {
                setFirst (element, name.substring (kBase64Prefix.length()), juce::var (*data));
                return true;
            }
        }
        setFirst (element, name, value);
        return true;
    }

    // A repeated attribute keeps its first value, as lookups in the framework's reader do.
    static void setFirst (juce::ValueTree& element, const juce::String& name, const juce::var& value)
    {
        // This happens only for an attribute named exactly "base64:", whose name is empty once the
        // prefix is stripped; such an attribute is dropped.
        if (name.isEmpty())
            return;
        const juce::Identifier id (name);
        if (!element.hasProperty (id))
            element.setProperty (id, value, nullptr);
    }

    // Copies the text between entities in runs. The value may hold '<' and the other quote
    // character, and hitting the end of the text before the closing quote is a failure.
    bool readQuoted (juce::juce_wchar quote, juce::String& result)
    {
        auto start = input;
        for (;;)
        {
            const auto c = *input;
            if (c == 0)
                return false;
            if (c == quote)
            {
                result.appendCharPointer (start, input);
                ++input;
                return true;
            }
            if (c == '&')
            {
                result.appendCharPointer (start, input);
                readEntity (result);
                start = input;
                continue;
            }
            ++input;
        }
    }

    void readEntity (juce::String& result)
    {
        ++input; // '&'
        // Named entities match case-insensitively, so "&AMP;" also reads as '&'.
        static constexpr std::pair<const char*, char> named[] = {
            {"amp;", '&'}, {"quot;", '"'}, {"apos;", '\''}, {"lt;", '<'}, {"gt;", '>'}};
        for (const auto& [name, character] : named)
        {
            if (input.compareIgnoreCaseUpTo (juce::CharPointer_ASCII (name), (int)strlen (name)) == 0)
            {
                input += (int)strlen (name);
                result += character;
                return;
            }
        }

        if (*input == '#')
        {
            ++input;
            const bool isHex = *input == 'x' || *input == 'X';
            if (isHex)
                ++input;
            juce::int64 code = 0;
            int digits = 0;
            for (; *input != ';' && !input.isEmpty(); ++input)
            {
                const int digit = isHex ? juce::CharacterFunctions::getHexDigitValue (*input)
                                        : (*input >= '0' && *input <= '9' ? (int)(*input - '0') : -1);
                // The 12-digit limit keeps `code` far inside int64 even in hex; "&#;" has no
                // digits and adds nothing.
                if (digit < 0 || ++digits > 12)
                {
                    failed = true;
                    return;
                }
                code = code * (isHex ? 16 : 10) + digit;
            }
            if (input.isEmpty())
            {
                failed = true;
                return;
            }
            ++input; // ';'
            // "&#10;" gives the line end the writer escaped and "&#x41;" gives 'A'; zero or values
            // beyond Unicode are consumed without output.
            if (code > 0 && code <= 0x10ffff)
                result << (juce::juce_wchar)code;
            return;
        }

        // Only the '&' is added here; readQuoted then copies the rest as plain text, so "&nbsp;"
        // stays "&nbsp;".
        result += '&'; // an entity we do not know stays as written
    }

    void parseContent (juce::ValueTree& element, int depth)
    {
        for (;;)
        {
            // A failure inside a nested element or an entity stops every enclosing level here.
            if (input.isEmpty() || failed)
            {
                failed = true; // the element was never closed
                return;
            }
            if (startsWith ("</"))
            {
                skipPast (">");
                return;
            }
            if (startsWith ("<!--"))
                skipPast ("-->");
            else if (startsWith ("<![CDATA["))
                skipPast ("]]>");
            else if (startsWith ("<?"))
                skipPast ("?>");
            else if (*input == '<')
            {
                auto child = parseElement (depth + 1);
                if (failed)
                    return;
                element.appendChild (child, nullptr);
            }
            else
            {
                while (!input.isEmpty() && *input != '<')
                    ++input; // text: a ValueTree has nowhere to keep it
            }
        }
    }

    juce::String::CharPointerType input;
    // Once set, this stays set; parseDocument turns any set state into an invalid tree.
    bool failed = false;
};
} // namespace

void writeTo (juce::OutputStream& output, const juce::ValueTree& tree,
              const juce::XmlElement::TextFormat& format)
{
    // An invalid tree writes nothing at all, not even the header.
    if (!tree.isValid())
        return;

    if (format.customHeader.isNotEmpty())
        writeHeaderLine (output, format.customHeader, format.newLineChars, true);
    else if (format.addDefaultHeader)
        writeHeaderLine (
            output,
            "<?xml version=\"1.0\" encoding=\"" +
                (format.customEncoding.isNotEmpty() ? format.customEncoding : juce::String ("UTF-8")) +
                "\"?>",
            format.newLineChars, true);

    if (format.dtd.isNotEmpty())
        writeHeaderLine (output, format.dtd, format.newLineChars, false);

    // An indentation of -1 puts writeElement in single-line mode at every level.
    writeElement (output, tree, format.newLineChars == nullptr ? -1 : 0, format.lineWrapLength,
                  format.newLineChars);

    if (format.newLineChars != nullptr)
        output << format.newLineChars;
}

juce::String toString (const juce::ValueTree& tree, const juce::XmlElement::TextFormat& format)
{
    juce::MemoryOutputStream out (2048);
    writeTo (out, tree, format);
    // The stream holds UTF-8 bytes, because OutputStream writes Strings as UTF-8.
    return out.toUTF8();
}

juce::ValueTree parse (const juce::String& text)
{
    return Parser (text).parseDocument();
}

void copyToBinary (const juce::ValueTree& tree, juce::MemoryBlock& destination)
{
    {
        // With false the stream overwrites `destination` from its start. The inner scope ends the
        // stream so the block has its final size before the length field is patched.
        juce::MemoryOutputStream out (destination, false);
        out.writeInt ((int)kMagicXmlNumber);
        // This is a placeholder for the length, which is filled in once the text is written.
        out.writeInt (0);
        writeTo (out, tree, juce::XmlElement::TextFormat().singleLine());
        out.writeByte (0);
    }

    // The length field counts the text, without the 8-byte head and the terminating zero.
    static_cast<juce::uint32*> (destination.getData())[1] =
        juce::ByteOrder::swapIfBigEndian ((juce::uint32)destination.getSize() - 9);
}

juce::ValueTree fromBinary (const void* data, int sizeInBytes)
{
    // The head is read little-endian, the byte order writeInt uses, and a block with no byte past
    // the head is rejected.
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != kMagicXmlNumber)
        return {};

    // The stored length is capped by the bytes actually present, so a block that claims 500 text
    // bytes but has only 101 after its head reads 101.
    const auto textLength = (int)juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (textLength <= 0)
        return {};

    return parse (juce::String::fromUTF8 (static_cast<const char*> (data) + 8,
                                          juce::jmin (sizeInBytes - 8, textLength)));
}
} // namespace StateXml
