#pragma once

#include "ui_kit/fonts/SystemFontFinder.h"

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <mutex>
#include <vector>

/** One of the program's embedded typefaces, with installed faces standing in, glyph by glyph,
    for the characters it lacks.

    The embedded faces hold Latin letters only, and the framework on Linux draws a character a
    face lacks as that face's empty box: a preset named in Japanese showed a row of boxes. This
    typeface reports the embedded face's name, style and metrics and draws every character the
    embedded face has with it, unchanged; each run of other characters is measured and drawn
    with an installed face that has them (SystemFontFinder), on the same baseline. A character
    no installed face has keeps the embedded face's box, and so do control characters (C0 and
    C1), whatever the installed faces map them to: text the embedded face can draw never
    depends on the fonts of the machine.

    Glyph numbers are characters, as the framework's own faces on Linux number them, so each
    drawing request goes back to the face that measured it.

    Thread: any but the audio thread (fonts are used on the message thread; the found faces are
    kept under a lock).
*/
class FallbackTypeface : public juce::Typeface
{
public:
    /** `primary` was made from the font file `fontData` (read once here for the characters it
        has); `preferredFamilies` and `isBold` describe the installed faces to ask first. */
    FallbackTypeface (juce::Typeface::Ptr primary, const void* fontData, std::size_t fontDataSize,
                      juce::StringArray preferredFamilies, bool isBold);
    ~FallbackTypeface() override;

    /** Whether the embedded face has a glyph of its own for the character. */
    bool hasOwnGlyph (juce::juce_wchar character) const noexcept;

    float getAscent() const override;
    float getDescent() const override;
    float getHeightToPointsFactor() const override;
    float getStringWidth (const juce::String& text) override;
    void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs,
                            juce::Array<float>& xOffsets) override;
    bool getOutlineForGlyph (int glyphNumber, juce::Path& path) override;
    juce::EdgeTable* getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform,
                                           float fontHeight) override;
    bool isHinted() const override;

private:
    bool hasOwnGlyphs (const juce::String& text) const noexcept;
    /** The face that draws the character: the embedded one, or an installed one found for it. */
    juce::Typeface::Ptr faceFor (juce::juce_wchar character, const juce::String& language);

    juce::Typeface::Ptr primary;
    std::vector<juce::juce_wchar> ownCharacters; // sorted

    std::mutex lock; // guards what follows
    SystemFontFinder finder;
    std::map<juce::juce_wchar, juce::Typeface::Ptr> facesByCharacter; // nullptr: none has it

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FallbackTypeface)
};
