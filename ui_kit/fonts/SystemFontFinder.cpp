#include "ui_kit/fonts/SystemFontFinder.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>

namespace
{
bool isIn (juce::juce_wchar c, juce::juce_wchar first, juce::juce_wchar last) noexcept
{
    return c >= first && c <= last;
}

bool isKana (juce::juce_wchar c) noexcept
{
    return isIn (c, 0x3040, 0x30ff) || isIn (c, 0x31f0, 0x31ff) || isIn (c, 0xff65, 0xff9f);
}

bool isHangul (juce::juce_wchar c) noexcept
{
    return isIn (c, 0x1100, 0x11ff) || isIn (c, 0x3130, 0x318f) || isIn (c, 0xa960, 0xa97f) ||
           isIn (c, 0xac00, 0xd7ff);
}

/** Han ideographs, their radicals, CJK punctuation and the full-width forms. */
bool isHan (juce::juce_wchar c) noexcept
{
    return isIn (c, 0x2e80, 0x2fdf) || isIn (c, 0x3000, 0x303f) || isIn (c, 0x3400, 0x4dbf) ||
           isIn (c, 0x4e00, 0x9fff) || isIn (c, 0xf900, 0xfaff) || isIn (c, 0xff00, 0xff64) ||
           isIn (c, 0x20000, 0x3ffff);
}

/** The user's locale as a fontconfig language tag ("zh-tw"), from the environment as the C
    library reads it: LC_ALL, then LC_CTYPE, then LANG. */
juce::String localeLanguage()
{
    for (const auto* variable : {"LC_ALL", "LC_CTYPE", "LANG"})
    {
        const juce::String value (juce::CharPointer_UTF8 (std::getenv (variable)));
        if (value.isNotEmpty())
            return value.upToFirstOccurrenceOf (".", false, false)
                .upToFirstOccurrenceOf ("@", false, false)
                .replaceCharacter ('_', '-')
                .toLowerCase();
    }
    return {};
}

juce::String stringOf (FcPattern* pattern, const char* object)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString (pattern, object, 0, &value) == FcResultMatch && value != nullptr)
        return juce::String (juce::CharPointer_UTF8 (reinterpret_cast<const char*> (value)));
    return {};
}
} // namespace

/** A face fontconfig offered, with the characters it covers. */
struct SystemFontFinder::Face
{
    juce::String family, style, file;
    FcCharSet* characters = nullptr;
    juce::Typeface::Ptr typeface;

    ~Face()
    {
        if (characters != nullptr)
            FcCharSetDestroy (characters);
    }

    bool covers (juce::juce_wchar c) const noexcept
    {
        return characters != nullptr && FcCharSetHasChar (characters, (FcChar32)c) != FcFalse;
    }
};

SystemFontFinder::SystemFontFinder (juce::StringArray preferredFamilies, bool isBold)
    : families (std::move (preferredFamilies)), bold (isBold)
{
}

SystemFontFinder::~SystemFontFinder() = default;

juce::String SystemFontFinder::languageForText (const juce::String& text)
{
    bool hasHan = false;
    for (auto t = text.getCharPointer(); !t.isEmpty();)
    {
        const auto c = t.getAndAdvance();
        if (isKana (c))
            return "ja";
        if (isHangul (c))
            return "ko";
        hasHan = hasHan || isHan (c);
    }

    if (!hasHan)
        return {};

    const auto locale = localeLanguage();
    if (locale.startsWith ("zh"))
        return locale.startsWith ("zh-tw") || locale.startsWith ("zh-hk") ? locale.substring (0, 5) : "zh-cn";
    if (locale.startsWith ("ja") || locale.startsWith ("ko"))
        return locale.substring (0, 2);
    return "ja";
}

juce::Typeface::Ptr SystemFontFinder::findFaceFor (juce::juce_wchar character, const juce::String& language)
{
    for (auto& face : faces)
        if (face->covers (character))
            return face->typeface;

    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr)
        return nullptr;

    for (const auto& family : families)
        FcPatternAddString (pattern, FC_FAMILY, reinterpret_cast<const FcChar8*> (family.toRawUTF8()));
    if (auto* wanted = FcCharSetCreate())
    {
        FcCharSetAddChar (wanted, (FcChar32)character);
        FcPatternAddCharSet (pattern, FC_CHARSET, wanted);
        FcCharSetDestroy (wanted);
    }
    if (language.isNotEmpty())
        FcPatternAddString (pattern, FC_LANG, reinterpret_cast<const FcChar8*> (language.toRawUTF8()));
    FcPatternAddInteger (pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    // The framework draws outlines only.
    FcPatternAddBool (pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute (nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute (pattern);

    // The sorted list rather than the single best match: the best match for the families asked
    // first may lack the character, and then the first face in the list that has it wins.
    FcResult result = FcResultNoMatch;
    FcFontSet* sorted = FcFontSort (nullptr, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy (pattern);
    if (sorted == nullptr)
        return nullptr;

    std::unique_ptr<Face> found;
    for (int i = 0; i < sorted->nfont && found == nullptr; ++i)
    {
        auto* candidate = sorted->fonts[i];
        FcCharSet* characters = nullptr;
        FcBool scalable = FcFalse;
        if (FcPatternGetCharSet (candidate, FC_CHARSET, 0, &characters) != FcResultMatch ||
            FcCharSetHasChar (characters, (FcChar32)character) == FcFalse)
            continue;
        if (FcPatternGetBool (candidate, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable == FcFalse)
            continue;

        found = std::make_unique<Face>();
        found->family = stringOf (candidate, FC_FAMILY);
        found->style = stringOf (candidate, FC_STYLE);
        found->file = stringOf (candidate, FC_FILE);
        found->characters = FcCharSetCopy (characters);
    }
    FcFontSetDestroy (sorted);

    if (found == nullptr)
        return nullptr;

    found->typeface = loadFace (*found);
    if (found->typeface == nullptr)
        return nullptr;

    faces.push_back (std::move (found));
    return faces.back()->typeface;
}

juce::Typeface::Ptr SystemFontFinder::loadFace (const Face& found)
{
    // The framework finds installed faces by family and style in its own list of the font
    // folders; a face fontconfig knows from elsewhere (a folder of the user's) is added to
    // that list first. A face the framework cannot open reports no name.
    const auto open = [&found]() -> juce::Typeface::Ptr
    {
        auto typeface =
            juce::Typeface::createSystemTypefaceFor (juce::Font (found.family, found.style, 10.0f));
        return typeface != nullptr && typeface->getName().isNotEmpty() ? typeface : nullptr;
    };

    if (auto typeface = open())
        return typeface;

    const juce::File file (found.file);
    if (!file.existsAsFile())
        return nullptr;
    juce::Typeface::scanFolderForFonts (file.getParentDirectory());
    return open();
}
