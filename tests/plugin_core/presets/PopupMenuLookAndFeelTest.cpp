/*
 * Checks that the popup menu font is 18 high both with and without a typeface provider, and that
 * it takes the provider's typeface when one is set.
 */
#include "plugin_core/presets/PopupMenuLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
juce::Typeface::Ptr serifTypeface()
{
    return juce::Font (juce::Font::getDefaultSerifFontName(), 14.0f, juce::Font::plain).getTypefacePtr();
}
} // namespace

TEST (PopupMenuLookAndFeel, MenuFontIsHeight18OnTheInstalledTypeface)
{
    PopupMenuLookAndFeel lookAndFeel;
    EXPECT_FLOAT_EQ (lookAndFeel.getPopupMenuFont().getHeight(), 18.0f);

    PopupMenuLookAndFeel::setRegularTypefaceProvider (&serifTypeface);
    const auto font = lookAndFeel.getPopupMenuFont();
    // Reset right after use, since the provider is set on the class and would otherwise reach
    // later tests.
    PopupMenuLookAndFeel::setRegularTypefaceProvider (nullptr);

    EXPECT_FLOAT_EQ (font.getHeight(), 18.0f);
    EXPECT_EQ (font.getTypefacePtr(), serifTypeface());
}
