#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** A framework image button whose three images are set in one call. Message thread. */
class KQImageButton : public juce::ImageButton
{
public:
    explicit KQImageButton (const juce::String& name = {});

    /** Normal, over and down images, each at full opacity without overlay colour, rescaled with
        the button and keeping their proportions; the button itself is not resized, and every
        pixel takes clicks (alpha threshold 0). */
    void setButtonImages (const juce::Image& normal, const juce::Image& over, const juce::Image& down);
};

/** A new unnamed image button. Message thread. */
std::unique_ptr<KQImageButton> makeImageButton();
/** A new image button with the given component name. Message thread. */
std::unique_ptr<KQImageButton> makeImageButton (const juce::String& name);
