// The framework's X11 interface (its display connection, Xlib's entry points) is only declared
// with the X headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/panel/OnScreenAlert.h"

#include <utility>

namespace
{
// How often the owner's window is looked at: a round trip to the X server each time.
constexpr int kWatchIntervalMs = 100;

/** The framework's connection to the X server; null without one. */
::Display* frameworkDisplay()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
}

::Window windowOf (const juce::Component& component)
{
    auto* peer = component.getPeer();
    return peer != nullptr ? (::Window) (juce::pointer_sized_uint)peer->getNativeHandle() : 0;
}

/** Mapped, and every ancestor too: an editor's window inside a host's is viewable only once
    the host has mapped its own. */
bool isViewable (::Display* display, ::Window window)
{
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    XWindowAttributes attributes{};
    return juce::X11Symbols::getInstance()->xGetWindowAttributes (display, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

/** The application window that holds `window`: the nearest ancestor a window manager manages
    (it carries WM_STATE), or without a window manager the one just below the root. */
::Window topLevelOf (::Display* display, ::Window window)
{
    auto* x = juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    const auto managedState = juce::XWindowSystemUtilities::Atoms::getIfExists (display, "WM_STATE");

    for (auto current = window;;)
    {
        if (managedState != None)
        {
            const juce::XWindowSystemUtilities::GetXProperty state (display, current, managedState, 0, 1,
                                                                    false, AnyPropertyType);
            if (state.success && state.actualType != None)
                return current;
        }

        ::Window root = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        if (x->xQueryTree (display, current, &root, &parent, &children, &count) == 0)
            return current;
        if (children != nullptr)
            x->xFree (children);
        if (parent == 0 || parent == root)
            return current;
        current = parent;
    }
}

/** Tells a window manager that `box` belongs to `owner`'s window and stays above it. Read when
    the box is mapped. */
void makeTransientFor (::Display* display, const juce::Component& box, const juce::Component& owner)
{
    const auto boxWindow = windowOf (box);
    const auto ownerWindow = windowOf (owner);
    if (boxWindow == 0 || ownerWindow == 0)
        return;

    const auto topLevel = topLevelOf (display, ownerWindow);
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    juce::X11Symbols::getInstance()->xChangeProperty (display, boxWindow, XA_WM_TRANSIENT_FOR, XA_WINDOW, 32,
                                                      PropModeReplace,
                                                      reinterpret_cast<const unsigned char*> (&topLevel), 1);
}

/** Above every sibling: the framework's toFront only asks a window manager, and without one
    nothing moves. */
void raiseAboveSiblings (::Display* display, const juce::Component& box)
{
    if (const auto boxWindow = windowOf (box))
    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        juce::X11Symbols::getInstance()->xMapRaised (display, boxWindow);
        juce::X11Symbols::getInstance()->xFlush (display);
    }
}

/** Where `component` lies on the screen, asked of the X server. The framework's own figure for
    a window inside another program's (a host's) is updated only when that inner window is
    configured, not when the host maps or moves its own window around it. */
juce::Rectangle<int> screenAreaOf (::Display* display, const juce::Component& component)
{
    auto* peer = component.getPeer();
    const auto window = windowOf (component);
    if (peer == nullptr || window == 0)
        return component.getScreenBounds();

    auto* x = juce::X11Symbols::getInstance();
    int rootX = 0, rootY = 0;
    ::Window child = 0;
    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        if (x->xTranslateCoordinates (display, window, x->xDefaultRootWindow (display), 0, 0, &rootX, &rootY,
                                      &child) == 0)
            return component.getScreenBounds();
    }
    const auto windowOrigin =
        juce::Desktop::getInstance().getDisplays().physicalToLogical (juce::Point<int> (rootX, rootY));
    return peer->getComponent().getLocalArea (&component, component.getLocalBounds()) + windowOrigin;
}

bool isOnScreen (const juce::Component& component)
{
    if (!component.isShowing())
        return false;
    auto* display = frameworkDisplay();
    const auto window = windowOf (component);
    return display == nullptr || window == 0 || isViewable (display, window);
}
} // namespace

OnScreenAlert::OnScreenAlert (juce::Component& ownerToWatch, juce::MessageBoxOptions optionsToShow)
    : owner (ownerToWatch), options (std::move (optionsToShow))
{
    startTimer (kWatchIntervalMs);
}

OnScreenAlert::~OnScreenAlert()
{
    stopTimer();
}

void OnScreenAlert::timerCallback()
{
    if (hasShown && alert == nullptr)
    {
        stopTimer(); // dismissed
        return;
    }

    const bool isOwnerOnScreen = isOnScreen (owner);
    if (!hasShown && isOwnerOnScreen)
        show();
    else if (hasShown && isOwnerOnScreen && !wasOwnerOnScreen)
        if (auto* display = frameworkDisplay())
            raiseAboveSiblings (display, *alert);
    wasOwnerOnScreen = isOwnerOnScreen;
}

void OnScreenAlert::show()
{
    // The box refers to no component: it may outlive the owner.
    auto* box = juce::LookAndFeel::getDefaultLookAndFeel().createAlertWindow (
        options.getTitle(), options.getMessage(), options.getButtonText (0), options.getButtonText (1),
        options.getButtonText (2), options.getIconType(), options.getNumButtons(), nullptr);

    // Over the middle of the owner, inside the display it is on.
    auto* xDisplay = frameworkDisplay();
    const auto ownerArea = xDisplay != nullptr ? screenAreaOf (xDisplay, owner) : owner.getScreenBounds();
    auto bounds = box->getBounds().withCentre (ownerArea.getCentre());
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (ownerArea))
        bounds = bounds.constrainedWithin (display->userArea);
    box->setBounds (bounds);

    if (xDisplay != nullptr)
        makeTransientFor (xDisplay, *box, owner);

    alert = box;
    hasShown = true;
    box->enterModalState (true, nullptr, true);
}
