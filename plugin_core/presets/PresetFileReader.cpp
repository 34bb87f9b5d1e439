#include "plugin_core/presets/PresetFileReader.h"

#include "plugin_core/presets/PresetFolderScanner.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace PresetFileReader
{
namespace
{
/** Position just after the terminator searched from `from`, or the text's end. */
size_t skipPast (const std::string& text, size_t from, const char* terminator)
{
    const auto end = text.find (terminator, from);
    return end == std::string::npos ? text.size() : end + std::strlen (terminator);
}

/** True when the elements nest deeper than the limit. Works on the UTF-8 bytes (every character
    that matters here is ASCII) in one pass. Quoted attribute values are skipped, so "/>" inside a
    value cannot hide a level. */
bool nestsTooDeeply (const std::string& text, int limit)
{
    int depth = 0;
    const auto length = text.size();
    size_t i = 0;

    while (i < length)
    {
        if (text[i] != '<')
        {
            ++i;
            continue;
        }

        if (text.compare (i, 4, "<!--") == 0)
        {
            i = skipPast (text, i + 4, "-->");
            continue;
        }

        if (text.compare (i, 9, "<![CDATA[") == 0)
        {
            i = skipPast (text, i + 9, "]]>");
            continue;
        }

        const auto next = i + 1 < length ? text[i + 1] : '\0';

        if (next == '?' || next == '!')
        {
            i = skipPast (text, i + 2, ">");
            continue;
        }

        if (next == '/')
        {
            depth = std::max (0, depth - 1);
            i = skipPast (text, i + 2, ">");
            continue;
        }

        // An opening tag: find its end outside quotes, and whether it closes itself.
        char quote = 0;
        char previous = 0;

        for (++i; i < length; ++i)
        {
            const auto c = text[i];

            if (quote != 0)
            {
                if (c == quote)
                    quote = 0;
                continue;
            }

            if (c == '"' || c == '\'')
                quote = c;
            else if (c == '>')
                break;

            if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
                previous = c;
        }

        ++i;

        if (previous != '/' && ++depth > limit)
            return true;
    }

    return false;
}

juce::String attributeOrEmpty (const juce::XmlElement& element, const char* name)
{
    return element.getStringAttribute (name, {});
}
} // namespace

std::unique_ptr<juce::XmlElement> parsePresetText (const juce::String& text)
{
    // The framework's reader expands entities of a document type definition recursively and may
    // fetch external ones: a preset never has one, so such a file is not read at all.
    if (text.contains ("<!DOCTYPE"))
        return nullptr;

    if (nestsTooDeeply (text.toStdString(), maxElementDepth))
        return nullptr;

    return juce::XmlDocument::parse (text);
}

std::unique_ptr<juce::XmlElement> parsePresetFile (const juce::File& file, Problem* problem)
{
    const auto report = [problem] (Problem found)
    {
        if (problem != nullptr)
            *problem = found;
        return nullptr;
    };

    if (!file.exists())
        return report (Problem::missing);

    if (!PresetFolderScanner::isRegularFile (file))
        return report (Problem::unreadable);

    if (file.getSize() > maxPresetFileBytes)
        return report (Problem::tooLarge);

    juce::MemoryBlock bytes;
    if (!file.loadFileAsData (bytes))
        return report (Problem::unreadable);

    // Parsed from memory, never from the file, so the reader has no source for external entities.
    auto root = parsePresetText (juce::String::createStringFromData (bytes.getData(), (int)bytes.getSize()));
    if (root == nullptr)
        return report (Problem::notAPreset);

    report (Problem::none);
    return root;
}

PresetData readPresetRecord (const juce::File& file, const juce::String& bank)
{
    PresetData record;
    record.name = file.getFileNameWithoutExtension().trim();
    record.filePath = file.getFullPathName();
    record.bank = bank;

    const auto root = parsePresetFile (file);

    if (root == nullptr)
        return record;

    // Only the root's direct children; the root's own tag does not matter.
    const auto* info = root->getChildByName ("Info");

    if (info == nullptr)
        return record;

    record.category = attributeOrEmpty (*info, "Category");
    record.styles = attributeOrEmpty (*info, "Styles");
    record.characteristics = attributeOrEmpty (*info, "Characteristics");
    record.genres = attributeOrEmpty (*info, "Genres");
    record.types = attributeOrEmpty (*info, "Types");
    record.designer = info->getStringAttribute ("Designer", "Kestrovan");
    record.description = attributeOrEmpty (*info, "Description");
    return record;
}

void writePresetInfo (juce::XmlElement& info, const PresetData& preset)
{
    info.setAttribute ("Category", "User");
    info.setAttribute ("Styles", preset.styles);
    info.setAttribute ("Characteristics", preset.characteristics);
    info.setAttribute ("Genres", preset.genres);
    info.setAttribute ("Types", preset.types);
    info.setAttribute ("Designer", preset.designer);
    info.setAttribute ("Description", preset.description);
}
} // namespace PresetFileReader
