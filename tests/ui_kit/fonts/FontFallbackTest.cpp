// Characters the embedded faces lack (a preset named in Japanese) are drawn with installed faces
// found through fontconfig; Latin text keeps the embedded faces to the pixel, whatever else is
// installed. The faces this needs come with the Makefile's packages: fonts-open-sans (Cyrillic
// and Greek) and fonts-droid-fallback (Chinese, Japanese and Korean); fonts-urw-base35 brings
// the symbol faces that claim the C1 control characters.
#include "ui_kit/fonts/EmbeddedFontData.h"
#include "ui_kit/fonts/FallbackTypeface.h"
#include "ui_kit/fonts/Typefaces.h"
#include "ui_kit/widgets/KQLabel.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace
{
constexpr float kFontHeight = 24.0f;
constexpr int kCellSize = 32;

struct FaceCase
{
    const char* label;
    juce::Font (*accessor)();
    const unsigned char* data;
    std::size_t size;
};

const FaceCase kFaces[] = {
    {"regular", &getMyriadRegularTypeface, EmbeddedFontData::myriadRegular,
     EmbeddedFontData::myriadRegularSize},
    {"bold", &getMyriadBoldTypeface, EmbeddedFontData::myriadBold, EmbeddedFontData::myriadBoldSize},
    {"pixel", &getPixelTypeface, EmbeddedFontData::freePixel, EmbeddedFontData::freePixelSize},
};

std::ostream& operator<< (std::ostream& os, const FaceCase& face)
{
    return os << face.label;
}

/** The embedded face alone, as the program drew before: boxes for what it lacks. */
juce::Font embeddedOnly (const FaceCase& face)
{
    return juce::Font (juce::Typeface::createSystemTypefaceFor (face.data, face.size))
        .withHeight (kFontHeight);
}

/** The text's outlines as the typeface lays them out and gives them. Drawn as a path: the
    renderer's glyph cache knows fonts by name, style and height only, so an embedded face alone
    and the program's font on it would share cached glyphs there. */
juce::Image draw (const juce::Font& font, const juce::String& text, int width, int height)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 2.0f, (float)(height * 3 / 4));
    juce::Path outlines;
    glyphs.createPath (outlines);

    juce::Image image (juce::Image::RGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black);
    g.setColour (juce::Colours::white);
    g.fillPath (outlines);
    return image;
}

bool sameColours (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

int inkedPixels (const juce::Image& image)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += image.getPixelAt (x, y).getBrightness() > 0.5f ? 1 : 0;
    return count;
}

/** Each character drawn alone in a cell of its own. */
std::vector<juce::Image> cells (const juce::Font& font, const juce::String& text)
{
    std::vector<juce::Image> result;
    for (auto t = text.getCharPointer(); !t.isEmpty();)
        result.push_back (draw (font, juce::String::charToString (t.getAndAdvance()), kCellSize, kCellSize));
    return result;
}

bool allAlike (const std::vector<juce::Image>& images)
{
    for (const auto& image : images)
        if (!sameColours (image, images.front()))
            return false;
    return true;
}

int countDistinct (const std::vector<juce::Image>& images)
{
    int distinct = 0;
    for (size_t i = 0; i < images.size(); ++i)
    {
        bool seen = false;
        for (size_t j = 0; j < i && !seen; ++j)
            seen = sameColours (images[i], images[j]);
        distinct += seen ? 0 : 1;
    }
    return distinct;
}

void writeArtefact (const juce::Image& image, const juce::String& name)
{
    const juce::File folder (QUORLIN_ARTEFACT_DIR);
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream stream (file);
    ASSERT_TRUE (stream.openedOk());
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
}

class FontFallback : public ::testing::TestWithParam<FaceCase>
{
};

// Latin text with accents and typographic quotes, and the C1 control characters that text read
// in the wrong encoding brings (UTF-8 read byte by byte: "Ä" becomes "Ã" and U+0084). Installed
// symbol faces (URW's Dingbats and Standard Symbols) map those to pictures; the embedded face
// shows its box.
TEST_P (FontFallback, LatinTextDrawsExactlyAsTheEmbeddedFaceAlone)
{
    const auto& face = GetParam();
    const auto font = face.accessor().withHeight (kFontHeight);
    const juce::String latin (juce::CharPointer_UTF8 (face.accessor == &getPixelTypeface
                                                          ? "Osc1 -12.50 st 100 % Ärger"
                                                          : "Quorlin Classic - Ärger 1.0 ‘Bő’"));
    juce::String misread ("Pad ");
    for (const juce::juce_wchar c : {0x80, 0x84, 0x91, 0x98, 0x9f})
        misread += juce::String::charToString (c);

    for (const auto& text : {latin, misread})
    {
        SCOPED_TRACE (text);
        EXPECT_TRUE (sameColours (draw (font, text, 520, 40), draw (embeddedOnly (face), text, 520, 40)));
        EXPECT_FLOAT_EQ (font.getStringWidthFloat (text), embeddedOnly (face).getStringWidthFloat (text));
    }
}

// Names a user may give presets and banks, in scripts the embedded faces lack. (Korean draws as
// well where a Korean face is installed, as fonts-droid-fallback is; the test counts on none.)
TEST_P (FontFallback, CharactersTheFaceLacksAreDrawnNotBoxed)
{
    const auto& face = GetParam();
    const auto font = face.accessor().withHeight (kFontHeight);

    for (const auto* utf8 : {"日本のパッド", "中文音色", "Пэд", "Λύρα"})
    {
        const auto name = juce::String (juce::CharPointer_UTF8 (utf8));
        SCOPED_TRACE (name);
        // What the fault looked like: one and the same box for every character.
        ASSERT_TRUE (allAlike (cells (embeddedOnly (face), name)));

        // Now every character has a picture of its own (these names repeat none), with ink.
        const auto drawn = cells (font, name);
        EXPECT_EQ ((int)drawn.size(), countDistinct (drawn));
        for (size_t i = 0; i < drawn.size(); ++i)
            EXPECT_GT (inkedPixels (drawn[i]), 8) << "character " << i;
    }
}

INSTANTIATE_TEST_SUITE_P (All, FontFallback, ::testing::ValuesIn (kFaces),
                          [] (const ::testing::TestParamInfo<FaceCase>& testCase)
                          { return std::string (testCase.param.label); });

TEST (FontFallback, MixedNamesKeepTheirLatinLettersOnOneBaseline)
{
    const auto font = getMyriadRegularTypeface().withHeight (kFontHeight);
    const juce::String latin ("Pad ");
    const auto mixed = latin + juce::String (juce::CharPointer_UTF8 ("日本 Bass"));

    juce::Array<int> glyphs, latinGlyphs;
    juce::Array<float> offsets, latinOffsets;
    font.getGlyphPositions (mixed, glyphs, offsets);
    font.getGlyphPositions (latin, latinGlyphs, latinOffsets);

    // The Latin run is laid out as before; the Han characters follow with widths of their own.
    ASSERT_EQ (glyphs.size(), mixed.length());
    for (int i = 0; i <= latin.length(); ++i)
        EXPECT_FLOAT_EQ (offsets[i], latinOffsets[i]) << i;
    const auto hanWidth = offsets[latin.length() + 1] - offsets[latin.length()];
    EXPECT_GT (hanWidth, 0.6f * kFontHeight);
    EXPECT_LT (hanWidth, 1.4f * kFontHeight);
    EXPECT_FLOAT_EQ (font.getStringWidthFloat (mixed), offsets.getLast());

    // A label draws it through the renderer's glyph cache, as the program does: its Han
    // characters sit between the Latin ones' top and bottom.
    KQLabel label ({}, mixed);
    label.setFontHeight (kFontHeight);
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setSize (320, 40);
    const auto snapshot = label.createComponentSnapshot (label.getLocalBounds(), true, 1.0f);

    // For a look: every face with names in several scripts, as the renderer draws them.
    juce::Image sheet (juce::Image::RGB, 560, 40 * 4, true);
    {
        juce::Graphics g (sheet);
        g.fillAll (juce::Colour (0xff242424));
        g.setColour (juce::Colours::white);
        g.drawImageAt (snapshot, 0, 0);
        int y = 40;
        for (const auto& face : kFaces)
        {
            g.setFont (face.accessor().withHeight (20.0f));
            g.drawText (juce::String (face.label) +
                            juce::String (juce::CharPointer_UTF8 (": Pad 日本のパッド 中文 Пэд Λύρα")),
                        8, y, 552, 40, juce::Justification::centredLeft);
            y += 40;
        }
    }
    writeArtefact (sheet, "font-fallback");

    const auto hanColumns =
        juce::Rectangle<int> ((int)offsets[latin.length()] + 2, 0, (int)(2 * hanWidth), 40);
    const auto latinColumns = juce::Rectangle<int> (2, 0, (int)offsets[latin.length()] - 2, 40);
    const auto inkRows = [&snapshot] (juce::Rectangle<int> area)
    {
        juce::Range<int> rows;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (snapshot.getPixelAt (x, y).getBrightness() > 0.5f)
                    rows = rows.isEmpty() ? juce::Range<int> (y, y + 1)
                                          : rows.getUnionWith (juce::Range<int> (y, y + 1));
        return rows;
    };
    const auto latinRows = inkRows (latinColumns);
    const auto hanRows = inkRows (hanColumns);
    ASSERT_FALSE (latinRows.isEmpty());
    ASSERT_FALSE (hanRows.isEmpty());
    EXPECT_NEAR (hanRows.getEnd(), latinRows.getEnd(), 0.25 * kFontHeight);
    EXPECT_NEAR (hanRows.getStart(), latinRows.getStart(), 0.25 * kFontHeight);
}
} // namespace
