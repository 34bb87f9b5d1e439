/*
 * Fills a framework image button's three state images in one call, and builds new buttons, named
 * or unnamed, owned by the caller.
 */
#include "ui_kit/widgets/KQImageButton.h"

KQImageButton::KQImageButton (const juce::String& name) : juce::ImageButton (name) {}

void KQImageButton::setButtonImages (const juce::Image& normal, const juce::Image& over,
                                     const juce::Image& down)
{
    const auto none = juce::Colours::transparentBlack;
    // Argument order: three flags first, then image, opacity and overlay colour for normal, over
    // and down, with the hit threshold last.
    setImages (false, true, true, normal, 1.0f, none, over, 1.0f, none, down, 1.0f, none, 0.0f);
}

std::unique_ptr<KQImageButton> makeImageButton()
{
    return std::make_unique<KQImageButton>();
}

std::unique_ptr<KQImageButton> makeImageButton (const juce::String& name)
{
    return std::make_unique<KQImageButton> (name);
}
