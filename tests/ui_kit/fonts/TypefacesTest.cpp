/*
 * Checks the three embedded faces that the accessors hand out. Each must load with the family and
 * style named in its case, start at height 14 and carry real outlines. Each test calls the
 * accessor afresh, so the checks also cover two things: repeated calls share one typeface pointer,
 * and a height set on one copy stays with that copy. A last test covers restating a face's own
 * style, which must keep the embedded face rather than switch to a lookup among installed fonts.
 */
#include "ui_kit/fonts/Typefaces.h"

#include <gtest/gtest.h>

namespace
{
// One row per accessor. The label names the instantiated test, and family and style are the exact
// strings the loaded typeface must report.
struct TypefaceCase
{
    const char* label;
    juce::Font (*accessor)();
    const char* family;
    const char* style;
};

class EmbeddedTypefaces : public ::testing::TestWithParam<TypefaceCase>
{
};

TEST_P (EmbeddedTypefaces, LoadFromMemoryWithTheirFamilyStyleAndOutlines)
{
    const auto& face = GetParam();
    const auto font = face.accessor();
    const auto typeface = font.getTypefacePtr();

    ASSERT_NE (typeface, nullptr);
    EXPECT_EQ (typeface->getName(), juce::String (face.family));
    EXPECT_EQ (typeface->getStyle(), juce::String (face.style));
    EXPECT_FLOAT_EQ (font.getHeight(), 14.0f);

    // Real glyphs, not an empty fallback face.
    juce::Path outline;
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    // Laying out one character must give exactly one glyph, whose outline proves the face has
    // shapes to draw. The width check, over 30 for eleven characters at height 14, rules out a
    // face that lays text out with no width.
    typeface->getGlyphPositions ("Q", glyphs, offsets);
    ASSERT_EQ (glyphs.size(), 1);
    EXPECT_TRUE (typeface->getOutlineForGlyph (glyphs[0], outline));
    EXPECT_FALSE (outline.isEmpty());
    EXPECT_GT (font.getStringWidthFloat ("Quorlin 123"), 30.0f);
}

TEST_P (EmbeddedTypefaces, CopiesShareOneTypefaceButNotTheirHeight)
{
    auto first = GetParam().accessor();
    const auto second = GetParam().accessor();

    EXPECT_EQ (first.getTypefacePtr(), second.getTypefacePtr());
    // Changing the height of one copy must reach neither the other copy nor a fresh accessor
    // result, while the typeface pointer stays shared before and after.
    first.setHeight (30.0f);
    EXPECT_FLOAT_EQ (second.getHeight(), 14.0f);
    EXPECT_FLOAT_EQ (GetParam().accessor().getHeight(), 14.0f);
    EXPECT_EQ (first.getTypefacePtr(), second.getTypefacePtr());
}

INSTANTIATE_TEST_SUITE_P (
    All, EmbeddedTypefaces,
    ::testing::Values (TypefaceCase{"regular", &getMyriadRegularTypeface, "Myriad", "Regular"},
                       TypefaceCase{"bold", &getMyriadBoldTypeface, "Myriad", "Bold"},
                       TypefaceCase{"pixel", &getPixelTypeface, "FreePixel", "Regular"}),
    [] (const ::testing::TestParamInfo<TypefaceCase>& testCase)
    { return std::string (testCase.param.label); });

TEST (EmbeddedTypefaces, RestatingTheirOwnStyleKeepsTheEmbeddedFace)
{
    // Changing a font's style makes the framework look the family up among installed fonts,
    // where "Myriad" does not exist; a face that reports the style asked for is kept instead.
    const auto regular = getMyriadRegularTypeface();
    EXPECT_EQ (regular.withTypefaceStyle ("Regular").getTypefacePtr(), regular.getTypefacePtr());

    const auto bold = getMyriadBoldTypeface();
    EXPECT_TRUE (bold.isBold());
    // boldened asks for the bold style this face already reports, so the same pointer must come
    // back.
    EXPECT_EQ (bold.boldened().getTypefacePtr(), bold.getTypefacePtr());

    EXPECT_NE (regular.getTypefacePtr(), bold.getTypefacePtr());
}
} // namespace
