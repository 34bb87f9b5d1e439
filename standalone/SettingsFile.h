#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

/** The standalone program's settings file: the framework's properties file, in its XML format,
    written as the program writes every file of the user's it replaces (FileReplacement): beside
    itself and renamed over the old one, whose mode and group it keeps, so a settings file the user
    made private (0600: it holds the whole sound of the session) stays private.

    Written `millisecondsBeforeSaving` after the last change (as the framework's file), when save()
    or saveIfNeeded() are called and when it goes. Always use it through this class: the
    framework's own save() and saveIfNeeded() are hidden here, not replaced. Message thread.
*/
class SettingsFile final : public juce::PropertiesFile
{
public:
    /** `file` is the file to replace (a link's target, FileLinks); the options' format must be
        XML. */
    SettingsFile (const juce::File& file, const Options& options);
    ~SettingsFile() override;

    /** Writes every value now; false when the file could not be replaced. */
    bool save();
    /** save() when a value changed since the last save; true when there was nothing to write. */
    bool saveIfNeeded();

protected:
    void propertyChanged() override;

private:
    /** Writes the file once the values have rested (the framework's part has a timer of its own,
        never started here). */
    struct SaveTimer final : juce::Timer
    {
        explicit SaveTimer (SettingsFile& fileToSave) : file (fileToSave) {}
        void timerCallback() override;
        SettingsFile& file;
    };

    int delayMs;
    SaveTimer saveTimer{*this};

    JUCE_DECLARE_NON_COPYABLE (SettingsFile)
};
