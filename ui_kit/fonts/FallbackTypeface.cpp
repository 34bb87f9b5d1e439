#include "ui_kit/fonts/FallbackTypeface.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace
{
/** Every character the font file maps to a glyph, sorted. */
std::vector<juce::juce_wchar> charactersOf (const void* fontData, std::size_t fontDataSize)
{
    std::vector<juce::juce_wchar> characters;
    FT_Library library = nullptr;
    if (FT_Init_FreeType (&library) != 0)
        return characters;

    FT_Face face = nullptr;
    if (FT_New_Memory_Face (library, static_cast<const FT_Byte*> (fontData), (FT_Long)fontDataSize, 0,
                            &face) == 0)
    {
        FT_UInt glyphIndex = 0;
        for (auto c = FT_Get_First_Char (face, &glyphIndex); glyphIndex != 0;
             c = FT_Get_Next_Char (face, c, &glyphIndex))
            characters.push_back ((juce::juce_wchar)c);
        FT_Done_Face (face);
    }
    FT_Done_FreeType (library);

    std::sort (characters.begin(), characters.end());
    return characters;
}

/** Control characters stay with the embedded face: line breaks and tabs the text layout
    handles itself, and the rest have no picture of their own, so they show the embedded face's
    box wherever they come from. That holds for the C1 controls (U+0080 to U+009F) too, which
    text decoded in the wrong encoding is full of: some installed symbol faces map them to
    dingbats, and asking the installed faces would draw those in the middle of Latin text. */
bool isControl (juce::juce_wchar c) noexcept
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f);
}
} // namespace

FallbackTypeface::FallbackTypeface (juce::Typeface::Ptr primaryFace, const void* fontData,
                                    std::size_t fontDataSize, juce::StringArray preferredFamilies,
                                    bool isBold)
    : juce::Typeface (primaryFace->getName(), primaryFace->getStyle()), primary (std::move (primaryFace)),
      ownCharacters (charactersOf (fontData, fontDataSize)), finder (std::move (preferredFamilies), isBold)
{
}

FallbackTypeface::~FallbackTypeface() = default;

bool FallbackTypeface::hasOwnGlyph (juce::juce_wchar character) const noexcept
{
    return isControl (character) ||
           std::binary_search (ownCharacters.begin(), ownCharacters.end(), character);
}

float FallbackTypeface::getAscent() const
{
    return primary->getAscent();
}

float FallbackTypeface::getDescent() const
{
    return primary->getDescent();
}

float FallbackTypeface::getHeightToPointsFactor() const
{
    return primary->getHeightToPointsFactor();
}

bool FallbackTypeface::isHinted() const
{
    return primary->isHinted();
}

bool FallbackTypeface::hasOwnGlyphs (const juce::String& text) const noexcept
{
    for (auto t = text.getCharPointer(); !t.isEmpty();)
        if (!hasOwnGlyph (t.getAndAdvance()))
            return false;
    return true;
}

float FallbackTypeface::getStringWidth (const juce::String& text)
{
    // Text in the embedded face's letters alone, the usual case, goes through it whole.
    if (hasOwnGlyphs (text))
        return primary->getStringWidth (text);

    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    getGlyphPositions (text, glyphs, offsets);
    return offsets.isEmpty() ? 0.0f : offsets.getLast();
}

void FallbackTypeface::getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs,
                                          juce::Array<float>& xOffsets)
{
    if (hasOwnGlyphs (text))
    {
        primary->getGlyphPositions (text, glyphs, xOffsets);
        return;
    }

    xOffsets.add (0.0f);
    auto t = text.getCharPointer();
    const auto language = SystemFontFinder::languageForText (text);
    float x = 0.0f;
    juce::Array<int> runGlyphs;
    juce::Array<float> runOffsets;

    while (!t.isEmpty())
    {
        // One run: the characters from here that the same face draws.
        const auto runStart = t;
        const auto face = faceFor (*t, language);
        do
            ++t;
        while (!t.isEmpty() && faceFor (*t, language) == face);

        runGlyphs.clearQuick();
        runOffsets.clearQuick();
        face->getGlyphPositions (juce::String (runStart, t), runGlyphs, runOffsets);

        glyphs.addArray (runGlyphs);
        for (int i = 1; i < runOffsets.size(); ++i)
            xOffsets.add (x + runOffsets.getUnchecked (i));
        if (!runOffsets.isEmpty())
            x += runOffsets.getLast();
    }
}

bool FallbackTypeface::getOutlineForGlyph (int glyphNumber, juce::Path& path)
{
    return faceFor ((juce::juce_wchar)glyphNumber, {})->getOutlineForGlyph (glyphNumber, path);
}

juce::EdgeTable* FallbackTypeface::getEdgeTableForGlyph (int glyphNumber,
                                                         const juce::AffineTransform& transform,
                                                         float fontHeight)
{
    return faceFor ((juce::juce_wchar)glyphNumber, {})
        ->getEdgeTableForGlyph (glyphNumber, transform, fontHeight);
}

juce::Typeface::Ptr FallbackTypeface::faceFor (juce::juce_wchar character, const juce::String& language)
{
    if (hasOwnGlyph (character))
        return primary;

    const std::lock_guard<std::mutex> guard (lock);
    auto found = facesByCharacter.find (character);
    if (found == facesByCharacter.end())
        found = facesByCharacter.emplace (character, finder.findFaceFor (character, language)).first;

    // No installed face has it: the embedded face's box, as before.
    return found->second != nullptr ? found->second : primary;
}
