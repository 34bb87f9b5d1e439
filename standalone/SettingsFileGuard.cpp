#include "standalone/SettingsFileGuard.h"

#include <map>

namespace SettingsFileGuard
{
namespace
{
// The framework's own names in its XML settings format.
const char* const kFileTag = "PROPERTIES";
const char* const kValueTag = "VALUE";
const char* const kNameAttribute = "name";

Outcome setAside (const juce::File& file, const juce::String& suffix, const juce::String& what)
{
    const auto aside =
        file.getParentDirectory().getNonexistentChildFile (file.getFileName() + "." + suffix, {}, true);

    if (file.moveFileTo (aside))
        return {true, "the settings file " + file.getFullPathName() + " " + what + ". It was set aside as " +
                          aside.getFileName() + " and the program starts with its default settings."};

    return {false, "the settings file " + file.getFullPathName() + " " + what +
                       " and could not be set aside. The program runs without its settings this time."};
}
} // namespace

Outcome prepare (const juce::File& file, const juce::StringArray& keysInUse, juce::int64 maximumBytes)
{
    if (!file.existsAsFile())
        return {};

    const auto size = file.getSize();
    if (size == 0)
        return {};

    if (size > maximumBytes)
        return setAside (file, "too-large",
                         "is " + juce::File::descriptionOfSizeInBytes (size) +
                             ", larger than any settings file of this program (at most " +
                             juce::File::descriptionOfSizeInBytes (maximumBytes) + ")");

    const auto document = juce::parseXMLIfTagMatches (file, kFileTag);
    if (document == nullptr)
        return setAside (file, "unreadable", "is not a settings file this program can read");

    std::map<juce::String, const juce::XmlElement*> lastOfKey;
    bool isAlreadyTrim = true;
    for (const auto* entry : document->getChildIterator())
    {
        const auto name = entry->getStringAttribute (kNameAttribute);
        if (!entry->hasTagName (kValueTag) || !keysInUse.contains (name))
        {
            isAlreadyTrim = false;
            continue;
        }
        const bool isFirstOfKey = lastOfKey.insert_or_assign (name, entry).second;
        isAlreadyTrim = isAlreadyTrim && isFirstOfKey;
    }

    if (isAlreadyTrim)
        return {};

    // The kept entries in the order the file has them; at most one per key in use.
    juce::XmlElement trimmed (kFileTag);
    for (const auto* entry : document->getChildIterator())
        if (const auto kept = lastOfKey.find (entry->getStringAttribute (kNameAttribute));
            kept != lastOfKey.end() && kept->second == entry)
            trimmed.addChildElement (new juce::XmlElement (*entry));

    // The framework writes its settings the same way (a temporary file moved into place).
    if (trimmed.writeTo (file, {}))
        return {};

    return {false, "the settings file " + file.getFullPathName() +
                       " holds entries this program does not use and could not be rewritten without them."
                       " The program runs without its settings this time."};
}
} // namespace SettingsFileGuard
