#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <vector>

/** Finds installed faces for characters the program's own typefaces lack, through fontconfig,
    the system's font matcher: the same choice other programs on the desktop make.

    Each query names the families to try first (the look the caller wants to keep: "Open Sans",
    "sans-serif") and a language for scripts whose letters differ between languages (Han
    characters in Japanese, Chinese or Korean form). Faces found once are kept and asked
    first for later characters, so a name in one script uses one face.

    Not thread-safe: the owner serialises the calls. Never on the audio thread (fontconfig
    reads files and allocates).
*/
class SystemFontFinder
{
public:
    /** `preferredFamilies` best first; `isBold` asks for the bold weight where there is one. */
    SystemFontFinder (juce::StringArray preferredFamilies, bool isBold);
    ~SystemFontFinder();

    /** An installed typeface that has a glyph for `character`, or nullptr when none has.
        `language` is a fontconfig language tag ("ja", "zh-tw") or empty for the default. */
    juce::Typeface::Ptr findFaceFor (juce::juce_wchar character, const juce::String& language);

    /** The language tag that picks the right letter forms for a text's CJK characters: "ja"
        when it has kana, "ko" when it has hangul; Han characters alone follow the user's locale
        when it is Chinese, Japanese or Korean, and Japanese otherwise. Empty for other text. */
    static juce::String languageForText (const juce::String& text);

private:
    struct Face;

    juce::Typeface::Ptr loadFace (const Face& found);

    juce::StringArray families;
    bool bold;
    std::vector<std::unique_ptr<Face>> faces;

    JUCE_DECLARE_NON_COPYABLE (SystemFontFinder)
};
