#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A message box shown where the user looks: over the window that holds its owner.

    A host may make a plug-in's editor well before it maps the window the editor lives in; a box
    shown at once is mapped first and stays under that window, unseen. This one waits until the
    owner is on screen (its window viewable), then shows the box centred over the owner and
    marked transient for the owner's top-level window, so that a window manager keeps it above
    that window. While the box is open it is raised again whenever that window is mapped anew
    (a host hiding and showing its window), which also holds where no window manager stacks.

    Asynchronous: nothing waits for the user, and the owner's thread is never blocked. The box
    owns itself and deletes itself when dismissed; it does not refer back to the owner, so it may
    outlive this object and the owner. A box not yet shown when this object goes is never shown.

    Message thread; it may be made on a host's thread that holds the message thread's lock.
*/
class OnScreenAlert : private juce::Timer
{
public:
    /** Starts watching `owner`, which must outlive this object. `options`: title, message, icon
        and buttons of the box (an associated component is not used). */
    OnScreenAlert (juce::Component& owner, juce::MessageBoxOptions options);
    ~OnScreenAlert() override;

private:
    void timerCallback() override;
    void show();

    juce::Component& owner;
    const juce::MessageBoxOptions options;
    juce::Component::SafePointer<juce::AlertWindow> alert;
    bool hasShown = false;
    bool wasOwnerOnScreen = false;

    JUCE_DECLARE_NON_COPYABLE (OnScreenAlert)
};
