#include "standalone/KQStandaloneFilterWindow.h"

#include "editor/frame/PluginEditorBase.h"
#include "plugin_core/ScopedFlag.h"
#include "plugin_core/processor/AudioProcessorBase.h"
#include "standalone/SettingsComponent.h"
#include "standalone/SettingsKeys.h"
#include "standalone/XDisplayConnection.h"

namespace
{
// "windowX" and "windowY" hold this when no position was stored.
constexpr int kNoStoredPosition = -100;

/** Where `window` goes to lie inside `area`, moved no further than it must; a window larger than
    the area keeps to the area's left or top edge. */
juce::Point<int> clampedInto (juce::Rectangle<int> area, juce::Rectangle<int> window)
{
    const int x = juce::jmin (juce::jmax (window.getX(), area.getX()),
                              juce::jmax (area.getX(), area.getRight() - window.getWidth()));
    const int y = juce::jmin (juce::jmax (window.getY(), area.getY()),
                              juce::jmax (area.getY(), area.getBottom() - window.getHeight()));
    return {x, y};
}

/** A window of `size` in the middle of `area`. */
juce::Rectangle<int> centredIn (juce::Rectangle<int> area, juce::Rectangle<int> size)
{
    return size.withPosition (area.getX() + area.getWidth() / 2 - size.getWidth() / 2,
                              area.getY() + area.getHeight() / 2 - size.getHeight() / 2);
}
} // namespace

KQStandaloneFilterWindow::KQStandaloneFilterWindow (const juce::String& title, juce::Colour backgroundColour,
                                                    juce::PropertySet* settings,
                                                    const juce::String& preferredDefaultDeviceName,
                                                    const juce::Array<PluginInOuts>& channelConfiguration)
    : juce::DocumentWindow (title, backgroundColour, minimiseButton | maximiseButton | closeButton, false)
{
    setLookAndFeel (&windowLookAndFeel);
    setConstrainer (&decoratorConstrainer);
    setTitleBarHeight (kTitleBarHeight);

    pluginHolder = std::make_unique<KQStandalonePluginHolder> (settings, preferredDefaultDeviceName,
                                                               channelConfiguration);

    // The buttons read their pictures from the resources folder, which is known once the
    // processor has named the program's folders: made before it, they would stay empty.
    setTitleBarButtonsRequired (minimiseButton | maximiseButton | closeButton, false);

    auto* content = new MainContentComponent (*this);
    decoratorConstrainer.setMainContentComponent (content);
    setContentOwned (content, true);

    // The resizable frame is thicker than the plain one: the window takes its final size before
    // it is placed, or it would end up off centre, or over the display's edge.
    if (auto* editor = pluginHolder->getProcessor()->getActiveEditor())
        setResizable (editor->isResizable(), false);

    setBoundsConstrained (getInitialBounds());
    if (const auto [startsMaximised, normalBounds] = getInitialMaximisedState(); startsMaximised)
    {
        if (!normalBounds.isEmpty())
            setBoundsConstrained (normalBounds);
        setMaximised (true);
    }
    // The X window is made only now, where and as large as it opens. Made at the start, it took
    // each of the sizes and places above in turn; under a window manager those requests are
    // granted later, and the framework, reading the window back at the notice of one of them,
    // took an earlier size or place for the window's (the editor even shrank to its smallest
    // once), and sent it back with the next change.
    addToDesktop();
}

KQStandaloneFilterWindow::~KQStandaloneFilterWindow()
{
    setLookAndFeel (nullptr);

    if (auto* settings = pluginHolder->getSettings())
    {
        // Where the window returns to from maximised, not the display's corner.
        const auto position = isSelfMaximised ? restoreBounds.getPosition() : placeKeeper.getPosition();
        settings->setValue (SettingsKeys::windowX, position.x);
        settings->setValue (SettingsKeys::windowY, position.y);
        settings->setValue (SettingsKeys::windowMaximised, isSelfMaximised);
    }

    pluginHolder->stopPlaying();
    decoratorConstrainer.setMainContentComponent (nullptr);
    setConstrainer (nullptr);
    clearContentComponent();
    pluginHolder = nullptr;
}

void KQStandaloneFilterWindow::moved()
{
    juce::DocumentWindow::moved();
    // Once the X server is gone the framework reads the window back at 0,0: keep what was true.
    if (XDisplayConnection::isLost())
        return;

    // Between showing the window and the window manager mapping it, the framework's word on
    // where the window is cannot be trusted (MappedWindow): the corner it may read would be
    // stored at quit and sent back to the server with the next change of size. Until then the
    // place the program gave stands.
    placeKeeper.windowMoved();
}

void KQStandaloneFilterWindow::broughtToFront()
{
    juce::DocumentWindow::broughtToFront();
    if (!XDisplayConnection::isLost())
        placeKeeper.checkMapped();
}

juce::Rectangle<int> KQStandaloneFilterWindow::getInitialBounds() const
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto bounds = getBounds();

    if (auto* settings = pluginHolder->getSettings())
    {
        const int x = settings->getIntValue (SettingsKeys::windowX, kNoStoredPosition);
        const int y = settings->getIntValue (SettingsKeys::windowY, kNoStoredPosition);

        if (x != kNoStoredPosition && y != kNoStoredPosition)
            if (auto* display = displays.getDisplayForRect (bounds.withPosition (x, y)))
                return bounds.withPosition (clampedInto (display->userArea, bounds.withPosition (x, y)));
    }

    if (auto* display = displays.getPrimaryDisplay())
        return centredIn (display->userArea, bounds);
    return bounds;
}

std::pair<bool, juce::Rectangle<int>> KQStandaloneFilterWindow::getInitialMaximisedState() const
{
    auto* settings = pluginHolder->getSettings();
    if (settings == nullptr)
        return {false, {}};
    if (settings->containsKey (SettingsKeys::windowMaximised))
        return {settings->getBoolValue (SettingsKeys::windowMaximised, false), {}};

    // Settings kept before "windowMaximised" was: a window quit while maximised stored the
    // display's corner and size as its normal ones, and opens filling the user area. It is
    // maximised, then, with the size of a first start to return to.
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getBounds());
    auto* content = dynamic_cast<MainContentComponent*> (getContentComponent());
    if (display == nullptr || content == nullptr || getBounds() != display->userArea)
        return {false, {}};

    const auto firstEditorSize = KQPluginCore::PluginEditorBase::chooseSize (
                                     KQPluginCore::PluginEditorBase::readDisplays(), 0.0f, 0.0f)
                                     .size;
    return {true, centredIn (display->userArea, content->getWindowBorder().addedTo (firstEditorSize))};
}

void KQStandaloneFilterWindow::closeButtonPressed()
{
    savePluginState();
    if (onCloseRequested)
        onCloseRequested();
    else
        juce::JUCEApplicationBase::quit();
}

void KQStandaloneFilterWindow::savePluginState()
{
    // The editor keeps reporting its size to the processor, the maximised one too.
    auto* processor = dynamic_cast<KQPluginCore::AudioProcessorBase*> (pluginHolder->getProcessor());
    auto* content = dynamic_cast<MainContentComponent*> (getContentComponent());
    if (isSelfMaximised && processor != nullptr && content != nullptr)
    {
        const auto normalEditor = content->getWindowBorder().subtractedFrom (restoreBounds);
        processor->setEditorSize ((float)normalEditor.getWidth(), (float)normalEditor.getHeight());
    }
    pluginHolder->savePluginState();
}

void KQStandaloneFilterWindow::maximiseButtonPressed()
{
    setMaximised (!isSelfMaximised);
}

void KQStandaloneFilterWindow::setMaximised (bool shouldBeMaximised)
{
    if (shouldBeMaximised == isSelfMaximised)
        return;

    if (!shouldBeMaximised)
    {
        isSelfMaximised = false;
        // In one request. Size first and place second left the window manager an in-between
        // window (the normal size in the display's corner), which the framework read back at
        // its notice after the second request had gone: the corner was the window's position
        // until the window manager's word on the second one came, and a quit meanwhile stored
        // it. Shrunk in one step, the window is told of its new bounds once they all hold.
        setBounds (restoreBounds);
        return;
    }

    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getBounds());
    if (display == nullptr)
        return;

    restoreBounds = getBounds();
    isSelfMaximised = true;
    // Size first, place second. Grown in one request, the window is resized inside its frame
    // before a window manager moves the frame, and the framework, reading the position at that
    // notice, can take the old place for good: nothing more is said of a change that resized
    // the window. The second request, to where the window manager has by then put the window,
    // is answered with its position. An in-between place read meanwhile is not stored: a
    // maximised window keeps its normal bounds apart.
    setSize (display->userArea.getWidth(), display->userArea.getHeight());
    setTopLeftPosition (display->userArea.getPosition());
}

std::unique_ptr<juce::Component> KQStandaloneFilterWindow::createSettingsPage()
{
    return pluginHolder->createSettingsComponent();
}

//==============================================================================
using Content = KQStandaloneFilterWindow::MainContentComponent;

Content::MainContentComponent (KQStandaloneFilterWindow& window) : owner (window)
{
    auto& processor = *owner.getPluginHolder()->getProcessor();
    editor.reset (processor.hasEditor() ? processor.createEditorIfNeeded()
                                        : new juce::GenericAudioProcessorEditor (processor));

    if (editor == nullptr)
        return;

    // The editor shows the program's audio and MIDI settings page, which this window makes.
    if (auto* editorBase = dynamic_cast<KQPluginCore::PluginEditorBase*> (editor.get()))
        editorBase->setSettingsSource (&owner);

    editor->addComponentListener (this);
    {
        const ScopedFlag following (preventResizingEditor, true);
        setSize (getSizeToContainEditor().getWidth(), getSizeToContainEditor().getHeight());
    }
    addAndMakeVisible (*editor);
    setSize (getSizeToContainEditor().getWidth(), getSizeToContainEditor().getHeight());
}

Content::~MainContentComponent()
{
    if (editor == nullptr)
        return;

    editor->removeComponentListener (this);
    owner.getPluginHolder()->getProcessor()->editorBeingDeleted (editor.get());
    editor = nullptr;
}

void Content::resized()
{
    if (editor == nullptr)
        return;

    const auto position = juce::Point<float>().transformedBy (editor->getTransform().inverted()).roundToInt();

    if (preventResizingEditor)
        editor->setTopLeftPosition (position);
    else
        editor->setBoundsConstrained (editor->getLocalArea (this, getLocalBounds().toFloat())
                                          .withPosition (position.toFloat())
                                          .toNearestInt());
}

juce::Rectangle<int> Content::getSizeToContainEditor() const
{
    if (editor == nullptr)
        return {};
    return getLocalArea (editor.get(), editor->getLocalBounds());
}

juce::BorderSize<int> Content::getWindowBorder() const
{
    auto border = owner.getContentComponentBorder();
    if (auto* peer = owner.getPeer())
        if (const auto frame = peer->getFrameSizeIfPresent())
            border = border.addedTo (*frame);
    return border;
}

void Content::componentMovedOrResized (juce::Component&, bool, bool)
{
    const ScopedFlag following (preventResizingEditor, true);
    const auto size = getSizeToContainEditor();
    setSize (size.getWidth(), size.getHeight());
}

//==============================================================================
void KQStandaloneFilterWindow::DecoratorConstrainer::checkBounds (juce::Rectangle<int>& bounds,
                                                                  const juce::Rectangle<int>& previousBounds,
                                                                  const juce::Rectangle<int>& limits,
                                                                  bool isStretchingTop, bool isStretchingLeft,
                                                                  bool isStretchingBottom,
                                                                  bool isStretchingRight)
{
    auto* editor = contentComponent != nullptr ? contentComponent->getEditor() : nullptr;
    auto* editorConstrainer = editor != nullptr ? editor->getConstrainer() : nullptr;

    if (editorConstrainer == nullptr)
    {
        juce::ComponentBoundsConstrainer::checkBounds (bounds, previousBounds, limits, isStretchingTop,
                                                       isStretchingLeft, isStretchingBottom,
                                                       isStretchingRight);
        return;
    }

    // The editor's limits are for the editor alone: take the title bar and frame off, let the
    // editor's constrainer decide, put them back.
    const auto border = contentComponent->getWindowBorder();
    const auto requested = bounds;

    border.subtractFrom (bounds);
    editorConstrainer->checkBounds (bounds, border.subtractedFrom (previousBounds), limits, isStretchingTop,
                                    isStretchingLeft, isStretchingBottom, isStretchingRight);
    border.addTo (bounds);
    bounds.setPosition (requested.getPosition());

    // The edge that is not dragged stays where it was, however the limits changed the size.
    if (isStretchingTop && !isStretchingBottom)
        bounds = bounds.withBottomY (previousBounds.getBottom());
    if (!isStretchingTop && isStretchingBottom)
        bounds = bounds.withY (previousBounds.getY());
    if (isStretchingLeft && !isStretchingRight)
        bounds = bounds.withRightX (previousBounds.getRight());
    if (!isStretchingLeft && isStretchingRight)
        bounds = bounds.withX (previousBounds.getX());
}
