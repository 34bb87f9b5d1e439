#include "standalone/SettingsFile.h"

#include "plugin_core/presets/FileReplacement.h"

namespace
{
/** The options the framework's part works with: it never writes by itself. */
juce::PropertiesFile::Options neverSaving (juce::PropertiesFile::Options options)
{
    options.millisecondsBeforeSaving = -1;
    return options;
}

// The framework's names in its XML settings format.
const char* const kFileTag = "PROPERTIES";
const char* const kValueTag = "VALUE";
const char* const kNameAttribute = "name";
const char* const kValueAttribute = "val";
} // namespace

SettingsFile::SettingsFile (const juce::File& file, const Options& options)
    : juce::PropertiesFile (file, neverSaving (options)), delayMs (options.millisecondsBeforeSaving)
{
    jassert (options.storageFormat == storeAsXML);
}

SettingsFile::~SettingsFile()
{
    saveTimer.stopTimer();
    (void)saveIfNeeded();
    // Whatever happened, the framework's part does not write the file again its own way.
    setNeedsToBeSaved (false);
}

bool SettingsFile::save()
{
    const juce::ScopedLock sl (getLock());
    saveTimer.stopTimer();

    // The document the framework writes: one element per value, a value that is XML itself
    // (the device setup) kept as an element.
    juce::XmlElement document (kFileTag);
    const auto& values = getAllProperties();
    for (int i = 0; i < values.size(); ++i)
    {
        auto* entry = document.createNewChildElement (kValueTag);
        entry->setAttribute (kNameAttribute, values.getAllKeys()[i]);
        if (auto child = juce::parseXML (values.getAllValues()[i]))
            entry->addChildElement (child.release());
        else
            entry->setAttribute (kValueAttribute, values.getAllValues()[i]);
    }

    if (!FileReplacement::replaceWithXml (getFile(), document, FileReplacement::ReadOnlyFiles::replace))
        return false;

    setNeedsToBeSaved (false);
    return true;
}

bool SettingsFile::saveIfNeeded()
{
    const juce::ScopedLock sl (getLock());
    return !needsToBeSaved() || save();
}

void SettingsFile::propertyChanged()
{
    juce::PropertiesFile::propertyChanged();
    if (delayMs > 0)
        saveTimer.startTimer (delayMs);
    else if (delayMs == 0)
        (void)saveIfNeeded();
}

void SettingsFile::SaveTimer::timerCallback()
{
    stopTimer();
    (void)file.saveIfNeeded();
}
