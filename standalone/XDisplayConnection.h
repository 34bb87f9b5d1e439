#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>

/** The program's connection to the X server, which the framework opens once and keeps.

    Left to the framework, a start without a usable display runs on invisibly (holding the
    single-instance lock), and a broken connection ends the process from inside Xlib (its exit
    after an I/O error) before anything is stored. The program checks the first before it takes
    or stores anything, and turns the second into its orderly quit. Message thread.
*/
namespace XDisplayConnection
{
/** Why there is no display to show the window on, as a sentence naming it (DISPLAY unset, or
    naming no X server that accepts the program); nothing when the framework is connected.
    Opens the framework's connection if it was not open yet. */
std::optional<juce::String> findMissingDisplay();

/** Whether a LossHandler saw the connection break: from then on the framework reads nothing
    true from the server (positions and sizes come back as zeros). */
bool isLost() noexcept;

/** While it lives, a broken connection to the X server no longer ends the process where Xlib
    noticed it: Xlib gives the connection up (later calls on it return at once) and `onLost` is
    called with the display's name later on the message thread, once, so that the program can
    quit in order and store what it keeps. One at a time; make it once the framework is
    connected (findMissingDisplay found nothing), otherwise it does nothing. */
class LossHandler
{
public:
    explicit LossHandler (std::function<void (const juce::String& displayName)> onLost);
    ~LossHandler();

    LossHandler (const LossHandler&) = delete;
    LossHandler& operator= (const LossHandler&) = delete;
};
} // namespace XDisplayConnection
