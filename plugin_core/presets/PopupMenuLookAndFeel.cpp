/*
 * Picks the popup-menu font from an installable typeface provider, held in an atomic function
 * pointer.
 */
#include "plugin_core/presets/PopupMenuLookAndFeel.h"

#include <atomic>

namespace
{
std::atomic<PopupMenuLookAndFeel::TypefaceProvider> regularTypefaceProvider{nullptr};
}

void PopupMenuLookAndFeel::setRegularTypefaceProvider (TypefaceProvider provider)
{
    regularTypefaceProvider.store (provider);
}

juce::Font PopupMenuLookAndFeel::getPopupMenuFont()
{
    // No provider, or a null typeface from it, falls back to the default font.
    if (auto* provider = regularTypefaceProvider.load())
        if (auto typeface = provider())
            return juce::Font (typeface).withHeight (menuFontHeight);

    return juce::Font (menuFontHeight);
}
