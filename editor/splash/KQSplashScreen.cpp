#include "editor/splash/KQSplashScreen.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace
{
/** The splashes made and not deleted yet. Message thread. */
std::vector<KQSplashScreen*>& openSplashes()
{
    static std::vector<KQSplashScreen*> open;
    return open;
}
} // namespace

KQSplashScreen::KQSplashScreen (const juce::String& windowName, const juce::Image& pictureToShow)
    : juce::Component (windowName), picture (pictureToShow)
{
    openSplashes().push_back (this);
    setOpaque (picture.isValid() && picture.getFormat() == juce::Image::RGB);
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
    versionLabel.setMouseClickGrabsKeyboardFocus (false);
    if (place (picture.getWidth(), picture.getHeight()))
        reveal();
    else
        creationTime = juce::Time::currentTimeMillis(); // nothing shown: the time counts from now
}

KQSplashScreen::KQSplashScreen (const juce::String& windowName, juce::Rectangle<int> pictureSize)
    : juce::Component (windowName)
{
    openSplashes().push_back (this);
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
    versionLabel.setMouseClickGrabsKeyboardFocus (false);
    if (!place (pictureSize.getWidth(), pictureSize.getHeight()))
        creationTime = juce::Time::currentTimeMillis();
}

void KQSplashScreen::showPicture (const juce::Image& pictureToShow)
{
    if (shown || !placed)
        return;

    picture = pictureToShow;
    setOpaque (picture.isValid() && picture.getFormat() == juce::Image::RGB);
    reveal();
}

KQSplashScreen::~KQSplashScreen()
{
    stopTimer();
    auto& open = openSplashes();
    open.erase (std::remove (open.begin(), open.end(), this), open.end());
}

juce::Array<KQSplashScreen*> KQSplashScreen::getOpenSplashes()
{
    juce::Array<KQSplashScreen*> open;
    for (auto* splash : openSplashes())
        open.add (splash);
    return open;
}

void KQSplashScreen::placeVersionLabel (juce::Colour colour, juce::Rectangle<int> bounds)
{
    versionLabel.setColour (juce::Label::textColourId, colour);
    versionLabel.setBounds (bounds);
}

void KQSplashScreen::setVersionText (const juce::String& text)
{
    versionLabel.setText (text, juce::dontSendNotification);
}

void KQSplashScreen::scheduleClose (double minimumSeconds)
{
    minimumVisibleTime = minimumSeconds;
    clickCountToDelete = std::numeric_limits<int>::max();
    startTimer (kTimerIntervalMs);
}

void KQSplashScreen::paint (juce::Graphics& g)
{
    g.setOpacity (1.0f);
    g.drawImage (picture, getLocalBounds().toFloat(), juce::RectanglePlacement::fillDestination);
}

bool KQSplashScreen::place (int pictureWidth, int pictureHeight)
{
    auto& desktop = juce::Desktop::getInstance();
    clickCountToDelete = desktop.getMouseButtonClickCounter();

    // A headless system lists no display: there is nowhere to show the window.
    const auto* display = desktop.getDisplays().getPrimaryDisplay();
    if (display == nullptr)
        return false;

    const auto userArea = display->userArea;
    const int width = juce::jmin (userArea.getWidth(), pictureWidth);
    const int height = juce::jmin (userArea.getHeight(), pictureHeight);

    addAndMakeVisible (versionLabel);
    versionLabel.setBounds (0, 0, width, height);
    versionLabel.setJustificationType (juce::Justification::centred);

    // An empty window would show nothing, and some window systems refuse a window of no size.
    if (width <= 0 || height <= 0)
        return false;

    setAlwaysOnTop (true);
    centreWithSize (width, height);
    placed = true;
    return true;
}

void KQSplashScreen::reveal()
{
    addToDesktop (juce::ComponentPeer::windowHasDropShadow | juce::ComponentPeer::windowIgnoresKeyPresses);
    shown = true;
    creationTime = juce::Time::currentTimeMillis();
    clickCountToDelete = juce::jmax (clickCountToDelete, juce::Desktop::getInstance().getMouseButtonClickCounter());
    setVisible (true);
    toFront (false);
}

void KQSplashScreen::timerCallback()
{
    // A splash waiting for its picture has not appeared yet: its time has not begun.
    if (!shown && placed)
        return;

    const auto now = juce::Time::currentTimeMillis();
    const auto closeTime = creationTime + (juce::int64) (minimumVisibleTime * 1000.0);
    if (now > closeTime || juce::Desktop::getInstance().getMouseButtonClickCounter() > clickCountToDelete)
    {
        repaintWindowsBelow();
        delete this;
        return;
    }

    // The timer's ticks need not fall on the close time: the last wait is cut to what is left,
    // so the splash goes just after its time instead of up to a whole tick later.
    const auto remainingMs = closeTime - now;
    if (remainingMs < kTimerIntervalMs)
        startTimer ((int)remainingMs + 1);
}

void KQSplashScreen::repaintWindowsBelow()
{
    if (!isOnDesktop())
        return;

    // An X server without a compositor leaves the splash's last picture on the windows it
    // covered, and the framework does not redraw them when they are uncovered: ask them to.
    const auto area = getScreenBounds();
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
    {
        auto* window = desktop.getComponent (i);
        if (window == this || !window->isVisible())
            continue;
        const auto covered = window->getScreenBounds().getIntersection (area);
        if (!covered.isEmpty())
            window->repaint (window->getLocalArea (nullptr, covered));
    }
}
