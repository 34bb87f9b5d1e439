#include "ui_kit/tooltipwindow/KQTooltipWindow.h"

#include "plugin_core/processor/EditorServices.h"
#include "ui_kit/tooltips/TooltipHelper.h"

namespace KQPluginCore
{
KQTooltipWindow::KQTooltipWindow (juce::Component* parent, TooltipHelper& tooltipHelper)
    : juce::TooltipWindow (parent, kHoverDelayMs), helper (tooltipHelper)
{
    jassert (parent != nullptr); // without one it could not tell its own editor's components
    setLookAndFeel (&lookAndFeel);

    // The editor's own components are all it acts on: listening to them, rather than the whole
    // desktop, spares the framework's polling of the mouse.
    juce::Desktop::getInstance().removeGlobalMouseListener (this);
    listenedTo = parent;
    if (parent != nullptr)
        parent->addMouseListener (this, true);

    hoverPoll().stopTimer(); // until the mouse comes over the editor
    restTimer.onRest = [this]
    {
        restTimer.stopTimer();
        hoverPoll().stopTimer();
    };
}

KQTooltipWindow::~KQTooltipWindow()
{
    restTimer.stopTimer();
    if (listenedTo != nullptr)
        listenedTo->removeMouseListener (this);
    cancelPendingUpdate();
    setLookAndFeel (nullptr);
}

juce::Timer& KQTooltipWindow::hoverPoll()
{
    // The C-style cast may name an inaccessible base; nothing but starting and stopping the
    // framework's polling is done through it.
    return *(juce::Timer*)this;
}

void KQTooltipWindow::followMouse()
{
    // The interval the framework's window polls at, and how long the mouse must rest before the
    // window stops looking (its tips come after 10 ms, so they are long shown or hidden by then).
    constexpr int kHoverPollMs = 123;
    constexpr int kRestMs = 1500;

    if (!isInsideOwnEditor (getPointer().componentUnderMouse))
        return;
    if (!hoverPoll().isTimerRunning())
        hoverPoll().startTimer (kHoverPollMs);
    restTimer.startTimer (kRestMs);
}

void KQTooltipWindow::handleAsyncUpdate()
{
    if (isInsideOwnEditor (getPointer().componentUnderMouse))
        return;

    hideTip();
    hoverPoll().stopTimer();
    restTimer.stopTimer();
}

KQTooltipWindow::Pointer KQTooltipWindow::getPointer() const
{
    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    auto position = source.getScreenPosition();
    const auto scale = juce::Desktop::getInstance().getGlobalScaleFactor();
    if (scale != 1.0f)
        position /= scale;
    return {source.getComponentUnderMouse(), position, source.isTouch()};
}

bool KQTooltipWindow::isInsideOwnEditor (const juce::Component* component) const
{
    const auto* editor = getParentComponent();
    if (editor == nullptr || component == nullptr)
        return false;
    return component == editor || editor->isParentOf (component);
}

std::pair<juce::Component*, juce::Component*>
KQTooltipWindow::findControlUnderMouse (const Pointer& pointer) const
{
    if (pointer.isTouch || !isInsideOwnEditor (pointer.componentUnderMouse))
        return {nullptr, nullptr};

    // The image controls take the mouse through an invisible inner slider or button: the
    // parent is the control, named by the editor after its parameter.
    auto* parent = pointer.componentUnderMouse->getParentComponent();
    if (parent == nullptr)
        return {nullptr, nullptr};
    return {pointer.componentUnderMouse, parent};
}

void KQTooltipWindow::updateTip (bool showNow)
{
    const auto pointer = getPointer();
    const auto [component, control] = findControlUnderMouse (pointer);
    if (component == nullptr || !helper.hasValueReadout (control->getComponentID()))
        return;

    if (tipPosition == juce::Point<float>())
        tipPosition = pointer.screenPosition;

    const auto text = helper.updateTooltip (component);
    if (showNow && text.isNotEmpty())
    {
        shownTip = text;
        displayTip (tipPosition.roundToInt(), text);
    }
}

void KQTooltipWindow::showDescription()
{
    const auto [component, control] = findControlUnderMouse (getPointer());
    if (component == nullptr)
        return;

    const auto description = helper.getDescription (control->getComponentID());
    if (description.isNotEmpty())
        setHelperText (description);
}

void KQTooltipWindow::setHelperText (const juce::String& text)
{
    if (auto* statusBar = dynamic_cast<HelperTextDisplay*> (helper.getOwner()))
        statusBar->setHelperText (text);
}

// The framework's own reactions (hiding the tip when the mouse enters the tip itself, dismissing
// a shown tip on a press or a wheel move) are replaced, not extended.
void KQTooltipWindow::mouseEnter (const juce::MouseEvent&)
{
    followMouse();
    updateTip (false);
    showDescription();
}

void KQTooltipWindow::mouseMove (const juce::MouseEvent&)
{
    followMouse();
}

void KQTooltipWindow::mouseExit (const juce::MouseEvent& e)
{
    if (!isInsideOwnEditor (e.eventComponent))
        return;

    tipPosition = {};
    shownTip.clear();
    hideTip();
    setHelperText ({});

    // The component the mouse goes to is known once this exit has been handled.
    triggerAsyncUpdate();
}

void KQTooltipWindow::mouseDown (const juce::MouseEvent&)
{
    followMouse();
    updateTip (true);
}

void KQTooltipWindow::mouseDrag (const juce::MouseEvent&)
{
    followMouse();
    updateTip (true);
}

void KQTooltipWindow::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&)
{
    followMouse();
    updateTip (true);
}
} // namespace KQPluginCore
