#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

/** A slider drawn as one picture per integer value (its frames), or a picture of its own while
    disabled; placed by a design rectangle in the parent's coordinates and drawn at half the
    pictures' size times its scale. Message thread. */
class ImageSlider : public juce::Slider
{
public:
    explicit ImageSlider (const juce::String& name = {});

    void setFrames (std::map<int, juce::Image> frames);
    void setDisabledImage (const juce::Image&);
    void setScale (float scaleX, float scaleY);
    void setDesignBounds (juce::Rectangle<int> bounds);

    int getCurrentFrame() const noexcept { return currentFrame; }
    /** The disabled picture while disabled, else the current frame's (null if there is none). */
    juce::Image getCurrentImage() const;

    void paint (juce::Graphics&) override;
    void valueChanged() override;

protected:
    void enablementChanged() override;

private:
    int currentFrame = 0;
    std::map<int, juce::Image> frames;
    juce::Image disabledImage;
    float scaleX = 1.0f, scaleY = 1.0f;
    int designX = 0, designY = 0, designWidth = 0, designHeight = 0;
};
