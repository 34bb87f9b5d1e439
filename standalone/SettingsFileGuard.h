#pragma once

#include <juce_core/juce_core.h>

/** Gets the settings file ready for the framework's PropertiesFile, which reads every entry of
    a file and keeps them in a list it searches once per entry: a file with thousands of entries
    would hold up the start for seconds to minutes. Run once, before the file is opened, by the
    only instance of the program (after it took its lock), on the message thread.

    - A missing or empty file is left alone.
    - Anything at the path that is not a regular file (a named pipe, a folder, a device), which
      the framework would block on or fail to read and write, is set aside (renamed beside
      itself as ".not-a-file", nothing deleted). A symbolic link to a regular file is read as
      that file.
    - A file larger than the limit, one that cannot be read, or one that is not the XML the
      program writes, is set aside too and not read.
    - A file with entries other than the keys in use, or with a key twice, is rewritten with only
      the keys in use (the last entry of a key wins, as when the framework reads it), each entry
      copied as it was; through a link, the file it points to is rewritten and the link stays,
      and so do the file's mode and group (FileReplacement). The format stays the framework's
      own.
    - A file that needs one of these steps but cannot be changed is not opened at all: the
      program then runs without settings this time.

    The file is opened once, without waiting, and checked on the open descriptor. The framework
    opens the path again afterwards; in between only the user's own processes can put something
    else there.
*/
namespace SettingsFileGuard
{
struct Outcome
{
    /** False when the file must not be opened. */
    bool mayBeOpened = true;
    /** What the user should be told (one sentence or two, without the program's name); empty
        when there is nothing to say. */
    juce::String message;
    /** The same in its two parts: what is wrong with the file ("cannot be read (...)"), and
        what the program does about it (a sentence). */
    juce::String problem, consequence;
};

/** The outcome that says `problem` about `file` and then `consequence`. */
Outcome told (const juce::File& file, bool mayBeOpened, const juce::String& problem,
              const juce::String& consequence);

[[nodiscard]] Outcome prepare (const juce::File& file, const juce::StringArray& keysInUse,
                               juce::int64 maximumBytes);
} // namespace SettingsFileGuard
