#include "ui_kit/fonts/Typefaces.h"

#include "ui_kit/fonts/EmbeddedFontData.h"
#include "ui_kit/fonts/FallbackTypeface.h"

namespace
{
// The installed families closest to each embedded face, asked first for the characters it
// lacks: the sans-serif faces are Open Sans, the pixel face is DotGothic16.
const char* const kSansFamilies[] = {"Open Sans", "sans-serif"};
const char* const kPixelFamilies[] = {"DotGothic16", "monospace"};

template <std::size_t numFamilies>
juce::Font makeFont (const unsigned char* data, std::size_t size, const char* const (&families)[numFamilies],
                     bool isBold)
{
    return juce::Font (new FallbackTypeface (juce::Typeface::createSystemTypefaceFor (data, size), data, size,
                                             juce::StringArray (families, (int)numFamilies), isBold));
}
} // namespace

juce::Font getMyriadRegularTypeface()
{
    static const juce::Font font =
        makeFont (EmbeddedFontData::myriadRegular, EmbeddedFontData::myriadRegularSize, kSansFamilies, false);
    return font;
}

juce::Font getMyriadBoldTypeface()
{
    static const juce::Font font =
        makeFont (EmbeddedFontData::myriadBold, EmbeddedFontData::myriadBoldSize, kSansFamilies, true);
    return font;
}

juce::Font getPixelTypeface()
{
    static const juce::Font font =
        makeFont (EmbeddedFontData::freePixel, EmbeddedFontData::freePixelSize, kPixelFamilies, false);
    return font;
}
