#pragma once

/*  The editor's tooltip window and the look of its box.

    KQTooltipWindow is the framework tooltip window (hover tips after 10 ms) plus two things for
    the image controls: the value read-out of a control appears at once when the control is
    pressed, dragged or scrolled, placed where the mouse entered the control and kept there
    until the mouse leaves it; and while the mouse is over a control, its help sentence stands in
    the status bar. The formats and sentences come from the editor's TooltipHelper; the status
    bar is the helper's owner component (a HelperTextDisplay).

    The window listens to the mouse events of the whole desktop, but it acts only on components
    inside its own parent (the editor's main component): with several plug-in editors open, none
    shows another's values or writes another's status bar.

    The framework's window listens to the whole desktop (which makes the framework poll the
    mouse ten times a second) and looks at the mouse eight times a second for as long as it
    lives. This one listens to its own editor's components only, and looks at the mouse only
    while the mouse moves over them and a moment after, so an editor left alone, the mouse resting
    on it or not, does not wake the message thread.

    Message thread only.
*/

#include "ui_kit/tooltipwindow/KQTooltipWindowLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

class TooltipHelper;

namespace KQPluginCore
{
class KQTooltipWindow : public juce::TooltipWindow, private juce::AsyncUpdater
{
public:
    /** Hover delay of the framework's tips. */
    static constexpr int kHoverDelayMs = 10;

    /** Adds itself, hidden, to `parent` (the editor's main component). `helper` must outlive
        the window. Message thread. */
    KQTooltipWindow (juce::Component* parent, TooltipHelper& helper);
    ~KQTooltipWindow() override;

    /** Where a tip shown on press goes, in screen coordinates; (0, 0) while none is taken. */
    juce::Point<float> getTipPosition() const noexcept { return tipPosition; }

    /** The text this window last showed on a press, drag or wheel move; cleared when the mouse
        leaves one of its editor's components. */
    const juce::String& getShownTip() const noexcept { return shownTip; }

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

protected:
    /** What the desktop's main mouse source reports. */
    struct Pointer
    {
        juce::Component* componentUnderMouse = nullptr;
        juce::Point<float> screenPosition;
        bool isTouch = false;
    };

    /** The main mouse source now, its position divided by the desktop's global scale. */
    virtual Pointer getPointer() const;

private:
    /** The control under the mouse, when it is one of this editor's and the mouse is not a
        touch: (component, its parent), else nulls. */
    std::pair<juce::Component*, juce::Component*> findControlUnderMouse (const Pointer& pointer) const;
    bool isInsideOwnEditor (const juce::Component* component) const;
    /** The framework window's own timer (a private base), started while the mouse moves over
        the editor and stopped once it has rested or left. */
    juce::Timer& hoverPoll();
    /** The mouse did something over one of the editor's components: look at it until it rests. */
    void followMouse();
    /** After the mouse left one of the editor's components: stops looking once it is outside. */
    void handleAsyncUpdate() override;
    void updateTip (bool showNow);
    void showDescription();
    void setHelperText (const juce::String& text);

    juce::Point<float> tipPosition;
    TooltipHelper& helper;
    KQTooltipWindowLookAndFeel lookAndFeel;
    juce::String shownTip;
    juce::Component::SafePointer<juce::Component> listenedTo;

    /** Stops looking at the mouse once it has rested for a while. */
    struct RestTimer : juce::Timer
    {
        std::function<void()> onRest;
        void timerCallback() override { onRest(); }
    } restTimer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KQTooltipWindow)
};
} // namespace KQPluginCore
