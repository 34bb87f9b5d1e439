/*
 * Makes each embedded typeface from its compiled-in bytes on the first call, then returns copies
 * of one static font kept on that typeface.
 */
#include "ui_kit/fonts/Typefaces.h"

#include "ui_kit/fonts/EmbeddedFontData.h"

namespace
{
juce::Font makeFont (const unsigned char* data, std::size_t size)
{
    return juce::Font (juce::Typeface::createSystemTypefaceFor (data, size));
}
} // namespace

juce::Font getMyriadRegularTypeface()
{
    // Initialised once, on the first call, even when several threads call at the same moment.
    static const juce::Font font =
        makeFont (EmbeddedFontData::myriadRegular, EmbeddedFontData::myriadRegularSize);
    return font;
}

juce::Font getMyriadBoldTypeface()
{
    static const juce::Font font = makeFont (EmbeddedFontData::myriadBold, EmbeddedFontData::myriadBoldSize);
    return font;
}

juce::Font getPixelTypeface()
{
    static const juce::Font font = makeFont (EmbeddedFontData::freePixel, EmbeddedFontData::freePixelSize);
    return font;
}
