// The framework's X11 interface (its display connection) is only declared with the X headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "standalone/XDisplayConnection.h"

#include <atomic>

namespace XDisplayConnection
{
namespace
{
// One handler at a time: Xlib's I/O error handler is one for the whole process.
std::function<void (const juce::String&)> lossCallback; // message thread
::Display* watchedDisplay = nullptr;
XIOErrorHandler previousIOErrorHandler = nullptr;
std::atomic<bool> lossSeen{false};

/** Xlib calls this on the thread that found the connection broken (the message thread, for the
    framework talks to the server only there), then the display's exit handler. */
int handleIOError (::Display* display)
{
    if (!lossSeen.exchange (true))
    {
        const auto name = juce::String::fromUTF8 (DisplayString (display));
        juce::MessageManager::callAsync (
            [name]
            {
                if (lossCallback)
                    lossCallback (name);
            });
    }
    // Unlike the framework's handler, this does not stop the message loop: the program's quit
    // stores its state first, then ends the loop itself.
    return 0;
}

/** Instead of Xlib's exit: the connection is marked dead and the caller goes on. */
void keepRunning (::Display*, void*) {}
} // namespace

bool isLost() noexcept
{
    return lossSeen.load();
}

std::optional<juce::String> findMissingDisplay()
{
    // Xlib would refuse too; the framework instead tries ":0.0", which is rarely what a user
    // without DISPLAY meant.
    const auto name = juce::SystemStats::getEnvironmentVariable ("DISPLAY", {});
    if (name.isEmpty())
        return juce::String ("there is no X display to show the window on: DISPLAY is not set.");

    if (!juce::XWindowSystem::getInstance()->isX11Available())
        return "cannot open the X display \"" + name +
               "\" that DISPLAY names: no X server there accepts the connection.";

    return std::nullopt;
}

LossHandler::LossHandler (std::function<void (const juce::String&)> onLost)
{
    jassert (watchedDisplay == nullptr); // one at a time

    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (windowSystem == nullptr || !windowSystem->isX11Available() || windowSystem->getDisplay() == nullptr)
        return;

    lossCallback = std::move (onLost);
    lossSeen = false;
    watchedDisplay = windowSystem->getDisplay();
    previousIOErrorHandler = XSetIOErrorHandler (handleIOError);
    XSetIOErrorExitHandler (watchedDisplay, keepRunning, nullptr);
}

LossHandler::~LossHandler()
{
    if (watchedDisplay == nullptr)
        return;

    lossCallback = nullptr;
    XSetIOErrorHandler (previousIOErrorHandler);
    // After a loss the dead connection keeps the handler: the framework still closes it, and
    // nothing should end the process on the way.
    if (!lossSeen)
        XSetIOErrorExitHandler (watchedDisplay, nullptr, nullptr);
    watchedDisplay = nullptr;
    previousIOErrorHandler = nullptr;
}
} // namespace XDisplayConnection
