#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace rui_components
{
/** A toggle button drawn from six pictures: for each toggle state (off, on) one picture per
    framework button state (normal, mouse over, held down). It is the base of the invisible
    interaction button inside the image buttons, which hold their prepared pictures here.

    Message thread.
*/
class KQImageToggleButton : public juce::Button
{
public:
    /** A toggleable button with no pictures. */
    explicit KQImageToggleButton (const juce::String& name);

    /** Sets all six pictures; any may be null (nothing is drawn for it). */
    void setStateImages (const juce::Image& offNormal, const juce::Image& offOver, const juce::Image& offDown,
                         const juce::Image& onNormal, const juce::Image& onOver, const juce::Image& onDown);

    /** The pictures of the current toggle state. */
    const juce::Image& getNormalImage() const noexcept;
    const juce::Image& getOverImage() const noexcept;
    const juce::Image& getDownImage() const noexcept;

    /** The picture for the current toggle state and the given framework button state: the
        choice paintButton makes. */
    const juce::Image& getImageForState (bool isOver, bool isDown) const noexcept;
    /** The same for the button's own current state. */
    const juce::Image& getCurrentImage() const noexcept;

protected:
    /** Draws the chosen picture stretched over the whole button, at opacity 0.4 while the
        button or one of its parents is disabled. */
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;

private:
    juce::Image offNormalImage;
    juce::Image offOverImage;
    juce::Image offDownImage;
    juce::Image onNormalImage;
    juce::Image onOverImage;
    juce::Image onDownImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KQImageToggleButton)
};
} // namespace rui_components
