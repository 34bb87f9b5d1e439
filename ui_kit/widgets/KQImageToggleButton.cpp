/*
 * Draws a toggleable button from six stored pictures, chosen first by toggle state and then by the
 * framework's button state. The choice is made again on every paint, so setting pictures or
 * toggling needs only a repaint.
 */
#include "ui_kit/widgets/KQImageToggleButton.h"

namespace rui_components
{
namespace
{
constexpr float kDisabledOpacity = 0.4f;
}

KQImageToggleButton::KQImageToggleButton (const juce::String& name) : juce::Button (name)
{
    // Each click flips the toggle state, which switches the three pictures getImageForState reads
    // from.
    setClickingTogglesState (true);
}

void KQImageToggleButton::setStateImages (const juce::Image& offNormal, const juce::Image& offOver,
                                          const juce::Image& offDown, const juce::Image& onNormal,
                                          const juce::Image& onOver, const juce::Image& onDown)
{
    offNormalImage = offNormal;
    offOverImage = offOver;
    offDownImage = offDown;
    onNormalImage = onNormal;
    onOverImage = onOver;
    onDownImage = onDown;
    repaint();
}

const juce::Image& KQImageToggleButton::getNormalImage() const noexcept
{
    return getToggleState() ? onNormalImage : offNormalImage;
}

const juce::Image& KQImageToggleButton::getOverImage() const noexcept
{
    return getToggleState() ? onOverImage : offOverImage;
}

const juce::Image& KQImageToggleButton::getDownImage() const noexcept
{
    return getToggleState() ? onDownImage : offDownImage;
}

const juce::Image& KQImageToggleButton::getImageForState (bool isOver, bool isDown) const noexcept
{
    // Down is checked first: while pressed, both flags may be true, and the down picture must win.
    if (isDown)
        return getDownImage();
    return isOver ? getOverImage() : getNormalImage();
}

const juce::Image& KQImageToggleButton::getCurrentImage() const noexcept
{
    // getState holds a single state, so at most one of these two flags is true.
    return getImageForState (getState() == buttonOver, getState() == buttonDown);
}

void KQImageToggleButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                                       bool shouldDrawButtonAsDown)
{
    const auto& image = getImageForState (shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);

    // A null picture leaves the button's area unpainted.
    if (!image.isValid())
        return;

    g.setOpacity (isEnabled() ? 1.0f : kDisabledOpacity);
    g.drawImage (image, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}
} // namespace rui_components
