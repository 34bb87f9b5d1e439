/*
 * Supplies fonts and spaced text for generated artwork. regular and bold each load an Open Sans
 * file once and fall back to the default sans-serif font when it cannot be read. drawSpaced lays
 * text out one character at a time with extra spacing, then places the whole block inside an area
 * by its justification.
 */
#include "tools/resource_generator/ArtFonts.h"

namespace
{
juce::Typeface::Ptr loadTypeface (const char* fileName)
{
    // Read straight from the file, so the result does not depend on the font cache's state.
    const auto file = juce::File ("/usr/share/fonts/truetype/open-sans").getChildFile (fileName);
    juce::MemoryBlock data;
    if (file.existsAsFile() && file.loadFileAsData (data))
        return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
    return nullptr;
}

juce::Font makeFont (const juce::Typeface::Ptr& typeface, float height, bool isBold)
{
    // A loaded typeface carries its own weight, so isBold matters only for the fallback.
    if (typeface != nullptr)
        return juce::Font (typeface).withHeight (height);
    return juce::Font (juce::Font::getDefaultSansSerifFontName(), height,
                       isBold ? juce::Font::bold : juce::Font::plain);
}
} // namespace

juce::Font ArtFonts::regular (float height)
{
    // Loaded on the first call only; a failed load is not retried.
    static const auto typeface = loadTypeface ("OpenSans-Regular.ttf");
    return makeFont (typeface, height, false);
}

juce::Font ArtFonts::bold (float height)
{
    static const auto typeface = loadTypeface ("OpenSans-Bold.ttf");
    return makeFont (typeface, height, true);
}

void ArtFonts::drawSpaced (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                           const juce::Font& font, float extraSpacing, juce::Justification justification)
{
    juce::GlyphArrangement glyphs;
    float x = 0.0f;
    for (auto character : text)
    {
        const juce::String one = juce::String::charToString (character);
        glyphs.addLineOfText (font, one, x, 0.0f);
        // Each character is measured alone, so no spacing between character pairs is applied
        // beyond extraSpacing.
        x += font.getStringWidthFloat (one) + extraSpacing;
    }

    // The spacing added after the last character is taken off again; empty text gives width 0.
    const auto width = juce::jmax (0.0f, x - extraSpacing);
    const auto bounds = juce::Rectangle<float> (width, font.getAscent() + font.getDescent());
    const auto placed = justification.appliedToRectangle (bounds, area);
    // Glyphs were laid out with their baseline at y 0, so adding the ascent puts the text's top at
    // the placed rectangle's top.
    glyphs.moveRangeOfGlyphs (0, -1, placed.getX(), placed.getY() + font.getAscent());
    glyphs.draw (g);
}
