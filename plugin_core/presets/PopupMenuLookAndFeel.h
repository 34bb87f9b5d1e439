#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The framework's look with one change: popup menus use the program's regular interface
    typeface at a height of 18.

    The typeface is embedded by the UI kit, which sits above this layer, so the UI kit installs a
    provider through setRegularTypefaceProvider; until it does, the default sans-serif is used.
    Thread: message thread (drawing); the provider may be installed from any thread.
*/
class PopupMenuLookAndFeel : public juce::LookAndFeel_V4
{
public:
    using TypefaceProvider = juce::Typeface::Ptr (*)();

    /** The popup-menu font height in points. */
    static constexpr float menuFontHeight = 18.0f;

    PopupMenuLookAndFeel() = default;

    juce::Font getPopupMenuFont() override;

    /** Installs the function that yields the regular interface typeface; nullptr removes it. */
    static void setRegularTypefaceProvider (TypefaceProvider provider);
};
