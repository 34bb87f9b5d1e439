/*
 * Paints a slider as the picture keyed by its integer value, or as the disabled picture, into a
 * design rectangle moved from parent coordinates. valueChanged turns the value into a frame key
 * and repaints. enablementChanged refreshes the frame on re-enabling. paint reuses
 * drawDesignImage.
 */
#include "ui_kit/generic/ImageSlider.h"

#include "ui_kit/generic/ImageButton.h"

ImageSlider::ImageSlider (const juce::String& name) : juce::Slider (name)
{
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
}

void ImageSlider::setFrames (std::map<int, juce::Image> newFrames)
{
    frames = std::move (newFrames);
    repaint();
}

void ImageSlider::setDisabledImage (const juce::Image& image)
{
    disabledImage = image;
    repaint();
}

void ImageSlider::setScale (float newScaleX, float newScaleY)
{
    scaleX = newScaleX;
    scaleY = newScaleY;
    repaint();
}

void ImageSlider::setDesignBounds (juce::Rectangle<int> bounds)
{
    designX = bounds.getX();
    designY = bounds.getY();
    designWidth = bounds.getWidth();
    designHeight = bounds.getHeight();
    repaint();
}

juce::Image ImageSlider::getCurrentImage() const
{
    if (!isEnabled())
        return disabledImage;

    const auto found = frames.find (currentFrame);
    // A value with no frame yields a null image, which drawDesignImage skips, so nothing is
    // painted.
    return found != frames.end() ? found->second : juce::Image();
}

void ImageSlider::paint (juce::Graphics& g)
{
    rui_components::drawDesignImage (g, getCurrentImage(), scaleX, scaleY,
                                     {designX - getX(), designY - getY(), designWidth, designHeight});
}

void ImageSlider::valueChanged()
{
    // Truncates toward zero: 2.7 selects frame 2 and -0.5 selects frame 0.
    currentFrame = (int)getValue();
    repaint();
}

void ImageSlider::enablementChanged()
{
    juce::Slider::enablementChanged();

    // Re-enabling recomputes the frame from the current value before repainting.
    if (isEnabled())
        valueChanged();
    else
        repaint();
}
