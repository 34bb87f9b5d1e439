#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace rui_components
{
/** A button drawn from three pictures (normal, over, down), placed by a design rectangle in the
    parent's coordinates and drawn at half the pictures' size (they are double-resolution) times
    its scale. Toggled on, it shows the down picture. Message thread. */
class ImageButton : public juce::Button
{
public:
    explicit ImageButton (const juce::String& name = {});

    void setImages (const juce::Image& normal, const juce::Image& over, const juce::Image& down);
    void setScale (float scaleX, float scaleY);
    /** The area to draw into, in the parent's coordinates. */
    void setDesignBounds (juce::Rectangle<int> bounds);

    juce::Image getNormalImage() const;
    juce::Image getOverImage() const;
    juce::Image getDownImage() const;
    /** The picture for the current button state (what paintButton draws). */
    juce::Image getCurrentImage() const;

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;

private:
    juce::Image normalImage, overImage, downImage;
    float scaleX = 1.0f, scaleY = 1.0f;
    int designX = 0, designY = 0, designWidth = 0, designHeight = 0;
};

/** Draws a double-resolution picture scaled by (scaleX, scaleY) and stretched into `target`; an
    invalid picture, or one scaled below a pixel, draws nothing. Message thread. */
void drawDesignImage (juce::Graphics& g, const juce::Image& image, float scaleX, float scaleY,
                      juce::Rectangle<int> target);
} // namespace rui_components
