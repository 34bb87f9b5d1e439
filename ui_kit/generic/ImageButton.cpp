/*
 * Draws a three-picture button into a design rectangle given in the parent's coordinates, moved
 * into local space by the button's own position at paint time. The setters only store their values
 * and repaint. getCurrentImage picks a picture from the mouse state and the toggle state, and
 * paintButton passes it to drawDesignImage, which rescales the picture and then stretches it into
 * the target.
 */
#include "ui_kit/generic/ImageButton.h"

namespace rui_components
{
void drawDesignImage (juce::Graphics& g, const juce::Image& image, float scaleX, float scaleY,
                      juce::Rectangle<int> target)
{
    if (!image.isValid())
        return;

    // The pictures are drawn for the double-resolution set, hence the half.
    const int width = (int)((float)image.getWidth() * 0.5f * scaleX);
    const int height = (int)((float)image.getHeight() * 0.5f * scaleY);
    // Truncation decides this: a 100-pixel-wide picture at scaleX 0.015 gives 0.75, which becomes
    // 0, so nothing is drawn.
    if (width < 1 || height < 1)
        return;

    // The picture is resampled to its scaled size before being stretched into the target, so a
    // target of another size is filled from the resampled copy.
    const auto scaled = image.rescaled (width, height, juce::Graphics::highResamplingQuality);
    g.drawImage (scaled, target.toFloat(), juce::RectanglePlacement::stretchToFit);
}

ImageButton::ImageButton (const juce::String& name) : juce::Button (name) {}

void ImageButton::setImages (const juce::Image& normal, const juce::Image& over, const juce::Image& down)
{
    normalImage = normal;
    overImage = over;
    downImage = down;
    repaint();
}

void ImageButton::setScale (float newScaleX, float newScaleY)
{
    scaleX = newScaleX;
    scaleY = newScaleY;
    repaint();
}

void ImageButton::setDesignBounds (juce::Rectangle<int> bounds)
{
    designX = bounds.getX();
    designY = bounds.getY();
    designWidth = bounds.getWidth();
    designHeight = bounds.getHeight();
    repaint();
}

juce::Image ImageButton::getNormalImage() const
{
    // Toggled on, the normal and over states both show the down picture, so the button looks
    // pressed without the mouse.
    return getToggleState() ? downImage : normalImage;
}

juce::Image ImageButton::getOverImage() const
{
    return getToggleState() ? downImage : overImage;
}

juce::Image ImageButton::getDownImage() const
{
    return downImage;
}

juce::Image ImageButton::getCurrentImage() const
{
    switch (getState())
    {
        case buttonDown:
            return getDownImage();
        case buttonOver:
            return getOverImage();
        case buttonNormal:
        default:
            return getNormalImage();
    }
}

void ImageButton::paintButton (juce::Graphics& g, bool, bool)
{
    // Subtracting the button's position turns the parent-space rectangle into local coordinates,
    // e.g. design x 120 with the button at x 100 draws from local x 20.
    drawDesignImage (g, getCurrentImage(), scaleX, scaleY,
                     {designX - getX(), designY - getY(), designWidth, designHeight});
}
} // namespace rui_components
